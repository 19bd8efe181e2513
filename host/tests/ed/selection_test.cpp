// Selections as programs and users make them, on a small drawing of every
// kind of entity on layers that are on, off, frozen and locked.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>

#include "cadhost/lisp.h"
#include "cadhost/sysvars.h"
#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/blockreference.h"
#include "db/circle.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline3d.h"
#include "db/proxy.h"
#include "db/spline.h"
#include "db/text.h"
#include "drawingsession.h"
#include "ed/selset.h"
#include "ed/userio.h"
#include "setmembers.h"

using namespace cadhost;

namespace {

class Selection : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        addLayer(L"TERRAIN");
        addLayer(L"HIDDEN", LayerState::off);
        addLayer(L"ICE", LayerState::frozen);
        addLayer(L"LOCKED", LayerState::locked);
        addLayer(L"T[1]");
        line = put(new AcDbLine({0, 0, 0}, {10, 0, 0}), L"TERRAIN");          // bottom edge
        // Centre 20,5, radius 3, angles 0 to pi: it spans x 17..23 and y 5..8. A box just above y
        // = 5 near x = 20 therefore lies inside its extents but under its curve.
        arc = put(new AcDbArc({20, 5, 0}, 3, 0, std::numbers::pi), L"TERRAIN");          // upper half circle at (20,5)
        auto* pl = new AcDbPolyline;                                           // bulged square 30..40
        pl->addVertexAt(0, {30, 0});
        // A bulge of 1 turns the segment from 40,0 to 40,10 into a half circle of radius 5 round
        // 40,5, reaching out to x = 45.
        pl->addVertexAt(1, {40, 0}, 1.0);  // a half circle bulging below the next edge
        pl->addVertexAt(2, {40, 10});
        pl->addVertexAt(3, {30, 10});
        pl->setClosed(true);
        // This 12.5 is the value that the group 38 filter cases compare.
        pl->setElevation(12.5);
        bulged = put(pl, L"TERRAIN");
        circle = put(new AcDbCircle({55, 5, 0}, AcGeVector3d::kZAxis, 2), L"0");
        text = put(new AcDbText({60, 0, 0}, L"高程", AcDbObjectId::kNull, 2.0), L"TERRAIN");
        hidden = put(new AcDbLine({0, 2, 0}, {10, 2, 0}), L"HIDDEN");
        frozen = put(new AcDbLine({0, 4, 0}, {10, 4, 0}), L"ICE");
        locked = put(new AcDbLine({0, 6, 0}, {10, 6, 0}), L"LOCKED");
        odd = put(new AcDbLine({0, 8, 0}, {10, 8, 0}), L"T[1]");
        showView(35, 5, 40, 100);  // the whole drawing on the screen
    }

    // The layer is set before the entity joins the drawing.
    AcDbObjectId put(AcDbEntity* e, const ACHAR* layer) {
        e->setLayer(layer);
        return add(e);
    }

    // The entities of a set, freed afterwards.
    std::set<AcDbObjectId> take(ads_name ss) {
        // The members are copied before the set is freed. The liveSelectionSetCount checks rely on
        // every set passed here being freed.
        const std::vector<AcDbObjectId> members = SetMembers(ss);
        acedSSFree(ss);
        return {members.begin(), members.end()};
    }

    // Any result other than RTNORM, nothing found included, gives an empty set, so here an error
    // and an empty selection look the same.
    std::set<AcDbObjectId> select(const ACHAR* mode, const void* p1, const void* p2, const resbuf* filter = nullptr) {
        ads_name ss = {0, 0};
        if (acedSSGet(mode, p1, p2, filter, ss) != RTNORM) return {};
        return take(ss);
    }

public:
    AcDbObjectId line, arc, bulged, circle, text, hidden, frozen, locked, odd;
};

