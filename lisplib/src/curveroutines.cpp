/*
 * Answers curve queries, splits curves and converts 2-D polylines and splines into lightweight
 * polylines, mostly as status-returning wrappers around the platform's entity calls. Queries that
 * may lose precision far from the origin are asked again of a copy that GetOriginShiftedCopy moves
 * near the origin. Its matrix carries input points onto that copy, and the matrix's inverse
 * carries results back. Splitting dispatches by curve kind: lightweight and 2-D polylines go
 * through a bulge-aware line string (the 2-D kind by way of a temporary lightweight conversion),
 * and spline pieces are flattened to the height of the first control point. Most public routines
 * run their body through Guarded with a fallback result: eOutOfMemory for statuses, and 0 or
 * nothing for counts and side tests.
 */
#include "curveroutines.h"

#include <cmath>
#include <memory>
#include <optional>

#include "bulge.h"
#include "curvequeries.h"
#include "dbroutines.h"
#include "guarded.h"
#include "lispargs.h"
#include "lisp/resbuf.h"
#include "owneditems.h"
#include "polygon.h"
#include "ring.h"
#include "simpolyline.h"

namespace {

using SimPolyLine = IBulge<GxSimPolyLine>;

// Runs QUERY(copy, matrix) on CURVE's origin-shifted copy; false when no
// copy is made or the query fails.
template <class Query>
bool OnShiftedCopy(const AcDbCurve* curve, Query query) {
    AcGeMatrix3d matrix;
    // The copy is owned here and deleted on return, so QUERY must not keep it. MATRIX maps points
    // on the original curve onto the copy, which is why callers move their input points with it
    // and their results back with its inverse.
    const std::unique_ptr<AcDbEntity> copy(GetOriginShiftedCopy(curve, matrix));
    const AcDbCurve* shifted = AcDbCurve::cast(copy.get());
    // A copy that is not a curve also gives false, without QUERY being called.
    return shifted && query(*shifted, matrix);
}

// The pieces are held as void pointers. Each one is deleted as an AcDbEntity, and the array is
// then emptied so that no dangling pointer stays in it.
void DeletePieces(AcDbVoidPtrArray& pieces) {
    for (void* p : pieces) delete static_cast<AcDbEntity*>(p);
    pieces.removeAll();
}


// Cuts LINE at the parameters and makes one polyline of SOURCE's kind per
// piece with MAKE(piece, out); all or nothing.
template <class Polyline, class Make>
int SplitLineString(const SimPolyLine& line, const Polyline* source, const AcGeDoubleArray& params,
                    AcDbVoidPtrArray& pieces, Make make) {
    AcArray<GxLineString*> strings;
    Acad::ErrorStatus es = line.SplitAtParams(params, strings);
    AcDbVoidPtrArray made;
    // The loop stops at the first failing status. Each piece is put in MADE before it is written,
    // so the cleanup below reaches it even when its own writing failed.
    for (int i = 0; es == Acad::eOk && i < strings.length(); ++i) {
        auto* piece = new Polyline;
        made.append(piece);
        es = static_cast<Acad::ErrorStatus>(make(*strings[i], piece));
        // The settings are copied from SOURCE only after the geometry is written, which gives each
        // piece SOURCE's plane, properties, linetype generation and extended data.
        if (es == Acad::eOk) es = static_cast<Acad::ErrorStatus>(TakeOverPolylineSettings(piece, source));
    }
    // The line strings from SplitAtParams belong here and are freed whether or not the pieces were
    // made.
    DeleteOwnedItems(strings);
    // A split that yields no pieces counts as invalid input, not as success.
    if (es == Acad::eOk && made.isEmpty()) es = Acad::eInvalidInput;
    if (es != Acad::eOk) {
        DeletePieces(made);
        return es;
    }
    // Only on full success are the pieces handed to the caller's array, which then owns them.
    pieces.append(made);
    return Acad::eOk;
}

int SplitLwPolyline(const AcDbPolyline* polyline, const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) {
    SimPolyLine line;
    // Any nonzero status from reading the polyline is returned as it is, since eOk is zero.
    if (Acad::ErrorStatus es = line.SetFromLwPolyline(polyline)) return es;
    return SplitLineString(line, polyline, params, pieces,
                           [](const GxLineString& s, AcDbPolyline* out) { return s.WriteToLwPolyline(out); });
}

int Split2dPolyline(const AcDb2dPolyline* polyline2d, const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) {
    AcDbPolyline* converted = nullptr;
    const int status = LwPolylineFrom2dPolyline(polyline2d, converted);
    // The conversion is owned before its status is checked. A polyline returned alongside a failed
    // property or extended-data copy is therefore still deleted.
    const std::unique_ptr<AcDbPolyline> temporary(converted);
    if (status != Acad::eOk) return status;
    SimPolyLine line;
    if (Acad::ErrorStatus es = line.SetFromLwPolyline(temporary.get())) return es;
    // The pieces are 2-D polylines again. They are written back from the line string read off the
    // temporary copy, and their settings are taken from the original 2-D polyline, not from the
    // copy.
    return SplitLineString(line, polyline2d, params, pieces, [](const GxLineString& s, AcDb2dPolyline* out) {
        return WriteLineStringTo2dPolyline(s, out);
    });
}

int SplitSplineFlat(const AcDbSpline* spline, const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) {
    AcDbVoidPtrArray made;
    if (Acad::ErrorStatus es = spline->getSplitCurves(params, made)) return es;
    AcGePoint3d first;
    // The first control point's z is the height that every control and fit point of each piece is
    // set to.
    Acad::ErrorStatus es = spline->getControlPointAt(0, first);
    for (int i = 0; es == Acad::eOk && i < made.length(); ++i) {
        // A piece that does not cast to a spline is left as the platform made it.
        auto* piece = AcDbSpline::cast(static_cast<AcDbEntity*>(made[i]));
        for (int k = 0; es == Acad::eOk && piece && k < piece->numControlPoints(); ++k) {
            AcGePoint3d p;
            es = piece->getControlPointAt(k, p);
            if (es == Acad::eOk) es = piece->setControlPointAt(k, {p.x, p.y, first.z});
        }
        for (int k = 0; es == Acad::eOk && piece && k < piece->numFitPoints(); ++k) {
            AcGePoint3d p;
            es = piece->getFitPointAt(k, p);
            if (es == Acad::eOk) es = piece->setFitPointAt(k, {p.x, p.y, first.z});
        }
    }
    // On any failure, all pieces are deleted (the ones already flattened included) and none is
    // returned.
    if (es != Acad::eOk) {
        DeletePieces(made);
        return es;
    }
    pieces.append(made);
    return Acad::eOk;
}

}  // namespace

