// The terrain parser on a drawing: which entities its filters select and
// how it reads them, the models it builds (break lines constrain them,
// contours and points do not), and the elevation labels it writes and never
// reads back as terrain.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "db/circle.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"
#include "db/text.h"
#include "curvequeries.h"
#include "dbroutines.h"
#include "dem.h"
#include "demparser.h"
#include "drawingsession.h"
#include "dtmsource.h"
#include "ed/selset.h"
#include "liveentities.h"
#include "newpolyline.h"
#include "setmembers.h"
#include "terrainstatus.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

namespace {

using Ids = std::vector<AcDbObjectId>;

// A spot height: the centre's z is the elevation the parser reads, as the Circle case shows.
AcDbCircle* Circle(double x, double y, double z) { return new AcDbCircle({x, y, z}, AcGeVector3d::kZAxis, 0.5); }

// A contour as a lightweight polyline, with its height given by ELEVATION.
AcDbPolyline* LwPolyline(std::initializer_list<AcGePoint2d> points, double elevation) {
    auto* polyline = NewPolyline(points);
    polyline->setElevation(elevation);
    return polyline;
}

// The vertices' z does not count here: the Polyline2d case reads its height 25 from ELEVATION.
AcDb2dPolyline* Polyline2d(std::initializer_list<AcGePoint3d> points, double elevation) {
    AcGePoint3dArray vertices;
    for (const AcGePoint3d& p : points) vertices.append(p);
    return new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, elevation);
}

AcDb3dPolyline* Polyline3d(std::initializer_list<AcGePoint3d> points, bool closed = false) {
    AcGePoint3dArray vertices;
    for (const AcGePoint3d& p : points) vertices.append(p);
    return new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, closed);
}

// A straight spline through the corners, z throughout; open unless CLOSED.
AcDbSpline* PlanarSpline(double z, bool closed = false) {
    AcGePoint3dArray corners;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, z), AcGePoint3d(10, 0, z), AcGePoint3d(10, 10, z)})
        corners.append(p);
    if (closed) corners.append(corners.first());
    AcGeDoubleArray knots;
    // Degree 1 through three corners gives the knots {0, 0, 1, 2, 2}, five knots for three control
    // points. When closed, the first corner is repeated and the knots become {0, 0, 1, 2, 3, 3}.
    for (int k = 0; k <= corners.length(); ++k) knots.append(k == 0 ? 0.0 : k - 1.0);
    knots.append(corners.length() - 1.0);
    return new AcDbSpline(1, false, closed, false, corners, knots, AcGeDoubleArray());
}

// Names the instances of a table of cases by their name field.
struct CaseName {
    // gtest uses these as instance names, which must be unique and made only of letters, digits
    // and underscores, so the case tables name their cases to fit.
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& c) const {
        return c.param.name;
    }
};

// Gives every test a drawing with the layers TERRAIN and DECOY.
class Parser : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        addLayer(L"TERRAIN");
        addLayer(L"DECOY");
    }
    void TearDown() override {
        // Faults injected by a test are cleared before the check below, so a failed check cannot
        // leave a fault behind for later tests.
        cadhost::clearDatabaseFaults();
        // Every selection set a test makes must have been freed by now.
        EXPECT_EQ(cadhost::liveSelectionSetCount(), 0);
        DrawingSession::TearDown();
    }

    AcDbObjectId addOn(const ACHAR* layer, AcDbEntity* entity) {
        entity->setLayer(layer);
        return add(entity);
    }

    // A group in the group dictionary ("*" an anonymous one) of the members.
    void group(const ACHAR* name, const ACHAR* description, const Ids& members) {
        auto* g = new AcDbGroup(description);
        for (const AcDbObjectId& id : members) g->append(id);
        AcDbDictionary* groups = nullptr;
        ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(groups->setAt(name, g, id), Acad::eOk);
        // The dictionary is closed before the group it now holds.
        groups->close();
        g->close();
    }

    // What the filter selects among every entity of the drawing.
    static Ids Selected(const resbuf* filter) {
        ads_name set = {0, 0};
        // Mode "X" searches the whole drawing. When nothing matches, the call does not return
        // RTNORM and the result is empty.
        if (acedSSGet(L"X", nullptr, nullptr, filter, set) != RTNORM) return {};
        const Ids ids = SetMembers(set);
        // The set is freed at once, so TearDown's count of live selection sets stays at zero.
        acedSSFree(set);
        return ids;
    }

    static Ids SelectedBy(const GxDemParser_KVT& parser, int flags = kGxAllTerrain) {
        resbuf* filter = parser.BuildFilter(flags);
        EXPECT_NE(filter, nullptr);
        Ids ids = Selected(filter);
        // The filter is released here whether or not anything was selected.
        acutRelRb(filter);
        return ids;
    }

    // Reads the entity of ID into SOURCE; the parser's status.
    static int Parse(GxDemParser_KVT& parser, AcDbObjectId id, GxDtmSource& source) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        const int status = parser.ParseEntity(entity, &source);
        // The entity stays open, for read only, just while the parser reads it.
        entity->close();
        return status;
    }

    static AcDbObjectIdArray Array(const Ids& ids) {
        AcDbObjectIdArray array;
        for (const AcDbObjectId& id : ids) array.append(id);
        return array;
    }
};