TEST_F(Selection, WindowsAndCrossingsOnTheRealGeometry) {
    // EXPECTED names fixture fields through member pointers, which are read per case with this->*
    // once SetUp has filled them.
    struct Case {
        const char* name;
        const ACHAR* mode;
        ads_point a, b;
        std::vector<AcDbObjectId Selection::*> expected;
    };
    // A window needs the whole entity inside, while a crossing needs any part of it. So the window
    // from x = 5 misses the line running 0..10 that the same crossing finds. In the last case, the
    // crossing x 5..6 by y -1..9 meets all five lines, but those at y 2 and 4 lie on the off and
    // frozen layers.
    const Case cases[] = {
        {"window around the bottom edge", L"_W", {-1, -1, 0}, {11, 1, 0}, {&Selection::line}},
        {"window through the edge finds nothing", L"W", {5, -1, 0}, {11, 1, 0}, {}},
        {"crossing through the edge", L"_C", {5, -1, 0}, {11, 1, 0}, {&Selection::line}},
        // Inside the arc's box but under its curve: the arc does not pass there.
        {"crossing under an arc", L"C", {19, 5.2, 0}, {21, 6, 0}, {}},
        {"crossing the arc's top", L"C", {19, 7.5, 0}, {21, 8.5, 0}, {&Selection::arc}},
        // The bulge reaches to x = 45: the window must hold it all.
        {"window short of the bulge", L"W", {29, -1, 0}, {42, 11, 0}, {}},
        {"window around the bulge", L"W", {29, -1, 0}, {46, 11, 0}, {&Selection::bulged}},
        {"crossing the bulge only", L"C", {44, 4, 0}, {46, 6, 0}, {&Selection::bulged}},
        {"text by its box", L"C", {61, 0.5, 0}, {62, 1, 0}, {&Selection::text}},
        {"locked lines are found, off and frozen are not", L"C", {5, -1, 0}, {6, 9, 0},
         {&Selection::line, &Selection::locked, &Selection::odd}},
    };
    for (const Case& c : cases) {
        std::set<AcDbObjectId> want;
        for (auto m : c.expected) want.insert(this->*m);
        EXPECT_EQ(select(c.mode, c.a, c.b), want) << c.name;
    }
    // Zero shows that select freed every set it made.
    EXPECT_EQ(liveSelectionSetCount(), 0);
}

TEST_F(Selection, PolygonsAndFences) {
    // Builds a list of RTPOINT buffers from x,y pairs. It appends through a pointer to the last
    // link, so the points keep their order. The caller frees the list with acutRelRb.
    auto chain = [](std::initializer_list<std::pair<double, double>> pts) {
        resbuf* head = nullptr;
        resbuf** tail = &head;
        for (auto [x, y] : pts) {
            *tail = acutNewRb(RTPOINT);
            (*tail)->resval.rpoint[0] = x;
            (*tail)->resval.rpoint[1] = y;
            tail = &(*tail)->rbnext;
        }
        return head;
    };
    // The triangle's long side is x + y = 24. The visible lines reach at most x + y = 18, so they
    // lie wholly inside. The arc's top point 20,8 (sum 28) is outside and its end 17,5 (sum 22) is
    // inside, so only the crossing polygon finds the arc. Off and frozen lines never count.
    resbuf* triangle = chain({{-1, -1}, {25, -1}, {-1, 25}});
    // The fence at x = 5 meets every line, but only those at y 0, 6 and 8 are on usable layers.
    resbuf* fence = chain({{5, -5}, {5, 20}});
    EXPECT_EQ(select(L"WP", triangle, nullptr), (std::set<AcDbObjectId>{line, locked, odd}));
    EXPECT_EQ(select(L"_CP", triangle, nullptr), (std::set<AcDbObjectId>{line, locked, odd, arc}));
    EXPECT_EQ(select(L"F", fence, nullptr), (std::set<AcDbObjectId>{line, locked, odd}));
    acutRelRb(triangle);
    acutRelRb(fence);
}

TEST_F(Selection, WindowsSeeOnlyWhatTheViewShows) {
    // Only part of the bottom line is in view. The window needs all of it seen, so it finds
    // nothing, while the crossing finds the line.
    showView(5, 0, 4, 4);  // only the middle of the bottom edge shows
    const ads_point a = {-100, -100, 0}, b = {100, 100, 0};
    EXPECT_TRUE(select(L"W", a, b).empty());
    EXPECT_EQ(select(L"C", a, b), (std::set<AcDbObjectId>{line}));
    // "X" ignores the view and the layers' state.
    EXPECT_EQ(select(L"X", nullptr, nullptr).size(), 9u);
}

