#pragma once
// Printing to the command line, with the platform's wide format rules.
#include "base/adesk.h"

int acutPrintf(const ACHAR* format, ...);