// ---- which entities are terrain ----

TEST_F(Parser, TheFilterSelectsTerrainOfTheTerrainLayersOnly) {
    const AcDbObjectId point = addOn(L"TERRAIN", Circle(0, 0, 10));
    const Ids contours{addOn(L"TERRAIN", LwPolyline({{0, 0}, {20, 0}}, 15)),
                       addOn(L"TERRAIN", Polyline2d({{0, 5, 0}, {20, 5, 0}}, 25)),
                       addOn(L"TERRAIN", PlanarSpline(12))};
    const AcDbObjectId breakLine = addOn(L"TERRAIN", Polyline3d({{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}));
    // A 3-D polyline has no elevation group, so the contour filter's "not at
    // elevation 0" takes it, closed or not.
    const AcDbObjectId closedBreakLine = addOn(L"TERRAIN", Polyline3d({{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}, true));
    // Read when their ids are given, but not selected.
    addOn(L"TERRAIN", LwPolyline({{0, 0}, {20, 0}}, 0));
    addOn(L"TERRAIN", PlanarSpline(12, true));
    // Not terrain at all, or on another layer.
    addOn(L"TERRAIN", new AcDbLine({0, 0, 0}, {1, 1, 1}));
    addOn(L"TERRAIN", new AcDbText({0, 0, 0}, L"12.00", AcDbObjectId::kNull, 2.5));
    addOn(L"DECOY", Circle(0, 0, 10));
    addOn(L"DECOY", LwPolyline({{0, 0}, {20, 0}}, 15));
    addOn(L"DECOY", Polyline3d({{0, 0, 1}, {5, 5, 2}}));

    GxDemParser_KVT parser;
    parser.SetLayers(L"TERRAIN");
    // The point filter takes circles only, and only those on TERRAIN.
    EXPECT_THAT(SelectedBy(parser, kGxElevationPoints), ElementsAre(point));
    EXPECT_THAT(SelectedBy(parser, kGxContours),
                UnorderedElementsAreArray({contours[0], contours[1], contours[2], breakLine, closedBreakLine}));
    // The break-line filter takes the open 3-D polyline but not the closed one.
    EXPECT_THAT(SelectedBy(parser, kGxBreakLines), ElementsAre(breakLine));
    // With no flags given, the default selects everything the three filters select.
    EXPECT_THAT(SelectedBy(parser), UnorderedElementsAreArray({point, contours[0], contours[1], contours[2],
                                                               breakLine, closedBreakLine}));
}

TEST_F(Parser, WithoutTerrainLayersEveryLayerIsSearched) {
    const Ids points{addOn(L"TERRAIN", Circle(0, 0, 1)), addOn(L"DECOY", Circle(1, 1, 1)), add(Circle(2, 2, 1))};
    GxDemParser_KVT parser;
    EXPECT_THAT(SelectedBy(parser), UnorderedElementsAreArray(points));
    // A list naming a layer that does not exist falls back to every layer, as the SetLayers cases
    // also show.
    parser.SetLayers(L"TERRAIN,NOWHERE");
    EXPECT_THAT(SelectedBy(parser), UnorderedElementsAreArray(points));
}

struct LayersCase {
    const ACHAR* given;
    const ACHAR* kept;
};

class SetLayers : public Parser, public ::testing::WithParamInterface<LayersCase> {};

TEST_P(SetLayers, KeepsAListOfExistingLayersElseEveryLayer) {
    GxDemParser_KVT parser;
    parser.SetLayers(GetParam().given);
    // One SetLayers call gives the same value to all four layer lists.
    EXPECT_EQ(parser.GetLayers(), GetParam().kept);
    EXPECT_EQ(parser.GetPointLayers(), GetParam().kept);
    EXPECT_EQ(parser.GetContourLayers(), GetParam().kept);
    EXPECT_EQ(parser.GetPolyline3dLayers(), GetParam().kept);
}

// An empty list, or any list naming a missing layer, keeps "*". So does "T*", which is no layer's
// name. Empty items, and a name in a different case from its layer's, are kept as given.
INSTANTIATE_TEST_SUITE_P(Parser, SetLayers,
                         ::testing::Values(LayersCase{L"", L"*"}, LayersCase{L"TERRAIN", L"TERRAIN"},
                                           LayersCase{L"TERRAIN,,DECOY", L"TERRAIN,,DECOY"},
                                           LayersCase{L",terrain,", L",terrain,"},
                                           LayersCase{L"TERRAIN,NOWHERE", L"*"}, LayersCase{L"T*", L"*"}));

// A layer whose name holds wildcard characters selects itself, not the
// layers its name would match as a pattern.
class WildcardLayer : public Parser, public ::testing::WithParamInterface<std::pair<const ACHAR*, const ACHAR*>> {};

TEST_P(WildcardLayer, SelectsOnlyItself) {
    // Each pair is a layer whose name holds a wildcard character and a layer that name would match
    // if it were read as a pattern.
    const auto [name, lookalike] = GetParam();
    addLayer(name);
    addLayer(lookalike);
    const AcDbObjectId own = addOn(name, Circle(0, 0, 1));
    addOn(lookalike, Circle(1, 1, 1));
    GxDemParser_KVT parser;
    parser.SetLayers(name);
    ASSERT_EQ(parser.GetLayers(), name);
    // Only the circle on the named layer is selected, so the name was taken literally.
    EXPECT_THAT(SelectedBy(parser), ElementsAre(own));
}

INSTANTIATE_TEST_SUITE_P(Parser, WildcardLayer,
                         ::testing::Values(std::make_pair(L"T#1", L"T11"), std::make_pair(L"A?", L"AB"),
                                           std::make_pair(L"P.Q", L"P-Q"), std::make_pair(L"~X", L"Y"),
                                           std::make_pair(L"[K]", L"K"), std::make_pair(L"L@", L"LZ"),
                                           std::make_pair(L"M*", L"MN"), std::make_pair(L"R`S", L"RS")));

TEST_F(Parser, EveryNamedLayerOfAListIsSearched) {
    addLayer(L"S#2");
    const Ids own{addOn(L"TERRAIN", Circle(0, 0, 1)), addOn(L"S#2", Circle(1, 1, 1))};
    addOn(L"DECOY", Circle(2, 2, 1));
    GxDemParser_KVT parser;
    // Inside a list, S#2 is taken literally too, alongside a plain name.
    parser.SetLayers(L"TERRAIN,S#2");
    EXPECT_THAT(SelectedBy(parser), UnorderedElementsAreArray(own));
}

// ---- reading entities ----

struct ParseCase {
    const char* name;
    std::function<AcDbEntity*()> make;
    // The status ParseEntity is expected to return.
    int status;
    std::vector<std::vector<double>> points;  // x, y, elevation
    // Each segment is given as its two point indices and its marker.
    std::vector<std::vector<int>> segments;
};

class ParseEntity : public Parser, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseEntity, AddsItsPointsAndBreakLines) {
    const ParseCase& c = GetParam();
    const AcDbObjectId id = add(c.make());
    GxDemSource source;
    GxDemParser_KVT parser;
    EXPECT_EQ(Parse(parser, id, source), c.status);
    std::vector<std::vector<double>> points;
    // The source keeps x and y pairs flat in pointlist and each point's height in
    // pointattributelist.
    for (int i = 0; i < source.numberofpoints; ++i)
        points.push_back({source.pointlist[2 * i], source.pointlist[2 * i + 1], source.pointattributelist[i]});
    EXPECT_THAT(points, ElementsAreArray(c.points));
    std::vector<std::vector<int>> segments;
    for (int i = 0; i < source.numberofsegments; ++i)
        segments.push_back({source.segmentlist[2 * i], source.segmentlist[2 * i + 1], source.segmentmarkerlist[i]});
    EXPECT_THAT(segments, ElementsAreArray(c.segments));
}

// Contours are sampled every 5 along their length, with the end kept. A 12-long contour gives 0,
// 5, 10 and 12, and a 7-long one gives 0, 5 and 7. The 20-unit spline reaches its corner (10, 0)
// at 10 and (10, 10) at 20. Break lines keep their vertices and add segments of marker 0, and the
// closed one adds a third segment from 2 back to 0.
INSTANTIATE_TEST_SUITE_P(
    Parser, ParseEntity,
    ::testing::Values(
        ParseCase{"Circle", [] { return Circle(3, 4, 12.5); }, 0, {{3, 4, 12.5}}, {}},
        ParseCase{"LwPolylineSampledEveryStep",
                  [] { return LwPolyline({{0, 0}, {12, 0}}, 15); }, 0,
                  {{0, 0, 15}, {5, 0, 15}, {10, 0, 15}, {12, 0, 15}}, {}},
        ParseCase{"LwPolylineAtZero", [] { return LwPolyline({{0, 0}, {5, 0}}, 0); }, 0, {{0, 0, 0}, {5, 0, 0}}, {}},
        // Stored mirrored (normal (0, 0, -1)), as other programs often store
        // contours: its elevation -15 lies at world height 15.
        ParseCase{"MirroredLwPolylineAtItsWorldHeight",
                  [] { return NewMirroredPolyline({{0, 0}, {12, 0}}, false, {}, -15); }, 0,
                  {{0, 0, 15}, {5, 0, 15}, {10, 0, 15}, {12, 0, 15}}, {}},
        ParseCase{"MirroredPolyline2dAtItsWorldHeight",
                  [] {
                      // The normal (0, 0, -1) mirrors the plane, so the elevation -25 lies at
                      // world height 25.
                      AcDb2dPolyline* polyline = Polyline2d({{0, 0, 0}, {0, 7, 0}}, -25);
                      polyline->setNormal(AcGeVector3d(0, 0, -1));
                      return polyline;
                  },
                  0, {{0, 0, 25}, {0, 5, 25}, {0, 7, 25}}, {}},
        ParseCase{"Polyline2d", [] { return Polyline2d({{0, 0, 0}, {0, 7, 0}}, 25); }, 0,
                  {{0, 0, 25}, {0, 5, 25}, {0, 7, 25}}, {}},
        ParseCase{"SplineAtItsFirstSamplesHeight", [] { return PlanarSpline(12); }, 0,
                  {{0, 0, 12}, {5, 0, 12}, {10, 0, 12}, {10, 5, 12}, {10, 10, 12}}, {}},
        // Given by fit points only, as some programs write splines: the curve through them.
        ParseCase{"SplineByFitPointsOnly",
                  [] {
                      auto* spline = new AcDbSpline;
                      // Degree 3 through two fit points with zero end tangents, so the samples lie
                      // on the straight line between the points.
                      spline->setFitData(AcGePoint3dArray{{0, 0, 12}, {10, 0, 12}}, 3, 0.0, AcGeVector3d(),
                                         AcGeVector3d());
                      return spline;
                  },
                  0, {{0, 0, 12}, {5, 0, 12}, {10, 0, 12}}, {}},
        ParseCase{"BreakLine", [] { return Polyline3d({{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}); }, 0,
                  {{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}, {{0, 1, 0}, {1, 2, 0}}},
        ParseCase{"ClosedBreakLine", [] { return Polyline3d({{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}, true); }, 0,
                  {{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}, {{0, 1, 0}, {1, 2, 0}, {2, 0, 0}}},
        ParseCase{"BreakLineOfOneVertex", [] { return Polyline3d({{0, 0, 1}}); }, Acad::eNotThatKindOfClass, {}, {}},
        ParseCase{"Line", [] { return new AcDbLine({0, 0, 0}, {9, 9, 9}); }, Acad::eNotThatKindOfClass, {}, {}},
        ParseCase{"Text", [] { return new AcDbText({0, 0, 3}, L"3.00", AcDbObjectId::kNull, 2.5); },
                  Acad::eNotThatKindOfClass, {}, {}}),
    CaseName());

// A spline contour whose knots are scaled or offset is sampled as its twin
// is (a fault mended: scaled by 1e200 it was left out without a word, by
// 1e-200 as "A contour inf long").
TEST_F(Parser, ASplineContourOfScaledKnotsIsSampledAsItsTwin) {
    const struct {
        double scale, offset;
    } cases[] = {{1, 0}, {1e-200, 0}, {1e200, 0}, {1, 1000}};
    std::vector<std::vector<double>> twin;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.offset);
        AcGeDoubleArray knots;
        // A clamped cubic of two spans: nine knots for five control points.
        for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 2.0, 2.0}) knots.append(c.offset + c.scale * k);
        // The control points lie far from the origin, as survey coordinates do.
        AcGePoint3dArray controls{{500000, 3400000, 8}, {500010, 3400020, 8}, {500030, 3400015, 8},
                                  {500040, 3399990, 8}, {500060, 3400000, 8}};
        const AcDbObjectId id = add(new AcDbSpline(3, false, false, false, controls, knots, AcGeDoubleArray()));
        GxDemSource source;
        GxDemParser_KVT parser;
        ASSERT_EQ(Parse(parser, id, source), Acad::eOk);
        std::vector<double> points;
        for (int i = 0; i < source.numberofpoints; ++i)
            points.insert(points.end(), {source.pointlist[2 * i], source.pointlist[2 * i + 1], source.pointattributelist[i]});
        EXPECT_GT(points.size(), 30u);
        // The first case's samples become the twin that every later case must match within 1e-6.
        if (twin.empty()) twin.push_back(points);
        ASSERT_EQ(points.size(), twin.front().size());
        for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i], twin.front()[i], 1e-6) << i;
        // None of the cases writes a message.
        EXPECT_EQ(cadhost::transcript(), L"");
    }
}

