// Block references with a scale: their transformation, extents, explode and
// intersections, and the scale in DXF.
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "ap/hostdocument.h"
#include "cadhost/documents.h"
#include "db/blockreference.h"
#include "db/circle.h"
#include "db/line.h"
#include "drawingsession.h"
#include "dxf/drawing.h"
#include "spaceentities.h"

using namespace cadhost;

namespace {

// Compares points by absolute distance, so the same 1e-9 bound applies near the origin and at half
// a million units out, where it leaves little more than rounding.
bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-9; }

// Fixture over DrawingSession; its tests share one helper that builds the block each reference
// points at.
class ScaledBlocks : public DrawingSession {
protected:
    // A block "MARK" with origin (1, 0): a circle of radius 1 at (1, 0) and a
    // line from (1, 0) to (3, 0).
    AcDbObjectId addMark() {
        // Opens the block table for write and adds the record. The table is closed before any
        // entity is appended, while the record stays open until both entities are in it and is
        // closed last. EXPECT rather than ASSERT is used because gtest's ASSERT macros work only
        // in functions returning void.
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbBlockTableRecord;
        record->setName(L"MARK");
        record->setOrigin(AcGePoint3d(1, 0, 0));
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, record), Acad::eOk);
        table->close();
        // Both entities are listed as AcDbEntity pointers so that one braced list can hold a
        // circle and a line; each is closed as soon as it is appended.
        for (AcDbEntity* e : {static_cast<AcDbEntity*>(new AcDbCircle({1, 0, 0}, AcGeVector3d::kZAxis, 1.0)),
                              static_cast<AcDbEntity*>(new AcDbLine({1, 0, 0}, {3, 0, 0}))}) {
            record->appendAcDbEntity(e);
            e->close();
        }
        record->close();
        // The record's id is what AcDbBlockReference takes to find the block.
        return id;
    }
};

TEST_F(ScaledBlocks, TheScaleTakesPartInTransformExtentsExplodeAndIntersections) {
    // This reference lives on the stack and is never added to a drawing; it reaches the block only
    // through the id.
    AcDbBlockReference ref({10, 0, 0}, addMark());
    // An unset scale reads back as 1 in every axis.
    EXPECT_EQ(ref.scaleFactors(), AcGeScale3d(1.0));
    ASSERT_EQ(ref.setScaleFactors(AcGeScale3d(2.0)), Acad::eOk);
    ref.setRotation(std::numbers::pi / 2);
    // The block's (3, 0) lies 2 from its origin: scaled to 4, turned to +y.
    EXPECT_TRUE(near(ref.blockTransform() * AcGePoint3d(3, 0, 0), AcGePoint3d(10, 4, 0)));

    // Worked: the circle, centred on the block origin, lands at (10, 0) with radius 2 and spans x
    // 8..12 and y -2..2. The line becomes (10, 0)-(10, 4). Together they give the box (8, -2)-(12,
    // 4).
    AcDbExtents box;
    ASSERT_EQ(ref.getGeomExtents(box), Acad::eOk);
    EXPECT_TRUE(near(box.minPoint(), AcGePoint3d(8, -2, 0)));
    EXPECT_TRUE(near(box.maxPoint(), AcGePoint3d(12, 4, 0)));

    // The test takes ownership of the exploded entities. Both are wrapped in unique_ptr, so the
    // line is freed too, although only the circle is checked.
    AcDbVoidPtrArray parts;
    ASSERT_EQ(ref.explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 2);
    std::unique_ptr<AcDbEntity> first(static_cast<AcDbEntity*>(parts[0])), second(static_cast<AcDbEntity*>(parts[1]));
    auto* circle = AcDbCircle::cast(first.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->radius(), 2.0);

    AcDbLine across({5, 3, 0}, {15, 3, 0});
    AcGePoint3dArray points;
    // intersectWith works on the block's entities, placed by the reference's scale and rotation.
    ASSERT_EQ(ref.intersectWith(&across, AcDb::kOnBothOperands, points), Acad::eOk);
    ASSERT_EQ(points.length(), 1);  // the line only: the circle reaches y = 2
    EXPECT_TRUE(near(points[0], AcGePoint3d(10, 3, 0)));
}

