/*
 * Checks TraceBoundary on a drawing of a closed 10 by 10 square cut in half by a vertical line at
 * x = 5. A pick inside the square gives one new polyline, and its area shows which entities
 * bounded it: 50 when both count, 100 when a selection set holds only the square. Other cases
 * check that CMDECHO returns to its earlier value after traces that succeed and fail, and that a
 * pick with no enclosed area appends nothing.
 */
#include <gtest/gtest.h>

#include "boundarytrace.h"
#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/line.h"
#include "db/polyline.h"
#include "drawingsession.h"
#include "ed/selset.h"
#include "ed/sysvars.h"
#include "newpolyline.h"

namespace {

class TraceBoundaryTest : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        // The line runs from y = -2 to 12, past both edges, so it splits the square into two 5 by
        // 10 halves of area 50.
        square = add(NewPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true));
        add(new AcDbLine({5, -2, 0}, {5, 12, 0}));
        cadhost::showView(5, 5, 30, 30);
    }
    void setEcho(short value) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        ASSERT_EQ(acedSetVar(L"CMDECHO", &rb), RTNORM);
    }
    short echo() {
        resbuf rb{};
        acedGetVar(L"CMDECHO", &rb);
        return rb.resval.rint;
    }
    double areaOf(AcDbObjectId id) {
        AcDbPolyline* p = nullptr;
        double area = 0;
        // A failed open returns -1, an area no case expects, so it cannot pass for 50 or 100.
        if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk) return -1;
        p->getArea(area);
        p->close();
        return area;
    }
    AcDbObjectId square;
};

TEST_F(TraceBoundaryTest, EverythingVisibleOrABoundarySet) {
    AcDbObjectIdArray ids;
    ASSERT_TRUE(TraceBoundary({2, 2}, ids, nullptr));
    ASSERT_EQ(ids.length(), 1);
    EXPECT_NEAR(areaOf(ids[0]), 50, 1e-9);

    ads_name e, set;
    acdbGetAdsName(e, square);
    ASSERT_EQ(acedSSAdd(e, nullptr, set), RTNORM);
    AcDbObjectIdArray fromSet;
    ASSERT_TRUE(TraceBoundary({2, 2}, fromSet, set));
    acedSSFree(set);
    ASSERT_EQ(fromSet.length(), 1);
    EXPECT_NEAR(areaOf(fromSet[0]), 100, 1e-9);  // the line is not in the set
}

TEST_F(TraceBoundaryTest, CommandEchoIsRestored) {
    // Both values are set in turn, so restoring one fixed value instead of the caller's would fail
    // one round.
    for (short value : {1, 0}) {
        setEcho(value);
        AcDbObjectIdArray ids;
        EXPECT_TRUE(TraceBoundary({7, 7}, ids, nullptr));
        EXPECT_EQ(echo(), value);
        EXPECT_FALSE(TraceBoundary({50, 50}, ids, nullptr));  // outside the view
        EXPECT_EQ(echo(), value);
    }
}

TEST_F(TraceBoundaryTest, NoAreaAppendsNothing) {
    ads_name before, after;
    acdbEntLast(before);
    AcDbObjectIdArray ids;
    // (12, 5) lies right of the square, whose x runs 0 to 10, so no closed area surrounds it; the
    // last entity name is compared before and after to show nothing was appended.
    EXPECT_FALSE(TraceBoundary({12, 5}, ids, nullptr));
    EXPECT_TRUE(ids.isEmpty());
    acdbEntLast(after);
    EXPECT_EQ(before[0], after[0]);
}

}  // namespace
