// ContourInterpolate: the contours between two contour polylines, as an
// AutoLISP program asks for them.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/wformat.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/transcript.h"
#include "contourinterpolate.h"
#include "db/adsname.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "cadhost/database.h"
#include "drawingsession.h"
#include "liveentities.h"
#include "loadedmodule.h"
#include "newpolyline.h"

using namespace cadhost;

namespace {

class ContourInterpolation : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        ASSERT_NE(LoadedModule(TERRAVALE_PATH), nullptr);
    }
    AcDbObjectId contour(std::vector<AcGePoint2d> points, double z, bool closed = false,
                         AcDbObjectId layer = AcDbObjectId()) {
        auto* p = NewPolyline(points, closed);
        p->setElevation(z);
        if (!layer.isNull()) p->setLayer(layer);
        return add(p);
    }
    // Calls the function with the two contours and the interval as written;
    // the contours made, or nothing when it answered nil.
    std::vector<AcDbObjectId> call(AcDbObjectId a, AcDbObjectId b, const wchar_t* interval) {
        setEntityVariable(L"A", a);
        setEntityVariable(L"B", b);
        const LispEvalResult r = evalLispText(std::wstring(L"(ContourInterpolate a b ") + interval + L")");
        EXPECT_TRUE(r.ok);
        std::vector<AcDbObjectId> out;
        auto take = [&](const LispValue& v) {
            ads_name e = {v.name[0], v.name[1]};
            AcDbObjectId id;
            EXPECT_EQ(v.kind, LispValue::Kind::Ename);
            if (acdbGetObjectId(id, e) == Acad::eOk) out.push_back(id);
        };
        if (r.value.kind == LispValue::Kind::List)
            for (const LispValue& v : r.value.items) take(v);
        else if (r.value.kind == LispValue::Kind::Ename)
            take(r.value);
        return out;
    }
    struct Shape {
        double elevation;
        std::vector<AcGePoint2d> points;
        bool closed;
        AcDbObjectId layer;
    };
    Shape shape(AcDbObjectId id) {
        Shape s{};
        AcDbPolyline* p = nullptr;
        EXPECT_EQ(acdbOpenObject(p, id, AcDb::kForRead), Acad::eOk);
        if (!p) return s;
        s.elevation = p->elevation();
        s.closed = p->isClosed();
        s.layer = p->layerId();
        for (unsigned i = 0; i < p->numVerts(); ++i) {
            AcGePoint2d q;
            p->getPointAt(i, q);
            s.points.push_back(q);
        }
        p->close();
        return s;
    }
    std::vector<double> elevations(const std::vector<AcDbObjectId>& ids) {
        std::vector<double> out;
        for (AcDbObjectId id : ids) out.push_back(shape(id).elevation);
        return out;
    }
};

TEST_F(ContourInterpolation, WholeMultiplesOfTheIntervalStrictlyBetween) {
    const AcDbObjectId layer = addLayer(L"Contours");
    const AcDbObjectId low = contour({{0, 0}, {10, 0}, {20, 1}}, 100, false, layer);
    const AcDbObjectId high = contour({{0, 10}, {10, 10}, {20, 11}}, 105);
    const std::vector<AcDbObjectId> made = call(low, high, L"1.0");
    EXPECT_THAT(elevations(made), ::testing::ElementsAre(101, 102, 103, 104));
    EXPECT_EQ(shape(made[0]).layer, layer);
    const std::vector<AcDbObjectId> swapped = call(high, low, L"1.0");
    EXPECT_THAT(elevations(swapped), ::testing::ElementsAre(101, 102, 103, 104));
    EXPECT_EQ(shape(swapped[0]).layer, shape(high).layer);  // the first argument's properties
    EXPECT_TRUE(call(low, high, L"5.0").empty());
    EXPECT_TRUE(call(low, high, L"1").empty());  // an integer interval
}