TEST_F(Selection, Filters) {
    struct Case {
        const char* name;
        resbuf* filter;
        std::set<AcDbObjectId> expected;
    };
    const ACHAR* andOp = L"<AND";
    // Group 8 patterns match without regard to case, so terr* finds TERRAIN, and a backquote makes
    // [ and ] literal. Entities without group 38 fail a 38 test even against 0. LINE on LOCKED, or
    // any TEXT, gives locked and text. NOT TERRAIN keeps the rest, including layer 0's circle and
    // the off and frozen lines, because X ignores layer state. & 70 1 keeps entities whose flag
    // bit 1 (closed) is set.
    Case cases[] = {
        {"comma list of kinds", acutBuildList(RTDXF0, L"ARC,CIRCLE", 0), {arc, circle}},
        {"wildcard layer", acutBuildList(8, L"terr*", 0), {line, arc, bulged, text}},
        {"escaped wildcard in a layer name", acutBuildList(8, L"T`[1`]", 0), {odd}},
        {"elevation of polylines", acutBuildList(-4, L">", 38, 10.0, 0), {bulged}},
        {"a missing group fails the test", acutBuildList(38, 0.0, 0), {}},
        {"nested operators", acutBuildList(-4, L"<OR", -4, andOp, RTDXF0, L"LINE", 8, L"LOCKED", -4, L"AND>", RTDXF0, L"TEXT",
                                           -4, L"OR>", 0),
         {locked, text}},
        {"not", acutBuildList(-4, L"<NOT", 8, L"TERRAIN", -4, L"NOT>", 0), {circle, hidden, frozen, locked, odd}},
        {"closed flag", acutBuildList(-4, L"&", 70, 1, 0), {bulged}},
    };
    // Each filter list is freed right after its own selection.
    for (Case& c : cases) {
        EXPECT_EQ(select(L"X", nullptr, nullptr, c.filter), c.expected) << c.name;
        acutRelRb(c.filter);
    }
    // An <AND with no closing AND> makes the whole selection fail rather than being ignored.
    resbuf* broken = acutBuildList(-4, L"<AND", RTDXF0, L"LINE", 0);
    ads_name ss;
    EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, broken, ss), RTERROR);
    acutRelRb(broken);
}

TEST_F(Selection, TheUserSelects) {
    // 5,0.05 picks the bottom line. C with 19,7.5 and 21,8.5 crosses the arc's top. ALL adds the
    // rest, and R switches to removing. 55,7 lies on the circle's top edge (centre 55,5, radius
    // 2). 1.5,3 hits nothing, so it starts a box whose other corner 1,3 lies to its left, which
    // makes it a crossing. z is no option, and the empty answer ends the prompt.
    answers({L"5,0.05", L"C", L"19,7.5", L"21,8.5", L"ALL", L"R", L"55,7", L"1.5,3", L"1,3", L"z", L""});
    ads_name ss;
    ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    std::set<AcDbObjectId> got = take(ss);
    // ALL (on layers off too, not frozen) then removing the circle (picked
    // on its edge), then a leftward crossing from an empty point removing
    // nothing more than what it meets.
    EXPECT_EQ(got, (std::set<AcDbObjectId>{line, arc, bulged, text, hidden, locked, odd}));
    EXPECT_EQ(got.count(circle), 0u);
    EXPECT_EQ(got.count(line), 1u);
    EXPECT_EQ(got.count(arc), 1u);
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"\nSelect objects: 5,0.05\n1 found, 1 total"));
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"Remove objects: "));
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"*Invalid selection*"));
}

TEST_F(Selection, NothingFoundOrCancelled) {
    // A crossing far from everything, an Esc, an empty answer to single selection and the Q mode
    // each end without a set, and none of them leaves a set allocated.
    const ads_point a = {1000, 1000, 0}, b = {1001, 1001, 0};
    ads_name ss = {0, 0};
    EXPECT_EQ(acedSSGet(L"C", a, b, nullptr, ss), RTERROR);
    answers({L"<esc>"});
    EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTCAN);
    answers({L""});
    EXPECT_EQ(acedSSGet(L":S", nullptr, nullptr, nullptr, ss), RTERROR);
    EXPECT_EQ(acedSSGet(L"Q", nullptr, nullptr, nullptr, ss), RTERROR);
    EXPECT_EQ(liveSelectionSetCount(), 0);
}