TEST_F(Parser, ABreakLineOfOneVertexIsRefusedAsTooShort) {
    const AcDbObjectId id = add(Polyline3d({{0, 0, 1}}));
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
    GxDemSource source;
    GxDemParser_KVT parser;
    // Called directly, ParsePolyline3d returns eInvalidInput for the single vertex, whereas
    // ParseEntity reports eNotThatKindOfClass for the same entity in the cases above.
    EXPECT_EQ(parser.ParsePolyline3d(entity, &source), Acad::eInvalidInput);
    // A null entity is not taken as an elevation point.
    EXPECT_EQ(parser.ParseElevationPoint(nullptr, &source), Acad::eNotThatKindOfClass);
    entity->close();
    // Neither refused call adds a point.
    EXPECT_EQ(source.numberofpoints, 0);
}

struct GroupCase {
    const char* name;
    std::vector<const ACHAR*> descriptions;  // of the groups the circle belongs to
    bool read;
};

class CircleInGroups : public Parser, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CircleInGroups, IsASurveyedPointUnlessALabelGroupHoldsIt) {
    const AcDbObjectId circle = add(Circle(3, 4, 5));
    // Each description goes on its own anonymous group holding the circle.
    for (const ACHAR* description : GetParam().descriptions) group(L"*", description, {circle});
    GxDemSource source;
    GxDemParser_KVT parser;
    EXPECT_EQ(Parse(parser, circle, source), GetParam().read ? Acad::eOk : Acad::eNotThatKindOfClass);
    EXPECT_EQ(source.numberofpoints, GetParam().read ? 1 : 0);
}

