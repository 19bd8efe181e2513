/*
 * Tests database helpers on drawings built in a DrawingSession, with cadhost calls making chosen
 * opens, appends or erases fail. Cases cover symbol table lookup by record class, all-or-nothing
 * id lookup by name, adding to the current space, switching layer visibility, erasing, text
 * extents, extended data with application registration, and reading or converting 2-D polylines. A
 * recurring check is which objects stay open afterwards: cadhost::openObjects counts them, and
 * each routine either closes what it opened or hands it back open for the caller to close. Failing
 * lookups and conversions empty their output or set it to null.
 */
#include "dbroutines.h"

#include <memory>

#include "db/blockreference.h"
#include "db/dictionary.h"
#include "db/adsname.h"
#include "db/line.h"
#include "lispargs.h"
#include "drawingsession.h"
#include "newpolyline.h"

namespace {

std::wstring xdataString(const AcDbObject* obj, const ACHAR* app) {
    RbListGuardian rb(obj->xData(app));
    // The first node holds the 1001 application name and the next one the first value; when either
    // is missing the result is empty.
    return rb.head && rb.head->rbnext ? rb.head->rbnext->resval.rstring : L"";
}

}  // namespace

class DbRoutines : public DrawingSession {
protected:
    // Layer name -> off, frozen, locked as "ofl" letters.
    std::wstring layerStates() {
        std::wstring out;
        AcDbLayerTable* table = nullptr;
        db->getLayerTable(table, AcDb::kForRead);
        AcDbLayerTableIterator* it = nullptr;
        table->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbLayerTableRecord* layer = nullptr;
            // An unreadable record still takes a place in the string, as "? ".
            if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) {
                out += L"? ";
                continue;
            }
            const ACHAR* name = nullptr;
            layer->getName(name);
            // A layer off and frozen gives "Stuck:of ", one with no flags "A: ".
            out += std::wstring(name) + L":" + (layer->isOff() ? L"o" : L"") + (layer->isFrozen() ? L"f" : L"") +
                   (layer->isLocked() ? L"l" : L"") + L" ";
            layer->close();
        }
        // The iterator is deleted and the table closed so no object stays open between checks.
        delete it;
        table->close();
        return out;
    }

    // A closed 2-D polyline at elevation 5 on layer "Contour", colour 3:
    // vertices (0,0) bulge 0.5 widths 1-2, a spline control vertex that is
    // skipped, (10,0), (10,10); extended data of two applications.
    AcDbObjectId addPolyline() {
        // The layer and both applications must exist before the polyline refers to them; the
        // second application name is not ASCII.
        addLayer(L"Contour");
        acdbRegApp(L"EP_Label");
        acdbRegApp(L"原图层");
        auto* pline = new AcDb2dPolyline(AcDb::k2dSimplePoly, {}, 5.0, true);
        pline->setLayer(L"Contour");
        pline->setColorIndex(3);
        pline->appendVertex(new AcDb2dVertex(AcGePoint3d(0, 0, 0), 0.5, 1.0, 2.0));
        auto* control = new AcDb2dVertex(AcGePoint3d(3, 3, 0));
        // This vertex is not among the three vertices the routines report.
        control->setVertexType(AcDb::k2dSplineCtlVertex);
        pline->appendVertex(control);
        pline->appendVertex(new AcDb2dVertex(AcGePoint3d(10, 0, 0)));
        auto* fit = new AcDb2dVertex(AcGePoint3d(10, 10, 0));
        // Unlike the control vertex, a curve-fit vertex is kept as an ordinary point.
        fit->setVertexType(AcDb::k2dCurveFitVertex);
        pline->appendVertex(fit);
        // The list gives application name then value for each application and ends at 0.
        RbListGuardian xdata(acutBuildList(1001, L"EP_Label", 1000, L"2A", 1001, L"原图层", 1000, L"GCD", 0));
        pline->setXData(xdata.head);
        return add(pline);
    }
};