TEST_F(Selection, HandlesAndSingleSelection) {
    // Answering with the circle's handle picks it. Because of :S, the second answer is never read.
    ACHAR handle[32];
    circle.handle().getIntoAsciiBuffer(handle, 32);
    answers({handle, L"5,0"});
    ads_name ss;
    ASSERT_EQ(acedSSGet(L":S", nullptr, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(take(ss), (std::set<AcDbObjectId>{circle}));
    EXPECT_TRUE(inputPending());  // the single selection stopped after one find
}

TEST_F(Selection, TheReaderSelects) {
    // The filter pairs 0 and 8 ask for lines on TERRAIN. The pick set's name is copied into an
    // ads_name so that take can read it and free it.
    auto r = evalLispText(L"(setq s (ssget \"X\" '((0 . \"LINE\") (8 . \"TERRAIN\"))))");
    ASSERT_TRUE(r.ok) << std::string(r.error.begin(), r.error.end());
    EXPECT_EQ(r.value.kind, LispValue::Kind::PickSet);
    ads_name ss = {r.value.name[0], r.value.name[1]};
    EXPECT_EQ(take(ss), (std::set<AcDbObjectId>{line}));
    EXPECT_TRUE(evalLispText(L"(ssget \"C\" '(1000.0 1000.0) '(1001.0 1001.0))").value.isNil());
}

// A pick into a block measures as the pick does: a text is hit anywhere on
// it, though a line of the block passes nearer than its middle.
TEST_F(Selection, ANestedPickMeasuresAsThePickDoes) {
    // LABEL holds a text covering 0..12 by 0..2 and a line at y = 3. Inserted at 20,15, they cover
    // 20..32 by 15..17 and lie at y = 18.
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord;
    record->setName(L"LABEL");
    AcDbObjectId block;
    ASSERT_EQ(table->add(block, record), Acad::eOk);
    table->close();
    AcDbObjectId label, rule;
    auto* t = new AcDbText({0, 0, 0}, L"ABCDEFGHIJ", AcDbObjectId::kNull, 2.0);  // 12 wide, 2 high
    record->appendAcDbEntity(label, t);
    t->close();
    auto* l = new AcDbLine({0, 3, 0}, {12, 3, 0});
    record->appendAcDbEntity(rule, l);
    l->close();
    record->close();
    const AcDbObjectId insert = put(new AcDbBlockReference({20, 15, 0}, block), L"0");

    struct Case {
        const ACHAR* point;
        AcDbObjectId expected;
    };
    // 31,16.8 is inside the text and 1.2 below the line. 31,17.9 is above the text and 0.1 below
    // the line. 21,15.5 is near the text's start.
    const Case cases[] = {{L"31,16.8", label}, {L"31,17.9", rule}, {L"21,15.5", label}};
    for (const Case& c : cases) {
        // Each point is queued twice, one for acedEntSel and one for acedNEntSelP.
        answers({c.point, c.point});
        ads_name picked;
        ads_point at;
        ASSERT_EQ(acedEntSel(nullptr, picked, at), RTNORM) << c.point;
        AcDbObjectId id;
        acdbGetObjectId(id, picked);
        EXPECT_EQ(id, insert) << c.point;
        ads_matrix xform;
        resbuf* containers = nullptr;
        // acedEntSel gives the reference; acedNEntSelP then gives the entity inside the block at
        // the same point.
        ASSERT_EQ(acedNEntSelP(nullptr, picked, at, 0, xform, &containers), RTNORM) << c.point;
        acdbGetObjectId(id, picked);
        EXPECT_EQ(id, c.expected) << c.point;
        acutRelRb(containers);
    }
}

// Variables made unreadable fail the plug-ins' reads, not the host's own
// view and pick aperture.
TEST_F(Selection, FaultsInjectedForPlugInsLeaveTheHostsViewAlone) {
    for (const ACHAR* name : {L"VIEWCTR", L"VIEWSIZE", L"SCREENSIZE", L"PICKBOX", L"ERRNO"})
        setSysVarUnreadable(name, true);
    const ads_point a = {-1, -1, 0}, b = {11, 1, 0};
    EXPECT_EQ(select(L"W", a, b), (std::set<AcDbObjectId>{line}));
    answers({L"5,0.05"});
    ads_name picked;
    ads_point at;
    ASSERT_EQ(acedEntSel(nullptr, picked, at), RTNORM);
    AcDbObjectId id;
    acdbGetObjectId(id, picked);
    EXPECT_EQ(id, line);
    // Restores the variables so later tests read them normally.
    clearSysVarFaults();
}

TEST_F(Selection, EditsAreSeenByTheNextSelection) {
    const ads_point a = {-1, -1, 0}, b = {11, 1, 0};
    ASSERT_EQ(select(L"W", a, b).size(), 1u);
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
    // Moving the end to 10,50 takes the line out of the window, which reaches only to y = 1.
    l->setEndPoint({10, 50, 0});
    l->close();
    EXPECT_TRUE(select(L"W", a, b).empty());
    AcDbEntity* e = nullptr;
    acdbOpenObject(e, line, AcDb::kForWrite);
    // An erased line is not found, even by a crossing that it passed through.
    e->erase();
    e->close();
    EXPECT_TRUE(select(L"C", a, b).empty());
}

// A line longer than the square of its length can hold (beyond about
// 1e154) has the box of its ends, and windows and crossings find it.
TEST_F(Selection, ALineTooLongToSquareHasTheBoxOfItsEnds) {
    // This runs once at the origin and once far from it. The direction 3e200,4e200 gives a length
    // of 5e200, whose square of 2.5e401 exceeds the largest double.
    for (const AcGePoint3d& o : {AcGePoint3d(0, 0, 0), AcGePoint3d(500000, 3400000, 0)}) {
        const AcGePoint3d far = o + AcGeVector3d(3e200, 4e200, 0);
        const AcDbObjectId id = add(new AcDbLine(o, far));
        AcDbLine* l = nullptr;
        ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForRead), Acad::eOk);
        AcDbExtents box;
        const Acad::ErrorStatus es = l->getGeomExtents(box);
        double end = 0;
        l->getEndParam(end);
        l->close();
        ASSERT_EQ(es, Acad::eOk);
        EXPECT_EQ(box.minPoint(), o);
        EXPECT_EQ(box.maxPoint().x, far.x);
        EXPECT_EQ(box.maxPoint().y, far.y);
        // A line's parameter runs along its length, so the end parameter equals the length, 5e200.
        EXPECT_DOUBLE_EQ(end, 5e200);
        showView(2e200, 2e200, 1e201, 1e201);
        const ads_point a = {o.x - 1, o.y - 1, 0}, b = {4e200, 5e200, 0};
        EXPECT_EQ(select(L"W", a, b).count(id), 1u);  // with the drawing's others near the origin
        const ads_point c = {1e200, 1e200, 0}, d = {2e200, 2e200, 0};
        // The box 1e200..2e200 holds the line's point 1.5e200,2e200, far from both of its ends.
        EXPECT_EQ(select(L"C", c, d), std::set<AcDbObjectId>{id});  // far from its ends
        AcDbEntity* e = nullptr;
        acdbOpenObject(e, id, AcDb::kForWrite);
        // Erased so that the second pass's crossing, which the first line would also meet, sees
        // only the new line.
        e->erase();
        e->close();
    }
}

