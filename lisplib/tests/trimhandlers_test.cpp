// The trimming handlers: where entities and their pieces are sorted.
#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "db/blockreference.h"
#include "db/blocktablerecord.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/text.h"
#include "drawingsession.h"
#include "newpolyline.h"
#include "trimhandlers.h"

namespace {

// A clockwise polyline through the points, with the bulges (0 when left out).
std::unique_ptr<AcDbPolyline> Ring(std::initializer_list<AcGePoint2d> points, std::vector<double> bulges = {}) {
    return std::unique_ptr<AcDbPolyline>(NewPolyline(points, true, bulges));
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
    EXPECT_EQ(result.insideIds.vector(), std::vector<AcDbObjectId>{in});
    EXPECT_EQ(result.outsideIds.vector(), std::vector<AcDbObjectId>{out});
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
    EXPECT_EQ(result.crossingIds.vector(), std::vector<AcDbObjectId>{id});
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

TEST_F(BlockParts, AReferenceThatCannotBeTakenApartStaysWholeOnce) {
    const AcDbObjectId id = makeReference(false);
    handle(id);
    // With an invisible attribute (data without a text to show) likewise.
    const AcDbObjectId hidden = makeReference(true, true);
    handle(hidden);
    EXPECT_EQ(result.crossingIds.vector(), (std::vector<AcDbObjectId>{id, hidden}));
    ASSERT_EQ(result.insidePieces.length(), 2);
    EXPECT_TRUE(AcDbBlockReference::cast(static_cast<AcDbEntity*>(result.insidePieces[1])) != nullptr);
    result.Clear();
    handle(id);
    EXPECT_EQ(result.crossingIds.vector(), std::vector<AcDbObjectId>{id});
    ASSERT_EQ(result.insidePieces.length(), 1);
    EXPECT_TRUE(AcDbBlockReference::cast(static_cast<AcDbEntity*>(result.insidePieces[0])) != nullptr);
    EXPECT_TRUE(result.outsidePieces.isEmpty());
}

}  // namespace
