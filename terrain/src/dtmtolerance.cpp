/*
 * Builds the terrain model's tolerance once, during static initialization.
 */
#include "dtmtolerance.h"

namespace {
AcGeTol MakeDtmTolerance() {
    AcGeTol tol;
    tol.setEqualPoint(1e-5);
    tol.setEqualVector(1e-4);
    return tol;
}
}  // namespace

const AcGeTol DtmTolerance = MakeDtmTolerance();