// Only the exact description "gcd" marks a label group, while "GCD", "gcd2" and "gc" do not. It
// still counts when the circle also belongs to other groups.
INSTANTIATE_TEST_SUITE_P(
    Parser, CircleInGroups,
    ::testing::Values(GroupCase{"NoGroup", {}, true}, GroupCase{"Label", {L"gcd"}, false},
                      GroupCase{"OtherCase", {L"GCD"}, true}, GroupCase{"Longer", {L"gcd2"}, true},
                      GroupCase{"Shorter", {L"gc"}, true}, GroupCase{"LabelAmongOthers", {L"roads", L"gcd"}, false}),
    CaseName());

TEST_F(Parser, ANamedGroupDescribedGcdIsALabelGroupToo) {
    const AcDbObjectId circle = add(Circle(3, 4, 5));
    group(L"MARKS", L"gcd", {circle});
    GxDemSource source;
    GxDemParser_KVT parser;
    // The circle is refused even though the group has a name of its own.
    EXPECT_EQ(Parse(parser, circle, source), Acad::eNotThatKindOfClass);
}

// ---- building models ----

// A ridge from (0, 0) to (10, 0) between two low points just off it: the
// triangulation of the points alone joins the two low points across it.
struct RidgeCase {
    const char* name;
    bool asBreakLine;
    double middle;  // elevation at (5, 0)
};

