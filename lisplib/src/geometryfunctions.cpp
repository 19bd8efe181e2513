// The library's plane-geometry functions: where a point lies against a
// polygon, a polygon's area, the centroid of a curve or polygon (arcs
// included), a rotated mesh grid over a closed boundary, and where a line
// meets a plane. Every failure answers nil, unless said otherwise.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "bulge.h"
#include "curvefunctionsupport.h"
#include "db/adsname.h"
#include "db/line.h"
#include "ed/selset.h"
#include "functions.h"
#include "ge/line3d.h"
#include "ge/lineseg3d.h"
#include "ge/plane.h"
#include "gridreach.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "owneditems.h"
#include "planview.h"
#include "pointorder.h"
#include "polygon.h"
#include "resultlists.h"
#include "ring.h"

namespace {

// The most grid nodes a mesh may have, and the most node tests against the
// boundary's vertices (nodes times vertices); a finer grid answers nil.
constexpr double kMaxMeshNodes = 1e6;
// For example, a 1000 by 1000 grid of nodes is within the node cap, but over a 101-vertex boundary
// it makes 1.01e8 tests and is refused.
constexpr double kMaxMeshWork = 1e8;

// Line strings owned for the length of one call.
struct OwnedItems {
    AcArray<GxLineString*> items;
    OwnedItems() = default;
    OwnedItems(const OwnedItems&) = delete;
    OwnedItems& operator=(const OwnedItems&) = delete;
    // Whatever was appended is handed to DeleteOwnedItems when the call ends, whichever return
    // Geo_Meshing takes.
    ~OwnedItems() { DeleteOwnedItems(items); }
};

// The centroid's ring of an entity: its vertices and arcs, closed by a
// straight segment back to the first vertex when the curve is open.
bool ReadCentroidRing(AcDbObjectId id, IRing<IBulge<GxLineString>>& ring) {
    GxPointer<AcDbCurve> curve;
    IBulge<GxLineString> line;
    if (!OpenForRead(id, curve) || SetFromEntityInPlan(line, curve.get()) != Acad::eOk) return false;
    // The entity is closed as soon as its plan geometry has been copied, and the ring is built
    // from that copy.
    curve.Reset();
    const AcGePoint2dArray& points = line.Vertices();
    ring.SetPoints(points.asArrayPtr(), points.asArrayPtr() + points.length());
    // An open curve of n vertices has n−1 bulged segments and a closed one has n, so four open
    // vertices set bulges 0 to 2.
    const int arcs = line.IsClosed() ? points.length() : points.length() - 1;
    for (int i = 0; i < arcs; ++i) ring.SetBulgeAt(i, line.GetBulgeAt(i));
    return true;
}

// The grid lines of a mesh through BASE along X and Y, every SPACING, over
// the box CORNERS (min; max along X; max; max along Y); the grid nodes inside
// or on BOUNDARY go to NODES. False when the grid would have a single line or
// too many nodes, or cannot be computed exactly (IsGridExact).
bool MeshGrid(const IRing<GxLineString>& boundary, const AcGePoint2d& base, const AcGeVector2d& x,
              const AcGeVector2d& y, double spacing, const AcGePoint2d corners[4],
              AcArray<GxLineString*>& lines, AcGePoint2dArray& nodes) {
    const double dx = std::fabs((base - corners[0]).dotProduct(x));
    const double dy = std::fabs((base - corners[0]).dotProduct(y));
    // The origin steps back from BASE by whole spacings until it reaches the box's min corner, so
    // grid lines still pass through BASE: a dx of 7.3 at spacing 2 steps back 4 spacings, which is
    // 8 units.
    const AcGePoint2d origin = base - x * (std::ceil(dx / spacing) * spacing) - y * (std::ceil(dy / spacing) * spacing);
    const double columns = std::ceil(origin.distanceTo(corners[1]) / spacing);
    // The counts are the distances in spacings from the origin to the far corners, rounded up: a
    // distance of 20.5 at spacing 2 gives 11 columns.
    const double rows = std::ceil(origin.distanceTo(corners[3]) / spacing);
    const double gridNodes = (columns + 1) * (rows + 1);
    // The comparisons are negated so that NaN counts also refuse the grid.
    if (!(gridNodes <= kMaxMeshNodes && gridNodes * boundary.VertexCount() <= kMaxMeshWork) || columns + rows == 1)
        return false;
    const int h = static_cast<int>(columns), r = static_cast<int>(rows);
    // These are the grid's own four corners, which IsGridExact checks against the box.
    const AcGePoint2d extent[4] = {origin, origin + x * (h * spacing), origin + x * (h * spacing) + y * (r * spacing),
                                   origin + y * (r * spacing)};
    if (!IsGridExact(extent, spacing, corners)) return false;
    const auto line = [&](const AcGePoint2d& from, const AcGePoint2d& to) {
        auto* grid = new GxLineString;
        lines.append(grid);
        grid->InsertVertexAt(0, from);
        grid->InsertVertexAt(1, to);
    };
    // Lines along x are made with their nodes first and lines along y after them, so LINES holds r
    // rows followed by h columns.
    for (int i = 0; i < r; ++i) {
        const AcGePoint2d start = origin + y * (i * spacing);
        line(start, start + x * (h * spacing));
        for (int j = 0; j < h; ++j) {
            const AcGePoint2d node = start + x * (j * spacing);
            if (boundary.PointContainment(node) != -1) nodes.append(node);
        }
    }
    for (int i = 0; i < h; ++i) {
        const AcGePoint2d start = origin + x * (i * spacing);
        line(start, start + y * (r * spacing));
    }
    return true;
}

// A new selection set of the entities, or false (nothing left behind).
bool NewSelection(const AcDbObjectIdArray& ids, ads_name set) {
    bool made = false;
    for (const AcDbObjectId& id : ids) {
        ads_name name = {0, 0};
        // The first add, with no source set, makes a new set in SET, and later adds extend it. On
        // any failure a set already made is freed, and an empty ID list also answers false.
        if (acdbGetAdsName(name, id) != Acad::eOk || acedSSAdd(name, made ? set : nullptr, set) != RTNORM) {
            if (made) acedSSFree(set);
            return false;
        }
        made = true;
    }
    return made;
}

}  // namespace