TEST_F(DbRoutines, GetSymbolTableKnowsTheNineRecordClasses) {
    const std::pair<AcRxClass*, AcDbObjectId> cases[] = {
        {AcDbBlockTableRecord::desc(), db->blockTableId()},
        {AcDbDimStyleTableRecord::desc(), db->dimStyleTableId()},
        {AcDbLayerTableRecord::desc(), db->layerTableId()},
        {AcDbLinetypeTableRecord::desc(), db->linetypeTableId()},
        {AcDbTextStyleTableRecord::desc(), db->textStyleTableId()},
        {AcDbRegAppTableRecord::desc(), db->regAppTableId()},
        {AcDbUCSTableRecord::desc(), db->UCSTableId()},
        {AcDbViewTableRecord::desc(), db->viewTableId()},
        {AcDbViewportTableRecord::desc(), db->viewportTableId()},
    };
    for (const auto& c : cases) {
        // Each table comes back open for read and is closed here.
        AcDbSymbolTable* table = GetSymbolTable(c.first, db);
        ASSERT_NE(table, nullptr) << c.first->name();
        EXPECT_EQ(table->objectId(), c.second);
        EXPECT_FALSE(table->isWriteEnabled());
        table->close();
    }
    // A class that is not a concrete symbol table record, whether an entity or the abstract record
    // base, gives null; so does a table that fails to open.
    EXPECT_EQ(GetSymbolTable(AcDbBlockReference::desc(), db), nullptr);
    EXPECT_EQ(GetSymbolTable(AcDbSymbolTableRecord::desc(), db), nullptr);
    cadhost::failOpen(db->layerTableId(), Acad::eOutOfMemory);
    EXPECT_EQ(GetSymbolTable(AcDbLayerTableRecord::desc(), db), nullptr);
}

TEST_F(DbRoutines, GetSymbolIdsAllOrNothing) {
    const AcDbObjectId a = addLayer(L"A"), c = addLayer(L"C");
    const AcDbObjectId kept = addLayer(L"Kept");
    AcDbObjectIdArray ids{kept};
    // B is missing, so the call fails and clears even the entry placed there before.
    EXPECT_EQ(GetSymbolIds(AcDbLayerTableRecord::desc(), {L"A", L"B", L"C"}, ids), Acad::eKeyNotFound);
    EXPECT_TRUE(ids.isEmpty());
    ids = {kept};
    // Lookup ignores case ("a" finds A) and appends after the existing entry.
    EXPECT_EQ(GetSymbolIds(AcDbLayerTableRecord::desc(), {L"a", L"C"}, ids), Acad::eOk);
    EXPECT_EQ(ids, (AcDbObjectIdArray{kept, a, c}));
    EXPECT_EQ(GetSymbolIds(AcDbLine::desc(), {L"A"}, ids), Acad::eInvalidInput);
    EXPECT_TRUE(ids.isEmpty());
}

TEST_F(DbRoutines, AddToCurrentSpace) {
    auto* line = new AcDbLine;
    // On success the line is left open for write and owned by the current space, so the caller
    // closes it.
    ASSERT_EQ(AddToCurrentSpace(line, db), Acad::eOk);
    EXPECT_TRUE(line->isWriteEnabled());
    EXPECT_EQ(line->ownerId(), db->currentSpaceId());
    line->close();

    AcDbLine refused;
    cadhost::failAppend(Acad::eOutOfMemory);
    EXPECT_EQ(AddToCurrentSpace(&refused, db), Acad::eOutOfMemory);
    // A failed append returns its status and writes "\nERROR" to the command line.
    EXPECT_EQ(cadhost::transcript(), L"\nERROR");
    cadhost::clearDatabaseFaults();
    cadhost::failOpen(db->currentSpaceId(), Acad::eWasOpenForWrite);
    // When the current space cannot be opened, or no database is given, the result is
    // eInvalidInput.
    EXPECT_EQ(AddToCurrentSpace(&refused, db), Acad::eInvalidInput);
    EXPECT_EQ(AddToCurrentSpace(&refused, nullptr), Acad::eInvalidInput);
}

TEST_F(DbRoutines, ShowAllLayersAndSwitchLayers) {
    addLayer(L"A", LayerState::off | LayerState::frozen | LayerState::locked);
    const AcDbObjectId b = addLayer(L"B", LayerState::off | LayerState::locked);
    const AcDbObjectId stuck = addLayer(L"Stuck", LayerState::off | LayerState::frozen);
    cadhost::failOpen(stuck, Acad::eOutOfMemory);
    // Stuck is set to fail its open, so it keeps its off and frozen states while every other layer
    // is turned on, thawed and unlocked.
    ShowAllLayers();
    cadhost::clearDatabaseFaults();
    EXPECT_EQ(layerStates(), L"0: A: B: Stuck:of ");
    // An empty list turns every layer off, layer 0 included, without touching freezing.
    SwitchLayers({});
    EXPECT_EQ(layerStates(), L"0:o A:o B:o Stuck:of ");
    // Listed layers are turned on and the rest off; Stuck stays frozen, since switching changes
    // only on and off.
    SwitchLayers({b, stuck});
    EXPECT_EQ(layerStates(), L"0:o A:o B: Stuck:f ");
}