int ShiftedIntersectWithProjected(const AcDbEntity* curve, const AcDbEntity* other, AcDb::Intersect kind,
                                  const AcGePlane& plane, AcGePoint3dArray& points) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        if (!curve || !other) return static_cast<int>(Acad::eNullEntityPointer);
        // Only CURVE decides whether shifting is needed; near the origin, the platform is asked
        // directly.
        if (!IsFarFromOrigin(curve)) return static_cast<int>(curve->intersectWith(other, kind, plane, points));
        AcGeMatrix3d matrix;
        const std::unique_ptr<AcDbEntity> shifted(GetOriginShiftedCopy(curve, matrix));
        if (!shifted) return static_cast<int>(Acad::eNullEntityPointer);
        AcDbEntity* raw = nullptr;
        // OTHER is moved by CURVE's shift matrix, so the two copies keep their positions relative
        // to each other.
        Acad::ErrorStatus es = other->getTransformedCopy(matrix, raw);
        const std::unique_ptr<AcDbEntity> otherCopy(raw);
        if (es != Acad::eOk) return static_cast<int>(es);
        es = shifted->intersectWith(otherCopy.get(), kind, plane, points);
        // Every point in POINTS is mapped back by the inverse, which is why the array must be
        // empty on entry.
        const AcGeMatrix3d back = matrix.inverse();
        for (AcGePoint3d& p : points) p.transformBy(back);
        return static_cast<int>(es);
    });
}