TEST_F(ScaledBlocks, AnUnevenScaleGivesTheBoxOfTheBlockAndZeroIsRefused) {
    // The reference sits at the origin, so the extents are the scaled block alone.
    AcDbBlockReference ref({0, 0, 0}, addMark());
    // A factor of zero or NaN is refused with eInvalidInput.
    EXPECT_EQ(ref.setScaleFactors(AcGeScale3d(1, 0, 1)), Acad::eInvalidInput);
    EXPECT_EQ(ref.setScaleFactors(AcGeScale3d(1, NAN, 1)), Acad::eInvalidInput);
    ASSERT_EQ(ref.setScaleFactors(AcGeScale3d(2, 3, 1)), Acad::eOk);
    AcDbVoidPtrArray parts;
    EXPECT_EQ(ref.explode(parts), Acad::eCannotScaleNonUniformly);  // a circle cannot be scaled unevenly
    AcDbExtents box;
    // Extents still work where explode does not. About the origin (1, 0) the block spans x -1..2
    // and y -1..1. Scaling x by 2 and y by 3 gives (-2, -3)-(4, 3).
    ASSERT_EQ(ref.getGeomExtents(box), Acad::eOk);
    EXPECT_TRUE(near(box.minPoint(), AcGePoint3d(-2, -3, 0)));
    EXPECT_TRUE(near(box.maxPoint(), AcGePoint3d(4, 3, 0)));
}

TEST_F(ScaledBlocks, AnEvenScaleInThePlaneKeepsCirclesWhateverItDoesAcross) {
    // 1.5 in x and y, 1 in z (as drawing files write it): the circle stays a circle.
    AcDbBlockReference ref({500000, 3400000, 0}, addMark());
    ASSERT_EQ(ref.setScaleFactors(AcGeScale3d(1.5, 1.5, 1)), Acad::eOk);
    AcDbVoidPtrArray parts;
    ASSERT_EQ(ref.explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 2);
    std::unique_ptr<AcDbEntity> first(static_cast<AcDbEntity*>(parts[0])), second(static_cast<AcDbEntity*>(parts[1]));
    auto* circle = AcDbCircle::cast(first.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->radius(), 1.5);
    // The circle's centre sits on the block origin, so it lands exactly on the insertion point,
    // half a million units out.
    EXPECT_TRUE(near(circle->center(), AcGePoint3d(500000, 3400000, 0)));
    // A circle standing across the plane of the scale cannot take it.
    AcDbCircle standing({0, 0, 0}, AcGeVector3d::kXAxis, 1.0);
    // This circle lies in the YZ plane, so the matrix would stretch it by 1.5 along y but only by
    // 1 along z.
    AcGeMatrix3d scaling;
    AcGeScale3d(1.5, 1.5, 1).getMatrix(scaling);
    EXPECT_EQ(standing.transformBy(scaling), Acad::eCannotScaleNonUniformly);
}

