/*
 * Reads and sets the editor's current view. ViewRecordFromSysvars fills a view record from system
 * variables. ShowDisplayRect starts from that record, centres it on the bounding rectangle of
 * display-coordinate corners, sizes it by a factor and makes it current. ZoomWindow and
 * ZoomExtents convert UCS or world points to display coordinates for it. EnsureVisible saves the
 * current view corners as extents, so that a later ZoomExtents can restore that view, and it zooms
 * only when a point is off screen.
 */
#include "viewroutines.h"

#include <algorithm>
#include <cmath>

#include "ed/sysvars.h"
#include "ed/view.h"
#include "guarded.h"

namespace {

// Builds a coordinate-system code in the form acedTrans takes: 0 for world, 1 for UCS and 2 for
// display.
resbuf CoordinateSystem(short code) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = code;
    return rb;
}

AcGePoint3d Trans(const AcGePoint3d& p, short from, short to, bool displacement) {
    const resbuf f = CoordinateSystem(from), t = CoordinateSystem(to);
    ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
    // With the displacement flag, the point is converted as a vector with no translation, which
    // VIEWDIR needs.
    acedTrans(in, &f, &t, displacement ? 1 : 0, out);
    return {out[0], out[1], out[2]};
}

constexpr short kWorld = 0, kUcs = 1, kDisplay = 2;

// The view around the display-coordinate rectangle that holds the corners,
// through acedSetCurrentView. A rectangle with neither width nor height (a
// point), or a corner that is not a finite point, has no view to show; a
// rectangle of one side is shown fitted to that side.
int ShowDisplayRect(const AcGePoint3d* corners, int count, double factor) {
    // The factor divides the rectangle's sides. It must be positive and finite, and NaN fails the
    // first test.
    if (!(factor > 0) || !std::isfinite(factor)) return Acad::eInvalidInput;
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        const AcGePoint3d& c = corners[i];
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return Acad::eInvalidInput;
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    const double width = maxX - minX, height = maxY - minY;
    // With no corners the extremes stay infinite and their difference is not finite, so nothing is
    // shown. For example, a width of 100 with a factor of 0.95 gives a view width of about 105.3.
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0 || height > 0)) return Acad::eInvalidInput;
    AcDbViewTableRecord view;
    // Starting from the current variables keeps perspective, target, direction and clipping as
    // they are. Only the centre and the size are replaced.
    ViewRecordFromSysvars(view);
    view.setCenterPoint(AcGePoint2d((minX + maxX) / 2, (minY + maxY) / 2));
    view.setHeight(height / factor);
    view.setWidth(width / factor);
    return acedSetCurrentView(&view, nullptr);
}

// The width of a view HEIGHT high on the screen (SCREENSIZE); false for a
// screen without height.
bool ViewWidth(double height, double& width) {
    resbuf screen{};
    if (acedGetVar(L"SCREENSIZE", &screen) != RTNORM || !(screen.resval.rpoint[1] > 0)) return false;
    // The width follows the screen's proportions. A screen of 1600 by 900 with a view height of 90
    // gives a width of 160.
    width = height * screen.resval.rpoint[0] / screen.resval.rpoint[1];
    return true;
}

// The corners of the current view, all zero when they cannot be read.
void CurrentCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) {
    lowerLeft.set(0, 0);
    upperRight.set(0, 0);
    resbuf rb{};
    // Zeros are set again because GetViewCorners may have written some fields before it failed.
    if (acedGetVar(L"VIEWSIZE", &rb) != RTNORM || !GetViewCorners(lowerLeft, upperRight, rb)) {
        lowerLeft.set(0, 0);
        upperRight.set(0, 0);
    }
}

}  // namespace

bool GetViewCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight, resbuf& viewSize) {
    return Guarded(false, [&] {
        // On entry viewSize must hold VIEWSIZE. It is then reused as the buffer for VIEWCTR, so
        // the caller's value is overwritten.
        const double h = viewSize.resval.rreal;
        double w = 0;
        if (!ViewWidth(h, w)) return false;
        if (acedGetVar(L"VIEWCTR", &viewSize) != RTNORM) return false;
        ads_point centre = {viewSize.resval.rpoint[0], viewSize.resval.rpoint[1], viewSize.resval.rpoint[2]};
        resbuf world{};
        // When WORLDUCS is 0 the UCS is not the world system, so the centre, read in the UCS, is
        // converted to world coordinates.
        if (acedGetVar(L"WORLDUCS", &world) == RTNORM && world.resval.rint == 0) acdbUcs2Wcs(centre, centre, false);
        lowerLeft.x = centre[0] - w / 2;
        lowerLeft.y = centre[1] - h / 2;
        upperRight.x = centre[0] + w / 2;
        upperRight.y = centre[1] + h / 2;
        return true;
    });
}