int ShiftedPointAtParam(const AcDbCurve* curve, double param, AcGePoint3d& point) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        // The status stays eNullEntityPointer when no curve copy is made; otherwise it is the
        // status from getPointAtParam.
        int status = Acad::eNullEntityPointer;
        // The query always reports true, so OnShiftedCopy's result is ignored and STATUS alone
        // carries success.
        OnShiftedCopy(curve, [&](const AcDbCurve& shifted, const AcGeMatrix3d& matrix) {
            AcGePoint3d p;
            status = shifted.getPointAtParam(param, p);
            point = p.transformBy(matrix.inverse());
            return true;
        });
        return status;
    });
}

bool ShiftedDistAtPoint(const AcDbCurve* curve, const AcGePoint3d& point, double& dist) {
    // The original curve is asked first; the shifted copy is made only when that fails.
    if (curve->getDistAtPoint(point, dist) == Acad::eOk) return true;
    return OnShiftedCopy(curve, [&](const AcDbCurve& shifted, const AcGeMatrix3d& matrix) {
        return shifted.getDistAtPoint(AcGePoint3d(point).transformBy(matrix), dist) == Acad::eOk;
    });
}

bool ShiftedDistAtParam(const AcDbCurve* curve, double param, double& dist) {
    if (curve->getDistAtParam(param, dist) == Acad::eOk) return true;
    return OnShiftedCopy(curve, [&](const AcDbCurve& shifted, const AcGeMatrix3d&) {
        // The parameter and the distance cross between the curve and its copy unchanged, so this
        // relies on the shift leaving parameters and lengths as they are.
        return shifted.getDistAtParam(param, dist) == Acad::eOk;
    });
}

int ShiftedParamsAtPoints(const AcDbCurve* curve, const AcGePoint3dArray& points, AcGeDoubleArray& params) {
    // A fallback of 0 reads as no points counted, but parameters already appended stay in PARAMS.
    return Guarded<int>(0, [&] {
        int count = 0;
        for (const AcGePoint3d& point : points) {
            double param = 0.0;
            // Because of the short-circuit, a copy is made only for the points the original curve
            // cannot place.
            const bool found = curve->getParamAtPoint(point, param) == Acad::eOk ||
                               OnShiftedCopy(curve, [&](const AcDbCurve& shifted, const AcGeMatrix3d& matrix) {
                                   return shifted.getParamAtPoint(AcGePoint3d(point).transformBy(matrix), param) ==
                                          Acad::eOk;
                               });
            // Points found neither way append nothing, so PARAMS can end up shorter than POINTS
            // and out of step with it. The returned count tells how many values were added.
            if (found) params.append(param), ++count;
        }
        return count;
    });
}

int ShiftedDistsAtParams(const AcDbCurve* curve, const AcGeDoubleArray& params, AcGeDoubleArray& dists) {
    return Guarded<int>(0, [&] {
        int count = 0;
        for (double param : params) {
            double dist = 0.0;
            // Each parameter tries the curve and then its copy. For example, three parameters with
            // one failing append two distances and return 2.
            if (ShiftedDistAtParam(curve, param, dist)) dists.append(dist), ++count;
        }
        return count;
    });
}

int ShiftedDistsAtPoints(const AcDbCurve* curve, const AcGePoint3dArray& points, AcGeDoubleArray& dists) {
    return Guarded<int>(0, [&] {
        int count = 0;
        for (const AcGePoint3d& point : points) {
            double dist = 0.0;
            // As with parameters, a point that fails both ways is skipped, so the output indices
            // need not match the input.
            if (ShiftedDistAtPoint(curve, point, dist)) dists.append(dist), ++count;
        }
        return count;
    });
}

