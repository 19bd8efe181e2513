// Cur_TRDWG over a drawing with an entity of every kind the trim meets, in
// every mode: nothing lost, nothing twice, every curve on one side.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "cadhost/commands.h"
#include "cadhost/view.h"
#include "curvefixture.h"
#include "db/blockreference.h"
#include "db/circle.h"
#include "db/dimension.h"
#include "db/group.h"
#include "db/dictionary.h"
#include "db/proxy.h"
#include "db/text.h"
#include "ed/selset.h"
#include "newpolyline.h"
#include "setmembers.h"

namespace {

// The boundary: the clockwise rectangle x 2..20, y -5..45.
constexpr double kLeft = 2, kRight = 20, kBottom = -5, kTop = 45;

int Side(const AcGePoint3d& p) {
    const double margin = 1e-7;
    if (p.x > kLeft + margin && p.x < kRight - margin && p.y > kBottom + margin && p.y < kTop - margin) return 1;
    if (p.x < kLeft - margin || p.x > kRight + margin || p.y < kBottom - margin || p.y > kTop + margin) return -1;
    return 0;
}

double Length(const AcDbCurve* curve) {
    double end = 0.0, length = 0.0;
    curve->getEndParam(end);
    curve->getDistAtParam(end, length);
    return length;
}

AcGePoint3d Middle(const AcDbCurve* curve) {
    double start = 0.0, end = 0.0;
    curve->getStartParam(start);
    curve->getEndParam(end);
    AcGePoint3d p;
    curve->getPointAtParam((start + end) / 2, p);
    return p;
}

// What the current space holds, apart from the boundary and its copies.
struct Census {
    int curvesInside = 0, curvesOutside = 0, others = 0;
    double lengthInside = 0.0, lengthOutside = 0.0;
    bool allOnOneSide = true;
};

}  // namespace

