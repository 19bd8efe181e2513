/*
 * Tests view routines against a session whose screen is 800 by 400 and whose view has centre
 * (50,20) and height 100, so it is 200 wide. setVar writes a system variable through a resbuf of
 * the given type, and expectView compares the current view within 1e-9. The tests cover view
 * corners, strict containment, zooming only when needed and restoring, rejected degenerate zooms,
 * view records built from system variables, and command parameters that restore the view when they
 * are destroyed.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "cadhost/sysvars.h"
#include "cadhost/view.h"
#include "commandobjects.h"
#include "hostsession.h"
#include "viewroutines.h"

using namespace cadhost;

namespace {

class ViewRoutines : public HostSession {
protected:
    // The type picks the resbuf member written; for RTSHORT the value is truncated to short.
    static void setVar(const ACHAR* name, double x, double y = 0, double z = 0, short type = RT3DPOINT) {
        resbuf rb{};
        rb.restype = type;
        if (type == RTREAL) rb.resval.rreal = x;
        else if (type == RTSHORT) rb.resval.rint = static_cast<short>(x);
        else {
            rb.resval.rpoint[0] = x;
            rb.resval.rpoint[1] = y;
            rb.resval.rpoint[2] = z;
        }
        setSysVarInternal(name, &rb);
    }
    void SetUp() override {
        HostSession::SetUp();
        // A 2:1 screen makes the visible width twice the view height.
        setVar(L"SCREENSIZE", 800, 400, 0, RTPOINT);
        setVar(L"VIEWCTR", 50, 20);
        setVar(L"VIEWSIZE", 100, 0, 0, RTREAL);
        clearViewLog();
    }
    static void expectView(double cx, double cy, double h) {
        const ViewChange v = currentView();
        EXPECT_NEAR(v.centerX, cx, 1e-9);
        EXPECT_NEAR(v.centerY, cy, 1e-9);
        EXPECT_NEAR(v.height, h, 1e-9);
    }
};

TEST_F(ViewRoutines, CornersOfThePlanView) {
    resbuf size{};
    size.restype = RTREAL;
    size.resval.rreal = 100;
    AcGePoint2d ll, ur;
    ASSERT_TRUE(GetViewCorners(ll, ur, size));
    // Centre (50,20), width 200 and height 100 give corners (-50,-30) and (150,70).
    EXPECT_TRUE(ll.isEqualTo({-50, -30}));
    EXPECT_TRUE(ur.isEqualTo({150, 70}));
    setVar(L"SCREENSIZE", 800, 0, 0, RTPOINT);  // a screen without height is no view
    size.resval.rreal = 100;
    EXPECT_FALSE(GetViewCorners(ll, ur, size));
}

TEST_F(ViewRoutines, BoxesStrictlyInside) {
    // The box must lie strictly inside the view.
    EXPECT_TRUE(IsExtentsInView(AcDbExtents({0, 0, 0}, {10, 10, 0})));
    EXPECT_FALSE(IsExtentsInView(AcDbExtents({-50, 0, 0}, {10, 10, 0})));  // touches the edge
    // When VIEWSIZE cannot be read, no box counts as inside.
    setSysVarUnreadable(L"VIEWSIZE", true);
    EXPECT_FALSE(IsExtentsInView(AcDbExtents({0, 0, 0}, {10, 10, 0})));
}

TEST_F(ViewRoutines, EnsureVisibleZoomsOnlyWhenNeededAndZoomExtentsRestores) {
    AcDbExtents saved;
    // A box already in view returns 0 without zooming, but the current extents are still saved.
    EXPECT_EQ(EnsureVisible({0, 0, 0}, {10, 10, 0}, saved, 1.0), 0);
    EXPECT_TRUE(viewLog().empty());
    EXPECT_TRUE(saved.minPoint().isEqualTo({-50, -30, 0}));

    // The 400 by 100 box is 4:1, wider than the 2:1 screen, so its width sets the zoom.
    EXPECT_EQ(EnsureVisible({0, 0, 0}, {400, 100, 0}, saved, 0.95), Acad::eOk);
    const ViewChange zoomed = currentView();
    EXPECT_NEAR(zoomed.centerX, 200, 1e-9);
    EXPECT_NEAR(zoomed.width, 400 / 0.95, 1e-9);  // the wider side fills the screen with a margin
    EXPECT_EQ(ZoomExtents(saved, 1.0), Acad::eOk);
    expectView(50, 20, 100);
}

TEST_F(ViewRoutines, DegenerateZoomsKeepTheView) {
    // A zero-size window, a zero margin factor, a NaN corner and extents with no width or height
    // from above are all rejected.
    EXPECT_NE(ZoomWindow({5, 5, 0}, {5, 5, 0}, 1.0), Acad::eOk);
    EXPECT_NE(ZoomWindow({0, 0, 0}, {10, 10, 0}, 0.0), Acad::eOk);
    EXPECT_NE(ZoomWindow({0, 0, 0}, {std::nan(""), 10, 0}, 1.0), Acad::eOk);
    EXPECT_NE(ZoomExtents(AcDbExtents({7, 7, 0}, {7, 7, 3}), 1.0), Acad::eOk);  // a point seen from above
    EXPECT_TRUE(viewLog().empty());
    expectView(50, 20, 100);
    // A 40-wide segment with no height fits by width: centre (20,5) and height 40 / 2 = 20.
    EXPECT_EQ(ZoomWindow({0, 5, 0}, {40, 5, 0}, 1.0), Acad::eOk);  // a horizontal segment: width fitted
    expectView(20, 5, 20);
}

TEST_F(ViewRoutines, RecordFromTheSystemVariables) {
    setVar(L"VIEWMODE", 2 | 16, 0, 0, RTSHORT);
    setVar(L"FRONTZ", 7, 0, 0, RTREAL);
    AcDbViewTableRecord r;
    ViewRecordFromSysvars(r);
    EXPECT_TRUE(r.frontClipEnabled());
    EXPECT_FALSE(r.frontClipAtEye());
    EXPECT_DOUBLE_EQ(r.frontClipDistance(), 7);
    // The width comes from VIEWSIZE 100 on the 2:1 screen.
    EXPECT_DOUBLE_EQ(r.width(), 200);
    // TILEMODE 0 with CVPORT 1 gives a paper-space record, whose front clip distance is 0 although
    // FRONTZ is still 7.
    setVar(L"TILEMODE", 0, 0, 0, RTSHORT);
    setVar(L"CVPORT", 1, 0, 0, RTSHORT);
    AcDbViewTableRecord paper;
    ViewRecordFromSysvars(paper);
    EXPECT_TRUE(paper.isPaperspaceView());
    EXPECT_DOUBLE_EQ(paper.frontClipDistance(), 0);
    // An unreadable variable leaves its field alone.
    setSysVarUnreadable(L"LENSLENGTH", true);
    AcDbViewTableRecord kept;
    kept.setLensLength(123);
    ViewRecordFromSysvars(kept);
    EXPECT_DOUBLE_EQ(kept.lensLength(), 123);
}

// Collect throws, so the parameter is destroyed during stack unwinding.
struct ThrowingParameter : CommandParameter {
    int Collect() override { throw 1; }
};

TEST_F(ViewRoutines, ParameterObjectsRestoreTheViewOnEveryWayOut) {
    try {
        ThrowingParameter p;
        // The zoom happens after the parameter is built, so the view seen after unwinding shows it
        // was restored.
        ZoomWindow({0, 0, 0}, {10, 10, 0}, 1.0);
        p.Collect();
    } catch (int) {
    }
    expectView(50, 20, 100);
    setSysVarUnreadable(L"VIEWSIZE", true);
    {
        ThrowingParameter p;
        // With VIEWSIZE unreadable, the recorded corners stay zero, so the destructor has no sized
        // view to show.
        EXPECT_TRUE(p.lowerLeft.isEqualTo({0, 0}));
        EXPECT_TRUE(p.upperRight.isEqualTo({0, 0}));
    }
    clearSysVarFaults();
    expectView(50, 20, 100);  // a view of no size is not shown
}

}  // namespace