TEST_F(ContourInterpolation, RefusedIntervals) {
    const AcDbObjectId low = contour({{0, 0}, {10, 0}}, 0);
    const AcDbObjectId high = contour({{0, 10}, {10, 10}}, 1e6);
    const AcDbObjectId line = add(new AcDbLine({0, 0, 0}, {1, 1, 0}));
    ads_name before, after;
    acdbEntLast(before);
    for (const wchar_t* interval : {L"0.0", L"-1.0", L"0.0001"})  // the last: ten thousand million contours
        EXPECT_TRUE(call(low, high, interval).empty()) << interval;
    EXPECT_TRUE(call(low, line, L"1.0").empty());
    EXPECT_TRUE(call(low, low, L"1.0").empty());
    acdbEntLast(after);
    EXPECT_EQ(before[0], after[0]);
}

// Two long contours at a small interval would ask for more vertices than the
// bound: refused before anything is drawn.
TEST_F(ContourInterpolation, TooManyVerticesInAllAreRefused) {
    std::vector<AcGePoint2d> lowPoints, highPoints;
    for (int i = 0; i < 20000; ++i) {
        lowPoints.emplace_back(500000 + 0.05 * i, 3400000 + std::sin(i * 0.01));
        highPoints.emplace_back(500000 + 0.05 * i, 3400100 + std::cos(i * 0.01));
    }
    const AcDbObjectId low = contour(lowPoints, 100, false);
    const AcDbObjectId high = contour(highPoints, 400, false);
    const size_t before = LiveEntities().size();
    EXPECT_TRUE(call(low, high, L"1.0").empty());  // 299 contours of up to 39,999 vertices
    EXPECT_EQ(LiveEntities().size(), before);
    EXPECT_EQ(call(low, high, L"100.0").size(), 2u);  // two of them are within the bound
}

// An append that fails half way (as when memory runs short) answers nil and
// leaves none of the contours made before it in the drawing.
TEST_F(ContourInterpolation, AFailedAppendAddsNothing) {
    const AcDbObjectId low = contour({{500000, 3400000}, {500010, 3400000}, {500020, 3400001}}, 100);
    const AcDbObjectId high = contour({{500000, 3400010}, {500010, 3400010}, {500020, 3400011}}, 110);
    const std::vector<AcDbObjectId> before = LiveEntities();
    cadhost::failAppend(Acad::eOutOfMemory, 4);
    EXPECT_TRUE(call(low, high, L"1.0").empty());
    cadhost::clearDatabaseFaults();
    EXPECT_EQ(LiveEntities(), before);
    EXPECT_EQ(call(low, high, L"1.0").size(), 9u);
}

TEST_F(ContourInterpolation, ElevationsAreNotAddedUp) {
    // Adding 0.1 ten times reaches 0.9999999999999999, below 1: a contour
    // on top of the upper one.
    const AcDbObjectId low = contour({{0, 0}, {10, 0}}, 0);
    const AcDbObjectId high = contour({{0, 10}, {10, 10}}, 1);
    const std::vector<double> z = elevations(call(low, high, L"0.1"));
    ASSERT_EQ(z.size(), 9u);
    for (size_t k = 0; k < z.size(); ++k) EXPECT_DOUBLE_EQ(z[k], 0.1 * static_cast<double>(k + 1));
}

TEST_F(ContourInterpolation, AMirroredContourLiesAtItsHeightInTheWorld) {
    // The lower contour stored mirrored (normal (0, 0, -1)), as other
    // programs often store contours: its elevation -100 lies at height 100.
    const AcGeVector2d far(500000, 3400000);
    const AcDbObjectId low = add(NewMirroredPolyline({AcGePoint2d(0, 0) + far, AcGePoint2d(20, 0) + far}, false, {}, -100));
    const AcDbObjectId high = contour({AcGePoint2d(0, 10) + far, AcGePoint2d(20, 10) + far}, 105);
    const std::vector<AcDbObjectId> made = call(high, low, L"1.0");
    EXPECT_THAT(elevations(made), ::testing::ElementsAre(101, 102, 103, 104));
    ASSERT_FALSE(made.empty());
    const Shape s = shape(made[0]);
    for (const AcGePoint2d& p : s.points) EXPECT_NEAR(p.y, far.y + 2, 1e-6);
    EXPECT_NEAR(s.points.front().x, far.x, 1e-6);
    EXPECT_NEAR(s.points.back().x, far.x + 20, 1e-6);
}