bool IsExtentsInView(const AcDbExtents& box) {
    return Guarded(false, [&] {
        AcGePoint2d ll, ur;
        CurrentCorners(ll, ur);
        // The test is strict, so a box touching the view's edge counts as out of view.
        return ur.x > box.maxPoint().x && ur.y > box.maxPoint().y && ll.x < box.minPoint().x &&
               ll.y < box.minPoint().y;
    });
}

void ViewRecordFromSysvars(AcDbViewTableRecord& record) {
    Guarded(0, [&] {
        // Each variable fills only its own fields: one that cannot be read
        // leaves the record's value.
        resbuf rb{};
        if (acedGetVar(L"VIEWMODE", &rb) == RTNORM) {
            const short mode = rb.resval.rint;
            // The view mode bits are read as follows: 1 is perspective, 2 is front clip, 4 is back
            // clip, and a set 16 means the front clip is not at the eye.
            record.setPerspectiveEnabled(mode & 1);
            record.setFrontClipEnabled(mode & 2);
            record.setBackClipEnabled(mode & 4);
            record.setFrontClipAtEye(!(mode & 16));
        }
        if (acedGetVar(L"VIEWCTR", &rb) == RTNORM) {
            const AcGePoint3d c = Trans({rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]}, kUcs,
                                        kDisplay, false);
            record.setCenterPoint(AcGePoint2d(c.x, c.y));
        }
        if (acedGetVar(L"LENSLENGTH", &rb) == RTNORM) record.setLensLength(rb.resval.rreal);
        if (acedGetVar(L"TARGET", &rb) == RTNORM)
            record.setTarget(Trans({rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]}, kUcs, kWorld, false));
        if (acedGetVar(L"VIEWDIR", &rb) == RTNORM)
            record.setViewDirection(
                Trans({rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]}, kUcs, kWorld, true).asVector());
        if (acedGetVar(L"VIEWSIZE", &rb) == RTNORM) {
            const double height = rb.resval.rreal;
            double width = 0;
            record.setHeight(height);
            if (ViewWidth(height, width)) record.setWidth(width);
        }
        if (acedGetVar(L"VIEWTWIST", &rb) == RTNORM) record.setViewTwist(rb.resval.rreal);
        resbuf tile{}, port{};
        // Paper space is the case where tile mode is off and the current viewport is 1. Its clip
        // distances are zeroed instead of being read.
        const bool paper = acedGetVar(L"TILEMODE", &tile) == RTNORM && tile.resval.rint == 0 &&
                           acedGetVar(L"CVPORT", &port) == RTNORM && port.resval.rint == 1;
        record.setIsPaperspaceView(paper);
        if (paper) {
            record.setFrontClipDistance(0);
            record.setBackClipDistance(0);
        } else {
            if (acedGetVar(L"FRONTZ", &rb) == RTNORM) record.setFrontClipDistance(rb.resval.rreal);
            if (acedGetVar(L"BACKZ", &rb) == RTNORM) record.setBackClipDistance(rb.resval.rreal);
        }
        return 0;
    });
}

int ZoomWindow(const AcGePoint3d& p1, const AcGePoint3d& p2, double factor) {
    return Guarded(static_cast<int>(Acad::eInvalidInput), [&] {
        // Only x and y are kept, so both points are taken on the UCS plane.
        const AcGePoint3d corners[] = {Trans({p1.x, p1.y, 0}, kUcs, kDisplay, false),
                                       Trans({p2.x, p2.y, 0}, kUcs, kDisplay, false)};
        return ShowDisplayRect(corners, 2, factor);
    });
}

int ZoomExtents(const AcDbExtents& box, double factor) {
    return Guarded(static_cast<int>(Acad::eInvalidInput), [&] {
        const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
        AcGePoint3d corners[8];
        // All eight corners are converted, because after the view's rotation any of them can be
        // outermost. The bits of i choose between minimum and maximum per axis, so i = 5 gives
        // (hi.x, lo.y, hi.z).
        for (int i = 0; i < 8; ++i)
            corners[i] = Trans({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}, kWorld,
                               kDisplay, false);
        return ShowDisplayRect(corners, 8, factor);
    });
}

int EnsureVisible(const AcGePoint3d& p1, const AcGePoint3d& p2, AcDbExtents& saved, double factor) {
    return Guarded(static_cast<int>(Acad::eInvalidInput), [&] {
        AcGePoint2d ll, ur;
        CurrentCorners(ll, ur);
        // The saved extents hold the view corners before any zoom, at zero height, for a later
        // ZoomExtents call. Both points must lie strictly inside, or the view zooms.
        saved = AcDbExtents(AcGePoint3d(ll.x, ll.y, 0), AcGePoint3d(ur.x, ur.y, 0));
        auto within = [&](const AcGePoint3d& p) {
            return p.x > std::min(ll.x, ur.x) && p.x < std::max(ll.x, ur.x) && p.y > std::min(ll.y, ur.y) &&
                   p.y < std::max(ll.y, ur.y);
        };
        if (within(p1) && within(p2)) return 0;
        return ZoomWindow(p1, p2, factor);
    });
}
