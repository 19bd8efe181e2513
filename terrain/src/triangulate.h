#pragma once
// The one door to the Triangle library.
#include "triangulateio.h"

// Runs Triangle's triangulate() on the input record with the given switches,
// filling the output record (which must start all zero). False when the
// library gave up with a fatal error: control then comes back here instead of
// the process ending, every block the library had allocated is released and
// the output is left all zero. With the switch "v", VORONOI (which must then
// be given, all zero) receives the Voronoi diagram.
bool RunTriangle(const char* switches, const triangulateio& in, triangulateio& out,
                 triangulateio* voronoi = nullptr);