// Entities out of plan, each in a cell of its own, found by the selections
// that test crossing through a small window on a point of their plan that
// does not hold them whole: seen from above, whatever their heights or plane.
class PlanSelection : public DrawingSession, public ::testing::WithParamInterface<AcGePoint3d> {
protected:
    static constexpr double kCell = 40;
    struct Shape {
        const char* name;
        double x, y;  // a point of its plan, in its cell
    };

    void SetUp() override {
        DrawingSession::SetUp();
        // Cells follow each other along x, 40 apart, from the parameter's origin. Heights are
        // taken as given.
        const AcGePoint3d o = GetParam();
        auto at = [&](int cell, double x, double y, double z) {
            return AcGePoint3d(o.x + cell * kCell + x, o.y + y, z);
        };
        auto poly3d = [&](int cell, std::initializer_list<AcGePoint3d> local) {
            AcGePoint3dArray pts;
            for (const AcGePoint3d& p : local) pts.append(at(cell, p.x, p.y, p.z));
            return new AcDb3dPolyline(AcDb::k3dSimplePoly, pts);
        };
        put(poly3d(0, {{0, 0, 0}, {20, 10, 15}}));
        put(poly3d(1, {{0, 0, 0}, {10, 0, 5}, {20, 10, 12}}));
        put(poly3d(2, {{0, 0, 0}, {10, 0, 10}, {20, 0, 4}}));  // in a vertical plane
        put(new AcDbLine(at(3, 0, 0, 0), at(3, 20, 10, 30)));
        AcGePoint3dArray control;
        for (const auto& [x, y, z] : std::initializer_list<std::array<double, 3>>{{0, 0, 0}, {5, 5, 10}, {15, 5, 10}, {20, 0, 0}})
            control.append(at(4, x, y, z));
        // Four control points and the knots 0,0,0,0,1,1,1,1 make a single cubic Bezier. At t = 0.5
        // it passes through x = (0 + 15 + 45 + 20) / 8 = 10 and y = (0 + 15 + 15 + 0) / 8 = 3.75,
        // the point kShapes gives.
        const AcGeDoubleArray knots{0, 0, 0, 0, 1, 1, 1, 1};
        put(new AcDbSpline(3, false, false, false, control, knots, AcGeDoubleArray{}));
        // The normal 1,0,1 is perpendicular to y, so the y axis lies in the circle's plane. The
        // circle therefore passes over 10,5 at height 0.
        put(new AcDbCircle(at(5, 10, 0, 0), AcGeVector3d(1, 0, 1).normal(), 5));
        put(new AcDbArc(at(6, 10, 0, 0), -AcGeVector3d::kZAxis, 5, 0, std::numbers::pi));  // mirrored: the upper half
        const AcDbObjectId block = addBlock(L"SLOPE", {new AcDbLine({0, 0, 0}, {20, 10, 15})});
        put(new AcDbBlockReference(at(7, 0, 0, 0), block));
        for (const AcGeVector3d& normal : {-AcGeVector3d::kZAxis, -AcGeVector3d::kYAxis}) {  // mirrored, upright
            // Normal -Z puts the text in cell 8, mirrored so that it runs toward -x, which is why
            // its point is -3,1. Normal -Y stands the text upright in cell 9, where it shows in
            // plan along y = 0.
            auto* text = new AcDbText(at(normal.z ? 8 : 9, 0, 0, 0), L"LEVEL 12.5", AcDbObjectId::kNull, 2.0);
            text->setNormal(normal);
            put(text);
        }
        auto* ray = new AcDbRay;  // last: it runs on through no other cell
        ray->setBasePoint(at(10, 0, 0, 0));
        ray->setUnitDir(AcGeVector3d(1, 0, 1).normal());
        put(ray);
        showView(o.x + 6 * kCell, o.y, 4 * kCell, 14 * kCell);
    }

