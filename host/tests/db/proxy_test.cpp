// Entities kept without understanding cover the box their groups' points
// give, so windows and crossings find them.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/line.h"
#include "db/proxy.h"
#include "drawingsession.h"
#include "ed/selset.h"
#include "ed/userio.h"
#include "setmembers.h"
#include "ge/scale3d.h"

namespace {

struct ProxyCase {
    const char* kind;
    cadhost::DxfGroups groups;
    AcGePoint3d min, max;
    const char* name = nullptr;  // the kind's when none
};

// The groups of a normal pointing down: a mirrored entity's own plane.
const cadhost::DxfGroups kDown = {{210, "0"}, {220, "0"}, {230, "-1"}};

cadhost::DxfGroups mirrored(cadhost::DxfGroups groups) {
    groups.insert(groups.end(), kDown.begin(), kDown.end());
    return groups;
}

std::vector<ProxyCase> proxyCases() {
    return {
        // Its 11 is the direction of its first line, no point.
        {"MTEXT", {{10, "3"}, {20, "4"}, {30, "0"}, {40, "2.5"}, {11, "1"}, {21, "0"}, {31, "0"}, {1, "note"}},
         {3, 4, 0}, {3, 4, 0}},
        // The first point of a hatch is its elevation; the boundary's points follow, at that height.
        {"HATCH",
         {{10, "0"}, {20, "0"}, {30, "7"}, {91, "1"}, {10, "2"}, {20, "3"}, {10, "6"}, {20, "3"}, {11, "6"}, {21, "9"}},
         {2, 3, 7},
         {6, 9, 7}},
        {"SOLID", {{10, "1"}, {20, "1"}, {11, "5"}, {21, "1"}, {12, "1"}, {22, "4"}, {13, "5"}, {23, "4"}},
         {1, 1, 0}, {5, 4, 0}},
        // A circle of radius 2 as an ellipse: centre and major axis (a vector).
        {"ELLIPSE", {{10, "10"}, {20, "10"}, {30, "0"}, {11, "0"}, {21, "2"}, {31, "0"}, {40, "1"}}, {8, 8, 0},
         {12, 12, 0}},
        // Defining points; 12 is where the block goes and takes no part.
        {"DIMENSION",
         {{10, "5"}, {20, "2"}, {30, "0"}, {11, "3"}, {21, "2"}, {31, "0"}, {12, "0"}, {22, "0"}, {32, "0"}, {13, "1"},
          {23, "0"}, {33, "0"}, {14, "5"}, {24, "0"}, {34, "0"}},
         {1, 0, 0}, {5, 2, 0}},
        // Corner, pixel vectors and size in pixels.
        {"IMAGE",
         {{10, "20"}, {20, "30"}, {30, "0"}, {11, "0.5"}, {21, "0"}, {31, "0"}, {12, "0"}, {22, "0.25"}, {32, "0"},
          {13, "40"}, {23, "20"}},
         {20, 30, 0}, {40, 35, 0}},
        // Mirrored: the points of their own plane lie at the opposite x.
        {"SOLID", mirrored({{10, "-1"}, {20, "1"}, {11, "-5"}, {21, "1"}, {12, "-1"}, {22, "4"}, {13, "-5"}, {23, "4"}}),
         {1, 1, 0}, {5, 4, 0}, "MirroredSolid"},
        {"TRACE", mirrored({{10, "-1"}, {20, "1"}, {30, "-2"}, {11, "-5"}, {21, "1"}, {31, "-2"}, {12, "-1"}, {22, "4"},
                            {32, "-2"}, {13, "-5"}, {23, "4"}, {33, "-2"}}),
         {1, 1, 2}, {5, 4, 2}, "MirroredTrace"},
        {"ATTDEF", mirrored({{10, "-3"}, {20, "4"}, {30, "0"}, {40, "2.5"}, {1, "12.5"}, {3, "Level"}, {2, "LEVEL"}}),
         {3, 4, 0}, {3, 4, 0}, "MirroredAttributeDefinition"},
        {"HATCH", mirrored({{10, "0"}, {20, "0"}, {30, "0"}, {91, "1"}, {10, "-2"}, {20, "3"}, {10, "-6"}, {20, "3"},
                            {11, "-6"}, {21, "9"}}),
         {2, 3, 0}, {6, 9, 0}, "MirroredHatch"},
        // The text's middle (11) in the own plane, the defining points in the world.
        {"DIMENSION",
         mirrored({{10, "5"}, {20, "2"}, {30, "0"}, {11, "-3"}, {21, "2"}, {31, "0"}, {13, "1"}, {23, "0"}, {33, "0"},
                   {14, "5"}, {24, "0"}, {34, "0"}}),
         {1, 0, 0}, {5, 2, 0}, "MirroredDimension"},
        // A hatch standing upright in the plane x = 30 (its elevation): its
        // own x and y are the world's y and z.
        {"HATCH", {{10, "0"}, {20, "0"}, {30, "30"}, {210, "1"}, {220, "0"}, {230, "0"}, {91, "1"}, {10, "2"},
                   {20, "3"}, {10, "6"}, {20, "3"}, {11, "6"}, {21, "9"}},
         {30, 2, 3}, {30, 6, 9}, "UprightHatch"},
        // An ellipse standing upright in the plane x = 10.
        {"ELLIPSE", {{10, "10"}, {20, "10"}, {30, "5"}, {11, "0"}, {21, "2"}, {31, "0"}, {40, "0.5"}, {210, "1"},
                     {220, "0"}, {230, "0"}},
         {10, 8, 4}, {10, 12, 6}, "UprightEllipse"},
    };
}

class ProxyExtents : public DrawingSession, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(ProxyExtents, CoverTheirPointsAndAreSelected) {
    const ProxyCase& c = GetParam();
    AcDbProxyEntity probe(c.kind, c.groups);
    AcDbExtents box;
    ASSERT_EQ(probe.getGeomExtents(box), Acad::eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(c.min)) << box.minPoint().x << "," << box.minPoint().y;
    EXPECT_TRUE(box.maxPoint().isEqualTo(c.max)) << box.maxPoint().x << "," << box.maxPoint().y;

