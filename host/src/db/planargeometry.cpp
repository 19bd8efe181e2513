/*
 * Builds the lines and arcs of a polyline's vertex chain and fits planes to point sets.
 * PolyVertices keeps points in plane coordinates that toWorld lifts to world ones. pointAt places
 * a point on a segment, addTo turns each segment into a CurvePath piece, and between cuts out a
 * sub-chain with its bulges scaled to match. The transformation helpers decide whether a matrix
 * keeps a chain planar and its arcs circular.
 */
#include "planargeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "db/circle.h"
#include "db/line.h"
#include "db/polyline2d.h"
#include "ge/circarc2d.h"
#include "ge/circarc3d.h"
#include "ge/lineseg3d.h"

namespace cadhost {

namespace {

// Below this a bulge is a straight segment.
constexpr double kStraight = 1e-12;

// Beyond this the lengths of the plane's cross products overflow (a cross
// product grows as the square of the coordinates, its length squares that).
constexpr double kFarOut = 1e50;

AcGePoint2d flat(const AcGePoint3d& p) { return {p.x, p.y}; }

}  // namespace

// An open chain of n vertices has n - 1 segments and a closed one has n, the last returning to
// vertex 0. Fewer than two vertices have none.
int PolyVertices::segments() const {
    const int n = static_cast<int>(points.size());
    return n < 2 ? 0 : closed ? n : n - 1;
}

AcGePoint3d PolyVertices::pointAt(int segment, double fraction) const {
    const AcGePoint3d& p = points[segment];
    const AcGePoint3d& q = points[(segment + 1) % points.size()];
    const double bulge = bulges[segment];
    if (std::fabs(bulge) < kStraight || p.isEqualTo(q)) return p + (q - p) * fraction;
    const AcGeCircArc2d arc(flat(p), flat(q), bulge, false);
    // FRACTION is measured along the arc's swept angle, not its length. The result keeps P's z,
    // the chain's elevation.
    const AcGePoint2d on = arc.evalPoint(arc.startAng() + fraction * (arc.endAng() - arc.startAng()));
    return {on.x, on.y, p.z};
}

void PolyVertices::addTo(CurvePath& path) const {
    path.setClosed(closed);
    if (points.empty()) return;
    if (segments() == 0) {
        const AcGePoint3d p = toWorld * points.front();
        path.append(std::make_unique<AcGeLineSeg3d>(p, p), 0.0, 0.0, 0.0, 0.0);
        return;
    }
    for (int i = 0; i < segments(); ++i) {
        const AcGePoint3d p = toWorld * pointAt(i, 0.0), q = toWorld * pointAt(i, 1.0);
        if (std::fabs(bulges[i]) < kStraight || p.isEqualTo(q)) {
            path.append(std::make_unique<AcGeLineSeg3d>(p, q), i, i + 1, 0.0, 1.0);
            continue;
        }
        // The arc through the start, middle and end points follows the bulge's direction. Its
        // piece's parameters run over the swept angle, where a line's run from 0 to 1.
        auto arc = std::make_unique<AcGeCircArc3d>(p, toWorld * pointAt(i, 0.5), q);
        const double sweep = arc->endAng() - arc->startAng();
        path.append(std::move(arc), i, i + 1, 0.0, sweep);
    }
}

PolyVertices PolyVertices::between(double from, double to) const {
    PolyVertices part;
    part.toWorld = toWorld;
    const int n = static_cast<int>(points.size());
    // The segment and fraction of a parameter; a vertex ends the segment
    // before it when it ends the part.
    auto locate = [&](double param, bool ending, int& segment, double& fraction) {
        // The upper bound lets a closed chain's parameters run one full turn past its end: with 4
        // closed vertices it is 7, and the modulo below maps segment 5 to segment 1.
        segment = std::clamp(static_cast<int>(std::floor(param)), 0, std::max(0, segments() - 1 + (closed ? n : 0)));
        fraction = param - segment;
        // An end parameter of exactly 3 becomes segment 2 at fraction 1, so no empty segment 3 is
        // added.
        if (ending && fraction <= 0.0 && segment > 0) {
            --segment;
            fraction = 1.0;
        }
        fraction = std::clamp(fraction, 0.0, 1.0);
    };
    int first = 0, last = 0;
    double f0 = 0.0, f1 = 0.0;
    locate(from, false, first, f0);
    locate(to, true, last, f1);
    // Example: 4 closed vertices, from 3.5 to 5. The part starts at segment 3, fraction 0.5, and
    // ends at segment 4 (vertex 0's), fraction 1. Its points are pointAt(3, 0.5) and vertex 0, and
    // vertex 1 ends it.
    for (int s = first; s <= last; ++s) {
        const int segment = s % n;
        const double a = s == first ? f0 : 0.0, b = s == last ? f1 : 1.0;
        part.points.push_back(pointAt(segment, a));
        // A bulge is the tangent of a quarter of the arc's angle, so the share b - a of the arc
        // has bulge tan(atan(bulge) * (b - a)). A straight segment stays 0.
        part.bulges.push_back(std::tan(std::atan(bulges[segment]) * (b - a)));
    }
    part.points.push_back(pointAt(last % n, f1));
    part.bulges.push_back(0.0);
    return part;
}

Acad::ErrorStatus transformVertices(const AcGeMatrix3d& xform, PolyVertices& vertices, AcGeVector3d& normal,
                                    double& elevation) {
    // Every check comes before the vertices change, so a failing transformation leaves them as
    // they were.
    const AcGeVector3d newNormal = transformedNormal(xform, normal);
    if (newNormal.isZeroLength()) return Acad::eNotApplicable;
    double scale = 0.0;
    const bool arcs = std::any_of(vertices.bulges.begin(), vertices.bulges.end(),
                                  [](double b) { return std::fabs(b) >= kStraight; });
    if (arcs && !isUniformInPlane(xform, normal, scale)) return Acad::eCannotScaleNonUniformly;
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(newNormal);
    for (AcGePoint3d& p : vertices.points) p = toPlane * (xform * (vertices.toWorld * p));
    // The first point's z becomes the elevation and every point takes it, so rounding cannot leave
    // the chain off its plane.
    if (!vertices.points.empty()) elevation = vertices.points.front().z;
    for (AcGePoint3d& p : vertices.points) p.z = elevation;
    vertices.toWorld = AcGeMatrix3d::planeToWorld(newNormal);
    normal = newNormal;
    return Acad::eOk;
}

void planeThrough(const std::vector<AcGePoint3d>& points, const AcGePoint3d& origin, AcGePlane& plane,
                  AcDb::Planarity& planarity) {
    // Far out, the products below overflow: the plane of the points brought
    // nearer the origin by a power of two (which keeps every digit) has the
    // same normal and planarity. They are brought to a reach of 2^10 to 2^11,
    // where the tolerances below still grow with the far points' coordinates.
    double reach = 0.0;
    for (const AcGePoint3d& p : points) reach = std::max({reach, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    if (reach > kFarOut && std::isfinite(reach)) {
        // ilogb gives reach's binary exponent, so reach times this power of two lands in [2^10,
        // 2^11). For example, reach 3e60 has exponent 200, and scale 2^-190 brings it to about
        // 1911. The scaled call then takes the near branch.
        const double scale = std::ldexp(1.0, 10 - std::ilogb(reach));
        std::vector<AcGePoint3d> near;
        near.reserve(points.size());
        for (const AcGePoint3d& p : points) near.emplace_back(p.x * scale, p.y * scale, p.z * scale);
        planeThrough(near, AcGePoint3d(origin.x * scale, origin.y * scale, origin.z * scale), plane, planarity);
        // The scaled plane has the right normal but passes through the scaled origin, so it is set
        // again through ORIGIN.
        plane.set(origin, plane.normal());
        return;
    }
    // Newell's normal of the polygon through the points.
    AcGeVector3d normal;
    AcGeVector3d span;
    for (size_t i = 1; i < points.size(); ++i) {
        // The cross products of the fan from points[0] sum to twice the polygon's area vector.
        // SPAN keeps the offset to the point farthest from points[0].
        normal += (points[i - 1] - points[0]).crossProduct(points[i] - points[0]);
        if ((points[i] - points[0]).length() > span.length()) span = points[i] - points[0];
    }
    double size = span.length();
    // Turns that cancel out (a zigzag) leave Newell's normal short and
    // unsteady: the point farthest from the line of the span gives the plane.
    AcGeVector3d across;
    for (const AcGePoint3d& p : points)
        if (span.crossProduct(p - points[0]).length() > across.length()) across = span.crossProduct(p - points[0]);
    if (normal.length() < 1e-6 * across.length()) normal = across;
    // With no usable normal the points lie on a line, or are none or one point. The plane then
    // contains the span, or is the xy plane when every point coincides. The bound grows with the
    // size squared, as the cross products do.
    if (normal.length() <= 1e-12 * std::max(1.0, size * size)) {
        planarity = AcDb::kLinear;
        plane.set(origin, span.isZeroLength() ? AcGeVector3d::kZAxis : span.perpVector());
        return;
    }
    plane.set(origin, normal.normal());
    planarity = AcDb::kPlanar;
    for (const AcGePoint3d& p : points)
        if (plane.distanceTo(p) > CurvePath::onCurveTolerance(p) + 1e-9 * size) planarity = AcDb::kNonPlanar;
}

AcGeVector3d transformedNormal(const AcGeMatrix3d& xform, const AcGeVector3d& normal) {
    const AcGeVector3d u = normal.perpVector(), v = normal.normal().crossProduct(u);
    const AcGeVector3d n = (xform * u).crossProduct(xform * v);
    return n.isZeroLength() ? AcGeVector3d() : n.normal();
}

bool isDisplacement(const AcGeMatrix3d& xform) {
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 3; ++c)
            if (std::fabs(xform(r, c) - (r == c ? 1.0 : 0.0)) > 1e-12) return false;
    return true;
}

bool isUniformInPlane(const AcGeMatrix3d& xform, const AcGeVector3d& normal, double& scale) {
    scale = 0.0;
    if (normal.isZeroLength()) return false;
    const AcGeVector3d u = normal.perpVector().normal(), v = normal.normal().crossProduct(u);
    // The images of two perpendicular unit axes must keep equal lengths and stay perpendicular. A
    // uniform scale by 2 gives lengths 2 and 2 and a zero dot product: true, with scale 2.
    const AcGeVector3d x = xform * u, y = xform * v;
    scale = x.length();
    const double tol = 1e-10 * std::max(1.0, scale);
    return scale > 0.0 && std::isfinite(scale) && std::fabs(y.length() - scale) <= tol &&
           std::fabs(x.dotProduct(y)) <= tol * scale;
}

double angleInPlane(const AcGeVector3d& normal, const AcGeVector3d& dir) {
    // With DIR in the plane's coordinates, atan2 of its x and y gives the angle in (-pi, pi]. Any
    // part of DIR along the normal is ignored.
    const AcGeVector3d v = AcGeMatrix3d::worldToPlane(normal) * dir;
    return std::atan2(v.y, v.x);
}

void explodePath(const CurvePath& path, const AcGeVector3d& normal, const AcDbEntity& owner, AcDbVoidPtrArray& out) {
    for (const CurvePath::Piece& piece : path.pieces()) {
        AcDbCurve* part = nullptr;
        if (piece.curve->isKindOf(AcGe::kCircArc3d)) {
            const auto& arc = static_cast<const AcGeCircArc3d&>(*piece.curve);
            // An arc runs counter-clockwise about the polyline's normal: a
            // clockwise one from its end to its start.
            const bool reversed = arc.normal().dotProduct(normal) < 0.0;
            const AcGePoint3d start = piece.pointAt(reversed ? piece.to : piece.from);
            const AcGePoint3d end = piece.pointAt(reversed ? piece.from : piece.to);
            part = new AcDbArc(arc.center(), normal, arc.radius(), angleInPlane(normal, start - arc.center()),
                               angleInPlane(normal, end - arc.center()));
        } else {
            part = new AcDbLine(piece.pointAt(piece.from), piece.pointAt(piece.to));
        }
        // Each new line or arc takes OWNER's properties and is appended, left to whoever holds
        // OUT.
        part->setPropertiesFrom(&owner);
        out.append(part);
    }
}

void setPlanar(AcGePlane& plane, AcDb::Planarity& planarity, const AcGePoint3d& origin, const AcGeVector3d& normal) {
    plane.set(origin, normal);
    planarity = AcDb::kPlanar;
}

Acad::ErrorStatus firstVertexPlane(const PolyVertices& vertices, const AcGeVector3d& normal, AcGePlane& plane,
                                   AcDb::Planarity& planarity) {
    if (vertices.points.empty()) return Acad::eNotApplicable;
    setPlanar(plane, planarity, vertices.toWorld * vertices.points.front(), normal);
    return Acad::eOk;
}

std::vector<const AcDb2dVertex*> shapeVertices(const AcDbObjectIterator& all) {
    std::vector<const AcDb2dVertex*> vertices;
    // A copy is stepped, so the caller's iterator keeps its position.
    AcDbObjectIterator it = all;
    for (it.start(); !it.done(); it.step()) {
        const AcDb2dVertex* v = AcDb2dVertex::cast(it.entity());
        if (v && v->vertexType() != AcDb::k2dSplineCtlVertex) vertices.push_back(v);
    }
    return vertices;
}

AcGePoint3d worldPointOf(const AcGePoint3d& own, const AcGeVector3d& normal) {
    if (normal == AcGeVector3d::kZAxis) return own;
    return AcGeMatrix3d::planeToWorld(normal) * own;
}

AcGePoint3d ownPointOf(const AcGePoint3d& world, const AcGeVector3d& normal) {
    if (normal == AcGeVector3d::kZAxis) return world;
    // The plane's axes are the columns of its matrix, which is orthonormal:
    // a world point's own coordinates are its products with them, exactly
    // where an inverted matrix could be a bit off.
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
    AcGePoint3d own;
    for (unsigned c = 0; c < 3; ++c) own[c] = world.x * toWorld(0, c) + world.y * toWorld(1, c) + world.z * toWorld(2, c);
    return own;
}

}  // namespace cadhost
