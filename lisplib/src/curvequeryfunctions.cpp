// The curve query functions: vertices and bulges, orientation, distances,
// closest points, sides, intersections, matching parameter, point and
// distance, and the order of points along a curve. None changes the drawing;
// every failure answers nil.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bulge.h"
#include "curvefunctionsupport.h"
#include "curvequeries.h"
#include "curveroutines.h"
#include "db/extents.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "dbroutines.h"
#include "functions.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "resultlists.h"

namespace {

// Casts the int type code to the short that acutNewRb takes.
resbuf* NewRb(int type) { return acutNewRb(static_cast<short>(type)); }

int RetPoint(const AcGePoint3d& p) {
    const ads_point out = {p.x, p.y, p.z};
    return acedRetPoint(out);
}

// A point's height for a query on CURVE: a polyline's plane straight above
// or below the point; on any other curve the height of the curve seen
// straight above or below the point, when it passes there, else the point's own.
AcGePoint3d AtCurveHeight(const AcDbCurve* curve, AcGePoint3d point) {
    // A polyline has its own plane, so the point is moved onto that plane straight along the
    // vertical.
    if (const std::optional<PolylinePlane> plane = GetPolylinePlane(curve)) {
        point = AtPolylineHeight(plane->normal, plane->elevation, point);
    } else {
        AcGePoint3d seen;
        // The tolerance grows with the point's size: at (5000, 200) it is 5e-6.
        const double tol = 1e-9 * std::max({1.0, std::fabs(point.x), std::fabs(point.y)});
        // The height is taken only when the curve, seen along Z, passes within that horizontal
        // tolerance of the point.
        if (curve->getClosestPointTo(point, AcGeVector3d::kZAxis, seen) == Acad::eOk &&
            std::hypot(seen.x - point.x, seen.y - point.y) <= tol)
            point.z = seen.z;
    }
    return point;
}

}  // namespace

int Cur_ListPolyLine(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        GxPointer<AcDbCurve> curve;
        if (!RbUnpackArgs(args, {{RTENAME, &id}}) || !OpenForRead(id, curve)) return acedRetNil();
        // Only lightweight and 2D polylines are listed; any other curve answers nil.
        if (!AcDbPolyline::cast(curve.get()) && !AcDb2dPolyline::cast(curve.get())) return acedRetNil();
        IBulge<GxLineString> line;
        line.SetFromEntity(curve.get());
        if (line.VertexCount() == 0) return acedRetNil();
        // The answer is ((p0 . b0) (p1 . b1) ...), one dotted pair of a vertex and its bulge for
        // each vertex, so two vertices give two pairs.
        RbListGuardian list(NewRb(RTLB));
        resbuf* tail = list.head;
        for (int i = 0; i < line.VertexCount(); ++i) {
            tail = tail->rbnext = NewRb(RTLB);
            tail = tail->rbnext = NewRb(RT3DPOINT);
            tail->resval.rpoint[0] = line.Vertices()[i].x;
            tail->resval.rpoint[1] = line.Vertices()[i].y;
            // Only x and y come from the line string; z is always answered as 0.
            tail->resval.rpoint[2] = 0.0;
            tail = tail->rbnext = NewRb(RTDOTE);
            tail = tail->rbnext = NewRb(RTREAL);
            tail->resval.rreal = line.GetBulgeAt(i);
            tail = tail->rbnext = NewRb(RTLE);
        }
        // Closes the outer list opened at its head.
        tail->rbnext = NewRb(RTLE);
        return acedRetList(list.head);
    });
}

int Cur_isClockwise(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        GxPointer<AcDbPolyline> polyline;
        if (!RbUnpackArgs(args, {{RTENAME, &id}}) || !OpenForRead(id, polyline)) return acedRetNil();
        // Opening as AcDbPolyline means only lightweight polylines are accepted; the answer is the
        // integer PolylineOrientation gives.
        return acedRetInt(PolylineOrientation(polyline.get()));
    });
}

int Cur_GetDistAtPoint(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        AcGePoint3d point;
        double param = 0.0;
        AcGePoint3dArray points;
        AcGeDoubleArray params;
        GxPointer<AcDbCurve> curve;
        double dist = 0.0;
        // The shapes are tried in order: a point, a parameter, a list of points, then a list of
        // reals. The two single forms answer a real, and the two list forms answer a list.
        if (RbUnpackArgs(args, {{RTENAME, &id}, {RT3DPOINT, &point}})) {
            if (!OpenForRead(id, curve) || !ShiftedDistAtPoint(curve.get(), point, dist)) return acedRetNil();
            return acedRetReal(dist);
        }
        if (RbUnpackArgs(args, {{RTENAME, &id}, {RTREAL, &param}})) {
            if (!OpenForRead(id, curve) || !ShiftedDistAtParam(curve.get(), param, dist)) return acedRetNil();
            return acedRetReal(dist);
        }
        AcGeDoubleArray dists;
        if (RbUnpackArgs(args, {{RTENAME, &id}, {RbListPoints3d, &points}})) {
            if (!OpenForRead(id, curve)) return acedRetNil();
            ShiftedDistsAtPoints(curve.get(), points, dists);
        } else if (RbUnpackArgs(args, {{RTENAME, &id}, {RbListReals, &params}})) {
            if (!OpenForRead(id, curve)) return acedRetNil();
            ShiftedDistsAtParams(curve.get(), params, dists);
        } else {
            return acedRetNil();
        }
        RbListGuardian list(DoubleArrayToRbList(dists));
        // Nil when no list could be made from the distances.
        return list.head ? acedRetList(list.head) : acedRetNil();
    });
}