int Geo_PositionByCurve(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcGePoint3d point;
        AcGePoint3dArray points;
        if (!RbUnpackArgs(args, {{RT3DPOINT, &point}, {RbListPoints3d, &points}})) return acedRetNil();
        // Only x and y count, because the point is tested against the polygon in plan; the integer
        // from PointInPolygon is the answer.
        return acedRetInt(PointInPolygon(points.begin(), points.end(), AcGePoint2d(point.x, point.y)));
    });
}

int Geo_AreaWithPoints(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcGePoint3dArray points;
        if (!RbUnpackArgs(args, {{RbListPoints3d, &points}})) return acedRetNil();
        // Fewer than three points enclose nothing. Otherwise the area value is halved and its sign
        // dropped, so either winding gives the same answer.
        if (points.length() < 3) return acedRetReal(0.0);
        return acedRetReal(std::fabs(RingDoubleArea(points.begin(), points.end())) * 0.5);
    });
}

int Geo_Centroid(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        IRing<IBulge<GxLineString>> ring;
        AcDbObjectId id;
        AcGePoint3dArray points3d;
        AcGePoint2dArray points2d;
        // The argument forms are tried in turn: an entity, then a list of 3D points with z
        // dropped, then a list of 2D points.
        if (RbUnpackArgs(args, {{RTENAME, &id}})) {
            if (!ReadCentroidRing(id, ring)) return acedRetNil();
        } else if (RbUnpackArgs(args, {{RbListPoints3d, &points3d}})) {
            for (const AcGePoint3d& p : points3d) points2d.append(AcGePoint2d(p.x, p.y));
            ring.SetPoints(points2d.asArrayPtr(), points2d.asArrayPtr() + points2d.length());
        } else if (RbUnpackArgs(args, {{RbListPoints2d, &points2d}})) {
            ring.SetPoints(points2d.asArrayPtr(), points2d.asArrayPtr() + points2d.length());
        } else {
            return acedRetNil();
        }
        if (ring.VertexCount() == 0) return acedRetNil();
        // Worked out with the first vertex at the origin, for precision far from it.
        const AcGeVector2d shift = ring.Vertices()[0].asVector();
        // For example, a ring near (500000, 3000000) is worked around (0, 0) and the shift is
        // added back to the centroid; the move leaves the area unchanged.
        ring.TransformBy(AcGeMatrix3d::translation(AcGeVector3d(-shift.x, -shift.y, 0.0)));
        AcGePoint2d centroid;
        double area = 0.0;
        if (!ring.GetCentroid(centroid, area)) return acedRetNil();
        centroid += shift;
        // The answer has the form ((x y 0.0) area).
        RbListGuardian answer(acutNewRb(RTLB));
        resbuf* point = answer.head->rbnext = acutNewRb(RT3DPOINT);
        point->resval.rpoint[0] = centroid.x;
        point->resval.rpoint[1] = centroid.y;
        point->resval.rpoint[2] = 0.0;
        resbuf* real = point->rbnext = acutNewRb(RTREAL);
        real->resval.rreal = area;
        real->rbnext = acutNewRb(RTLE);
        return acedRetList(answer.head);
    });
}