class TrimDrawing : public CurveFunctions {
protected:
    void SetUp() override {
        CurveFunctions::SetUp();
        AcGeDoubleArray knots;
        for (double k : {0.0, 0.0, 0.0, 1.0, 2.0, 3.0, 3.0, 3.0}) knots.append(k);
        // A closed spline across the left side.
        add(new AcDbSpline(2, false, true, false,
                           Points3d({{0, 50 - 60, 0}, {4, 52 - 60, 0}, {4, 56 - 60, 0}, {0, 58 - 60, 0}, {0, 50 - 60, 0}}),
                           knots, AcGeDoubleArray()));
        // A text across the right side and one inside.
        add(new AcDbText({19, 5, 0}, L"ACROSS", AcDbObjectId::kNull, 1.0));
        add(new AcDbText({10, 10, 0}, L"IN", AcDbObjectId::kNull, 1.0));
        // A block of two lines, referenced turned a quarter: one line crosses the top.
        const AcDbObjectId blockId =
            addBlock(L"PAIR", {new AcDbLine({0, 0, 0}, {0, -4, 0}), new AcDbLine({1, 0, 0}, {1, -10, 0})});
        auto* reference = new AcDbBlockReference({10, 40, 0}, blockId);
        reference->setRotation(std::numbers::pi / 2);  // (0,-4) goes to (4,0): the lines run along +x from x 10
        reference->setScaleFactors(AcGeScale3d(1.5, 1.5, 1.0));
        add(reference);
        // A group of two lines, both inside.
        AcDbObjectIdArray members;
        members.append(add(new AcDbLine({5, 30, 0}, {6, 30, 0})));
        members.append(add(new AcDbLine({5, 31, 0}, {6, 31, 0})));
        auto* group = new AcDbGroup(L"pair");
        for (AcDbObjectId id : members) group->append(id);
        AcDbDictionary* groups = nullptr;
        db->getGroupDictionary(groups, AcDb::kForWrite);
        AcDbObjectId groupId;
        groups->setAt(L"*", group, groupId);
        groups->close();
        group->close();
        // A cubic spline-fit 2-D polyline across the left side: its control
        // vertices first and last, its generated vertices between.
        auto* fit = new AcDb2dPolyline(AcDb::k2dCubicSplinePoly,
                                       Points3d({{0, -3, 0}, {0, -2, 0}, {3, -1, 0}, {6, -2, 0}, {8, -3, 0}}));
        {
            std::unique_ptr<AcDbObjectIterator> it(fit->vertexIterator());
            int i = 0;
            for (it->start(); !it->done(); it->step(), ++i)
                AcDb2dVertex::cast(it->entity())
                    ->setVertexType(i == 0 || i == 4 ? AcDb::k2dSplineCtlVertex : AcDb::k2dSplineFitVertex);
        }
        add(fit);
        // A solid kept without understanding, across the right side.
        add(new AcDbProxyEntity("SOLID", {{10, "19"}, {20, "30"}, {11, "22"}, {21, "30"}, {12, "19"}, {22, "32"},
                                          {13, "22"}, {23, "32"}}));
        // A dimension drawn with a line across the right side.
        auto* dimension = new AcDbAlignedDimension({15, 34, 0}, {25, 34, 0}, {20, 35, 0});
        dimension->setDimBlockId(addBlock(L"*D1", {new AcDbLine({15, 35, 0}, {25, 35, 0})}));
        add(dimension);
        // A closed polyline across the left side and a closed one of two arcs across the top.
        add(NewPolyline({{0, 5}, {4, 5}, {4, 9}, {0, 9}}, true));
        auto* ring = new AcDbPolyline;
        ring->addVertexAt(0, {12, 44}, 1.0);
        ring->addVertexAt(1, {16, 44}, 1.0);
        ring->setClosed(true);
        add(ring);
        // A line that ends on the boundary from inside.
        add(new AcDbLine({10, 20, 0}, {kRight, 20, 0}));
        auto* boundary = NewPolyline({{kLeft, kBottom}, {kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}}, true);
        boundaryId = add(boundary);
        name(L"BND", boundaryId);
        before = census({boundaryId});
        cadhost::clearSentCommands();
    }

    // Curves of the current space by side, the block's lines included as
    // the reference shows them; entities in SKIP left out.
    Census census(const std::vector<AcDbObjectId>& skip = {}) {
        Census c;
        for (AcDbObjectId id : entities()) {
            if (std::find(skip.begin(), skip.end(), id) != skip.end()) continue;
            AcDbEntity* e = nullptr;
            if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
            AcDbVoidPtrArray parts;
            if (e->isKindOf(AcDbBlockReference::desc()) || e->isKindOf(AcDbDimension::desc())) e->explode(parts);
            else parts.append(e->clone());
            e->close();
            for (void* p : parts) {
                auto* part = static_cast<AcDbEntity*>(p);
                if (auto* curve = AcDbCurve::cast(part)) {
                    AcGePoint3dArray hits;
                    curve->intersectWith(boundaryOnly(), AcDb::kOnBothOperands, AcGePlane::kXYPlane, hits);
                    int crossings = 0;
                    for (const AcGePoint3d& h : hits) {
                        AcGePoint3d s, t;
                        curve->getStartPoint(s);
                        curve->getEndPoint(t);
                        if (h.distanceTo(s) > 1e-6 && h.distanceTo(t) > 1e-6) ++crossings;
                    }
                    if (crossings) {
                        c.allOnOneSide = false;
                    }
                    if (Side(Middle(curve)) > 0) {
                        ++c.curvesInside;
                        c.lengthInside += Length(curve);
                    } else {
                        ++c.curvesOutside;
                        c.lengthOutside += Length(curve);
                    }
                } else {
                    ++c.others;
                }
                delete part;
            }
        }
        return c;
    }