AcGePoint3d AtPolylineHeight(const AcGeVector3d& normal, double elevation, const AcGePoint3d& point) {
    // The normal is made unit length so that the plane n·p = elevation can be solved for z
    // directly.
    const AcGeVector3d n = normal.normal();
    // For the world Z normal the plane is simply z = elevation; for example, elevation 5 lifts
    // (2,3,0) to (2,3,5).
    if (n.isEqualTo(AcGeVector3d::kZAxis)) return {point.x, point.y, elevation};
    // A normal with almost no z means an upright plane, over which no single z can be found, so
    // the point is returned unchanged.
    if (std::fabs(n.z) < AcGeContext::gTol.equalVector()) return point;
    // Example: normal (0.6,0,0.8), elevation 4 and point (5,1,0) give z = (4 − 3)/0.8 = 1.25.
    return {point.x, point.y, (elevation - n.x * point.x - n.y * point.y) / n.z};
}

AcGePoint2d InPolylineCoordinates(const AcDbPolyline* polyline, const AcGePoint3d& point) {
    const AcGeVector3d normal = polyline->normal();
    // With the world Z normal, the vertex coordinates are the world x and y, so no transform is
    // needed.
    if (normal.isEqualTo(AcGeVector3d::kZAxis)) return {point.x, point.y};
    // Otherwise the point is first dropped vertically into the polyline's plane, and then carried
    // by worldToPlane into that plane's own x,y, where the vertex coordinates live.
    AcGePoint3d own = AtPolylineHeight(normal, polyline->elevation(), point);
    own.transformBy(AcGeMatrix3d::worldToPlane(normal));
    return {own.x, own.y};
}

int PolylineOrientation(const AcDbPolyline* polyline) {
    // The vertices from the first, so that the products stay exact far out.
    AcGePoint2dArray points;
    AcGePoint2d first;
    // Vertex 0 is the base that every vertex, including itself, is measured from.
    polyline->getPointAt(0, first);
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
        AcGePoint2d p;
        polyline->getPointAt(i, p);
        points.append(AcGePoint2d(p.x - first.x, p.y - first.y));
    }
    double area = RingDoubleArea(points.begin(), points.end());
    // Each arc adds the segment between it and its chord: twice its area is
    // r^2 (sweep - sin sweep), signed with the sweep.
    for (int i = 0; i < points.length(); ++i) {
        double bulge = 0.0;
        // A bulge of 0 is a straight segment and adds nothing; a vertex whose bulge cannot be read
        // is treated the same way.
        if (polyline->getBulgeAt(static_cast<unsigned int>(i), bulge) != Acad::eOk || bulge == 0.0) continue;
        // The modulo wraps the last vertex's segment back to vertex 0.
        const double chord = points[i].distanceTo(points[(i + 1) % points.length()]);
        // Bulge is tan(sweep/4), and the radius is chord/(2 sin(sweep/2)). Example: bulge 1 is a
        // semicircle (sweep π), so chord 2 gives r = 1, and the segment term is 1·(π − 0) = π,
        // twice the half disc's π/2.
        const double sweep = 4.0 * std::atan(bulge);
        const double halfSine = std::sin(sweep / 2);
        area += chord * chord / (4.0 * halfSine * halfSine) * (sweep - std::sin(sweep));
    }
    // The area in the polyline's own plane, as seen in plan.
    area *= polyline->normal().normal().z;
    // Areas within the point tolerance count as no area.
    if (std::fabs(area) < AcGeContext::gTol.equalPoint()) return 0;
    return area > 0.0 ? 1 : -1;
}