int Cur_GetClosestPointTo(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        AcGePoint3d point;
        short axis = 0, extend = 0;
        // The extend flag is optional and stays 0 when it is left out.
        if (!RbUnpackArgs(args, {{RTENAME, &id}, {RT3DPOINT, &point}, {RTSHORT, &axis}, {RTSHORT, &extend}}) &&
            !RbUnpackArgs(args, {{RTENAME, &id}, {RT3DPOINT, &point}, {RTSHORT, &axis}}))
            return acedRetNil();
        // Index 0 has no direction and means a plain closest point; 1 to 3 project along X, Y or
        // Z.
        static const AcGeVector3d* const kAxes[] = {nullptr, &AcGeVector3d::kXAxis, &AcGeVector3d::kYAxis,
                                                    &AcGeVector3d::kZAxis};
        GxPointer<AcDbCurve> curve;
        // An axis outside 0..3 is refused before the table is read.
        if (axis < 0 || axis > 3 || !OpenForRead(id, curve)) return acedRetNil();
        AcGePoint3d closest;
        const Acad::ErrorStatus es = axis == 0 ? curve->getClosestPointTo(point, closest, extend != 0)
                                               : curve->getClosestPointTo(point, *kAxes[axis], closest, extend != 0);
        return es == Acad::eOk ? RetPoint(closest) : acedRetNil();
    });
}

int Cur_isInsideCurve(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        AcGePoint3d point;
        GxPointer<AcDbPolyline> polyline;
        if (!RbUnpackArgs(args, {{RTENAME, &id}, {RT3DPOINT, &point}}) || !OpenForRead(id, polyline))
            return acedRetNil();
        // The integer side comes from PointSideOfPolyline; no answer from it gives nil.
        const std::optional<int> side = PointSideOfPolyline(polyline.get(), point);
        return side ? acedRetInt(*side) : acedRetNil();
    });
}

int Cur_Intersection(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId first, second;
        short mode = 0;
        // A negative mode is refused, so mode % 4 is always 0 to 3.
        if (!RbUnpackArgs(args, {{RTENAME, &first}, {RTENAME, &second}, {RTSHORT, &mode}}) || mode < 0)
            return acedRetNil();
        GxPointer<AcDbEntity> one, other;
        if (!OpenForRead(first, one) || !OpenForRead(second, other)) return acedRetNil();
        AcGePoint3dArray points;
        // Any mode from 0 up is reduced to one of the four intersect kinds, so mode 5 acts as 1.
        // The intersections are found with both entities projected onto the XY plane.
        if (ShiftedIntersectWithProjected(one.get(), other.get(), static_cast<AcDb::Intersect>(mode % 4),
                                          AcGePlane::kXYPlane, points) != Acad::eOk ||
            points.isEmpty())
            return acedRetNil();
        RbListGuardian list(Point3dArrayToRbList(points));
        return list.head ? acedRetList(list.head) : acedRetNil();
    });
}