TEST_F(DbRoutines, EraseEntity) {
    AcDbObjectId live = add(new AcDbLine);
    const AcDbObjectId original = live;
    // live is passed by reference; success erases the object and nulls the id.
    ASSERT_EQ(EraseEntity(live), Acad::eOk);
    EXPECT_TRUE(live.isNull());
    EXPECT_TRUE(original.isErased());
    AcDbObjectId again = original;
    // An id already erased is accepted again with eOk and left as it was.
    EXPECT_EQ(EraseEntity(again), Acad::eOk);
    EXPECT_EQ(again, original);

    AcDbObjectId refused = add(new AcDbLine);
    cadhost::failErase(refused, Acad::eCannotBeErasedByCaller);
    // A refused erase returns the refusal and keeps the id live and unerased.
    EXPECT_EQ(EraseEntity(refused), Acad::eCannotBeErasedByCaller);
    EXPECT_FALSE(refused.isNull());
    EXPECT_FALSE(refused.isErased());

    auto* onLocked = new AcDbLine;
    onLocked->setLayer(addLayer(L"Locked", LayerState::locked));
    AcDbObjectId locked = add(onLocked);
    // An entity on a locked layer is not erased and its id is kept.
    EXPECT_EQ(EraseEntity(locked), Acad::eOnLockedLayer);
    EXPECT_FALSE(locked.isNull());
}

TEST_F(DbRoutines, GetTextExtents) {
    // A null style id falls back to the drawing's default text style.
    EXPECT_EQ(GetTextExtents(L"AB", 2.0, AcDbObjectId()), AcGeVector2d(2.4, 2.0));
    AcDbTextStyleTable* table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* narrow = new AcDbTextStyleTableRecord;
    narrow->setName(L"Narrow");
    narrow->setXScale(0.5);
    AcDbObjectId narrowId;
    table->add(narrowId, narrow);
    narrow->close();
    table->close();
    // The style's width factor 0.5 is in effect: two wide characters at height 2 measure 2.0
    // across.
    EXPECT_EQ(GetTextExtents(L"高程", 2.0, narrowId), AcGeVector2d(2.0, 2.0));
    // An id that is not a text style gives a zero vector.
    EXPECT_EQ(GetTextExtents(L"AB", 2.0, db->clayer()), AcGeVector2d(0, 0));
}

TEST_F(DbRoutines, SetXDataWithRegApp) {
    AcDbLine line;
    RbListGuardian noApp(acutBuildList(1000, L"x", 0));
    // A list without a 1001 application group is refused and sets no data.
    EXPECT_EQ(SetXDataWithRegApp(&line, noApp.head), Acad::eInvalidResBuf);
    EXPECT_EQ(line.xData(), nullptr);
    RbListGuardian chain(acutBuildList(1001, L"NEW_APP", 1000, L"v", 0));
    // The application named in the list is registered in the RegApp table along with the data.
    ASSERT_EQ(SetXDataWithRegApp(&line, chain.head), Acad::eOk);
    EXPECT_EQ(xdataString(&line, L"NEW_APP"), L"v");
    AcDbRegAppTable* apps = nullptr;
    db->getRegAppTable(apps, AcDb::kForRead);
    EXPECT_TRUE(apps->has(L"NEW_APP"));
    apps->close();

    AcDbObjectId id = add(new AcDbLine);
    AcDbEntity* readOnly = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(readOnly, id, AcDb::kForRead), Acad::eOk);
    // An entity open only for read is refused with eNotOpenForWrite.
    EXPECT_EQ(SetXDataWithRegApp(readOnly, chain.head), Acad::eNotOpenForWrite);
    readOnly->close();
}