std::optional<int> PointSideOfPolyline(const AcDbPolyline* polyline, const AcGePoint3d& point) {
    // Any escaping failure yields no answer rather than a side.
    return Guarded<std::optional<int>>(std::nullopt, [&]() -> std::optional<int> {
        IBulge<GxLineString> line;
        if (line.SetFromLwPolyline(polyline) != Acad::eOk || line.VertexCount() < 2) return std::nullopt;
        AcGePoint2d own = InPolylineCoordinates(polyline, point);
        // A point whose plan coordinates are not finite cannot be placed, so there is no answer.
        if (!std::isfinite(own.x) || !std::isfinite(own.y)) return std::nullopt;
        // Both from the first vertex, so that the tests stay exact far out.
        const AcGeVector2d offset = line.Vertices()[0].asVector();
        line.TransformBy(AcGeMatrix3d::translation(AcGeVector3d(-offset.x, -offset.y, 0.0)));
        own -= offset;
        double param = 0.0;
        // A point on the polyline returns 0 here, before containment is tested.
        if (line.GetParamAtPoint(own, param)) return 0;
        // An open polyline encloses what its chord closes off; a point on
        // that chord is not on the polyline, and not inside.
        const int containment = IRing<IBulge<GxLineString>>(line).PointContainment(own);
        // Points on the polyline have already returned, so a remaining 0 from PointContainment is
        // mapped to −1, outside.
        return containment == 0 ? -1 : containment;
    });
}

namespace {

// The plane (the elevation is written with the vertices), thickness,
// properties and extended data of SOURCE on TARGET, after SETTINGS, the
// settings of the kind; the first failing status.
template <class Polyline, class Settings>
int TakeOverPlaneAndProperties(Polyline* target, const Polyline* source, Settings settings) {
    // Each step runs only after the previous one succeeded, so the first failing status is the one
    // returned; extended data is copied last.
    Acad::ErrorStatus es = target->setNormal(source->normal());
    if (es == Acad::eOk) es = target->setThickness(source->thickness());
    if (es == Acad::eOk) es = target->setPropertiesFrom(source);
    if (es == Acad::eOk) es = settings();
    return es == Acad::eOk ? CopyXData(source, target) : es;
}

}  // namespace

int TakeOverPolylineSettings(AcDbPolyline* target, const AcDbPolyline* source) {
    // The lightweight kind's linetype-generation flag is copied with a single setter.
    return TakeOverPlaneAndProperties(target, source, [&] { return target->setPlinegen(source->hasPlinegen()); });
}

int TakeOverPolylineSettings(AcDb2dPolyline* target, const AcDb2dPolyline* source) {
    return TakeOverPlaneAndProperties(target, source, [&] {
        // The 2-D kind has separate on and off setters, chosen from the source's flag.
        return source->isLinetypeGenerationOn() ? target->setLinetypeGenerationOn()
                                                : target->setLinetypeGenerationOff();
    });
}

int SplitCurveAtParams(const AcDbCurve* curve, const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        // Empty parameters are rejected before dispatch, so no branch ever sees an empty list.
        if (params.isEmpty()) return static_cast<int>(Acad::eInvalidInput);
        if (const AcDbPolyline* polyline = AcDbPolyline::cast(curve)) return SplitLwPolyline(polyline, params, pieces);
        if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(curve))
            return Split2dPolyline(polyline2d, params, pieces);
        if (const AcDbSpline* spline = AcDbSpline::cast(curve)) return SplitSplineFlat(spline, params, pieces);
        // Any other curve is split by the platform, which appends straight into PIECES.
        return static_cast<int>(curve->getSplitCurves(params, pieces));
    });
}

