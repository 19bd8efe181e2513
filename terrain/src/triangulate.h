#pragma once
// The one door to the Triangle library.
#include "triangulateio.h"

// Runs Triangle's triangulate() on the input record with the given switches,
// filling the output record (which must start all zero). False when the
// library gave up with a fatal error: control then comes back here instead of
// the process ending, and the output holds whatever the library had already
// allocated, for the caller to release.
bool RunTriangle(const char* switches, const triangulateio& in, triangulateio& out);