TEST_F(DbRoutines, VerticesOfAPolylineInTheDatabaseAreHandedOverOpen) {
    const AcDbObjectId id = addPolyline();
    AcDb2dPolyline* pline = nullptr;
    ASSERT_EQ(acdbOpenObject(pline, id, AcDb::kForRead), Acad::eOk);
    AcArray<AcDb2dVertex*> vertices;
    // Three of the four vertices come back, the control vertex skipped, each still open: with the
    // polyline that makes four open objects, and the caller must close the vertices.
    ASSERT_EQ(Get2dPolylineVertices(pline, vertices), 3);
    EXPECT_EQ(cadhost::openObjects().size(), 4u);
    for (AcDb2dVertex* v : vertices) v->close();
    AcGePoint3dArray points{AcGePoint3d(9, 9, 9)};
    // Points go after the marker with z taken from the elevation 5, and every vertex opened for
    // them is closed again.
    EXPECT_EQ(Get2dPolylinePoints(pline, points), 3);
    EXPECT_EQ(points, (AcGePoint3dArray{AcGePoint3d(9, 9, 9), AcGePoint3d(0, 0, 5), AcGePoint3d(10, 0, 5),
                                        AcGePoint3d(10, 10, 5)}));
    EXPECT_EQ(cadhost::openObjects().size(), 1u);

    // The walk stops at a vertex that does not open.
    std::unique_ptr<AcDbObjectIterator> it(pline->vertexIterator());
    // Two steps reach the third vertex in order, (10, 0), after the first and the control vertex.
    it->step();
    it->step();
    cadhost::failOpen(it->objectId(), Acad::eOutOfMemory);
    vertices.removeAll();
    // The walk stops there, so only the first vertex comes back.
    EXPECT_EQ(Get2dPolylineVertices(pline, vertices), 1);
    vertices[0]->close();
    pline->close();
}

TEST_F(DbRoutines, VerticesOfAPolylineInNoDatabaseStayItsOwn) {
    AcDb2dPolyline pline(AcDb::k2dSimplePoly, {AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0)}, 2.0);
    AcGePoint3dArray points;
    // Outside a database the points still take the elevation 2 as z.
    EXPECT_EQ(Get2dPolylinePoints(&pline, points), 2);
    EXPECT_EQ(points, (AcGePoint3dArray{AcGePoint3d(1, 2, 2), AcGePoint3d(3, 4, 2)}));
    AcArray<AcDb2dVertex*> vertices;
    ASSERT_EQ(Get2dPolylineVertices(&pline, vertices), 2);
    // The vertices are the polyline's own, with null ids, so nothing is opened.
    EXPECT_TRUE(vertices[0]->objectId().isNull());
    // A null polyline still returns 2 here, the size the array already had.
    EXPECT_EQ(Get2dPolylineVertices(nullptr, vertices), 2);
}

TEST_F(DbRoutines, VerticesOfAMirroredPolylineLieInTheWorldAtTheOppositeXAndHeight) {
    AcDb2dPolyline pline(AcDb::k2dSimplePoly, {AcGePoint3d(-500000, 3400000, 0), AcGePoint3d(-500010, 3400005, 0)},
                         -20.0);
    // Normal -Z mirrors the object coordinate system: x and height change sign in the world, so
    // (-500000, 3400000) at elevation -20 becomes (500000, 3400000, 20).
    pline.setNormal(AcGeVector3d(0, 0, -1));
    AcGePoint3dArray points{AcGePoint3d(9, 9, 9)};
    EXPECT_EQ(Get2dPolylineWorldPoints(&pline, points), 2);
    EXPECT_EQ(points, (AcGePoint3dArray{AcGePoint3d(9, 9, 9), AcGePoint3d(500000, 3400000, 20),
                                        AcGePoint3d(500010, 3400005, 20)}));
    // A null polyline adds nothing and returns 0.
    EXPECT_EQ(Get2dPolylineWorldPoints(nullptr, points), 0);
}