    const AcDbObjectId id = add(new AcDbProxyEntity(c.kind, c.groups));
    cadhost::showView(20, 20, 60, 60);
    for (const ACHAR* mode : {L"_W", L"_C"}) {
        const ads_point a = {c.min.x - 0.5, c.min.y - 0.5, 0}, b = {c.max.x + 0.5, c.max.y + 0.5, 0};
        ads_name ss = {0, 0};
        ASSERT_EQ(acedSSGet(mode, a, b, nullptr, ss), RTNORM) << mode;
        Adesk::Int32 n = 0;
        acedSSLength(ss, &n);
        ads_name e = {0, 0};
        acedSSName(ss, 0, e);
        AcDbObjectId found;
        acdbGetObjectId(found, e);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(found, id);
        acedSSFree(ss);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProxyExtents, ::testing::ValuesIn(proxyCases()),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param.name ? testInfo.param.name : testInfo.param.kind);
                         });

TEST_P(ProxyExtents, ADisplacementMovesTheirPointsAndNothingElse) {
    const ProxyCase& c = GetParam();
    AcDbProxyEntity moved(c.kind, c.groups);
    const AcGeVector3d shift(500000, 3400000, 0);
    ASSERT_EQ(moved.transformBy(AcGeMatrix3d::translation(shift)), Acad::eOk);
    AcDbExtents box;
    ASSERT_EQ(moved.getGeomExtents(box), Acad::eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(c.min + shift)) << box.minPoint().x << "," << box.minPoint().y;
    EXPECT_TRUE(box.maxPoint().isEqualTo(c.max + shift)) << box.maxPoint().x << "," << box.maxPoint().y;
    // Groups that are no points keep their values.
    ASSERT_EQ(moved.groups().size(), c.groups.size());
    for (size_t i = 0; i < c.groups.size(); ++i) {
        if (c.groups[i].code < 10 || c.groups[i].code > 38) {
            EXPECT_EQ(moved.groups()[i], c.groups[i]);
        }
    }
}