class Ridge : public Parser, public ::testing::WithParamInterface<RidgeCase> {};

TEST_P(Ridge, ElevationsAlongABreakLineComeFromIt) {
    // The two low points at (5, 1) and (5, -1) lie on either side of the ridge line.
    Ids ids{add(Circle(5, 1, 0)), add(Circle(5, -1, 0))};
    if (GetParam().asBreakLine) {
        // Heights 10 at x 0 and 30 at x 10 give 20 at (5, 0) and 15 at (2.5, 0) along the break
        // line.
        ids.push_back(add(Polyline3d({{0, 0, 10}, {10, 0, 30}})));
    } else {
        ids.push_back(add(Circle(0, 0, 10)));
        ids.push_back(add(Circle(10, 0, 30)));
    }
    GxDemParser_KVT parser;
    GxDem model;
    ASSERT_EQ(parser.BuildDem(Array(ids), model), 0);
    // Sources are snapped to a lattice of about 2^-44 of their largest
    // coordinate before triangulation: far below survey accuracy.
    double z = -1;
    ASSERT_TRUE(model.ComputeElevationAt({5, 0}, z));
    EXPECT_NEAR(z, GetParam().middle, 1e-6);
    ASSERT_TRUE(model.ComputeElevationAt({2.5, 0}, z));
    // Without the break line, the height at (2.5, 0) depends on which triangles the points form,
    // so it is checked only when the break line is present.
    if (GetParam().asBreakLine) {
        EXPECT_NEAR(z, 15, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Parser, Ridge,
                         ::testing::Values(RidgeCase{"BreakLine", true, 20}, RidgeCase{"PointsOnly", false, 0}),
                         CaseName());

TEST_F(Parser, ContoursAddPointsButNoConstraint) {
    // The same ridge as a contour polyline at 20 and a 2-D polyline at 20:
    // their samples are points only.
    const Ids ids{add(Circle(5, 3, 0)), add(Circle(5, -3, 0)), add(LwPolyline({{0, 0}, {10, 0}}, 20))};
    GxDemParser_KVT parser;
    GxDem model;
    ASSERT_EQ(parser.BuildDem(Array(ids), model), 0);
    EXPECT_EQ(model.numberofpoints, 5);  // two circles, samples at 0, 5 and 10
    // Parsed break-line segments carry marker 0, so a nonzero marker on every segment shows that
    // the contour's samples added no constraint.
    for (int i = 0; i < model.numberofsegments; ++i) EXPECT_NE(model.segmentmarkerlist[i], 0) << i;
}

// A contour with one vertex or control point far out: its samples cost time
// in proportion to their number only (this suite runs under a time limit),
// and one too long for its sampling step is left out with a message.
class ContourCost : public Parser {
protected:
    // A wavy spline of 400 control points along x, one of them moved out to y.
    static AcDbSpline* StraySpline(double y) {
        // Control point i sits at x 2i, and its y alternates between 0 and 1.
        AcGePoint3dArray controls;
        for (int i = 0; i < 400; ++i) controls.append(AcGePoint3d(i * 2.0, (i % 2) * 1.0, 10));
        controls[200].y = y;
        // Clamped cubic knots: three zeros, then 0 to 397, then three 397s. That is 404 knots for
        // 400 control points and 397 spans.
        AcGeDoubleArray knots{0, 0, 0};
        for (int k = 0; k <= 397; ++k) knots.append(k);
        knots.append({397, 397, 397});
        return new AcDbSpline(3, false, false, false, controls, knots, AcGeDoubleArray());
    }
    static AcDbPolyline* StrayPolyline(double y) {
        auto* polyline = new AcDbPolyline;
        // The 4,997 zigzag sides that are left are about 2.236 long each. Moving vertex 2,500 to y
        // 4e4 adds two sides of nearly 4e4, about 91,170 in all, so sampling every 5 gives some
        // 18,200 points.
        for (unsigned int i = 0; i < 5000; ++i) polyline->addVertexAt(i, AcGePoint2d(i * 2.0, (i % 2) * 1.0));
        polyline->setPointAt(2500, AcGePoint2d(5000, y));
        polyline->setElevation(7);
        return polyline;
    }
    // Returns the number of points read and passes the parser's status out through STATUS.
    int Points(AcDbEntity* contour, int& status) {
        const AcDbObjectId id = add(contour);
        GxDemSource source;
        GxDemParser_KVT parser;
        status = Parse(parser, id, source);
        return source.numberofpoints;
    }
};

TEST_F(ContourCost, SamplesCostTheirNumberOnly) {
    int status = -1;
    const int spline = Points(StraySpline(2e4), status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(spline, 5000);  // 5 apart along some 27,000 units
    const int polyline = Points(StrayPolyline(4e4), status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(polyline, 17000);
    // Long contours that can still be sampled write no message.
    EXPECT_EQ(cadhost::transcript(), L"");
}

TEST_F(ContourCost, AContourTooLongForItsStepIsLeftOutAndSaysSo) {
    int status = -1;
    // Moved this far out, the contour is refused whole and no point is added.
    EXPECT_EQ(Points(StraySpline(1e6), status), 0);
    EXPECT_EQ(status, Acad::eNotThatKindOfClass);
    EXPECT_EQ(Points(StrayPolyline(1e7), status), 0);
    EXPECT_EQ(status, Acad::eNotThatKindOfClass);
    // Each message gives the length to two decimals and the sampling step. For the polyline, two
    // sides of nearly 1e7 each plus 4,997 sides of about 2.236 come to 20,011,171.63.
    EXPECT_EQ(cadhost::transcript(), L"\nA contour 1334136.44 long is too long to sample every 5.00: it is left out."
                                     L"\nA contour 20011171.63 long is too long to sample every 5.00: it is left out.");
}

// A spline is walked span by span: one of more spans than a contour may give
// samples is left out however short it is, near the origin and far from it.
TEST_F(ContourCost, ASplineOfTooManySpansIsLeftOutHoweverShort) {
    for (const AcGePoint3d& origin : {AcGePoint3d(0, 0, 10), AcGePoint3d(500000, 3400000, 10)}) {
        AcGePoint3dArray controls;
        constexpr int spans = kMaxCurveSamples;
        // Control points 1e-6 apart make a curve only about one unit long, yet the spline is
        // refused for its span count alone.
        for (int i = 0; i < spans + 3; ++i) controls.append(origin + AcGeVector3d(i * 1e-6, (i % 2) * 1e-7, 0));
        AcGeDoubleArray knots{0, 0, 0};
        // Clamped cubic knots again: spans + 7 knots for spans + 3 control points.
        for (int k = 0; k <= spans; ++k) knots.append(k);
        knots.append({double(spans), double(spans), double(spans)});
        int status = -1;
        EXPECT_EQ(Points(new AcDbSpline(3, false, false, false, controls, knots, AcGeDoubleArray()), status), 0);
        EXPECT_EQ(status, Acad::eNotThatKindOfClass);
        EXPECT_EQ(cadhost::transcript(), L"\nA spline contour of 1000000 spans has too many to walk: it is left out.");
        // Cleared so the second origin's message is checked on its own.
        cadhost::clearTranscript();
    }
}

TEST_F(Parser, ModelsThatCannotBeBuilt) {
    GxDemParser_KVT parser;
    GxDem model;
    const Ids stacked{add(Circle(1, 1, 1)), add(Circle(1, 1, 2)), add(Circle(1, 1, 3))};
    // Three points stacked at (1, 1) have no area to triangulate.
    EXPECT_EQ(parser.BuildDem(Array(stacked), model), kNoModel);
    EXPECT_EQ(model.numberoftriangles, 0);
    // An empty id list builds nothing either.
    EXPECT_EQ(parser.BuildDem(AcDbObjectIdArray(), model), kNoModel);

    // Entities that do not open are passed over.
    Ids ids{add(Circle(0, 0, 1)), add(Circle(10, 0, 2)), add(Circle(0, 10, 3))};
    AcDbObjectId erased = ids.back();
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, erased, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
    // With the erased circle passed over, two points remain, too few for a triangle.
    EXPECT_EQ(parser.BuildDem(Array(ids), model), kNoModel);
    ids.back() = add(Circle(0, 10, 3));
    // The first circle now fails to open, so again only two points remain.
    cadhost::failOpen(ids.front(), Acad::eWasOpenForWrite);
    EXPECT_EQ(parser.BuildDem(Array(ids), model), kNoModel);
    cadhost::clearDatabaseFaults();
    EXPECT_EQ(parser.BuildDem(Array(ids), model), 0);
    // With every entity opening, three points make one triangle.
    EXPECT_EQ(model.numberoftriangles, 1);
}

// A spot height given again at the same place with another height: the
// first given is used, and the build says so once, with the count.
TEST_F(Parser, PointsGivenTwiceWithAnotherHeightAreSaidOnce) {
    // (10, 0) is given 2, then 7, then 8, and (0, 10) is given 3 twice.
    const Ids ids{add(Circle(0, 0, 1)), add(Circle(10, 0, 2)), add(Circle(0, 10, 3)), add(Circle(10, 0, 7)),
                  add(Circle(0, 10, 3)), add(Circle(10, 0, 8))};
    GxDemParser_KVT parser;
    GxDem model;
    cadhost::clearTranscript();
    ASSERT_EQ(parser.BuildDem(Array(ids), model), 0);
    // The two counted are the 7 and the 8 at (10, 0). The repeated 3 at (0, 10) has the same
    // height and is not counted.
    EXPECT_EQ(cadhost::transcript(),
              L"\n2 terrain point(s) lie where another lies with a different elevation: the first given is used.");
    double z = 0;
    ASSERT_TRUE(model.ComputeElevationAt({10, 0}, z));
    EXPECT_EQ(z, 2);
    cadhost::clearTranscript();
    ASSERT_EQ(parser.BuildDem(Array({ids[0], ids[1], ids[2], ids[4]}), model), 0);  // the same height again
    EXPECT_EQ(cadhost::transcript(), L"");
}

TEST_F(Parser, BuildsFromTheTerrainInAndAcrossAPolygon) {
    addOn(L"TERRAIN", Circle(0, 0, 1));
    addOn(L"TERRAIN", Circle(10, 0, 2));
    addOn(L"TERRAIN", Circle(0, 10, 3));
    addOn(L"TERRAIN", Polyline3d({{5, 5, 4}, {50, 50, 4}}));  // crosses the polygon
    addOn(L"TERRAIN", Circle(40, 0, 9));                       // outside
    addOn(L"DECOY", Circle(5, 2, 100));                        // inside, another layer
    GxDemParser_KVT parser;
    parser.SetLayers(L"TERRAIN");
    AcGePoint2dArray polygon;
    for (const AcGePoint2d& p : {AcGePoint2d(-1, -1), AcGePoint2d(12, -1), AcGePoint2d(12, 12), AcGePoint2d(-1, 12)})
        polygon.append(p);
    GxDem model;
    ASSERT_EQ(parser.BuildDemInPolygon(polygon, model, nullptr), 0);
    // The three circles plus the break line's two ends, one of them (50, 50) outside the polygon.
    EXPECT_EQ(model.numberofpoints, 5);
    double z = 0;
    // The break line is taken whole, so the model reaches (50, 50) but not the circle at (40, 0).
    EXPECT_TRUE(model.ComputeElevationAt({50, 50}, z));
    EXPECT_FALSE(model.ComputeElevationAt({40, 0}, z));

    resbuf* points = parser.GetPointFilter();
    // With the point filter, only the three circles are read.
    ASSERT_EQ(parser.BuildDemInPolygon(polygon, model, points), 0);
    acutRelRb(points);
    EXPECT_EQ(model.numberofpoints, 3);

    AcGePoint2dArray empty;
    for (const AcGePoint2d& p : {AcGePoint2d(100, 100), AcGePoint2d(110, 100), AcGePoint2d(110, 110)}) empty.append(p);
    // A polygon that holds no terrain gives no model.
    EXPECT_EQ(parser.BuildDemInPolygon(empty, model, nullptr), kNoModel);
}

// ---- elevation labels ----

struct LabelCase {
    double z;
    double scaleFactor;
    // The expected text is z times the scale factor, to two decimals.
    const ACHAR* text;
};

class Label : public Parser, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(Label, IsACircleAndATextInAnAnonymousGcdGroup) {
    const LabelCase& c = GetParam();
    const AcGePoint3d point(100, 200, c.z);
    GxDemParser_KVT parser;
    parser.SetLayers(L"TERRAIN");
    AcDbObjectIdArray ids;
    // The null id already in the array shows that the circle and the text are appended after what
    // is there.
    ids.append(AcDbObjectId());
    ASSERT_EQ(parser.CreateElevationPoint(point, c.scaleFactor, 2.5, ids, db), 0);
    ASSERT_EQ(ids.length(), 3);

    AcDbCircle* circle = nullptr;
    ASSERT_EQ(acdbOpenObject(circle, ids[1], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(circle->center(), point);
    // With a text height of 2.5, the circle's radius is 0.25.
    EXPECT_DOUBLE_EQ(circle->radius(), 0.25);
    EXPECT_EQ(circle->normal(), AcGeVector3d::kZAxis);
    ACHAR* layer = circle->layer();
    EXPECT_STREQ(layer, L"TERRAIN");
    acutDelString(layer);
    circle->close();

    AcDbText* text = nullptr;
    ASSERT_EQ(acdbOpenObject(text, ids[2], AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(text->textStringConst(), c.text);
    EXPECT_DOUBLE_EQ(text->height(), 2.5);
    EXPECT_DOUBLE_EQ(text->rotation(), 0.0);
    EXPECT_EQ(text->verticalMode(), AcDb::kTextVertMid);
    EXPECT_EQ(text->horizontalMode(), AcDb::kTextLeft);
    // The text starts 1.25 to the right of the point, at the point's height.
    EXPECT_EQ(text->alignmentPoint(), AcGePoint3d(101.25, 200, c.z));
    layer = text->layer();
    EXPECT_STREQ(layer, L"TERRAIN");
    acutDelString(layer);

    AcArray<AcDbGroup*> groups;
    ASSERT_EQ(GetEntityGroups(text, groups), 1);
    text->close();
    // This is the same description that makes the parser refuse a circle as terrain.
    EXPECT_STREQ(groups[0]->description(), L"gcd");
    EXPECT_TRUE(groups[0]->isAnonymous());
    AcDbObjectIdArray members;
    groups[0]->allEntityIds(members);
    // The group holds the circle first, then the text.
    EXPECT_THAT(Ids(members.begin(), members.end()), ElementsAre(ids[1], ids[2]));
    // GetEntityGroups hands the groups back open, and each must be closed.
    groups[0]->close();
}

// 61 at scale factor 0.5 is labelled 30.50, and -3.456 is rounded to -3.46.
INSTANTIATE_TEST_SUITE_P(Parser, Label,
                         ::testing::Values(LabelCase{12.5, 1, L"12.50"}, LabelCase{61, 0.5, L"30.50"},
                                           LabelCase{-3.456, 1, L"-3.46"}));

TEST_F(Parser, ALabelIsNeverReadAsTerrain) {
    const Ids survey{add(Circle(0, 0, 1)), add(Circle(10, 0, 2)), add(Circle(0, 10, 3))};
    GxDemParser_KVT parser;
    AcDbObjectIdArray ids = Array(survey);
    // The label's circle and text are appended to the survey ids, so BuildDem is given them too.
    ASSERT_EQ(parser.CreateElevationPoint({3, 3, 7}, 1, 2.5, ids, db), 0);
    GxDem model;
    ASSERT_EQ(parser.BuildDem(ids, model), 0);
    // Only the three survey circles become points.
    EXPECT_EQ(model.numberofpoints, 3);
    double z = 0;
    // The plane z = 1 + 0.1x + 0.2y gives 1 + 0.3 + 0.6 = 1.9 at (3, 3), not the label's 7.
    ASSERT_TRUE(model.ComputeElevationAt({3, 3}, z));
    EXPECT_NEAR(z, 1.9, 1e-9);  // the plane through the three survey points
}

TEST_F(Parser, ALabelGoesOnTheTerrainLayerByItsOwnName) {
    addLayer(L"T#1");
    // T11 is a layer that T#1 would match if read as a pattern.
    addLayer(L"T11");
    GxDemParser_KVT parser;
    parser.SetLayers(L"T#1");
    AcDbObjectIdArray ids;
    ASSERT_EQ(parser.CreateElevationPoint({0, 0, 5}, 1, 1, ids, db), 0);
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        ACHAR* layer = entity->layer();
        // Both the circle and the text land on T#1, not on T11.
        EXPECT_STREQ(layer, L"T#1");
        acutDelString(layer);
        entity->close();
    }
}

TEST_F(Parser, ALabelWithoutATerrainLayerGoesOnTheCurrentLayer) {
    GxDemParser_KVT parser;
    AcDbObjectIdArray ids;
    ASSERT_EQ(parser.CreateElevationPoint({0, 0, 5}, 1, 1, ids, db), 0);
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        // With no terrain layers set, both go on the drawing's current layer.
        EXPECT_EQ(entity->layerId(), db->clayer());
        entity->close();
    }
}

struct LabelFault {
    const char* name;
    std::function<void()> inject;
    // The status CreateElevationPoint is expected to return.
    int status;
};

class LabelFailure : public Parser, public ::testing::WithParamInterface<LabelFault> {};

TEST_P(LabelFailure, LeavesNothingBehindAndSaysSo) {
    const AcDbObjectId survey = add(Circle(0, 0, 1));
    GetParam().inject();
    GxDemParser_KVT parser;
    AcDbObjectIdArray ids;
    ids.append(survey);
    cadhost::clearTranscript();
    EXPECT_EQ(parser.CreateElevationPoint({3, 3, 7}, 1, 2.5, ids, db), GetParam().status);
    // Nothing is appended to the ids, no entity but the survey circle is left, "ERROR" is written
    // and no group stays in the dictionary.
    EXPECT_EQ(ids.length(), 1);
    EXPECT_THAT(LiveEntities(), ElementsAre(survey));
    EXPECT_EQ(cadhost::transcript(), L"\nERROR");
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(groups->numEntries(), 0u);
    groups->close();
}

// As their names say, the faults hit the circle's append, the text's append and the group's entry
// in the group dictionary.
INSTANTIATE_TEST_SUITE_P(
    Parser, LabelFailure,
    ::testing::Values(
        LabelFault{"Circle", [] { cadhost::failAppend(Acad::eOutOfMemory); }, Acad::eOutOfMemory},
        LabelFault{"Text", [] { cadhost::failAppend(Acad::eOutOfMemory, 1); }, Acad::eOutOfMemory},
        LabelFault{"Group", [] { cadhost::failDictionarySetAt(Acad::eDuplicateKey); }, Acad::eDuplicateKey}),
    CaseName());

}  // namespace