TEST_F(DbRoutines, Convert2dPolylineToLw) {
    const AcDbObjectId id = addPolyline();
    AcDb2dPolyline* pline = nullptr;
    ASSERT_EQ(acdbOpenObject(pline, id, AcDb::kForRead), Acad::eOk);
    AcDbPolyline* lw = nullptr;
    // The new polyline is outside the database, with a null id, and belongs to the caller.
    ASSERT_EQ(Convert2dPolylineToLw(pline, lw), Acad::eOk);
    std::unique_ptr<AcDbPolyline> owned(lw);
    EXPECT_TRUE(lw->objectId().isNull());
    // Three vertices: the spline control vertex is dropped and the curve-fit one kept.
    ASSERT_EQ(lw->numVerts(), 3u);
    EXPECT_TRUE(lw->isClosed());
    EXPECT_EQ(lw->elevation(), 5.0);
    double bulge = 0, start = 0, end = 0;
    AcGePoint2d p;
    lw->getPointAt(1, p);
    EXPECT_EQ(p, AcGePoint2d(10, 0));
    lw->getBulgeAt(0, bulge);
    lw->getWidthsAt(0, start, end);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(start, 1.0);
    EXPECT_EQ(end, 2.0);
    EXPECT_EQ(lw->layerId(), pline->layerId());
    EXPECT_EQ(lw->colorIndex(), 3);
    EXPECT_EQ(xdataString(lw, L"EP_Label"), L"2A");
    EXPECT_EQ(xdataString(lw, L"原图层"), L"GCD");
    // Only the source polyline stays open: each vertex read during the conversion is closed again.
    EXPECT_EQ(cadhost::openObjects().size(), 1u);

    // A vertex that cannot be read makes the conversion fail.
    std::unique_ptr<AcDbObjectIterator> it(pline->vertexIterator());
    it->step();
    it->step();
    cadhost::failOpen(it->objectId(), Acad::eOutOfMemory);
    // The third vertex fails to open, so the conversion returns that status and sets lw to null.
    EXPECT_EQ(Convert2dPolylineToLw(pline, lw), Acad::eOutOfMemory);
    EXPECT_EQ(lw, nullptr);
    pline->close();

    AcDb2dPolyline empty;
    // A polyline with no vertices is refused as eInvalidInput.
    EXPECT_EQ(Convert2dPolylineToLw(&empty, lw), Acad::eInvalidInput);
    EXPECT_EQ(lw, nullptr);
}

TEST_F(DbRoutines, APolylinesHeightIsCountedAlongItsNormal) {
    const std::unique_ptr<AcDbPolyline> mirrored(NewMirroredPolyline({{0, 0}, {1, 1}}, false, {}, -15.0));
    const std::unique_ptr<AcDbPolyline> plain(NewPolyline({{0, 0}, {1, 1}}));
    plain->setElevation(15.0);
    AcGePoint3dArray vertices;
    vertices.append(AcGePoint3d(0, 0, 0));
    vertices.append(AcGePoint3d(1, 0, 0));
    AcDb2dPolyline flat(AcDb::k2dSimplePoly, vertices, -7.0);
    flat.setNormal(AcGeVector3d(0, 0, -1));
    // Height is measured along the normal: elevation -15 under a mirrored normal is 15 in world z,
    // as the start point below confirms.
    EXPECT_EQ(GetPolylinePlane(mirrored.get()).value().Height(), 15.0);
    EXPECT_EQ(GetPolylinePlane(plain.get()).value().Height(), 15.0);
    // The 2-D polyline at elevation -7 with normal -Z gives 7 as well.
    EXPECT_EQ(GetPolylinePlane(&flat).value().Height(), 7.0);
    const AcDbLine line({0, 0, 15}, {1, 1, 15});
    // A line is not a polyline, so no plane comes back.
    EXPECT_FALSE(GetPolylinePlane(&line));
    AcGePoint3d start;
    ASSERT_EQ(mirrored->getStartPoint(start), Acad::eOk);
    EXPECT_EQ(start.z, 15.0);
}

TEST_F(DbRoutines, GetEntityGroupsFindsTheGroupsOfAMember) {
    const AcDbObjectId member = add(new AcDbLine), other = add(new AcDbLine);
    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(db->getGroupDictionary(dict, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId early, late, erased;
    auto* first = new AcDbGroup(L"gcd");
    // member joins this group before it is in the dictionary; second gets its members afterwards,
    // and gone is erased after getting member.
    first->append(member);  // before the group is in the dictionary
    dict->setAt(L"*", first, early);
    first->close();
    auto* second = new AcDbGroup(L"second");
    dict->setAt(L"NAMED", second, late);
    second->append(other);
    second->append(member);
    second->close();
    auto* gone = new AcDbGroup(L"gone");
    dict->setAt(L"*", gone, erased);
    gone->append(member);
    gone->erase();
    gone->close();
    dict->close();

    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, member, AcDb::kForRead), Acad::eOk);
    AcArray<AcDbGroup*> groups;
    // The erased group is not counted; the two live groups come back open in dictionary order,
    // first early then late, and the caller closes them.
    ASSERT_EQ(GetEntityGroups(entity, groups), 2);
    entity->close();
    EXPECT_EQ(groups[0]->objectId(), early);
    // The constructor's argument is the group's description.
    EXPECT_STREQ(groups[0]->description(), L"gcd");
    EXPECT_EQ(groups[1]->objectId(), late);
    for (AcDbGroup* g : groups) g->close();
}
