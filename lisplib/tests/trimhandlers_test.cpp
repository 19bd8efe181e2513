// The trimming handlers: where entities and their pieces are sorted.
#include <gmock/gmock.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <memory>
#include <numbers>

#include "db/blockreference.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/text.h"
#include "drawingsession.h"
#include "newpolyline.h"
#include "polygon.h"
#include "trimhandlers.h"

namespace {

std::vector<AcDbObjectId> Ids(const AcDbObjectIdArray& ids) { return {ids.begin(), ids.end()}; }

// A clockwise polyline through the points, with the bulges (0 when left out).
std::unique_ptr<AcDbPolyline> Ring(std::initializer_list<AcGePoint2d> points, std::vector<double> bulges = {}) {
    return std::unique_ptr<AcDbPolyline>(NewPolyline(points, true, bulges));
}

// POINTS moved by SHIFT.
std::vector<AcGePoint2d> Moved(std::vector<AcGePoint2d> points, const AcGeVector2d& shift) {
    for (AcGePoint2d& p : points) p += shift;
    return points;
}

const AcDbCurve* Piece(const AcDbVoidPtrArray& pieces, int i) { return static_cast<const AcDbCurve*>(pieces[i]); }

class TrimHandlers : public DrawingSession {
protected:
    // The clockwise square 0..10.
    std::unique_ptr<AcDbPolyline> square = Ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    TrimBoundary boundary{square.get()};
    EntityTrimHandler root{boundary, kAppendInsidePieces | kAppendOutsidePieces};
    TrimmedResult result;
};

TEST_F(TrimHandlers, PointsOnVerticesAndEdgesAreOnAndRaysThroughVerticesCountOnce) {
    struct Case {
        AcGePoint3d point;
        int expected;
    } cases[] = {
        {{5, 5, 0}, 1},   {{5, 10, 0}, 0},  {{0, 0, 0}, 0},   {{10, 5, 3}, 0},
        {{5, -1, 0}, -1}, {{0, -1, 0}, -1}, {{10, 11, 0}, -1}, {{11, 5, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundary.PointInBoundary(c.point), c.expected) << c.point.x << "," << c.point.y;
    // A point straight below a vertex of a notched boundary: its ray meets
    // the boundary at the vertex, where it passes on without crossing.
    auto notched = Ring({{0, 0}, {0, 10}, {5, 5}, {10, 10}, {10, 0}});
    const TrimBoundary vee(notched.get());
    EXPECT_EQ(vee.PointInBoundary({5, 2, 0}), 1);
    EXPECT_EQ(vee.PointInBoundary({5, 7, 0}), -1);
    EXPECT_EQ(vee.PointInBoundary({5, 5, 0}), 0);
}

TEST_F(TrimHandlers, ABoundaryOfArcsHoldsWhatLiesWithinTheArcs) {
    // A circle of radius 5 round (5, 0), drawn clockwise as two half circles.
    auto circle = Ring({{0, 0}, {10, 0}}, {-1.0, -1.0});
    const TrimBoundary round(circle.get());
    EXPECT_EQ(round.PointInBoundary({5, 4.9, 0}), 1);
    EXPECT_EQ(round.PointInBoundary({5, -4.9, 0}), 1);
    EXPECT_EQ(round.PointInBoundary({5, 5, 0}), 0);
    EXPECT_EQ(round.PointInBoundary({9.9, 4.9, 0}), -1);
}

TEST_F(TrimHandlers, AnEntityTouchingTheBoundaryIsRecordedByItsIdOnce) {
    // From inside to the edge, and from outside to the corner.
    const AcDbObjectId in = add(new AcDbLine({5, 5, 0}, {10, 5, 0}));
    const AcDbObjectId out = add(new AcDbLine({-5, -5, 0}, {0, 0, 0}));
    for (AcDbObjectId id : {in, out}) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(root.Handle(e, result), 0);
        e->close();
    }
    EXPECT_EQ(Ids(result.insideIds), std::vector<AcDbObjectId>{in});
    EXPECT_EQ(Ids(result.outsideIds), std::vector<AcDbObjectId>{out});
    EXPECT_TRUE(result.insidePieces.isEmpty());
    EXPECT_TRUE(result.outsidePieces.isEmpty());
    EXPECT_TRUE(result.crossingIds.isEmpty());
}

TEST_F(TrimHandlers, PiecesAreSortedByAPointOnThemNotByTheirExtents) {
    // An L-shaped boundary (the square without its top right quarter) and a
    // path entering it from the left and running round the notch: the inside
    // piece is an L whose extents' centre lies in the notch.
    auto ell = Ring({{0, 0}, {0, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 0}});
    const TrimBoundary lBoundary(ell.get());
    EntityTrimHandler handler(lBoundary, kAppendInsidePieces | kAppendOutsidePieces);
    std::unique_ptr<AcDbPolyline> path(NewPolyline({{-2, 9}, {4, 9}, {4, 4}, {9, 4}}));
    ASSERT_EQ(handler.Handle(path.get(), result), 0);
    ASSERT_EQ(result.insidePieces.length(), 1);
    ASSERT_EQ(result.outsidePieces.length(), 1);
    double end = 0.0, inside = 0.0;
    Piece(result.insidePieces, 0)->getEndParam(end);
    Piece(result.insidePieces, 0)->getDistAtParam(end, inside);
    EXPECT_NEAR(inside, 4 + 5 + 5, 1e-9);
}

TEST_F(TrimHandlers, ABoundaryThatCoversItselfIsRefused) {
    for (const AcGeVector2d shift : {AcGeVector2d(0, 0), AcGeVector2d(500000, 3400000)}) {
        auto ring = [&](const std::vector<AcGePoint2d>& points, std::vector<double> bulges = {}) {
            return std::unique_ptr<AcDbPolyline>(NewPolyline(Moved(points, shift), true, bulges));
        };
        // The square's vertices twice round, a figure of eight, a square with
        // a spike back along its edge, a square standing on edge (a line in plan).
        const auto twice = ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}});
        const auto eight = ring({{0, 0}, {0, 10}, {10, 0}, {10, 10}});
        const auto spike = ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 0}, {5, 0.0}, {8, 0}});
        const auto standing = ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
        standing->setNormal(AcGeVector3d::kXAxis);
        for (const auto* polyline : {twice.get(), eight.get(), spike.get(), standing.get()})
            EXPECT_FALSE(TrimBoundary(polyline).IsValid()) << shift.x;
        // Sound ones: an acute triangle, a circle of two arcs, the square.
        const auto acute = ring({{0, 0}, {2, 40}, {4, 0}});
        const auto round = ring({{0, 0}, {10, 0}}, {-1.0, -1.0});
        const auto plain = ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
        for (const auto* polyline : {acute.get(), round.get(), plain.get()})
            EXPECT_TRUE(TrimBoundary(polyline).IsValid()) << shift.x;
    }
}