std::unique_ptr<AcDb2dPolyline> AlongGeneratedVertices(const AcDb2dPolyline* fitted) {
    AcGePoint3dArray points;
    // Fewer than two points read gives null.
    if (Get2dPolylinePoints(fitted, points) < 2) return nullptr;
    // The simple polyline keeps the source's elevation and closed flag; its plane and other
    // settings follow below.
    auto simple = std::make_unique<AcDb2dPolyline>(AcDb::k2dSimplePoly, points, fitted->elevation(),
                                                   fitted->isClosed());
    // If the settings cannot be copied, the result is null, and the unique_ptr deletes the
    // half-built polyline.
    if (TakeOverPolylineSettings(simple.get(), fitted) != 0) return nullptr;
    return simple;
}

int LwPolylineFrom2dPolyline(const AcDb2dPolyline* polyline2d, AcDbPolyline*& out) {
    // OUT is cleared before anything can fail, so an early return leaves it null.
    out = nullptr;
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        if (!polyline2d) return static_cast<int>(Acad::eNullEntityPointer);
        const AcDb::Poly2dType type = polyline2d->polyType();
        // Spline-fit kinds are first remade as simple polylines and then converted by a recursive
        // call. That call cannot recurse again, because the simple polyline is k2dSimplePoly.
        if (type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly) {
            const std::unique_ptr<AcDb2dPolyline> simple = AlongGeneratedVertices(polyline2d);
            if (!simple) return static_cast<int>(Acad::eInvalidInput);
            return LwPolylineFrom2dPolyline(simple.get(), out);
        }
        auto polyline = std::make_unique<AcDbPolyline>();
        AcDbEntity* source = const_cast<AcDb2dPolyline*>(polyline2d);
        if (Acad::ErrorStatus es = polyline->convertFrom(source, false)) return static_cast<int>(es);
        // Ownership moves to OUT before the properties and extended data are copied, so a failure
        // from here on leaves OUT set for the caller to delete.
        out = polyline.release();
        if (Acad::ErrorStatus es = out->setPropertiesFrom(polyline2d)) return static_cast<int>(es);
        return CopyXData(polyline2d, out);
    });
}

int WriteLineStringTo2dPolyline(const GxLineString& line, AcDb2dPolyline* target) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        // The line string becomes a temporary lightweight polyline and then a temporary 2-D
        // polyline. Both are deleted on return, and only their content reaches TARGET through
        // copyFrom.
        const std::unique_ptr<AcDbPolyline> polyline(line.NewLwPolyline());
        if (!polyline) return static_cast<int>(Acad::eInvalidInput);
        AcDb2dPolyline* converted = nullptr;
        Acad::ErrorStatus es = polyline->convertTo(converted, false);
        const std::unique_ptr<AcDb2dPolyline> temporary(converted);
        if (es == Acad::eOk) es = target->copyFrom(temporary.get());
        return static_cast<int>(es);
    });
}

int SplineToNurbCurve(const AcDbSpline* spline, AcGeNurbCurve3d*& out) {
    out = nullptr;
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knots, weights;
    double controlTol = 0.0, knotTol = 0.0;
    // A failed read returns 1, not an ErrorStatus, and leaves OUT null.
    if (spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlTol, knotTol) !=
        Acad::eOk)
        return 1;
    // The knots use the global knot tolerance, not the knotTol read from the spline.
    const AcGeKnotVector knotVector(knots, AcGeKnotVector::globalKnotTolerance);
    // Weights are passed only for rational splines.
    auto curve = rational ? std::make_unique<AcGeNurbCurve3d>(degree, knotVector, controlPoints, weights, periodic)
                          : std::make_unique<AcGeNurbCurve3d>(degree, knotVector, controlPoints, periodic);
    // The spline's closed flag decides between makeClosed and makeOpen.
    if (closed) curve->makeClosed();
    else curve->makeOpen();
    out = curve.release();
    return 0;
}

