#pragma once
// Closed areas traced with the platform's BOUNDARY command.
#include "db/objectid.h"
#include "ge/point2d.h"
#include "lisp/resbuf.h"

// Runs BOUNDARY around POINT with CMDECHO off (and then as it was), from the
// entities of BOUNDARYSET, or from everything visible when BOUNDARYSET is
// null or all zero. Appends to IDS the lightweight polylines the command
// made; true when it made at least one.
bool TraceBoundary(const AcGePoint2d& point, AcDbObjectIdArray& ids, const ads_name boundarySet);