TEST_F(ScaledBlocks, AReferenceMovesTurnsAndScalesWithItsAttributes) {
    const AcDbObjectId mark = addMark();
    // After add, ref is used again only once acdbOpenObject has reopened it by the id that add
    // returns.
    auto* ref = new AcDbBlockReference({10, 0, 0}, mark);
    ref->setScaleFactors(AcGeScale3d(2, 2, 1));
    auto* label = new AcDbAttribute;
    label->setPosition({11, 1, 0});
    label->setTextString(L"A");
    label->setHeight(1.0);
    ref->appendAttribute(label);
    const AcDbObjectId id = add(ref);
    // The matrices apply right to left, so the scale by 3 comes first. Expected results: the x
    // scale 2 becomes 6, the z scale 1 becomes 3, the rotation becomes pi/2 because the reference
    // had none, and the attribute's height 1 becomes 3.
    const AcGeMatrix3d turn = AcGeMatrix3d::translation({500000, 3400000, 0}) *
                              AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis) *
                              AcGeMatrix3d::scaling(3.0);
    ASSERT_EQ(acdbOpenObject(ref, id, AcDb::kForWrite), Acad::eOk);
    // before is the world point that the block's (3, 0) maps to; after the transform, that same
    // block point must land on turn applied to before.
    const AcGePoint3d before = ref->blockTransform() * AcGePoint3d(3, 0, 0);
    ASSERT_EQ(ref->transformBy(turn), Acad::eOk);
    EXPECT_TRUE(near(ref->blockTransform() * AcGePoint3d(3, 0, 0), turn * before));
    EXPECT_NEAR(ref->rotation(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(ref->scaleFactors()[0], 6, 1e-12);
    EXPECT_NEAR(ref->scaleFactors()[2], 3, 1e-12);
    // The iterator is owned by a unique_ptr; its first entry is the appended attribute.
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    it->start();
    ASSERT_FALSE(it->done());
    const auto* moved = static_cast<const AcDbAttribute*>(it->entity());
    EXPECT_TRUE(near(moved->position(), turn * AcGePoint3d(11, 1, 0)));
    EXPECT_NEAR(moved->height(), 3.0, 1e-12);
    // A shear would leave the block's axes askew: refused, nothing changed.
    AcGeMatrix3d shear;
    // Starting from the identity, setting element (0, 1) makes x' = x + y.
    shear(0, 1) = 1.0;
    const AcGePoint3d position = ref->position();
    EXPECT_EQ(ref->transformBy(shear), Acad::eCannotScaleNonUniformly);
    // A refused transform must leave the position as it was.
    EXPECT_TRUE(near(ref->position(), position));
    ref->close();
}

TEST_F(ScaledBlocks, AMoveKeepsScaleRotationAndNormalExactly) {
    const AcDbObjectId mark = addMark();
    // The cases cover tiny and huge scales (one with a negative factor), a rotation of 1e20
    // degrees given in radians, a reversed normal and an oblique one.
    const struct {
        AcGeScale3d scale;
        double rotation;
        AcGeVector3d normal;
    } cases[] = {
        {AcGeScale3d(1e-300, 1e-300, 1e-300), 0.3, AcGeVector3d::kZAxis},
        {AcGeScale3d(1e300, -1e300, 1e300), 0.3, AcGeVector3d::kZAxis},
        {AcGeScale3d(1, 1, 1), 1e20 * std::numbers::pi / 180, AcGeVector3d::kZAxis},
        {AcGeScale3d(0.1, 0.3, 0.7), 2.0, -AcGeVector3d::kZAxis},
        {AcGeScale3d(3, 3, 3), 1.0, AcGeVector3d(1, 2, 3).normal()},
    };
    for (const auto& c : cases) {
        auto* ref = new AcDbBlockReference({500000, 3400000, 12}, mark);
        ASSERT_EQ(ref->setScaleFactors(c.scale), Acad::eOk);
        ref->setNormal(c.normal);
        ref->setRotation(c.rotation);
        const AcDbObjectId id = add(ref);
        ASSERT_EQ(acdbOpenObject(ref, id, AcDb::kForWrite), Acad::eOk);
        // Values are read back after add rather than taken from the case, so any normalising done
        // by the setters does not matter. Only the move itself must leave them bit for bit.
        const AcGeScale3d scale = ref->scaleFactors();
        const double rotation = ref->rotation();
        const AcGeVector3d normal = ref->normal();
        const AcGePoint3d position = ref->position();
        // Each part of the shift is exact in binary, so position + shift has no rounding at these
        // coordinates (500000 - 0.125 = 499999.875). That lets EXPECT_EQ demand an exact match.
        const AcGeVector3d shift(-0.125, 2.5, 1.0);
        EXPECT_EQ(ref->transformBy(AcGeMatrix3d::translation(shift)), Acad::eOk);
        for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(ref->scaleFactors()[i], scale[i]);
        EXPECT_EQ(ref->rotation(), rotation);
        const AcGePoint3d moved = position + shift;
        for (unsigned i = 0; i < 3; ++i) {
            EXPECT_EQ(ref->normal()[i], normal[i]);
            EXPECT_EQ(ref->position()[i], moved[i]);
        }
        ref->close();
    }
}

// A scaled reference with a negative y factor and a plain one are written to DXF text and read
// back.
TEST_F(ScaledBlocks, TheScaleIsWrittenAndReadBack) {
    const AcDbObjectId mark = addMark();
    auto* ref = new AcDbBlockReference({5, 5, 0}, mark);
    ref->setScaleFactors(AcGeScale3d(0.5, -0.5, 2.0));
    add(ref);
    auto* plain = new AcDbBlockReference({7, 7, 0}, mark);
    add(plain);
    HostDocument* doc = currentDocument();
    const std::string saved = dxf::writeDrawing(*doc->database(), doc->sysvars);
    dxf::Drawing back;
    std::string error;
    ASSERT_TRUE(dxf::readDrawing(saved, back, error)) << error;
    // An empty kept means the reader set nothing aside.
    EXPECT_TRUE(back.kept.empty());
    std::vector<AcGeScale3d> scales;
    ForEachEntity(back.database.get(), [&](AcDbEntity& e) {
        if (auto* r = AcDbBlockReference::cast(&e)) scales.push_back(r->scaleFactors());
    });
    // The comparison expects the references in the order they were added, and the plain one's
    // unset scale as 1.
    EXPECT_EQ(scales, (std::vector<AcGeScale3d>{AcGeScale3d(0.5, -0.5, 2.0), AcGeScale3d(1.0)}));
}

// Three insertions of one block: scaled, with a zero factor, arrayed.
const char* const kInsertions = R"(  0
SECTION
  2
BLOCKS
  0
BLOCK
  2
EL
 70
0
 10
0.0
 20
0.0
 30
0.0
  0
CIRCLE
  8
0
 10
0.0
 20
0.0
 30
0.0
 40
1.0
  0
ENDBLK
  0
ENDSEC
  0
SECTION
  2
ENTITIES
  0
INSERT
  8
0
  2
EL
 10
5.0
 20
6.0
 30
7.0
 41
0.5
 42
0.5
 43
0.5
  0
INSERT
  8
0
  2
EL
 10
5.0
 20
6.0
 30
7.0
 41
0.0
  0
INSERT
  8
0
  2
EL
 10
5.0
 20
6.0
 30
7.0
 70
3
 71
2
 44
10.0
 45
10.0
  0
ENDSEC
  0
EOF
)";

