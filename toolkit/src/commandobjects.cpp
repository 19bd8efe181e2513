/*
 * Records the current view's corners on construction (zero corners when VIEWSIZE or the corners
 * can't be read) and zooms back to that window on destruction.
 */
#include "commandobjects.h"

#include "ed/sysvars.h"
#include "guarded.h"
#include "viewroutines.h"

CommandParameter::CommandParameter() {
    Guarded(false, [&] {
        resbuf rb{};
        if (acedGetVar(L"VIEWSIZE", &rb) == RTNORM && GetViewCorners(lowerLeft, upperRight, rb)) return true;
        lowerLeft.set(0, 0);
        upperRight.set(0, 0);
        return false;
    });
}

CommandParameter::~CommandParameter() {
    ZoomWindow(AcGePoint3d(lowerLeft.x, lowerLeft.y, 0), AcGePoint3d(upperRight.x, upperRight.y, 0), 1.0);
}
