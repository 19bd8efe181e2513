/*
 * Google Test cases that drive the host's drawing database through its ARX-style and ADS-style
 * entry points: symbol-table lookup and iteration, appending entities and walking them by ads
 * name, AutoLISP entity functions, 2D polyline vertices, text placement and extents, selection
 * sets, and a large drawing. Each group aliases the DrawingSession fixture and relies on its db
 * pointer and its add and addLayer helpers, which append and create records and close them again.
 * Every test closes what it opens and frees what it allocates, since a leftover open object or
 * misuse would otherwise surface as a separate failure.
 */
#include <cwctype>
#include <memory>

#include "cadhost/lisp.h"
#include "db/adsname.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/text.h"
#include "db/line.h"
#include "drawingsession.h"
#include "ed/selset.h"
#include "gi/textstyle.h"

using Tables = DrawingSession;

// Layer "0" already exists in the empty drawing, so iteration yields it first and then the added
// layers in insertion order, giving "0;Contour;Points;".
TEST_F(Tables, LookupIgnoresCaseAndIterationKeepsInsertionOrder) {
    AcDbObjectId contour = addLayer(L"Contour");
    addLayer(L"Points");
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(table->getAt(L"CONTOUR", id), Acad::eOk);
    EXPECT_EQ(id, contour);
    EXPECT_EQ(table->getAt(L"Missing", id), Acad::eKeyNotFound);
    auto* dup = new AcDbLayerTableRecord;
    dup->setName(L"points");
    // The duplicate check ignores case like getAt does; because add failed the table never took
    // the record, so the test must delete it itself.
    EXPECT_EQ(table->add(dup), Acad::eDuplicateRecordName);
    delete dup;
    AcDbLayerTableIterator* it = nullptr;
    table->newIterator(it);
    std::wstring names;
    for (; !it->done(); it->step()) {
        AcDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(it->getRecord(layer, AcDb::kForRead), Acad::eOk);
        const ACHAR* name = nullptr;
        layer->getName(name);
        names += name + std::wstring(L";");
        layer->close();
    }
    // The iterator belongs to the caller and is deleted before the table is closed.
    delete it;
    table->close();
    EXPECT_EQ(names, L"0;Contour;Points;");
}

TEST_F(Tables, SetLayerByNameNeedsTheLayer) {
    AcDbLine line;
    // A line outside the database still resolves layer names against the working database, so the
    // name fails until the layer exists and then matches case-insensitively.
    EXPECT_EQ(line.setLayer(L"Nowhere"), Acad::eKeyNotFound);
    addLayer(L"Here");
    EXPECT_EQ(line.setLayer(L"HERE"), Acad::eOk);
    // layer() returns a new copy of the stored spelling, which the caller frees with
    // acutDelString.
    ACHAR* name = line.layer();
    EXPECT_STREQ(name, L"Here");
    acutDelString(name);
}

TEST_F(Tables, AppendGivesDefaultsAndKeepsEntityOrder) {
    AcDbObjectId first = add(new AcDbLine), second = add(new AcDbLine), third = add(new AcDbLine);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, second, AcDb::kForWrite), Acad::eOk);
    // A newly appended entity is put on the current layer.
    EXPECT_EQ(entity->layerId(), db->clayer());
    entity->erase();
    entity->close();
    // With the second line erased, entnext from the first skips to the third, which is also the
    // last; entnext past the last fails, and a null start yields the first entity.
    ads_name name, next, last;
    acdbGetAdsName(name, first);
    ASSERT_EQ(acdbEntNext(name, next), RTNORM);
    AcDbObjectId id;
    acdbGetObjectId(id, next);
    EXPECT_EQ(id, third);
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    EXPECT_EQ(next[0], last[0]);
    EXPECT_EQ(acdbEntNext(last, next), RTERROR);
    ASSERT_EQ(acdbEntNext(nullptr, next), RTNORM);
    EXPECT_EQ(next[0], name[0]);
    // The injected failure hits the next append; the stack line stays unowned by the space, so no
    // close is needed.
    cadhost::failAppend(Acad::eOutOfMemory);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbLine line;
    EXPECT_EQ(space->appendAcDbEntity(&line), Acad::eOutOfMemory);
    space->close();
}

