#pragma once
// The current view of the active viewport, and coordinate systems.
#include "base/errorstatus.h"
#include "lisp/resbuf.h"

class AcDbViewTableRecord;
class AcDbViewport;

// Makes VIEW (centre in display coordinates, height and width) the current
// view, fitting it to the screen's shape. eInvalidInput for a view with no
// size; the current view then stays.
Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport* viewport);

// Turns a point (or, with DISP, a displacement) between coordinate systems
// given as RTSHORT 0 world, 1 current UCS, 2 display, 3 paper-space display,
// or RT3DPOINT for an object system by its normal.
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result);
bool acdbUcs2Wcs(const ads_point p, ads_point q, bool vec);
