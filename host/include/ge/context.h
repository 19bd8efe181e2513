#pragma once
// AcGeContext: the geometry library's global settings.
#include "ge/tol.h"

struct AcGeContext {
    // The tolerance used wherever a caller passes none.
    static AcGeTol gTol;
};