// This is not a fixture test, so the session is started and ended by hand.
TEST(ScaledBlocksInDxf, AScaledInsertionIsReadAZeroOrAnArrayIsKept) {
    cadhost::startSession();
    dxf::Drawing drawing;
    std::string error;
    // The text holds a block with one unit circle and three INSERTs. The first has scale 0.5 in
    // group codes 41-43, the second a zero x scale in 41, and the third a 3 by 2 array in 70/71
    // with spacing 44/45.
    ASSERT_TRUE(dxf::readDrawing(kInsertions, drawing, error)) << error;
    // Only the first INSERT becomes an entity; the zero-scaled and arrayed ones are counted under
    // INSERT in kept.
    EXPECT_EQ(drawing.kept, (std::map<std::string, int>{{"INSERT", 2}}));
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, drawing.database->currentSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    AcDbEntity* e = nullptr;
    // The first entity of the current space is therefore the scaled reference.
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    auto* ref = AcDbBlockReference::cast(e);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->scaleFactors(), AcGeScale3d(0.5));
    AcDbExtents box;
    ASSERT_EQ(ref->getGeomExtents(box), Acad::eOk);
    // The radius-1 circle about the block origin, scaled by 0.5 and placed at (5, 6, 7), reaches
    // (5.5, 6.5, 7).
    EXPECT_TRUE(near(box.maxPoint(), AcGePoint3d(5.5, 6.5, 7.0)));
    // The entity, iterator and space are released, and the read database is reset, before
    // endSession closes the session.
    e->close();
    delete it;
    space->close();
    drawing.database.reset();
    cadhost::endSession();
}

}  // namespace