TEST(ProxyDisplacements, DirectionsStayAndWhatCannotBeMovedIsRefused) {
    // The hatch's elevation point moves only in z; an ellipse edge's major
    // axis (its 11) and the mtext's direction stay.
    AcDbProxyEntity hatch("HATCH", {{10, "0"}, {20, "0"}, {30, "7"}, {91, "1"}, {92, "1"}, {93, "1"}, {72, "3"},
                                    {10, "5"}, {20, "5"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {75, "0"}});
    ASSERT_EQ(hatch.transformBy(AcGeMatrix3d::translation({100, 200, 1})), Acad::eOk);
    const cadhost::DxfGroups expected = {{10, "0"}, {20, "0"}, {30, "8.0"}, {91, "1"}, {92, "1"}, {93, "1"},
                                         {72, "3"}, {10, "105.0"}, {20, "205.0"}, {11, "2"}, {21, "0"},
                                         {40, "0.5"}, {75, "0"}};
    EXPECT_EQ(hatch.groups(), expected);
    AcDbProxyEntity text("MTEXT", {{10, "1"}, {20, "2"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}});
    ASSERT_EQ(text.transformBy(AcGeMatrix3d::translation({1, 1, 0})), Acad::eOk);
    EXPECT_EQ(text.groups()[3], (cadhost::DxfGroup{11, "1"}));
    EXPECT_EQ(text.groups()[0], (cadhost::DxfGroup{10, "2.0"}));
    // A kind whose points are not known, and a dimension turned, are refused.
    AcDbProxyEntity solid("3DSOLID", {{1, "data"}});
    EXPECT_EQ(solid.transformBy(AcGeMatrix3d::translation({1, 0, 0})), Acad::eNotApplicable);
    AcDbProxyEntity dimension("DIMENSION", {{10, "1"}, {20, "2"}, {30, "0"}});
    EXPECT_EQ(dimension.transformBy(AcGeMatrix3d::rotation(1.0, AcGeVector3d::kZAxis)), Acad::eNotApplicable);
    EXPECT_EQ(dimension.groups()[0], (cadhost::DxfGroup{10, "1"}));
}

double valueOf(const AcDbProxyEntity& e, int code, size_t nth = 0) {
    for (const cadhost::DxfGroup& g : e.groups())
        if (g.code == code && nth-- == 0) return std::stod(g.value);
    ADD_FAILURE() << "no group " << code;
    return NAN;
}

AcGePoint3d pointOf(const AcDbProxyEntity& e, int code, size_t nth = 0) {
    return {valueOf(e, code, nth), valueOf(e, code + 10, nth), valueOf(e, code + 20, nth)};
}

// Kept entities turned, scaled and mirrored as a block reference places its
// parts, near the origin and at survey coordinates: points and directions
// follow, sizes and angles follow a transformation that scales the own plane
// alike, and one that does not is refused by the kinds that have them.
class ProxyTransforms : public ::testing::TestWithParam<AcGeVector3d> {
protected:
    // About O (the parameter): a quarter turn and a scale of 2.
    AcGeMatrix3d turnAndDouble() const {
        const AcGeVector3d o = GetParam();
        return AcGeMatrix3d::translation(o) * AcGeMatrix3d::scaling(2.0) *
               AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::translation(-o);
    }
    AcGeMatrix3d mirrorInX() const { return uneven(AcGeScale3d(-1, 1, 1)); }
    AcGeMatrix3d uneven(const AcGeScale3d& scale) const {
        AcGeMatrix3d m;
        scale.getMatrix(m);
        return AcGeMatrix3d::translation(GetParam()) * m * AcGeMatrix3d::translation(-GetParam());
    }
    std::string at(double x, int axis) const { return std::to_string(GetParam()[static_cast<unsigned>(axis)] + x); }
    AcGePoint3d point(double x, double y, double z = 0) const { return AcGePoint3d(x, y, z) + GetParam(); }
};

TEST_P(ProxyTransforms, TextsAndEllipsesTurnAndScaleAlikeOnly) {
    AcDbProxyEntity text("MTEXT", {{10, at(3, 0)}, {20, at(0, 1)}, {30, "0"}, {40, "2.5"}, {11, "1"}, {21, "0"},
                                   {31, "0"}, {1, "note"}});
    ASSERT_EQ(text.transformBy(turnAndDouble()), Acad::eOk);
    EXPECT_LT(pointOf(text, 10).distanceTo(point(0, 6)), 1e-6);
    EXPECT_LT(pointOf(text, 11).distanceTo({0, 2, 0}), 1e-12);
    EXPECT_DOUBLE_EQ(valueOf(text, 40), 5.0);
    const cadhost::DxfGroups before = text.groups();
    EXPECT_EQ(text.transformBy(uneven(AcGeScale3d(2, 1, 1))), Acad::eCannotScaleNonUniformly);
    EXPECT_EQ(text.groups(), before);

    AcDbProxyEntity ellipse("ELLIPSE", {{10, at(0, 0)}, {20, at(0, 1)}, {30, "0"}, {11, "3"}, {21, "0"}, {31, "0"},
                                        {40, "0.5"}});
    ASSERT_EQ(ellipse.transformBy(turnAndDouble()), Acad::eOk);
    AcDbExtents box;
    ASSERT_EQ(ellipse.getGeomExtents(box), Acad::eOk);
    EXPECT_LT(box.minPoint().distanceTo(point(-3, -6)), 1e-6);
    EXPECT_LT(box.maxPoint().distanceTo(point(3, 6)), 1e-6);
}

TEST_P(ProxyTransforms, SolidsTakeAnyTransformationAndMirroredOnesTurnOver) {
    AcDbProxyEntity solid("SOLID", {{10, at(0, 0)}, {20, at(0, 1)}, {30, "0"}, {11, at(4, 0)}, {21, at(0, 1)},
                                    {31, "0"}, {12, at(0, 0)}, {22, at(1, 1)}, {32, "0"}, {13, at(0, 0)},
                                    {23, at(1, 1)}, {33, "0"}});
    ASSERT_EQ(solid.transformBy(uneven(AcGeScale3d(1, 3, 1)) * mirrorInX()), Acad::eOk);
    // Mirrored, its own plane turns over: its normal points down.
    EXPECT_EQ(valueOf(solid, 230), -1.0);
    AcDbExtents box;
    ASSERT_EQ(solid.getGeomExtents(box), Acad::eOk);
    EXPECT_LT(box.minPoint().distanceTo(point(-4, 0)), 1e-6);
    EXPECT_LT(box.maxPoint().distanceTo(point(0, 3)), 1e-6);
}

TEST_P(ProxyTransforms, AttributeDefinitionsGainTheRotationAndNormalTheyNeed) {
    AcDbProxyEntity definition("ATTDEF", {{100, "AcDbText"}, {10, at(2, 0)}, {20, at(0, 1)}, {30, "0"}, {40, "1"},
                                          {1, ""}, {100, "AcDbAttributeDefinition"}, {2, "ELEV"}, {70, "0"}});
    ASSERT_EQ(definition.transformBy(turnAndDouble()), Acad::eOk);
    // Added after its point, in the subclass of the text.
    EXPECT_EQ(definition.groups()[4].code, 210);
    EXPECT_EQ(definition.groups()[7].code, 50);
    EXPECT_DOUBLE_EQ(valueOf(definition, 50), 90.0);
    EXPECT_DOUBLE_EQ(valueOf(definition, 40), 2.0);
    EXPECT_LT(pointOf(definition, 10).distanceTo(point(0, 4)), 1e-6);
    // A height that would overflow is refused, nothing changed.
    AcDbProxyEntity huge("ATTDEF", {{10, at(2, 0)}, {20, at(0, 1)}, {30, "0"}, {40, "1e300"}});
    EXPECT_EQ(huge.transformBy(AcGeMatrix3d::scaling(1e10, point(0, 0))), Acad::eNotApplicable);
    EXPECT_EQ(huge.groups().size(), 4u);
    ASSERT_EQ(definition.transformBy(mirrorInX()), Acad::eOk);
    EXPECT_EQ(valueOf(definition, 230), -1.0);
    AcDbExtents box;
    ASSERT_EQ(definition.getGeomExtents(box), Acad::eOk);
    EXPECT_LT(box.minPoint().distanceTo(point(0, 4)), 1e-6);
}

TEST_P(ProxyTransforms, AHatchsArcsTurnWithTheirSense) {
    // A path of two arc edges about (5, 5), radius 2: counter-clockwise from
    // 0 to 180 degrees, then clockwise (its angles kept turned against the plane).
    AcDbProxyEntity hatch("HATCH", {{10, "0"}, {20, "0"}, {30, "0"}, {91, "1"}, {92, "0"}, {93, "2"}, {72, "2"},
                                    {10, at(5, 0)}, {20, at(5, 1)}, {40, "2"}, {50, "0"}, {51, "180"}, {73, "1"},
                                    {72, "2"}, {10, at(5, 0)}, {20, at(5, 1)}, {40, "2"}, {50, "180"}, {51, "360"},
                                    {73, "0"}, {75, "0"}});
    ASSERT_EQ(hatch.transformBy(turnAndDouble()), Acad::eOk);
    EXPECT_DOUBLE_EQ(valueOf(hatch, 40), 4.0);
    EXPECT_DOUBLE_EQ(valueOf(hatch, 50, 0), 90.0);
    EXPECT_DOUBLE_EQ(valueOf(hatch, 51, 0), 270.0);
    EXPECT_DOUBLE_EQ(valueOf(hatch, 50, 1), 90.0);
    EXPECT_DOUBLE_EQ(valueOf(hatch, 51, 1), 270.0);
    EXPECT_NEAR(valueOf(hatch, 10, 1), GetParam().x - 10, 1e-6);
    EXPECT_NEAR(valueOf(hatch, 20, 1), GetParam().y + 10, 1e-6);
}

TEST_P(ProxyTransforms, AnArrayedReferenceTurnsWithItsAttributes) {
    AcDbProxyEntity grid("INSERT",
                         {{2, "SPOT"}, {10, at(1, 0)}, {20, at(0, 1)}, {30, "0"}, {70, "3"}, {71, "2"}, {44, "6"},
                          {45, "4"}, {0, "ATTRIB"}, {10, at(2, 0)}, {20, at(0, 1)}, {30, "0"}, {40, "1"}, {1, "12.5"},
                          {2, "ELEV"}, {0, "SEQEND"}},
                         8);
    ASSERT_EQ(grid.transformBy(turnAndDouble()), Acad::eOk);
    EXPECT_DOUBLE_EQ(valueOf(grid, 50, 0), 90.0);
    EXPECT_DOUBLE_EQ(valueOf(grid, 41), 2.0);
    EXPECT_DOUBLE_EQ(valueOf(grid, 43), 2.0);
    EXPECT_DOUBLE_EQ(valueOf(grid, 44), 12.0);
    EXPECT_LT(pointOf(grid, 10, 0).distanceTo(point(0, 2)), 1e-6);
    // The attribute follows, its own groups after the reference's.
    EXPECT_LT(pointOf(grid, 10, 1).distanceTo(point(0, 4)), 1e-6);
    EXPECT_DOUBLE_EQ(valueOf(grid, 50, 1), 90.0);
    EXPECT_DOUBLE_EQ(valueOf(grid, 40), 2.0);
    EXPECT_EQ(grid.groups()[grid.ownGroups()], (cadhost::DxfGroup{0, "ATTRIB"}));
    EXPECT_EQ(grid.transformBy(uneven(AcGeScale3d(2, 1, 1))), Acad::eCannotScaleNonUniformly);
}

INSTANTIATE_TEST_SUITE_P(Places, ProxyTransforms,
                         ::testing::Values(AcGeVector3d(0, 0, 0), AcGeVector3d(500000, 3400000, 0)),
                         [](const ::testing::TestParamInfo<AcGeVector3d>& p) {
                             return p.param.x == 0 ? "NearTheOrigin" : "AtSurveyCoordinates";
                         });

// A mirrored dimension moved by (100, 50): its text's middle (11) and its
// arc's point (16) move in its own coordinates, x against the world's; its
// block's place (12) stays, the block's entities moving instead.
TEST(ProxyDisplacements, ADimensionsArcPointMovesInItsPlaneAndItsBlocksPlaceStays) {
    AcDbProxyEntity dimension("DIMENSION", mirrored({{10, "5"}, {20, "5"}, {30, "0"}, {11, "5"}, {21, "5"}, {31, "0"},
                                                     {12, "1"}, {22, "1"}, {32, "0"}, {16, "5"}, {26, "5"}, {36, "0"}}));
    ASSERT_EQ(dimension.transformBy(AcGeMatrix3d::translation({100, 50, 0})), Acad::eOk);
    const cadhost::DxfGroups expected = mirrored({{10, "105.0"}, {20, "55.0"}, {30, "0.0"}, {11, "-95.0"}, {21, "55.0"},
                                                  {31, "0.0"}, {12, "1"}, {22, "1"}, {32, "0"}, {16, "-95.0"},
                                                  {26, "55.0"}, {36, "0.0"}});
    EXPECT_EQ(dimension.groups(), expected);
}

TEST(ProxyExtentsOfBadGroups, NoOutlinePointsGiveNoExtents) {
    AcDbProxyEntity broken("IMAGE", {{10, "x"}, {20, "1"}});
    AcDbExtents box;
    EXPECT_EQ(broken.getGeomExtents(box), Acad::eInvalidExtents);
    AcDbProxyEntity none("MTEXT", {{1, "text"}});
    EXPECT_EQ(none.getGeomExtents(box), Acad::eInvalidExtents);
    // A kind whose shape is not in its groups' points has none.
    AcDbProxyEntity solid("3DSOLID", {{10, "1"}, {20, "1"}, {30, "1"}});
    EXPECT_EQ(solid.getGeomExtents(box), Acad::eInvalidExtents);
}

// A copy of a dimension kept as read is drawn with a block made for it,
// which goes and comes back with the copy: erased, unerased, an erase
// cancelled. The original's block stays when the original is erased.
using KeptDimensions = DrawingSession;

TEST_F(KeptDimensions, ACopysBlockGoesAndComesBackWithIt) {
    addBlock(L"*D5", {new AcDbLine({8, 26, 0}, {12, 26, 0})});
    const cadhost::DxfGroups groups = {{2, "*D5"}, {10, "12"}, {20, "26"}, {30, "0"}, {13, "8"}, {23, "25"},
                                       {33, "0"}, {14, "12"}, {24, "25"}, {34, "0"}};
    const AcDbObjectId original = add(new AcDbProxyEntity("DIMENSION", groups));
    const AcDbObjectId copy = add(new AcDbProxyEntity("DIMENSION", groups));
    auto blockOf = [&](AcDbObjectId id) {
        AcDbProxyEntity* e = nullptr;
        EXPECT_EQ(acdbOpenObject(e, id, AcDb::kForRead, true), Acad::eOk);
        std::wstring name;
        for (const cadhost::DxfGroup& g : e->groups())
            if (g.code == 2) name.assign(g.value.begin(), g.value.end());
        e->close();
        return name;
    };
    auto has = [&](const std::wstring& name) {
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        const bool found = table->has(name.c_str());
        table->close();
        return found;
    };
    auto erase = [&](AcDbObjectId id, bool erasing, bool cancel = false) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite, true), Acad::eOk);
        EXPECT_EQ(e->erase(erasing), Acad::eOk);
        if (cancel) e->cancel();
        else e->close();
    };
    const std::wstring made = blockOf(copy);
    ASSERT_NE(made, L"*D5");
    ASSERT_TRUE(has(made));
    erase(copy, true);
    EXPECT_FALSE(has(made));
    erase(copy, false);
    EXPECT_TRUE(has(made));
    erase(copy, true, true);  // cancelled
    EXPECT_TRUE(has(made));
    erase(original, true);
    EXPECT_TRUE(has(L"*D5"));
}

