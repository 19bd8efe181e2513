/*
 * Checks the geometry value types against fixed numbers: the global tolerance defaults and a local
 * override, unsigned and reference-signed vector angles, zero-vector predicates, the perpendicular
 * picked for a normal, composed 2D and 3D matrices with their inverses and coordinate systems,
 * plane distance and projection, and the point array. Each test builds its own values and compares
 * them with isEqualTo or with EXPECT_NEAR at 1e-12. No test changes AcGeContext::gTol; the
 * override lives in a local AcGeTol.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "ge/arrays.h"
#include "ge/matrix2d.h"
#include "ge/matrix3d.h"
#include "ge/plane.h"

namespace {
using boost::math::double_constants::half_pi;
using boost::math::double_constants::pi;

// The defaults are compared exactly. A tolerance passed to isEqualTo replaces the global one: with
// equalPoint 0.5, points 0.4 apart are equal, and under the default 1e-10 the same pair is not.
TEST(GeTolerance, GlobalDefaults) {
    EXPECT_EQ(AcGeContext::gTol.equalPoint(), 1e-10);
    EXPECT_EQ(AcGeContext::gTol.equalVector(), 1e-12);
    AcGeTol tol;
    tol.setEqualPoint(0.5);
    EXPECT_TRUE(AcGePoint2d(0, 0).isEqualTo(AcGePoint2d(0.4, 0), tol));
    EXPECT_FALSE(AcGePoint2d(0, 0).isEqualTo(AcGePoint2d(0.4, 0)));
}

// The 2D angleTo is unsigned and lies in [0, pi], so (0,1) and (0,-1) are both half_pi from (1,0).
// The last case, (-1,-1e-9), lies just below the negative x axis, and its expected angle is pi
// minus about 1e-9, not pi plus it, which shows the result folds back instead of passing pi.
TEST(GeVector2d, AngleToIsUnsigned) {
    struct Case { AcGeVector2d a, b; double angle; };
    const Case cases[] = {
        {{1, 0}, {0, 1}, half_pi},
        {{1, 0}, {0, -1}, half_pi},
        {{1, 0}, {-1, 0}, pi},
        {{2, 2}, {1, 1}, 0.0},
        {{1, 0}, {-1, -1e-9}, pi - 1e-9},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.a.angleTo(c.b), c.angle, 1e-12);
}

// A zero operand makes both isParallelTo and isCodirectionalTo false on either side. Opposite
// vectors of different length are parallel but not codirectional, and normal() of a zero vector
// stays zero length.
TEST(GeVector2d, ZeroVectorIsNeitherParallelNorCodirectional) {
    const AcGeVector2d zero;
    EXPECT_FALSE(zero.isParallelTo(AcGeVector2d::kXAxis));
    EXPECT_FALSE(AcGeVector2d::kXAxis.isCodirectionalTo(zero));
    EXPECT_TRUE(AcGeVector2d(2, 0).isParallelTo(AcGeVector2d(-1, 0)));
    EXPECT_FALSE(AcGeVector2d(2, 0).isCodirectionalTo(AcGeVector2d(-1, 0)));
    EXPECT_TRUE(AcGeVector2d(2, 0).isCodirectionalTo(AcGeVector2d(1, 0)));
    EXPECT_TRUE(zero.normal().isZeroLength());
}

// The perpendicular depends only on the normal's direction: (0,0,5) gives the same X axis as Z,
// and negating Z negates the result.
TEST(GeVector3d, PerpVectorFollowsTheArbitraryAxisRule) {
    struct Case { AcGeVector3d normal, perp; };
    const Case cases[] = {
        {AcGeVector3d::kZAxis, AcGeVector3d::kXAxis},        // Wy x Z
        {-AcGeVector3d::kZAxis, -AcGeVector3d::kXAxis},
        {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis},        // Wz x X
        {AcGeVector3d(0, 0, 5), AcGeVector3d::kXAxis},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.normal.perpVector().isEqualTo(c.perp));
    const AcGeVector3d slanted(1, 2, 3);
    // For a normal off the axes, only the properties are checked: perpendicular to the normal and
    // of unit length.
    EXPECT_TRUE(slanted.perpVector().isPerpendicularTo(slanted));
    EXPECT_TRUE(slanted.perpVector().isUnitLength());
}

// With a reference vector, the angle is measured counterclockwise about it. Flipping the reference
// from +Z to -Z turns half_pi into 3 * half_pi, so the range is [0, 2 pi).
TEST(GeVector3d, SignedAngleAboutReference) {
    EXPECT_NEAR(AcGeVector3d::kXAxis.angleTo(AcGeVector3d::kYAxis, AcGeVector3d::kZAxis), half_pi, 1e-12);
    EXPECT_NEAR(AcGeVector3d::kXAxis.angleTo(AcGeVector3d::kYAxis, -AcGeVector3d::kZAxis), 3 * half_pi, 1e-12);
    EXPECT_TRUE(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis).isEqualTo(AcGeVector3d::kZAxis));
}

TEST(GeMatrix2d, TransformsAndInverts) {
    // The product applies right to left, so scaling acts first and translation last.
    const AcGeMatrix2d m = AcGeMatrix2d::translation({1, 2}) * AcGeMatrix2d::rotation(half_pi, {1, 1}) *
                           AcGeMatrix2d::scaling(2.0);
    AcGePoint2d p(1, 0);
    p.transformBy(m);  // scaled to (2,0), rotated about (1,1) to (2,2), moved to (3,4)
    EXPECT_TRUE(p.isEqualTo({3, 4}));
    // transformBy returns the transformed point, which lets the inverse be applied and compared in
    // one expression.
    EXPECT_TRUE(p.transformBy(m.inverse()).isEqualTo({1, 0}));
    EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix2d::kIdentity));
    // Scaling by 2 in 2D multiplies area by 4, and the rotation and translation each have
    // determinant 1, so the product's determinant is 4.
    EXPECT_NEAR(m.det(), 4.0, 1e-12);
    EXPECT_TRUE(AcGeMatrix2d::translation({5, 6}).translation().isEqualTo({5, 6}));
}

TEST(GeMatrix2d, AlignCoordSysAndCoordSystem) {
    // Maps the world system onto origin (10,0) with axes (0,1) and (-1,0), a quarter turn. Worked:
    // (1,2) goes to (10,0) + 1*(0,1) + 2*(-1,0) = (8,1).
    const AcGeMatrix2d m = AcGeMatrix2d::alignCoordSys(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis,
                                                       AcGeVector2d::kYAxis, {10, 0}, {0, 1}, {-1, 0});
    AcGePoint2d o;
    AcGeVector2d e0, e1;
    m.getCoordSystem(o, e0, e1);
    EXPECT_TRUE(o.isEqualTo({10, 0}));
    EXPECT_TRUE(e0.isEqualTo({0, 1}));
    EXPECT_TRUE(e1.isEqualTo({-1, 0}));
    EXPECT_TRUE((m * AcGePoint2d(1, 2)).isEqualTo({8, 1}));
}

TEST(GeMatrix3d, RotationScalingAndAlignment) {
    AcGePoint3d p(1, 0, 0);
    p.rotateBy(half_pi, AcGeVector3d::kZAxis, {0, 0, 0});
    EXPECT_TRUE(p.isEqualTo({0, 1, 0}));
    // The target axes send x to Y and y to -X with origin (1,2,3), so (1,0,0) goes to (1,2,3) +
    // (0,1,0) = (1,3,3).
    const AcGeMatrix3d m = AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                                       AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, {1, 2, 3},
                                                       AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis,
                                                       AcGeVector3d::kZAxis);
    EXPECT_TRUE((m * AcGePoint3d(1, 0, 0)).isEqualTo({1, 3, 3}));
    EXPECT_TRUE((m.inverse() * AcGePoint3d(1, 3, 3)).isEqualTo({1, 0, 0}));
    EXPECT_TRUE(m.translation().isEqualTo({1, 2, 3}));
    EXPECT_NEAR(AcGeMatrix3d::scaling(3.0, {1, 1, 1}).scale(), 3.0, 1e-12);
    // Mirroring in the plane z = 1 sends z = 3 to 2*1 - 3 = -1 and keeps x and y.
    EXPECT_TRUE((AcGeMatrix3d::mirroring(AcGePlane({0, 0, 1}, AcGeVector3d::kZAxis)) * AcGePoint3d(1, 1, 3))
                    .isEqualTo({1, 1, -1}));
}

TEST(GePlane, CoordinateSystemsAndConversion) {
    AcGePoint3d o;
    AcGeVector3d u, v;
    AcGePlane::kXYPlane.getCoordSystem(o, u, v);
    EXPECT_TRUE(u.isEqualTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE(AcGePlane::kXYPlane.normal().isEqualTo(AcGeVector3d::kZAxis));

    // The normal (0,0,2) is not unit length, yet the signed distance from z = 5 to z = 7 comes out
    // 2, so the normal's length does not scale distances.
    const AcGePlane raised(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 0, 2));
    EXPECT_NEAR(raised.signedDistanceTo({1, 1, 7}), 2.0, 1e-12);
    // On this plane the 2D coordinates are the point's x and y, and the orthogonal projection
    // moves z to the plane's 5.
    EXPECT_TRUE(AcGePoint3d(3, 4, 9).convert2d(raised).isEqualTo({3, 4}));
    EXPECT_TRUE(AcGePoint3d(3, 4, 9).orthoProject(raised).isEqualTo({3, 4, 5}));

    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(AcGeVector3d(1, 0, 0));
    // planeToWorld carries the plane's z axis onto the given normal, so (0,0,2) lands at (2,0,0),
    // and worldToPlane undoes it exactly.
    EXPECT_TRUE((toWorld * AcGePoint3d(0, 0, 2)).isEqualTo({2, 0, 0}));
    EXPECT_TRUE((AcGeMatrix3d::worldToPlane(AcGeVector3d(1, 0, 0)) * toWorld).isEqualTo(AcGeMatrix3d::kIdentity));
}

TEST(GeArrays, AreAcArrays) {
    // Built from an initializer list, grown by append, and searched with find, which returns the
    // index of the first equal point, here 1.
    AcGePoint2dArray pts{{0, 0}, {1, 1}};
    pts.append({2, 2});
    EXPECT_EQ(pts.length(), 3);
    EXPECT_EQ(pts.find(AcGePoint2d(1, 1)), 1);
}
}  // namespace