int Cur_Factor(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        if (!args || args->restype != RTSHORT) return acedRetNil();
        // The first argument selects the query: 0 reads a parameter, 1 a point and 2 a distance;
        // each answers the other two values.
        const short kind = args->resval.rint;
        short readKind = 0;
        double value = 0.0;
        AcGePoint3d point;
        AcDbObjectId id;
        const bool read = kind == 1 ? RbUnpackArgs(args, {{RTSHORT, &readKind}, {RT3DPOINT, &point}, {RTENAME, &id}})
                          : kind == 0 || kind == 2
                              ? RbUnpackArgs(args, {{RTSHORT, &readKind}, {RTREAL, &value}, {RTENAME, &id}})
                              : false;
        if (!read) return acedRetNil();
        std::unique_ptr<AcDbCurve> clone;
        {
            GxPointer<AcDbCurve> curve;
            if (!OpenForRead(id, curve)) return acedRetNil();
            clone.reset(AcDbCurve::cast(curve->clone()));
        }
        AcDbExtents extents;
        if (!clone || clone->getGeomExtents(extents) != Acad::eOk) return acedRetNil();
        // The queries run on the clone, moved so that the centre of its extents sits at the
        // origin.
        const AcGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
        const AcGeMatrix3d toOrigin = AcGeMatrix3d::translation(AcGePoint3d::kOrigin - centre);
        if (clone->transformBy(toOrigin) != Acad::eOk) return acedRetNil();
        double param = 0.0, dist = 0.0;
        AcGePoint3d at;
        bool ok = false;
        switch (kind) {
        case 0:
            param = value;
            ok = clone->getPointAtParam(param, at) == Acad::eOk && clone->getDistAtParam(param, dist) == Acad::eOk;
            // The point found on the moved clone is moved back into drawing coordinates.
            at.transformBy(toOrigin.inverse());
            break;
        case 1: {
            // The given point is moved into the clone's frame for the queries, but the original
            // point is answered.
            const AcGePoint3d moved = AcGePoint3d(point).transformBy(toOrigin);
            ok = clone->getParamAtPoint(moved, param) == Acad::eOk && clone->getDistAtPoint(moved, dist) == Acad::eOk;
            at = point;
            break;
        }
        default:
            dist = value;
            ok = clone->getParamAtDist(dist, param) == Acad::eOk && clone->getPointAtDist(dist, at) == Acad::eOk;
            at.transformBy(toOrigin.inverse());
            break;
        }
        if (!ok) return acedRetNil();
        RbListGuardian list(NewRb(RTLB));
        resbuf* tail = list.head;
        tail = tail->rbnext = NewRb(RTREAL);
        tail->resval.rreal = param;
        // The point is answered as RTPOINT, so only x and y are returned. The whole answer is
        // (param (x y) dist); for example, kind 2 with 10 gives (param-at-10 (x y) 10).
        tail = tail->rbnext = NewRb(RTPOINT);
        tail->resval.rpoint[0] = at.x;
        tail->resval.rpoint[1] = at.y;
        tail = tail->rbnext = NewRb(RTREAL);
        tail->resval.rreal = dist;
        tail->rbnext = NewRb(RTLE);
        return acedRetList(list.head);
    });
}

int Cur_SortPtOnCurve(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        AcGePoint3dArray points;
        AcGePoint2dArray points2d;
        if (!RbUnpackArgs(args, {{RTENAME, &id}, {RbListPoints3d, &points}})) {
            if (!RbUnpackArgs(args, {{RTENAME, &id}, {RbListPoints2d, &points2d}})) return acedRetNil();
            // 2D points get a z of 0 before the curve heights are applied.
            for (const AcGePoint2d& p : points2d) points.append(AcGePoint3d(p.x, p.y, 0.0));
        }
        GxEntityPointer<AcDbCurve> curve;
        if (!OpenForRead(id, curve)) return acedRetNil();
        // Each point takes the curve's height first, so points given at another height can still
        // be found on the curve.
        for (AcGePoint3d& p : points) p = AtCurveHeight(curve.get(), p);

        AcGeMatrix3d matrix;
        if (IsFarFromOrigin(curve.get())) {
            // When the copy is made, it replaces the held curve and the matrix records the shift;
            // otherwise the original stays.
            if (auto* shifted = AcDbCurve::cast(GetOriginShiftedCopy(curve.get(), matrix))) curve.Reset(shifted);
        }
        // Only the shifted copy is in no database, so a null id shows that the query points must
        // be shifted too.
        const bool moved = curve->objectId().isNull();
        struct Record {
            double dist;
            AcGePoint3d point;
        };
        std::vector<Record> records;
        for (const AcGePoint3d& p : points) {
            double dist = -1.0;
            // The query uses the shifted point, but the record keeps the point as given.
            const AcGePoint3d asked = moved ? AcGePoint3d(p).transformBy(matrix) : p;
            // A point the curve cannot place gets -1, so it sorts first and is dropped below.
            if (curve->getDistAtPoint(asked, dist) != Acad::eOk) dist = -1.0;
            records.push_back({dist, p});
        }
        // stable_sort keeps the input order among equal distances.
        std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.dist < b.dist; });
        records.erase(std::unique(records.begin(), records.end(),
                                  [](const Record& a, const Record& b) {
                                      // Only neighbours with the same distance and the same point
                                      // are duplicates.
                                      return a.dist == b.dist && a.point.isEqualTo(b.point);
                                  }),
                      records.end());
        AcGePoint3dArray sorted;
        for (const Record& r : records)
            if (r.dist >= 0.0) sorted.append(r.point);
        // Nil when no point lies on the curve.
        if (sorted.isEmpty()) return acedRetNil();
        RbListGuardian list(Point3dArrayToRbList(sorted));
        return list.head ? acedRetList(list.head) : acedRetNil();
    });
}