int Geo_Meshing(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        double angle = 0.0, spacing = 0.0;
        AcGePoint3d given;
        // hasBase is true when the three-argument form (ename angle spacing) fails, and then the
        // four-argument form with a base point must match.
        const bool hasBase = !RbUnpackArgs(args, {{RTENAME, &id}, {RTREAL, &angle}, {RTREAL, &spacing}});
        if (hasBase && !RbUnpackArgs(args, {{RTENAME, &id}, {RTREAL, &angle}, {RTREAL, &spacing}, {RT3DPOINT, &given}}))
            return acedRetNil();
        GxPointer<AcDbCurve> curve;
        if (!OpenForRead(id, curve)) return acedRetNil();
        // The angle is in radians within [0, π/2), and the spacing must be positive and finite.
        if (!(angle >= 0.0 && angle < std::numbers::pi / 2) || !(spacing > 0.0 && std::isfinite(spacing)))
            return acedRetNil();
        IRing<GxLineString> boundary;
        if (!curve->isClosed() || SetFromEntityInPlan(boundary, curve.get()) != Acad::eOk) return acedRetNil();
        curve.Reset();
        // Boundaries with zero area or that intersect themselves answer nil before any grid is
        // made.
        if (!(boundary.GetArea() > 0.0) || boundary.IsSelfIntersecting()) return acedRetNil();

        AcGePoint2d base(given.x, given.y);
        double area = 0.0;
        if (hasBase && boundary.PointContainment(base) == -1) return acedRetNil();
        // A given base must not lie outside the boundary (-1). Without one the centroid is used,
        // or the first vertex when no centroid comes out.
        if (!hasBase && !boundary.GetCentroid(base, area)) base = boundary.Vertices()[0];
        const AcGeVector2d x = AcGeVector2d(std::cos(angle), std::sin(angle)).normal();
        const AcGeVector2d y = AcGeVector2d(-std::sin(angle), std::cos(angle)).normal();
        AcGePoint2d corners[4];
        // x and y are unit vectors at right angles, with x along ANGLE, and the box is aligned
        // with x.
        if (boundary.GetOrientedBoundingBox(x, corners) != Acad::eOk) return acedRetNil();

        OwnedItems grid;
        AcGePoint2dArray points;
        if (!MeshGrid(boundary, base, x, y, spacing, corners, grid.items, points)) return acedRetNil();
        OwnedItems pieces, outside;
        for (const GxLineString* line : grid.items) {
            AcArray<GxLineString*> inside;
            // Pieces inside the boundary move to PIECES and those outside stay with OUTSIDE; the
            // pieces of a failed clip are deleted at once.
            if (boundary.ClipLineString(*line, inside, outside.items) == Acad::eOk) pieces.items.append(inside);
            else DeleteOwnedItems(inside);
        }
        AcDbObjectIdArray lines;
        for (const GxLineString* piece : pieces.items) {
            const AcGePoint2dArray& ends = piece->Vertices();
            if (ends.length() < 2) continue;
            const AcDbObjectId added = AddToDrawing(
                new AcDbLine(AcGePoint3d(ends[0].x, ends[0].y, 0.0), AcGePoint3d(ends[1].x, ends[1].y, 0.0)));
            if (added.isNull()) continue;
            lines.append(added);
            // Only the first two vertices of each piece become a line at z = 0, and its ends join
            // the list of nodes.
            points.append(ends);
        }
        points.append(boundary.Vertices());
        std::stable_sort(points.begin(), points.end(),
                         [](const AcGePoint2d& a, const AcGePoint2d& b) { return TolerantPointLess(a, b); });
        // Sorting places points that TolerantPointLess can't order next to each other, so
        // RemoveDuplicatePoints2d can drop repeats; the array is then cut to the end it returns.
        points.setLogicalLength(static_cast<int>(RemoveDuplicatePoints2d(points.begin(), points.end()) - points.begin()));

        ads_name set = {0, 0};
        // If no line was created, or no set could be made, the answer is nil.
        if (points.isEmpty() || !NewSelection(lines, set)) return acedRetNil();
        RbListGuardian answer(acutNewRb(RTLB));
        resbuf* picks = answer.head->rbnext = acutNewRb(RTPICKS);
        picks->resval.rlname[0] = set[0];
        picks->resval.rlname[1] = set[1];
        picks->rbnext = Point2dArrayToRbList(points);
        resbuf* tail = picks;
        while (tail->rbnext) tail = tail->rbnext;
        // Point2dArrayToRbList gives a chain that follows the set, and its tail is walked to close
        // the list as (set point ...).
        tail->rbnext = acutNewRb(RTLE);
        return acedRetList(answer.head);
    });
}

