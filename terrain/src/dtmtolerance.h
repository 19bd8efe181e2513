#pragma once
// The terrain model's own tolerance: equal point 1e-5, equal vector 1e-4. It
// orders the points of a terrain source and serves the triangle walk and the
// contour cuts; everything else uses the global tolerance.
#include "ge/tol.h"

extern const AcGeTol DtmTolerance;