    // Ids are kept in the order added, which is the order of kShapes.
    void put(AcDbEntity* e) { ids.push_back(add(e)); }

    std::vector<AcDbObjectId> ids;  // one per shape, in the order of kShapes
    static constexpr Shape kShapes[] = {
        {"sloped 3-D polyline", 10, 5},
        {"non-level 3-D polyline, round its middle vertex", 10, 0},
        {"3-D polyline in a vertical plane", 5, 0},
        {"3-D line", 10, 5},
        {"spline in a tilted plane", 10, 3.75},
        {"tilted circle", 10, 5},
        {"mirrored arc", 10, 5},
        {"block reference of a sloped line", 10, 5},
        {"mirrored text", -3, 1},
        {"text standing upright", 3, 0},
        {"ray climbing out of plan", 10, 0},
    };

};

TEST_P(PlanSelection, CrossingsMeetEntitiesInPlan) {
    const AcGePoint3d o = GetParam();
    ASSERT_EQ(ids.size(), std::size(kShapes));
    for (size_t k = 0; k < ids.size(); ++k) {
        const Shape& s = kShapes[k];
        // Each shape's plan point is placed in its cell; the test boxes are 2 by 2 round it.
        const double x = o.x + static_cast<double>(k) * kCell + s.x, y = o.y + s.y;
        const AcGePoint2d lo(x - 1, y - 1), hi(x + 1, y + 1), ul(x - 1, y + 1), lr(x + 1, y - 1);
        const std::vector<AcDbObjectId> just{ids[k]};
        // The crossing, the crossing polygon and the fence along the box's diagonals and right
        // side must each find this shape alone, and nothing from a neighbouring cell 40 away. The
        // window polygon finds nothing, because every shape reaches beyond the 2 by 2 square.
        EXPECT_EQ(SelectedThrough(L"_C", {lo, hi}), just) << s.name;
        EXPECT_EQ(SelectedThrough(L"CP", {lo, lr, hi, ul}), just) << s.name;
        EXPECT_EQ(SelectedThrough(L"_F", {lo, hi, lr, ul}), just) << s.name;
        EXPECT_TRUE(SelectedThrough(L"WP", {lo, lr, hi, ul}).empty()) << s.name;
    }
}

// Each test runs near the origin and again at large coordinates. The test name depends only on
// whether x is 0.
INSTANTIATE_TEST_SUITE_P(Places, PlanSelection,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(440000, 3382000, 0)),
                         [](const ::testing::TestParamInfo<AcGePoint3d>& p) {
                             return p.param.x == 0 ? "NearTheOrigin" : "AtSurveyCoordinates";
                         });

// References of a block holding what the host keeps as read (an attribute
// definition, which a reference does not draw, and a solid) next to a
// circle, placed every way a reference is, each in a cell of its own: a
// window or window polygon just round what it draws finds it, a window a
// little smaller does not, a small crossing, crossing polygon or fence
// over its circle finds it, and one where only its attribute definition
// stands does not.
class KeptPartsSelection : public DrawingSession, public ::testing::WithParamInterface<AcGePoint3d> {
protected:
    // Cells lie 20 apart. The block's circle has radius 0.5.
    static constexpr double kCell = 20, kRadius = 0.5;
    // The solid's corners (a flag off the circle) in the block.
    static constexpr std::array<std::array<double, 2>, 3> kFlag = {{{0, 0}, {1.5, 0}, {0, 0.3}}};

    // A SOLID takes four corners in groups 10..13 and 20..23. The three-cornered flag repeats its
    // last corner as the fourth, since k = 3 reads kFlag[2].
    static AcDbProxyEntity* flag() {
        cadhost::DxfGroups groups;
        for (int k = 0; k < 4; ++k) {
            const auto& corner = kFlag[static_cast<size_t>(std::min(k, 2))];
            groups.push_back({10 + k, std::to_string(corner[0])});
            groups.push_back({20 + k, std::to_string(corner[1])});
        }
        return new AcDbProxyEntity("SOLID", groups);
    }
    // The definition stands at 0,-0.9, below the circle (which goes down to y = -0.5) and below
    // the flag (y ≥ 0). A small crossing there meets nothing that is drawn.
    static AcDbProxyEntity* elevationDefinition() {
        return new AcDbProxyEntity("ATTDEF", {{10, "0"}, {20, "-0.9"}, {30, "0"}, {40, "1"}, {1, ""}, {2, "ELEV"},
                                              {3, "Elevation"}, {70, "0"}});
    }