    const AcDbEntity* boundaryOnly() {
        if (!boundaryCopy) {
            AcDbPolyline* b = nullptr;
            acdbOpenObject(b, boundaryId, AcDb::kForRead);
            boundaryCopy.reset(static_cast<AcDbPolyline*>(b->clone()));
            b->close();
        }
        return boundaryCopy.get();
    }

    static std::vector<AcDbObjectId> setIds(const cadhost::LispValue& answer) {
        EXPECT_EQ(answer.kind, cadhost::LispValue::Kind::PickSet);
        return SetMembers(answer);
    }

    // The blocks of the drawing, erased ones left out.
    std::vector<std::wstring> blockNames() {
        std::vector<std::wstring> names;
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableIterator* it = nullptr;
        table->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbBlockTableRecord* record = nullptr;
            if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
            const ACHAR* name = nullptr;
            record->getName(name);
            names.emplace_back(name);
            record->close();
        }
        delete it;
        table->close();
        return names;
    }

    int groupCount() {
        AcDbDictionary* groups = nullptr;
        db->getGroupDictionary(groups, AcDb::kForRead);
        const int n = static_cast<int>(groups->numEntries());
        groups->close();
        return n;
    }

    AcDbObjectId boundaryId;
    std::unique_ptr<AcDbPolyline> boundaryCopy;
    Census before;
};

namespace {

struct ModeCase {
    short mode;
    bool inPlace;
    const wchar_t* command;  // the start of the command sent, or null
    int boundaries;          // boundary and copies in the answer
};

class TrimModes : public TrimDrawing, public ::testing::WithParamInterface<ModeCase> {};

// The answered entities of the drawing, boundaries left out.
std::vector<AcDbObjectId> Without(std::vector<AcDbObjectId> ids, const std::vector<AcDbObjectId>& boundaries) {
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [&](AcDbObjectId id) {
                                 return std::find(boundaries.begin(), boundaries.end(), id) != boundaries.end();
                             }),
              ids.end());
    return ids;
}

}  // namespace

TEST_P(TrimModes, NothingIsLostOrDuplicatedAndEveryCurveLiesOnOneSide) {
    const ModeCase& c = GetParam();
    const cadhost::LispValue answer = eval(L"(Cur_TRDWG BND " + std::to_wstring(c.mode) + L")");
    const std::vector<AcDbObjectId> answered = setIds(answer);
    // The boundary and its copies: polylines along the boundary.
    std::vector<AcDbObjectId> boundaries;
    for (AcDbObjectId id : answered) {
        AcDbPolyline* p = nullptr;
        if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk) continue;
        if (p->isClosed() && p->numVerts() == 4) boundaries.push_back(id);
        p->close();
    }
    EXPECT_EQ(static_cast<int>(boundaries.size()), c.boundaries);
    boundaries.push_back(boundaryId);
    const auto& sent = cadhost::sentCommands();
    if (c.command) {
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].rfind(c.command, 0), 0u) << std::string(sent[0].begin(), sent[0].end());
    } else {
        EXPECT_TRUE(sent.empty());
    }
    std::vector<AcDbObjectId> notAnswered;
    for (AcDbObjectId id : entities())
        if (std::find(answered.begin(), answered.end(), id) == answered.end()) notAnswered.push_back(id);
    std::vector<AcDbObjectId> skipAnswered = notAnswered;
    skipAnswered.insert(skipAnswered.end(), boundaries.begin(), boundaries.end());
    const Census in = census(skipAnswered);  // the answered entities alone
    EXPECT_TRUE(in.allOnOneSide);
    EXPECT_EQ(in.curvesOutside, 0);
    const double total = before.lengthInside + before.lengthOutside;
    const Census after = census(boundaries);
    EXPECT_TRUE(!c.inPlace || after.allOnOneSide);
    if (c.mode == 1) {
        EXPECT_EQ(after.curvesOutside, 0);  // only the answer and the boundary are left
        EXPECT_EQ(after.others, in.others);
    } else if (c.mode == 5) {
        EXPECT_EQ(after.curvesInside, 0);  // the answer was erased
    } else if (c.inPlace) {
        // Crossing curves became pieces: the length stays, each piece on its side.
        EXPECT_NEAR(after.lengthInside + after.lengthOutside, total, 1e-6);
        EXPECT_NEAR(after.lengthInside, in.lengthInside, 1e-6);
        EXPECT_EQ(after.curvesInside, in.curvesInside);
        EXPECT_EQ(after.others, before.others);  // texts kept whole, once
    } else {
        // The originals stay; the answer is a cut-out copy of what lies inside.
        EXPECT_NEAR(after.lengthInside + after.lengthOutside, total + in.lengthInside, 1e-6);
        const Census trimmed = census(boundaries);
        const std::vector<AcDbObjectId> again = Without(setIds(eval(L"(Cur_TRDWG BND 4)")), boundaries);
        std::vector<AcDbObjectId> skip;
        const Census inPlace = census(boundaries);
        EXPECT_NEAR(inPlace.lengthInside, 2 * in.lengthInside, 1e-6) << trimmed.lengthInside << " " << again.size()
                                                                      << " " << skip.size();
    }
}