TEST_F(TrimHandlers, ALongBoundaryAnswersThroughItsIndexAsItsWholeRingDoes) {
    // A star of 200 acute points, clockwise, near the origin and far from it;
    // points on a grid, on its vertices and halfway along its edges.
    for (const AcGeVector2d shift : {AcGeVector2d(0, 0), AcGeVector2d(500000, 3400000)}) {
        std::vector<AcGePoint2d> star;
        for (int k = 0; k < 200; ++k) {
            const double angle = -std::numbers::pi * k / 100, radius = k % 2 ? 20.0 : 100.0;
            star.push_back(AcGePoint2d(radius * std::cos(angle), radius * std::sin(angle)) + shift);
        }
        const std::unique_ptr<AcDbPolyline> polyline(NewPolyline(star, true));
        const TrimBoundary indexed(polyline.get());
        ASSERT_TRUE(indexed.IsValid());
        std::vector<AcGePoint2d> probes;
        for (int i = -21; i <= 21; ++i)
            for (int j = -21; j <= 21; ++j) probes.push_back(AcGePoint2d(5.0 * i, 5.0 * j) + shift);
        for (size_t k = 0; k < star.size(); ++k) {
            probes.push_back(star[k]);
            probes.push_back(star[k] + (star[(k + 1) % star.size()] - star[k]) / 2);
        }
        for (const AcGePoint2d& p : probes)
            EXPECT_EQ(indexed.PointInBoundary(AcGePoint3d(p.x, p.y, 0)), PointInPolygon(star.begin(), star.end(), p))
                << p.x << "," << p.y;
    }
}