TEST_F(ContourInterpolation, MirroredTwoDimensionalRingsGiveTheRingBetweenThem) {
    // Rings of radius 30 at height 10 and 35 at height 20 round a survey
    // point, stored as 2-D polylines with the normal (0, 0, -1).
    const AcGePoint2d centre(500000, 3400000);
    auto ring = [&](double radius, double height) {
        AcGePoint3dArray own;
        for (int k = 0; k < 12; ++k) {
            const double a = k * std::numbers::pi / 6;
            own.append(AcGePoint3d(-(centre.x + radius * std::cos(a)), centre.y + radius * std::sin(a), -height));
        }
        auto* pline = new AcDb2dPolyline(AcDb::k2dSimplePoly, own, -height, true);
        pline->setNormal(AcGeVector3d(0, 0, -1));
        return add(pline);
    };
    const std::vector<AcDbObjectId> made = call(ring(30, 10), ring(35, 20), L"5.0");
    ASSERT_EQ(made.size(), 1u);
    const Shape s = shape(made[0]);
    EXPECT_EQ(s.elevation, 15);
    ASSERT_FALSE(s.points.empty());
    // Between the rings: at radius 32.5 where vertices face each other,
    // within the chords where the walk pairs neighbours.
    for (const AcGePoint2d& p : s.points) {
        EXPECT_LE(p.distanceTo(centre), 32.5 + 1e-6);
        EXPECT_GE(p.distanceTo(centre), 31.0);
    }
}

TEST_F(ContourInterpolation, OpenContoursDrawnInOppositeDirectionsDoNotCross) {
    // Both straight, so neither has an orientation: the ends are matched by
    // distance.
    const AcDbObjectId low = contour({{0, 0}, {5, 0}, {10, 0}}, 0);
    const AcDbObjectId high = contour({{10, 10}, {0, 10}}, 10);
    const std::vector<AcDbObjectId> made = call(low, high, L"5.0");
    ASSERT_EQ(made.size(), 1u);
    const Shape s = shape(made[0]);
    EXPECT_FALSE(s.closed);
    EXPECT_TRUE(s.points.front().isEqualTo({0, 5}));
    EXPECT_TRUE(s.points.back().isEqualTo({10, 5}));
    for (const AcGePoint2d& p : s.points) EXPECT_NEAR(p.y, 5, 1e-12);
}

TEST_F(ContourInterpolation, ClosedContoursAlignAtTheNearestVertex) {
    const AcDbObjectId low = contour({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0, true);
    // Clockwise and starting elsewhere.
    const AcDbObjectId high = contour({{8, 2}, {2, 2}, {2, 8}, {8, 8}}, 2, true);
    const std::vector<AcDbObjectId> made = call(low, high, L"1.0");
    ASSERT_EQ(made.size(), 1u);
    const Shape s = shape(made[0]);
    EXPECT_TRUE(s.closed);
    ASSERT_EQ(s.points.size(), 7u);  // one vertex per pair walked
    EXPECT_TRUE(s.points[0].isEqualTo({1, 1}));  // the upper ring from (2, 2)
    EXPECT_TRUE(s.points[1].isEqualTo({4, 1}));  // and on counter-clockwise
}

TEST_F(ContourInterpolation, ASingleVertexContourAndTwoDimensionalPolylines) {
    const AcDbObjectId peak = contour({{5, 5}, {5, 5}}, 10);
    AcGePoint3dArray vertices;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)})
        vertices.append(p);
    auto* ring = new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, 0.0, true);
    const AcDbObjectId base = add(ring);
    const std::vector<AcDbObjectId> made = call(base, peak, L"5.0");
    ASSERT_EQ(made.size(), 1u);
    const Shape s = shape(made[0]);
    EXPECT_EQ(s.elevation, 5);
    EXPECT_TRUE(s.points[0].isEqualTo({2.5, 2.5}));
    EXPECT_TRUE(s.points[1].isEqualTo({7.5, 2.5}));
}

TEST(NearestVertexOf, FirstOfTheNearest) {
    const AcGePoint3d pts[] = {{5, 0, 0}, {0, 3, 9}, {3, 0, 0}, {0, 3, 0}};
    EXPECT_EQ(NearestVertex(pts, pts + 4, {0, 0}), pts + 1);
}

}  // namespace