TEST_F(Tables, HandentAndEntlastInAutoLisp) {
    // entlast returns nil while the drawing has no entities.
    EXPECT_EQ(cadhost::printLisp(cadhost::evalLispText(L"(entlast)").value), L"nil");
    AcDbObjectId id = add(new AcDbLine);
    ACHAR hex[17];
    // The handle is written as upper-case hex and printed in lower case inside the entity name,
    // while handent accepts the upper-case form; an unknown handle gives nil and a non-string
    // argument makes evaluation fail.
    id.handle().getIntoAsciiBuffer(hex, 17);
    std::wstring lower = hex;
    for (auto& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    const std::wstring printed = L"<Entity name: " + lower + L">";
    EXPECT_EQ(cadhost::printLisp(cadhost::evalLispText(L"(entlast)").value), printed);
    EXPECT_EQ(cadhost::printLisp(cadhost::evalLispText(L"(handent \"" + std::wstring(hex) + L"\")").value), printed);
    EXPECT_EQ(cadhost::printLisp(cadhost::evalLispText(L"(handent \"FFFFFF\")").value), L"nil");
    EXPECT_FALSE(cadhost::evalLispText(L"(handent 42)").ok);
}

using Polylines2d = DrawingSession;

TEST_F(Polylines2d, VerticesFollowThePolylineIntoTheDatabase) {
    // Both constructor vertices and the appended fit vertex take the polyline's elevation of 5 as
    // their z, so the walk below counts 3 vertices.
    auto* pline = new AcDb2dPolyline(AcDb::k2dSimplePoly, {AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)}, 5.0);
    auto* fit = new AcDb2dVertex(AcGePoint3d(0.5, 0.2, 0));
    fit->setVertexType(AcDb::k2dSplineFitVertex);
    ASSERT_EQ(pline->appendVertex(fit), Acad::eOk);
    EXPECT_EQ(fit->position().z, 5.0);
    AcDbObjectId id = add(pline);

    ASSERT_EQ(acdbOpenObject(pline, id, AcDb::kForWrite), Acad::eOk);
    std::unique_ptr<AcDbObjectIterator> it(pline->vertexIterator());
    int count = 0;
    for (; !it->done(); it->step(), ++count) {
        AcDb2dVertex* v = nullptr;
        ASSERT_EQ(pline->openVertex(v, it->objectId(), AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(v->position().z, 5.0);
        v->close();
    }
    EXPECT_EQ(count, 3);
    AcDb2dVertex* added = nullptr;
    AcDbObjectId addedId;
    // Appending to a polyline in the database returns the new vertex's id and leaves the vertex
    // open for write.
    ASSERT_EQ(pline->appendVertex(addedId, added = new AcDb2dVertex(AcGePoint3d(2, 0, 0))), Acad::eOk);
    EXPECT_TRUE(added->isWriteEnabled());
    added->close();
    ASSERT_EQ(pline->convertToPolyType(AcDb::k2dSimplePoly), Acad::eOk);
    // Converting to the current type succeeds, while a simple polyline cannot become a cubic
    // spline.
    EXPECT_EQ(pline->convertToPolyType(AcDb::k2dCubicSplinePoly), Acad::eNotApplicable);
    pline->close();
}

TEST_F(Polylines2d, StraighteningDropsGeneratedVertices) {
    // Outside the database the vertices have null ids and entity() hands them out directly;
    // straightening removes the fit vertex and makes both control vertices plain, leaving 2.
    AcDb2dPolyline pline(AcDb::k2dCubicSplinePoly, {});
    for (auto type : {AcDb::k2dSplineCtlVertex, AcDb::k2dSplineFitVertex, AcDb::k2dSplineCtlVertex}) {
        auto* v = new AcDb2dVertex;
        v->setVertexType(type);
        pline.appendVertex(v);
    }
    ASSERT_EQ(pline.convertToPolyType(AcDb::k2dSimplePoly), Acad::eOk);
    std::unique_ptr<AcDbObjectIterator> it(pline.vertexIterator());
    int count = 0;
    for (; !it->done(); it->step(), ++count) {
        EXPECT_TRUE(it->objectId().isNull());
        EXPECT_EQ(static_cast<AcDb2dVertex*>(it->entity())->vertexType(), AcDb::k2dVertex);
    }
    EXPECT_EQ(count, 2);
}

using Text = DrawingSession;

// Each character is 0.6 of the height wide; for example Right/Top gives x = 10 - 2.4 = 7.6 and y =
// 10 - 2 = 8, and Mid centres on y = 9 despite the base mode.
TEST_F(Text, PlacementFollowsTheMetricFromTheAlignmentPoint) {
    struct Case {
        AcDb::TextHorzMode h;
        AcDb::TextVertMode v;
        AcGePoint3d position;
    };
    // "AB" at height 2: 2.4 wide, 2 tall; alignment point (10, 10).
    for (const Case& c : {Case{AcDb::kTextCenter, AcDb::kTextBase, {8.8, 10, 0}},
                          Case{AcDb::kTextRight, AcDb::kTextTop, {7.6, 8, 0}},
                          Case{AcDb::kTextMid, AcDb::kTextBase, {8.8, 9, 0}},
                          Case{AcDb::kTextLeft, AcDb::kTextVertMid, {10, 9, 0}}}) {
        AcDbText text(AcGePoint3d(0, 0, 0), L"AB", AcDbObjectId::kNull, 2.0);
        text.setHorizontalMode(c.h);
        text.setVerticalMode(c.v);
        text.setAlignmentPoint(AcGePoint3d(10, 10, 0));
        EXPECT_TRUE(text.position().isEqualTo(c.position)) << c.h << "/" << c.v;
    }
    // Aligning the 2.4-wide text over a 4.8 baseline doubles it, so the height goes from 2 to 4.
    AcDbText aligned(AcGePoint3d(0, 0, 0), L"AB", AcDbObjectId::kNull, 2.0);
    aligned.setHorizontalMode(AcDb::kTextAlign);
    aligned.setAlignmentPoint(AcGePoint3d(4.8, 0, 0));
    EXPECT_DOUBLE_EQ(aligned.height(), 4.0);
}

TEST_F(Text, ExtentsThroughTheGraphicsTextStyle) {
    AcGiTextStyle style;
    ASSERT_EQ(fromAcDbTextStyle(style, db->textstyle()), Acad::eOk);
    style.setTextSize(2.0);
    EXPECT_EQ(style.loadStyleRec(), 0);
    // The two wide glyphs measure one text height each and the digits 0.6, so the width is 2 × 3.2
    // = 6.4.
    AcGePoint2d e = style.extents(L"高程12", true, -1, false);
    EXPECT_DOUBLE_EQ(e.x, 2.0 * (1.0 + 1.0 + 0.6 + 0.6));
    EXPECT_DOUBLE_EQ(e.y, 2.0);
    EXPECT_EQ(fromAcDbTextStyle(style, AcDbObjectId::kNull), Acad::eNullObjectId);
}

using SelectionSets = DrawingSession;

TEST_F(SelectionSets, AddDeleteNameAndFree) {
    ads_name a, b, set;
    acdbGetAdsName(a, add(new AcDbLine));
    acdbGetAdsName(b, add(new AcDbLine));
    // Creating a set adds one live set; re-adding an entity is ignored (length stays 2); deleting
    // twice, indexing past the end, adding an unknown name and freeing twice all fail, and freeing
    // restores the count.
    const int before = cadhost::liveSelectionSetCount();
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, set), RTNORM);
    EXPECT_EQ(cadhost::liveSelectionSetCount(), before + 1);
    ASSERT_EQ(acedSSAdd(a, set, set), RTNORM);
    ASSERT_EQ(acedSSAdd(b, set, set), RTNORM);
    ASSERT_EQ(acedSSAdd(a, set, set), RTNORM);
    Adesk::Int32 length = 0;
    ASSERT_EQ(acedSSLength(set, &length), RTNORM);
    EXPECT_EQ(length, 2);
    ASSERT_EQ(acedSSDel(a, set), RTNORM);
    EXPECT_EQ(acedSSDel(a, set), RTERROR);
    ads_name first;
    ASSERT_EQ(acedSSName(set, 0, first), RTNORM);
    EXPECT_EQ(first[0], b[0]);
    EXPECT_EQ(acedSSName(set, 1, first), RTERROR);
    ads_name notEntity = {999999, 0};
    EXPECT_EQ(acedSSAdd(notEntity, set, set), RTERROR);
    EXPECT_EQ(acedSSFree(set), RTNORM);
    EXPECT_EQ(acedSSFree(set), RTERROR);
    EXPECT_EQ(cadhost::liveSelectionSetCount(), before);
}

using LargeDrawings = DrawingSession;

// Appending, looking up and walking stay proportional to the drawing's size.
TEST_F(LargeDrawings, HundredsOfThousandsOfEntities) {
    // The space is opened once for all 200000 appends; the walk then must reach every line and the
    // last handle must resolve back to its id.
    constexpr int kCount = 200000;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId last;
    for (int i = 0; i < kCount; ++i) {
        auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
        space->appendAcDbEntity(last, line);
        line->close();
    }
    space->close();
    ads_name name;
    int walked = 0;
    for (int rc = acdbEntNext(nullptr, name); rc == RTNORM; rc = acdbEntNext(name, name)) ++walked;
    EXPECT_EQ(walked, kCount);
    AcDbObjectId found;
    ASSERT_EQ(db->getAcDbObjectId(found, false, last.handle()), Acad::eOk);
    EXPECT_EQ(found, last);
}