// Curves that only touch the boundary, near the origin and at survey
// coordinates, by a square and by an acute triangle.
struct TouchCase {
    const char* what;
    AcGeVector2d shift;
    bool acute;  // the triangle (0,0) (2,40) (4,0), else the square 0..10
    std::function<AcDbEntity*(const AcGeVector2d&)> make;
    bool inside;
};

class TouchingCurves : public DrawingSession, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(TouchingCurves, StayWholeOnTheirSide) {
    const TouchCase& c = GetParam();
    const std::vector<AcGePoint2d> corners = c.acute ? std::vector<AcGePoint2d>{{0, 0}, {2, 40}, {4, 0}}
                                                     : std::vector<AcGePoint2d>{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const std::unique_ptr<AcDbPolyline> polyline(NewPolyline(Moved(corners, c.shift), true));
    const TrimBoundary ring(polyline.get());
    EntityTrimHandler handler(ring, kAppendInsidePieces | kAppendOutsidePieces);
    const AcDbObjectId id = add(c.make(c.shift));
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
    TrimmedResult result;
    EXPECT_EQ(handler.Handle(e, result), 0);
    e->close();
    EXPECT_TRUE(result.crossingIds.isEmpty());
    EXPECT_TRUE(result.insidePieces.isEmpty());
    EXPECT_TRUE(result.outsidePieces.isEmpty());
    EXPECT_EQ(Ids(c.inside ? result.insideIds : result.outsideIds), std::vector<AcDbObjectId>{id});
}

AcDbEntity* Circle(const AcGeVector2d& shift, double x, double y, double r) {
    return new AcDbCircle(AcGePoint3d(x + shift.x, y + shift.y, 0), AcGeVector3d::kZAxis, r);
}

AcDbEntity* Closed(const AcGeVector2d& shift, const std::vector<AcGePoint2d>& points) {
    return NewPolyline(Moved(points, shift), true);
}

const AcGeVector2d kNear(0, 0), kFar(500000, 3400000);

INSTANTIATE_TEST_SUITE_P(
    TouchOnly, TouchingCurves,
    ::testing::Values(
        TouchCase{"CircleInsideTangent", kNear, false, [](auto s) { return Circle(s, 5, 8, 2); }, true},
        TouchCase{"CircleOutsideTangent", kFar, false, [](auto s) { return Circle(s, 5, 12, 2); }, false},
        TouchCase{"CircleInsideTangentFar", kFar, false, [](auto s) { return Circle(s, 8, 5, 2); }, true},
        TouchCase{"PolylineAtAVertexInside", kNear, false,
                  [](auto s) { return Closed(s, {{6, 5}, {8, 7}, {10, 5}, {8, 3}}); }, true},
        TouchCase{"PolylineAtAVertexInsideFar", kFar, false,
                  [](auto s) { return Closed(s, {{6, 5}, {8, 7}, {10, 5}, {8, 3}}); }, true},
        TouchCase{"PolylineAtTheAcuteApexOutside", kFar, true,
                  [](auto s) { return Closed(s, {{2, 40}, {1, 42}, {3, 42}}); }, false},
        TouchCase{"PolylineInTheAcuteCornerInside", kNear, true,
                  [](auto s) { return Closed(s, {{1, 20}, {2, 25}, {2, 15}}); }, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(TrimHandlers, ACurveThatTouchesAndCrossesIsCutOnlyWhereItCrosses) {
    for (const AcGeVector2d shift : {kNear, kFar}) {
        const std::unique_ptr<AcDbPolyline> polyline(NewPolyline(Moved({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, shift), true));
        const TrimBoundary ring(polyline.get());
        EntityTrimHandler handler(ring, kAppendInsidePieces | kAppendOutsidePieces);
        // Touches the right edge at (10,7), turns back and leaves by the top.
        std::unique_ptr<AcDbPolyline> curve(NewPolyline(Moved({{5, 5}, {10, 7}, {5, 9}, {5, 15}}, shift)));
        TrimmedResult local;
        ASSERT_EQ(handler.Handle(curve.get(), local), 0);
        ASSERT_EQ(local.insidePieces.length(), 1);
        ASSERT_EQ(local.outsidePieces.length(), 1);
        double end = 0.0, length = 0.0;
        Piece(local.insidePieces, 0)->getEndParam(end);
        Piece(local.insidePieces, 0)->getDistAtParam(end, length);
        EXPECT_NEAR(length, 2 * std::hypot(5.0, 2.0) + 1, 1e-6) << shift.x;
    }
}

TEST_F(TrimHandlers, AMirroredBoundarySortsAsTheSameBoundaryDrawnPlainly) {
    // An acute triangle, and a star of 60 points (long enough for the index).
    std::vector<AcGePoint2d> star;
    for (int k = 0; k < 60; ++k) {
        const double angle = -std::numbers::pi * k / 30, radius = k % 2 ? 6.0 : 30.0;
        star.push_back(AcGePoint2d(radius * std::cos(angle), radius * std::sin(angle)));
    }
    for (const AcGeVector2d shift : {kNear, kFar})
        for (const std::vector<AcGePoint2d>& shape : {std::vector<AcGePoint2d>{{0, 0}, {2, 40}, {4, 0}}, star}) {
            const std::vector<AcGePoint2d> corners = Moved(shape, shift);
            const std::unique_ptr<AcDbPolyline> plain(NewPolyline(corners, true));
            const std::unique_ptr<AcDbPolyline> mirrored(NewMirroredPolyline(corners, true, {}, 3.0));
            const TrimBoundary seen(plain.get()), stored(mirrored.get());
            ASSERT_TRUE(stored.IsValid());
            for (int i = -8; i <= 8; ++i)
                for (int j = -8; j <= 8; ++j) {
                    const AcGePoint3d p(shift.x + 4.0 * i + 1.0, shift.y + 5.0 * j + 2.5, 7.0);
                    EXPECT_EQ(stored.PointInBoundary(p), seen.PointInBoundary(p)) << p.x << "," << p.y;
                }
            // A line across the boundary is cut into the same pieces on the same sides.
            const std::unique_ptr<AcDbLine> line(
                new AcDbLine(AcGePoint3d(shift.x - 40, shift.y + 1, 0), AcGePoint3d(shift.x + 40, shift.y + 2, 0)));
            TrimmedResult bySeen, byStored;
            EntityTrimHandler(seen, kAppendInsidePieces | kAppendOutsidePieces).Handle(line.get(), bySeen);
            EntityTrimHandler(stored, kAppendInsidePieces | kAppendOutsidePieces).Handle(line.get(), byStored);
            ASSERT_GT(bySeen.insidePieces.length(), 0);
            for (auto pieces : {&TrimmedResult::insidePieces, &TrimmedResult::outsidePieces}) {
                ASSERT_EQ((byStored.*pieces).length(), (bySeen.*pieces).length()) << shift.x;
                for (int k = 0; k < (bySeen.*pieces).length(); ++k) {
                    AcGePoint3d a, b;
                    Piece(bySeen.*pieces, k)->getStartPoint(a);
                    Piece(byStored.*pieces, k)->getStartPoint(b);
                    EXPECT_LT(a.distanceTo(b), 1e-6) << shift.x;
                }
            }
        }
}

class BlockParts : public TrimHandlers {
protected:
    // A block of the lines (0,0)-(4,0) and (0,0)-(0,4), referenced at
    // (8,8) twice its size turned a quarter, with an attribute at (8.5,8).
    AcDbObjectId makeReference(bool explodable, bool invisible = false) {
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForWrite);
        auto* block = new AcDbBlockTableRecord;
        block->setName(invisible ? L"HIDDEN" : explodable ? L"PARTS" : L"WHOLE");
        block->setExplodable(explodable);
        AcDbObjectId blockId;
        table->add(blockId, block);
        for (AcDbEntity* part : {new AcDbLine({0, 0, 0}, {4, 0, 0}), new AcDbLine({0, 0, 0}, {0, 4, 0})}) {
            block->appendAcDbEntity(part);
            part->close();
        }
        block->close();
        table->close();
        auto* reference = new AcDbBlockReference({8, 8, 0}, blockId);
        reference->setRotation(std::numbers::pi / 2);
        reference->setScaleFactors(AcGeScale3d(2.0));
        auto* label = new AcDbAttribute;
        label->setPosition({8.5, 8, 0});
        label->setTextString(L"A");
        label->setHeight(1.0);
        label->setInvisible(invisible);
        reference->appendAttribute(label);
        return add(reference);
    }

    // A block of the given parts (block coordinates), referenced at
    // POSITION with SCALE; the reference's id.
    AcDbObjectId reference(const ACHAR* name, std::initializer_list<AcDbEntity*> parts, const AcGePoint3d& position,
                           const AcGeScale3d& scale) {
        auto* made = new AcDbBlockReference(position, addBlock(name, parts));
        made->setScaleFactors(scale);
        return add(made);
    }

    void handle(AcDbObjectId id) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(root.Handle(e, result), 0);
        e->close();
    }
};

TEST_F(BlockParts, AScaledTurnedReferenceIsTakenApartWhereItsTransformationPlacesItsParts) {
    const AcDbObjectId id = makeReference(true);
    handle(id);
    EXPECT_EQ(Ids(result.crossingIds), std::vector<AcDbObjectId>{id});
    // Doubled and turned a quarter, (4,0) goes to (8,16): the first line
    // crosses the top edge at (8,10). (0,4) goes to (0,8): the second line
    // lies inside up to the left edge, and the attribute, as a text, inside.
    ASSERT_EQ(result.insidePieces.length(), 3);
    ASSERT_EQ(result.outsidePieces.length(), 1);
    AcGePoint3d end;
    Piece(result.insidePieces, 0)->getEndPoint(end);
    EXPECT_TRUE(end.isEqualTo({8, 10, 0}, AcGeTol())) << end.x << "," << end.y;
    Piece(result.outsidePieces, 0)->getEndPoint(end);
    EXPECT_TRUE(end.isEqualTo({8, 16, 0}, AcGeTol())) << end.x << "," << end.y;
    Piece(result.insidePieces, 1)->getEndPoint(end);
    EXPECT_TRUE(end.isEqualTo({0, 8, 0}, AcGeTol())) << end.x << "," << end.y;
    EXPECT_TRUE(AcDbText::cast(static_cast<AcDbEntity*>(result.insidePieces[2])) != nullptr);
    EXPECT_TRUE(AcDbAttribute::cast(static_cast<AcDbEntity*>(result.insidePieces[2])) == nullptr);
}

TEST_F(BlockParts, AReferenceScaledEvenlyInItsPlaneHasItsCirclesArcsAndTextsTakenApart) {
    for (const AcGeVector2d shift : {kNear, kFar}) {
        const std::unique_ptr<AcDbPolyline> polyline(NewPolyline(Moved({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, shift), true));
        const TrimBoundary ring(polyline.get());
        EntityTrimHandler handler(ring, kAppendInsidePieces | kAppendOutsidePieces);
        // Scaled 1.5, 1.5, 1 at (10, 5): the circle's radius becomes 3 about
        // (10, 5), across the right edge; the arc and the text lie inside.
        const AcDbObjectId id = reference(
            shift.x > 0 ? L"ROUNDFAR" : L"ROUND",
            {new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 2), new AcDbArc({-2, 0, 0}, 1, 0, std::numbers::pi),
             new AcDbText({-4, -1, 0}, L"T", AcDbObjectId::kNull, 0.5)},
            AcGePoint3d(10 + shift.x, 5 + shift.y, 0), AcGeScale3d(1.5, 1.5, 1));
        TrimmedResult local;
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(handler.Handle(e, local), 0);
        e->close();
        EXPECT_TRUE(local.keptWhole.empty());
        ASSERT_EQ(local.insidePieces.length(), 3);  // half the circle, the arc, the text
        ASSERT_EQ(local.outsidePieces.length(), 1);
        const auto* half = AcDbArc::cast(static_cast<AcDbEntity*>(local.insidePieces[0]));
        ASSERT_NE(half, nullptr);
        EXPECT_NEAR(half->radius(), 3, 1e-9);
        EXPECT_NEAR(static_cast<const AcDbArc*>(local.insidePieces[1])->radius(), 1.5, 1e-9);
        EXPECT_NEAR(static_cast<const AcDbText*>(local.insidePieces[2])->height(), 0.75, 1e-9);
    }
}

TEST_F(BlockParts, ANestedReferenceIsTakenApartAndItsLinesCut) {
    // BODY holds a line inside and a reference to LEG, whose line runs from
    // the reference at (8, 5) to (12, 5), across the right edge.
    const AcDbObjectId leg = addBlock(L"LEG", {new AcDbLine({0, 0, 0}, {4, 0, 0})});
    auto* inner = new AcDbBlockReference({0, 0, 0}, leg);
    const AcDbObjectId id = reference(L"BODY", {new AcDbLine({0, 0, 0}, {0, 2, 0}), inner},
                                      AcGePoint3d(8, 5, 0), AcGeScale3d(1, 1, 1));
    handle(id);
    EXPECT_EQ(Ids(result.crossingIds), std::vector<AcDbObjectId>{id});
    EXPECT_TRUE(result.keptWhole.empty());
    ASSERT_EQ(result.insidePieces.length(), 2);
    ASSERT_EQ(result.outsidePieces.length(), 1);
    AcGePoint3d end;
    Piece(result.outsidePieces, 0)->getEndPoint(end);
    EXPECT_TRUE(end.isEqualTo({12, 5, 0})) << end.x << "," << end.y;
}

TEST_F(BlockParts, AReferenceScaledUnevenlyInItsPlaneStaysWholeAndIsNamed) {
    const AcDbObjectId id = reference(L"OVAL", {new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1)},
                                      AcGePoint3d(10, 5, 0), AcGeScale3d(1, 2, 1));
    handle(id);
    EXPECT_EQ(Ids(result.crossingIds), std::vector<AcDbObjectId>{id});
    ASSERT_EQ(result.insidePieces.length(), 1);
    EXPECT_TRUE(AcDbBlockReference::cast(static_cast<AcDbEntity*>(result.insidePieces[0])) != nullptr);
    wchar_t handleText[24];
    std::swprintf(handleText, 24, L"%llX", static_cast<unsigned long long>(id.handle()));
    EXPECT_EQ(result.keptWhole, std::vector<std::wstring>{handleText});
}

TEST_F(BlockParts, AReferenceThatCannotBeTakenApartStaysWholeOnce) {
    const AcDbObjectId id = makeReference(false);
    handle(id);
    // With an invisible attribute (data without a text to show) likewise.
    const AcDbObjectId hidden = makeReference(true, true);
    handle(hidden);
    EXPECT_EQ(Ids(result.crossingIds), (std::vector<AcDbObjectId>{id, hidden}));
    ASSERT_EQ(result.insidePieces.length(), 2);
    EXPECT_TRUE(AcDbBlockReference::cast(static_cast<AcDbEntity*>(result.insidePieces[1])) != nullptr);
    result.Clear();
    handle(id);
    EXPECT_EQ(Ids(result.crossingIds), std::vector<AcDbObjectId>{id});
    ASSERT_EQ(result.insidePieces.length(), 1);
    EXPECT_TRUE(AcDbBlockReference::cast(static_cast<AcDbEntity*>(result.insidePieces[0])) != nullptr);
    EXPECT_TRUE(result.outsidePieces.isEmpty());
}

}  // namespace