int Geo_IntersectionPlane(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcGePoint3dArray plane, line;
        short mode = 0;
        if (!RbUnpackArgs(args, {{RbListPoints3d, &plane}, {RbListPoints3d, &line}}) &&
            !RbUnpackArgs(args, {{RbListPoints3d, &plane}, {RbListPoints3d, &line}, {RTSHORT, &mode}}))
            return acedRetNil();
        if (plane.length() != 3 || line.length() != 2) return acedRetNil();
        const AcGePoint3d &p0 = plane[0], &p1 = plane[1], &p2 = plane[2];
        const AcGeVector3d u = p1 - p0, v = p2 - p0;
        const AcGeVector3d n(u.y * v.z - v.y * u.z, v.x * u.z - u.x * v.z, u.x * v.y - v.x * u.y);
        // Three points in a line (or repeated) span no plane.
        if (!(n.length() > AcGeContext::gTol.equalVector() * u.length() * v.length())) return acedRetInt(0);
        // The plane is n·X + d = 0 with d = −n·p0, so p0 lies on it.
        const AcGePlane surface(n.x, n.y, n.z, -(p0.x * n.x + p0.y * n.y + p0.z * n.z));
        AcGePoint3d meet;
        const bool meets = mode != 0 ? AcGeLine3d(line[0], line[1] - line[0]).intersectWith(surface, meet)
                                     : AcGeLineSeg3d(line[0], line[1]).intersectWith(surface, meet);
        if (!meets) return acedRetInt(0);
        const ads_point answer = {meet.x, meet.y, meet.z};
        return acedRetPoint(answer);
    });
}