// Kept entities found where they lie, near the origin and at survey
// coordinates: a hatch tilted out of plan at its elevation in its own
// plane, a construction line along the whole of its line.
class KeptInPlace : public DrawingSession, public ::testing::WithParamInterface<AcGePoint3d> {
protected:
    static std::string text(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return buf;
    }
};

TEST_P(KeptInPlace, ATiltedHatchLiesAtItsElevationInItsOwnPlane) {
    const AcGePoint3d o = GetParam();
    // A square of 4 in the plane through o + (100, 0, 0) whose normal leans
    // towards x: in plan it spans x 97.6..100, y 0..4 from o.
    const AcGeVector3d normal = AcGeVector3d(0.8, 0, 0.6);
    const AcGeVector3d across = normal.crossProduct(AcGeVector3d::kYAxis).normal() * 4;  // (-2.4, 0, 3.2)
    const AcGePoint3d corner = o + AcGeVector3d(100, 0, 0);
    const AcGeMatrix3d toOwn = AcGeMatrix3d::worldToPlane(normal);
    const AcGePoint3d square[] = {corner, corner + across, corner + across + AcGeVector3d(0, 4, 0),
                                  corner + AcGeVector3d(0, 4, 0)};
    cadhost::DxfGroups groups = {{10, "0"}, {20, "0"}, {30, text((toOwn * corner).z)}, {210, "0.8"}, {220, "0"},
                                 {230, "0.6"}, {91, "1"}, {92, "3"}, {72, "0"}, {73, "1"}, {93, "4"}};
    for (const AcGePoint3d& p : square) {
        const AcGePoint3d own = toOwn * p;
        groups.push_back({10, text(own.x)});
        groups.push_back({20, text(own.y)});
    }
    const AcDbObjectId hatch = add(new AcDbProxyEntity("HATCH", groups));
    AcDbExtents box;
    ASSERT_EQ(AcDbProxyEntity("HATCH", groups).getGeomExtents(box), Acad::eOk);
    EXPECT_NEAR(box.minPoint().x, o.x + 97.6, 1e-6);
    EXPECT_NEAR(box.maxPoint().x, o.x + 100, 1e-6);
    EXPECT_NEAR(box.maxPoint().z, 3.2, 1e-6);
    cadhost::showView(o.x + 50, o.y, 200, 200);
    const std::vector<AcDbObjectId> just{hatch};
    EXPECT_EQ(SelectedThrough<AcGePoint2d>(L"_C", {{o.x + 98, o.y + 1}, {o.x + 99, o.y + 2}}), just);
    EXPECT_EQ(SelectedThrough<AcGePoint2d>(L"_W", {{o.x + 97, o.y - 1}, {o.x + 101, o.y + 5}}), just);
    EXPECT_TRUE(SelectedThrough<AcGePoint2d>(L"_C", {{o.x + 0, o.y - 1}, {o.x + 60, o.y + 5}}).empty());
}