    // What REF draws: its circle and its flag under its transformation XFORM.
    static AcDbExtents drawn(const AcGeMatrix3d& xform) {
        const AcGePoint3d centre = xform * AcGePoint3d::kOrigin;
        const AcGeVector3d u = xform * AcGeVector3d::kXAxis * kRadius, v = xform * AcGeVector3d::kYAxis * kRadius;
        AcDbExtents box;  // the circle as the ellipse it is drawn as
        // Under XFORM the circle is centre + u cos t + v sin t. Each coordinate's half-width is
        // the hypot of that coordinate of u and v. For example, scale 2 turned 110 degrees gives u
        // = (cos 110°, sin 110°) and v = (-sin 110°, cos 110°), so the half-widths are 1 in x and
        // in y.
        const AcGeVector3d half(std::hypot(u.x, v.x), std::hypot(u.y, v.y), std::hypot(u.z, v.z));
        box.addPoint(centre - half);
        box.addPoint(centre + half);
        // Only the flag's corners are added; the attribute definition adds nothing.
        for (const auto& corner : kFlag) box.addPoint(xform * AcGePoint3d(corner[0], corner[1], 0));
        return box;
    }

    void SetUp() override {
        DrawingSession::SetUp();
        const AcGePoint3d o = GetParam();
        const AcDbObjectId spot = addBlock(
            L"SPOT", {new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, kRadius), flag(), elevationDefinition()});
        auto* inner = new AcDbBlockReference({2, 0, 0}, spot);
        inner->setRotation(40 * std::numbers::pi / 180);
        // The inner reference sits at 2,0 in NEST, turned 40 degrees. For the nested placing, its
        // transformation is applied before the outer one.
        const AcGeMatrix3d innerXform = inner->blockTransform();
        const AcDbObjectId nest = addBlock(L"NEST", {inner, new AcDbLine({0, 0, 0}, {0, 0.2, 0})});
        struct Placing {
            const char* name;
            double degrees;
            AcGeScale3d scale;
            AcGeVector3d normal;
            bool nested;
        };
        const Placing placings[] = {
            {"turned", 30, AcGeScale3d(1), AcGeVector3d::kZAxis, false},
            {"scaled alike and turned", 110, AcGeScale3d(2), AcGeVector3d::kZAxis, false},
            {"scaled unevenly", 0, AcGeScale3d(2, 1, 1), AcGeVector3d::kZAxis, false},
            {"mirrored and turned", 20, AcGeScale3d(-1, 1, 1), AcGeVector3d::kZAxis, false},
            {"in another plane", 0, AcGeScale3d(1), AcGeVector3d(0.3, 0.4, 0.866).normal(), false},
            {"nested, both turned", 75, AcGeScale3d(1), AcGeVector3d::kZAxis, true},
        };
        int cell = 0;
        for (const Placing& p : placings) {
            // Each placing gets its own cell along x. After the loop, cell is the next free cell,
            // which the array uses.
            auto* ref = new AcDbBlockReference(AcGePoint3d(o.x + cell++ * kCell, o.y, 0), p.nested ? nest : spot);
            ref->setRotation(p.degrees * std::numbers::pi / 180);
            ref->setScaleFactors(p.scale);
            ref->setNormal(p.normal);
            AcDbExtents box;
            if (p.nested) {
                // NEST's short line from 0,0 to 0,2 adds its two placed ends to the box.
                box = drawn(ref->blockTransform() * innerXform);
                box.addPoint(ref->blockTransform() * AcGePoint3d(0, 0, 0));  // the line
                box.addPoint(ref->blockTransform() * AcGePoint3d(0, 0.2, 0));
            } else {
                box = drawn(ref->blockTransform());
            }
            // The circle's leftmost point in the block, -0.5,0, placed as it is drawn: a small
            // crossing there meets the circle.
            const AcGePoint3d onCircle =
                (p.nested ? ref->blockTransform() * innerXform : ref->blockTransform()) * AcGePoint3d(-kRadius, 0, 0);
            const AcGePoint3d atDefinition =
                (p.nested ? ref->blockTransform() * innerXform : ref->blockTransform()) * AcGePoint3d(0, -0.9, 0);
            placed.push_back({p.name, add(ref), box, onCircle, atDefinition});
        }
        // Arrayed (kept as read): 3 columns 6 apart, 2 rows 4 apart, turned 15 degrees.
        const AcGePoint3d at(o.x + cell * kCell, o.y, 0);
        // Group 70 gives 3 columns and 71 gives 2 rows. Groups 44 and 45 give the spacings 6 and
        // 4, and 50 gives the 15-degree turn.
        auto* grid = new AcDbProxyEntity(
            "INSERT", {{100, "AcDbBlockReference"}, {66, "0"}, {2, "SPOT"}, {10, std::to_string(at.x)},
                       {20, std::to_string(at.y)}, {30, "0"}, {50, "15"}, {70, "3"}, {71, "2"}, {44, "6"}, {45, "4"}});
        AcDbExtents box;
        const AcGeMatrix3d turn = AcGeMatrix3d::rotation(15 * std::numbers::pi / 180, AcGeVector3d::kZAxis);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                // Each copy sits at the base point plus its turned offset. For example, column 2,
                // row 1 sits at at + turn × (12, 4).
                const AcGePoint3d cellAt = at + turn * AcGeVector3d(6 * column, 4 * row, 0);
                box.addExt(drawn(AcGeMatrix3d::translation(cellAt.asVector()) * turn));
            }
        // at − 0.5 along x lies on the first copy's circle, whatever the turn. With no definition
        // point, the array skips that check.
        placed.push_back({"arrayed", add(grid), box, at + AcGeVector3d(-kRadius, 0, 0), std::nullopt});
        showView(o.x + 3 * kCell, o.y, 4 * kCell, 10 * kCell);
    }

    // Members come back in SetMembers' order, so comparing with a one-element list checks that
    // exactly one entity is found.
    std::vector<AcDbObjectId> select(const ACHAR* mode, const AcGePoint3d& a, const AcGePoint3d& b) {
        ads_name ss = {0, 0};
        const ads_point p1 = {a.x, a.y, 0}, p2 = {b.x, b.y, 0};
        if (acedSSGet(mode, p1, p2, nullptr, ss) != RTNORM) return {};
        std::vector<AcDbObjectId> found = SetMembers(ss);
        acedSSFree(ss);
        return found;
    }


    struct Placed {
        const char* name;
        AcDbObjectId id;
        AcDbExtents drawn;
        AcGePoint3d onCircle;
        std::optional<AcGePoint3d> atDefinition;  // where its attribute definition stands alone
    };
    std::vector<Placed> placed;
};

