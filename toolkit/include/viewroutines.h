#pragma once
// The current view: its corners, whether a box lies in it, a view record
// from the system variables, and zooming to a window or a box.
#include "db/extents.h"
#include "db/symboltables.h"
#include "ge/point2d.h"
#include "ge/point3d.h"
#include "lisp/resbuf.h"

// VIEWSIZE holds the view height the caller read; the routine reuses the
// buffer for SCREENSIZE and VIEWCTR. False when either cannot be read or
// the screen has no height.
bool GetViewCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight, resbuf& viewSize);
// True when the box lies strictly inside the current view (x and y).
bool IsExtentsInView(const AcDbExtents& box);
// Fills the record from the view system variables; a variable that cannot
// be read leaves the record's value as it was.
void ViewRecordFromSysvars(AcDbViewTableRecord& record);
// Shows the window of the two points (x and y), its sides divided by FACTOR.
// A window with no size (both points in one place), a point that is not
// finite or a factor that is not positive keeps the current view and answers
// eInvalidInput; a window of one side is fitted to that side.
int ZoomWindow(const AcGePoint3d& p1, const AcGePoint3d& p2, double factor);
// Shows the box (world coordinates) as ZoomWindow shows a window.
int ZoomExtents(const AcDbExtents& box, double factor);
// Saves the current view in SAVED and, unless both points lie strictly
// inside it, zooms to their window: 0 when nothing changed.
int EnsureVisible(const AcGePoint3d& p1, const AcGePoint3d& p2, AcDbExtents& saved, double factor);