// An append that fails at any step (the first piece, a copy, a group, the
// boundary's copy) or a crossing entity that will not be erased answers nil
// and takes back what the trim had added and erased.
TEST_P(TrimModes, AFailurePartWayAnswersNilWithTheDrawingAsItWas) {
    const int mode = GetParam().mode;
    const std::wstring call = L"(Cur_TRDWG BND " + std::to_wstring(mode) + L")";
    // A dimension kept as read, inside: a copy of it is drawn with a block of its own.
    addBlock(L"*D5", {new AcDbLine({8, 26, 0}, {12, 26, 0})});
    add(new AcDbProxyEntity("DIMENSION", {{2, "*D5"}, {10, "12"}, {20, "26"}, {30, "0"}, {11, "10"}, {21, "26.5"},
                                          {31, "0"}, {13, "8"}, {23, "25"}, {33, "0"}, {14, "12"}, {24, "25"},
                                          {34, "0"}}));
    const std::vector<AcDbObjectId> drawing = entities();
    const int groups = groupCount();
    const std::vector<std::wstring> blocks = blockNames();
    auto unchanged = [&](const std::string& failure) {
        EXPECT_EQ(entities(), drawing) << "mode " << mode << ", " << failure;
        EXPECT_EQ(groupCount(), groups) << "mode " << mode << ", " << failure;
        EXPECT_EQ(blockNames(), blocks) << "mode " << mode << ", " << failure;
        EXPECT_TRUE(cadhost::sentCommands().empty()) << "mode " << mode << ", " << failure;
    };
    if (GetParam().inPlace) {
        cadhost::failErase(ids[0], Acad::eOutOfMemory);  // LN crosses the boundary
        EXPECT_EQ(eval(call).kind, cadhost::LispValue::Kind::Nil);
        cadhost::clearDatabaseFaults();
        unchanged("LN not erased");
    }
    // The Nth append fails, for N = 0, 1, ... until the trim needs fewer.
    int appends = 0;
    for (; appends < 100; ++appends) {
        cadhost::failAppend(Acad::eOutOfMemory, appends);
        const cadhost::LispValue answer = eval(call);
        cadhost::clearDatabaseFaults();
        if (answer.kind != cadhost::LispValue::Kind::Nil) break;
        unchanged("append " + std::to_string(appends) + " failed");
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(appends, 2);
    EXPECT_LT(appends, 100);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, TrimModes,
                         ::testing::Values(ModeCase{1, true, L"ERASE ALL REMOVE", 1}, ModeCase{2, true, L"MOVE", 1},
                                           ModeCase{3, false, L"MOVE", 1}, ModeCase{4, true, nullptr, 0},
                                           ModeCase{5, true, L"ERASE", 0}, ModeCase{6, false, nullptr, 0},
                                           ModeCase{7, false, nullptr, 1}),
                         [](const auto& testInfo) { return "Mode" + std::to_string(testInfo.param.mode); });

using TrimFaults = TrimDrawing;

TEST_F(TrimFaults, ACrossingEntityThatCannotBeErasedLeavesTheDrawingAsItWas) {
    addLayer(L"LOCKED", LayerState::locked);
    auto* line = new AcDbLine({0, 1, 0}, {5, 1, 0});
    line->setLayer(L"LOCKED");
    add(line);
    const int count = entityCount();
    EXPECT_EQ(eval(L"(Cur_TRDWG BND 4)").kind, cadhost::LispValue::Kind::Nil);
    EXPECT_EQ(entityCount(), count);
    EXPECT_TRUE(cadhost::sentCommands().empty());
}

TEST_F(TrimFaults, AGroupWithSeveralMembersInsideIsCopiedOnce) {
    const int groups = groupCount();
    setIds(eval(L"(Cur_TRDWG BND 6)"));
    EXPECT_EQ(groupCount(), groups + 1);
}

// Kept kinds judged where they lie: a hatch tilted out of plan at its
// elevation in its own plane (inside in plan, outside were it placed without
// its elevation), a construction line along its line (it crosses the
// boundary; its base lies far outside), and one that misses the boundary.
TEST_F(TrimFaults, KeptKindsAreCutWhereTheyLie) {
    const AcGeVector3d normal(0.8, 0, 0.6);
    const AcGeMatrix3d toOwn = AcGeMatrix3d::worldToPlane(normal);
    const AcGePoint3d corner(18, 10, 20);
    const AcGeVector3d across = normal.crossProduct(AcGeVector3d::kYAxis).normal() * 4;  // in plan x 15.6..18
    auto text = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    cadhost::DxfGroups hatch = {{10, "0"}, {20, "0"}, {30, text((toOwn * corner).z)}, {210, "0.8"}, {220, "0"},
                                {230, "0.6"}, {91, "1"}, {92, "3"}, {72, "0"}, {73, "1"}, {93, "4"}};
    for (const AcGePoint3d& p : {corner, corner + across, corner + across + AcGeVector3d(0, 4, 0),
                                 corner + AcGeVector3d(0, 4, 0)}) {
        hatch.push_back({10, text((toOwn * p).x)});
        hatch.push_back({20, text((toOwn * p).y)});
    }
    add(new AcDbProxyEntity("HATCH", hatch));
    add(new AcDbProxyEntity("XLINE", {{10, "-100"}, {20, "12"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}}));
    add(new AcDbProxyEntity("XLINE", {{10, "30"}, {20, "12"}, {30, "0"}, {11, "0"}, {21, "1"}, {31, "0"}}));
    std::map<std::string, int> copied;
    for (AcDbObjectId id : setIds(eval(L"(Cur_TRDWG BND 6)"))) {
        AcDbProxyEntity* kept = nullptr;
        if (acdbOpenObject(kept, id, AcDb::kForRead) != Acad::eOk) continue;
        ++copied[kept->originalDxfName()];
        kept->close();
    }
    EXPECT_EQ(copied["HATCH"], 1);
    EXPECT_EQ(copied["XLINE"], 1);
}

TEST_F(TrimFaults, AFailedCopyAnswersNil) {
    cadhost::failAppend(Acad::eOutOfMemory, 2);
    EXPECT_EQ(eval(L"(Cur_TRDWG BND 6)").kind, cadhost::LispValue::Kind::Nil);
    cadhost::clearDatabaseFaults();
}

TEST_F(TrimFaults, WrongBoundariesAndModesAnswerNilAndChangeNothing) {
    const int count = entityCount();
    name(L"CCW", add(NewPolyline({{kLeft, kBottom}, {kRight, kBottom}, {kRight, kTop}, {kLeft, kTop}}, true)));
    for (const wchar_t* form : {L"(Cur_TRDWG CCW 4)", L"(Cur_TRDWG LN 4)", L"(Cur_TRDWG BND 8)", L"(Cur_TRDWG BND 0)"})
        EXPECT_EQ(eval(form).kind, cadhost::LispValue::Kind::Nil) << std::string(form, form + std::wcslen(form));
    EXPECT_EQ(entityCount(), count + 1);
}

TEST_F(TrimFaults, ABoundaryThatRunsRoundTwiceIsRefusedAndNothingChanges) {
    for (const AcGeVector2d shift : {AcGeVector2d(0, 0), AcGeVector2d(500000, 3400000)}) {
        std::vector<AcGePoint2d> corners{{kLeft, kBottom}, {kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}};
        std::vector<AcGePoint2d> twice = corners;
        twice.insert(twice.end(), corners.begin(), corners.end());
        for (AcGePoint2d& p : twice) p += shift;
        name(L"TWICE", add(NewPolyline(twice, true)));
        add(new AcDbCircle(AcGePoint3d(10 + shift.x, 10 + shift.y, 0), AcGeVector3d::kZAxis, 1));
        const int count = entityCount();
        EXPECT_EQ(eval(L"(Cur_TRDWG TWICE 1)").kind, cadhost::LispValue::Kind::Nil);
        EXPECT_EQ(entityCount(), count);
        EXPECT_TRUE(cadhost::sentCommands().empty());
    }
}

TEST_F(TrimFaults, ACircleDrawnAsTwoArcsIsABoundary) {
    // Clockwise round (10, 0) with radius 3: the arc entity's circle
    // (radius 2) lies inside, the line from (0,0) crosses it.
    auto* circle = new AcDbPolyline;
    circle->addVertexAt(0, {7, 0}, -1.0);
    circle->addVertexAt(1, {13, 0}, -1.0);
    circle->setClosed(true);
    name(L"ROUND", add(circle));
    EXPECT_EQ(Real(eval(L"(Cur_isClockwise ROUND)")), -1);
    const std::vector<AcDbObjectId> answered = setIds(eval(L"(Cur_TRDWG ROUND 4)"));
    EXPECT_NE(std::find(answered.begin(), answered.end(), ids[1]), answered.end());  // the arc
}

using TrimView = TrimDrawing;

TEST_F(TrimView, ABoundaryOutOfViewIsZoomedToAndStaysInView) {
    cadhost::showView(1000, 1000, 10, 10);
    setIds(eval(L"(Cur_TRDWG BND 4)"));
    // The boundary's box (2..20 by -5..45) shown with its sides divided by 0.95.
    const cadhost::ViewChange view = cadhost::currentView();
    EXPECT_NEAR(view.centerX, 11, 1e-9);
    EXPECT_NEAR(view.centerY, 20, 1e-9);
    EXPECT_GE(view.height, 50 / 0.95 - 1e-9);
}

TEST_F(TrimView, ABoundaryWithNothingElseInItsWindowAnswersAnEmptySetOrItself) {
    const AcDbObjectId lonelyId = add(NewPolyline({{100, 100}, {100, 110}, {110, 110}, {110, 100}}, true));
    name(L"LONELY", lonelyId);
    EXPECT_TRUE(setIds(eval(L"(Cur_TRDWG LONELY 4)")).empty());
    EXPECT_EQ(setIds(eval(L"(Cur_TRDWG LONELY 1)")), std::vector<AcDbObjectId>{lonelyId});
    EXPECT_EQ(entityCount(), 1);  // ERASE ALL REMOVE: only the boundary is left
}

namespace {

// A 3-D break line in a vertical plane, falling and rising across the
// boundary (x 2..20 at y 12, with the boundary's other sides far from it),
// away from the fixture's curves: near the origin and at survey coordinates.
class TrimBreakLine : public CurveFunctions, public ::testing::WithParamInterface<AcGeVector3d> {
protected:
    void SetUp() override {
        CurveFunctions::SetUp();
        const AcGeVector3d o = GetParam();
        auto at = [&](double x, double y, double z) { return AcGePoint3d(x, y, z) + o; };
        add(new AcDb3dPolyline(AcDb::k3dSimplePoly, Points3d({at(-5, 12, 100), at(8, 12, 112), at(30, 12, 105)})));
        std::vector<AcGePoint2d> corners;
        for (const auto& [x, y] : {std::pair{kLeft, kBottom}, {kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}})
            corners.emplace_back(x + o.x, y + o.y);
        name(L"CUT", add(NewPolyline(corners, true)));
        // Lines outside on a layer that is off and on one that is frozen.
        addLayer(L"OFF", LayerState::off);
        addLayer(L"ICE", LayerState::frozen);
        for (const ACHAR* layer : {L"OFF", L"ICE"}) {
            auto* line = new AcDbLine(at(25, 30, 0), at(28, 30, 0));
            line->setLayer(layer);
            (layer == std::wstring(L"OFF") ? off : frozen) = add(line);
        }
        cadhost::clearSentCommands();
    }

    // The vertices of each 3-D polyline left of the break line, relative to the place.
    std::vector<std::vector<AcGePoint3d>> pieces() {
        std::vector<std::vector<AcGePoint3d>> out;
        for (AcDbObjectId id : entities()) {
            AcDb3dPolyline* p = nullptr;
            if (acdbOpenObject(p, id, AcDb::kForRead) != Acad::eOk) continue;
            std::vector<AcGePoint3d> vertices;
            std::unique_ptr<AcDbObjectIterator> it(p->vertexIterator());
            for (it->start(); !it->done(); it->step())
                vertices.push_back(AcDb3dPolylineVertex::cast(it->entity())->position() - GetParam());
            p->close();
            if (std::fabs(vertices[0].y - 12) < 1e-6) out.push_back(vertices);
        }
        return out;
    }

    AcDbObjectId off, frozen;
};

void ExpectPieces(const std::vector<std::vector<AcGePoint3d>>& got, const std::vector<std::vector<AcGePoint3d>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << i;
        for (size_t k = 0; k < got[i].size(); ++k) EXPECT_LT(got[i][k].distanceTo(want[i][k]), 1e-6) << i << ' ' << k;
    }
}

// Where the plan crosses the boundary, the heights along the straight stretches.
const AcGePoint3d kInAtLeft(kLeft, 12, 100 + 7 * 12.0 / 13), kInAtRight(kRight, 12, 112 - 12 * 7.0 / 22);

}  // namespace

TEST_P(TrimBreakLine, KeepModeCutsItInPlanAndErasesWhatLiesOutsideOnLayersThatAreOff) {
    ASSERT_EQ(eval(L"(Cur_TRDWG CUT 1)").kind, cadhost::LispValue::Kind::PickSet);
    ExpectPieces(pieces(), {{kInAtLeft, {8, 12, 112}, kInAtRight}});
    const std::vector<AcDbObjectId> left = entities();
    EXPECT_EQ(std::count(left.begin(), left.end(), off), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), frozen), 1);
}

TEST_P(TrimBreakLine, EraseModeLeavesThePiecesOutside) {
    ASSERT_EQ(eval(L"(Cur_TRDWG CUT 5)").kind, cadhost::LispValue::Kind::PickSet);
    ExpectPieces(pieces(), {{{-5, 12, 100}, kInAtLeft}, {kInAtRight, {30, 12, 105}}});
}

INSTANTIATE_TEST_SUITE_P(Places, TrimBreakLine,
                         ::testing::Values(AcGeVector3d(1000, 1000, 0), AcGeVector3d(440000, 3382000, 0)),
                         [](const auto& p) { return p.param.x == 1000 ? "NearTheOrigin" : "AtSurveyCoordinates"; });