int SplineToLwPolyline(const AcDbSpline* spline, double tolerance, AcDbPolyline*& out) {
    out = nullptr;
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        AcGeNurbCurve3d* raw = nullptr;
        // Both a failed read and an invalid curve return 1.
        if (SplineToNurbCurve(spline, raw) != 0) return 1;
        const std::unique_ptr<AcGeNurbCurve3d> curve(raw);
        if (!curve->isValid()) return 1;
        AcGePoint3d start, end;
        // A curve without a start or an end point is invalid input.
        if (!curve->hasStartPoint(start) || !curve->hasEndPoint(end)) return static_cast<int>(Acad::eInvalidInput);
        // Example: a tolerance of 0 or below samples at kMinSampleTolerance (1e-6), while 0.01 is
        // used as given.
        const double chord = tolerance >= kMinSampleTolerance ? tolerance : kMinSampleTolerance;
        AcGePoint3dArray samples;
        curve->getSamplePoints(curve->startParam(), curve->endParam(), chord, samples);
        const bool closed = spline->isClosed();
        // A closed spline repeats its start at the end. Dropping that repeat and passing the
        // closed flag instead avoids a zero-length closing segment.
        if (closed && samples.length() > 1 && samples.last().isEqualTo(samples.first())) samples.removeLast();
        if (samples.length() < 2) return 232;
        const AcGePoint2dArray points = ToPoint2dArray(samples);
        // Only x and y of each sample are kept, and the first sample's z becomes the elevation, so
        // the heights of the other samples are dropped.
        out = MakeLwPolyline(points.asArrayPtr(), points.asArrayPtr() + points.length(), samples.first().z, closed);
        if (!out) return static_cast<int>(Acad::eInvalidInput);
        // If the properties fail to copy, OUT still holds the polyline for the caller.
        return static_cast<int>(out->setPropertiesFrom(spline));
    });
}

AcDbPolyline* MakeLwPolyline(const AcGePoint2d* first, const AcGePoint2d* last, double elevation, bool closed) {
    // The vertex count is reserved from the pointer range; for example, four points reserve four
    // vertices.
    auto polyline = std::make_unique<AcDbPolyline>(static_cast<unsigned int>(last - first));
    // A writing failure returns null, and the unique_ptr deletes the polyline.
    if (WritePointsToLwPolyline(polyline.get(), first, last, elevation, closed) != Acad::eOk) return nullptr;
    return polyline.release();
}

AcGePoint2dArray ToPoint2dArray(const AcGePoint3dArray& points) {
    AcGePoint2dArray out;
    for (const AcGePoint3d& p : points) out.append(AcGePoint2d(p.x, p.y));
    return out;
}

int ReverseLwPolyline(AcDbPolyline* polyline) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        SimPolyLine line;
        // A read failure returns before anything is written, leaving the polyline as it was.
        if (Acad::ErrorStatus es = line.SetFromLwPolyline(polyline)) return static_cast<int>(es);
        line.Reverse();
        // The reversed line string is written back into the same polyline.
        return static_cast<int>(line.WriteToLwPolyline(polyline));
    });
}

int CopyXData(const AcDbObject* from, AcDbObject* to) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        // A null FROM counts as having no extended data and succeeds.
        if (!from) return 0;
        resbuf* chain = from->xData();
        // The guard frees the whole chain on return. Every link cut below is restored, so the
        // guard sees the chain whole.
        RbListGuardian guard(chain);
        int status = Acad::eOk;
        // One application at a time: each from its 1001 item to the next.
        for (resbuf* head = chain; status == Acad::eOk && head;) {
            // TAIL is the next 1001 item after HEAD, or null when HEAD's group is the last.
            resbuf* tail = head->rbnext;
            while (tail && tail->restype != 1001) tail = tail->rbnext;
            resbuf* last = head;
            while (last->rbnext != tail) last = last->rbnext;
            last->rbnext = nullptr;
            status = SetXDataWithRegApp(to, head);
            // The link is restored before the loop checks the status, so the chain is whole again
            // even after a failure.
            last->rbnext = tail;
            head = tail;
        }
        return status;
    });
}