TEST_P(KeptInPlace, AConstructionLineIsMetAlongItsLine) {
    const AcGePoint3d o = GetParam();
    // Through o + (10, 10) towards (1, 1), both ways; its base far from where it is met.
    const AcDbObjectId xline = add(new AcDbProxyEntity(
        "XLINE", {{100, "AcDbXline"}, {10, text(o.x + 10)}, {20, text(o.y + 10)}, {30, "0"}, {11, text(std::sqrt(0.5))},
                  {21, text(std::sqrt(0.5))}, {31, "0"}}));
    AcDbExtents box;
    EXPECT_EQ(AcDbProxyEntity("XLINE", {{10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}})
                  .getGeomExtents(box),
              Acad::eInvalidExtents);
    cadhost::showView(o.x, o.y, 400, 400);
    const std::vector<AcDbObjectId> just{xline};
    for (const double at : {-100.0, 150.0}) {  // either side of the base
        const double x = o.x + at, y = o.y + at;
        EXPECT_EQ(SelectedThrough<AcGePoint2d>(L"_C", {{x - 1, y - 2}, {x + 1, y + 2}}), just) << at;
        EXPECT_EQ(SelectedThrough<AcGePoint2d>(L"_F", {{x - 3, y + 3}, {x + 3, y - 3}}), just) << at;
        EXPECT_EQ(SelectedThrough<AcGePoint2d>(L"CP", {{x - 2, y - 2}, {x + 2, y - 2}, {x + 2, y + 2}}), just) << at;
        EXPECT_TRUE(SelectedThrough<AcGePoint2d>(L"_C", {{x + 5, y - 10}, {x + 10, y - 5}}).empty()) << at;
        EXPECT_TRUE(SelectedThrough<AcGePoint2d>(L"_W", {{x - 50, y - 50}, {x + 50, y + 50}}).empty()) << at;
        // Picked on its line, away from its base.
        ads_name e = {0, 0};
        ads_point picked = {0, 0, 0};
        answers({(std::to_wstring(x + 0.0001) + L"," + std::to_wstring(y)).c_str()});
        ASSERT_EQ(acedEntSel(nullptr, e, picked), RTNORM) << at;
        AcDbObjectId id;
        acdbGetObjectId(id, e);
        EXPECT_EQ(id, xline) << at;
    }
    // Round its base, nothing on its line: outside any polygon that misses it.
    EXPECT_TRUE(SelectedThrough<AcGePoint2d>(L"WP", {{o.x + 20, o.y}, {o.x + 30, o.y}, {o.x + 30, o.y + 5}}).empty());
}

INSTANTIATE_TEST_SUITE_P(Places, KeptInPlace,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(500000, 3400000, 0)),
                         [](const ::testing::TestParamInfo<AcGePoint3d>& p) {
                             return p.param.x == 0 ? "NearTheOrigin" : "AtSurveyCoordinates";
                         });

}  // namespace