TEST_P(KeptPartsSelection, AReferenceIsFoundWhereItDraws) {
    // The test windows extend 0.02 beyond the drawn box on each side.
    const AcGeVector3d margin(0.02, 0.02, 0);
    for (const Placed& p : placed) {
        const std::vector<AcDbObjectId> just{p.id};
        AcDbExtents box;
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, p.id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(e->getGeomExtents(box), Acad::eOk) << p.name;
        e->close();
        // The reference's extents match what it draws, so the attribute definition does not widen
        // them.
        EXPECT_LT(box.minPoint().distanceTo(p.drawn.minPoint()), 1e-6) << p.name;
        EXPECT_LT(box.maxPoint().distanceTo(p.drawn.maxPoint()), 1e-6) << p.name;
        EXPECT_EQ(select(L"_W", p.drawn.minPoint() - margin, p.drawn.maxPoint() + margin), just) << p.name;
        // Moving both corners by the margin leaves one side of the drawn box 0.02 outside the
        // window, so the reference is not wholly inside.
        EXPECT_TRUE(select(L"_W", p.drawn.minPoint() + margin, p.drawn.maxPoint() + margin).empty()) << p.name;
        EXPECT_TRUE(select(L"_W", p.drawn.minPoint() - margin, p.drawn.maxPoint() - margin).empty()) << p.name;
        EXPECT_EQ(select(L"_C", p.onCircle - margin, p.onCircle + margin), just) << p.name;
        const AcGePoint3d lo = p.drawn.minPoint() - margin, hi = p.drawn.maxPoint() + margin;
        // The same window as before, given as a four-cornered window polygon.
        EXPECT_EQ(SelectedThrough<AcGePoint3d>(L"WP", {lo, {hi.x, lo.y, 0}, hi, {lo.x, hi.y, 0}}), just) << p.name;
        const AcGePoint3d a = p.onCircle - margin, b = p.onCircle + margin;
        EXPECT_EQ(SelectedThrough<AcGePoint3d>(L"CP", {a, {b.x, a.y, 0}, b, {a.x, b.y, 0}}), just) << p.name;
        EXPECT_EQ(SelectedThrough<AcGePoint3d>(L"_F", {a, b}), just) << p.name;
        // Where only its attribute definition stands, it draws nothing.
        if (p.atDefinition) {
            EXPECT_TRUE(select(L"_C", *p.atDefinition - margin, *p.atDefinition + margin).empty()) << p.name;
        }
    }
}

// As for PlanSelection: once near the origin and once at large coordinates.
INSTANTIATE_TEST_SUITE_P(Places, KeptPartsSelection,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(500000, 3400000, 0)),
                         [](const ::testing::TestParamInfo<AcGePoint3d>& p) {
                             return p.param.x == 0 ? "NearTheOrigin" : "AtSurveyCoordinates";
                         });

}  // namespace
