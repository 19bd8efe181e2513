/*
 * Curve queries that still work when the geometry lies far from the origin. When a direct query
 * fails, or when the entity's plane origin exceeds kFarOriginLimit, the query runs on a copy
 * translated so that the plane origin sits at the world origin, and the results are mapped back
 * through the inverse translation. CurveSampler samples points at fixed steps, walking the curve
 * once with a CurveWalk from WalkAlong when one exists and asking point by point otherwise. Each
 * public call runs inside Guarded with its own fallback value.
 */
#include "curvequeries.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "curvewalk.h"
#include "guarded.h"

namespace {

// ENTITY's plane origin.
bool planeOrigin(const AcDbEntity* entity, AcGePoint3d& origin) {
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    // A null entity or one whose plane can't be obtained fails here, so IsFarFromOrigin treats it
    // as near and GetOriginShiftedCopy returns null.
    if (!entity || entity->getPlane(plane, planarity) != Acad::eOk) return false;
    AcGeVector3d uAxis, vAxis;
    plane.getCoordSystem(origin, uAxis, vAxis);
    return true;
}

// The length of CURVE itself: its end parameter's distance.
bool lengthOf(const AcDbCurve* curve, double& length) {
    double end = 0.0;
    return curve->getEndParam(end) == Acad::eOk && curve->getDistAtParam(end, length) == Acad::eOk;
}

}  // namespace

bool IsFarFromOrigin(const AcDbEntity* entity) {
    return Guarded(false, [&] {
        AcGePoint3d origin;
        return planeOrigin(entity, origin) && (std::fabs(origin.x) > kFarOriginLimit ||
                                               std::fabs(origin.y) > kFarOriginLimit ||
                                               std::fabs(origin.z) > kFarOriginLimit);
    });
}

AcDbEntity* GetOriginShiftedCopy(const AcDbEntity* entity, AcGeMatrix3d& matrix) {
    return Guarded<AcDbEntity*>(nullptr, [&]() -> AcDbEntity* {
        AcGePoint3d origin;
        if (!planeOrigin(entity, origin)) return nullptr;
        // Translates by minus the plane origin, so a plane at (1e7, 2e7, 0) is moved to the world
        // origin. MATRIX is set before the copy is made so callers can invert it.
        matrix = AcGeMatrix3d::translation(AcGePoint3d::kOrigin - origin);
        AcDbEntity* copy = nullptr;
        // The caller owns the returned copy.
        entity->getTransformedCopy(matrix, copy);
        return copy;
    });
}

Acad::ErrorStatus ShiftedPointAtDist(const AcDbCurve* curve, double dist, AcGePoint3d& point) {
    return Guarded(Acad::eOutOfMemory, [&] {
        AcGeMatrix3d matrix;
        const std::unique_ptr<AcDbEntity> copy(GetOriginShiftedCopy(curve, matrix));
        const AcDbCurve* shifted = AcDbCurve::cast(copy.get());
        // No copy, or a copy that is not a curve, gives eNullEntityPointer.
        if (!shifted) return Acad::eNullEntityPointer;
        AcGePoint3d found;
        const Acad::ErrorStatus es = shifted->getPointAtDist(dist, found);
        // The point is mapped back to world position whatever getPointAtDist returned; its status
        // tells the caller whether to use the point.
        point = matrix.inverse() * found;
        return es;
    });
}

double GetCurveLength(const AcDbCurve* curve) {
    return Guarded(kMissingLength, [&] {
        double end = 0.0, length = 0.0;
        if (!curve || curve->getEndParam(end) != Acad::eOk) return kMissingLength;
        // The curve is measured directly first; only when that fails is an origin-shifted copy
        // measured instead.
        if (curve->getDistAtParam(end, length) == Acad::eOk) return length;
        AcGeMatrix3d matrix;
        const std::unique_ptr<AcDbEntity> copy(GetOriginShiftedCopy(curve, matrix));
        const AcDbCurve* shifted = AcDbCurve::cast(copy.get());
        return shifted && lengthOf(shifted, length) ? length : kMissingLength;
    });
}

CurveSampler::CurveSampler(const AcDbCurve* curve) : curve_(curve) {
    Guarded(0, [&] {
        // Polylines and splines are walked once from their start; any other
        // curve is asked for each point.
        walk_ = WalkAlong(curve);
        // Without a walk, the length comes from the curve itself and may be kMissingLength, which
        // Sample then refuses.
        length_ = walk_ ? walk_->Length() : GetCurveLength(curve);
        return 0;
    });
}

CurveSampler::~CurveSampler() = default;

int CurveSampler::Sample(double step, AcGePoint3dArray& points) {
    return Guarded<int>(Acad::eOutOfMemory, [&]() -> int {
        // A step that is zero, negative, NaN or infinite is refused.
        if (!(step > 0.0) || !std::isfinite(step)) return Acad::eInvalidInput;
        const double length = length_;
        if (length == kMissingLength || std::isnan(length)) return Acad::eInvalidInput;
        // A negative length succeeds but adds no points.
        if (length < 0.0) return 0;
        // Whole steps up to the length, and the end when it is not one.
        const double steps = std::floor(length / step);
        // The count is checked as a double before conversion to int. The negated test also refuses
        // an infinite step count.
        if (!(steps + 2 <= kMaxCurveSamples)) return Acad::eInvalidInput;
        AcGePoint3dArray samples(static_cast<int>(steps) + 2);
        auto sampleAt = [&](double dist) {
            AcGePoint3d p;
            // Points that neither the direct nor the shifted query can find are skipped, so fewer
            // points than steps may come back.
            if (walk_) samples.append(walk_->PointAt(dist));
            else if (curve_->getPointAtDist(dist, p) == Acad::eOk || ShiftedPointAtDist(curve_, dist, p) == Acad::eOk)
                samples.append(p);
        };
        double last = -1.0;
        // The k * step <= length test stops a step that rounding pushed past the end.
        for (int k = 0; k <= static_cast<int>(steps) && k * step <= length; ++k) sampleAt(last = k * step);
        // A last whole step that reaches the end (up to the rounding of the
        // length) already gave the end point.
        if (length - last > 1e-9 * std::max(1.0, length)) sampleAt(length);
        // Samples are appended to what POINTS already held; on any refusal nothing is added.
        points.append(samples);
        return 0;
    });
}

int SampleCurve(const AcDbCurve* curve, double step, AcGePoint3dArray& points) {
    return Guarded<int>(Acad::eOutOfMemory, [&] { return CurveSampler(curve).Sample(step, points); });
}

int SampleCurve2d(const AcDbCurve* curve, double step, AcGePoint2dArray& points) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        AcGePoint3dArray samples;
        const int status = SampleCurve(curve, step, samples);
        if (status != 0) return status;
        // POINTS is cleared only after sampling succeeds, and z is dropped.
        points.removeAll();
        for (const AcGePoint3d& p : samples) points.append(AcGePoint2d(p.x, p.y));
        return 0;
    });
}

int GetLwPolylinePoints(const AcDbPolyline* pline, AcGePoint3dArray& points) {
    return Guarded(0, [&] {
        points.removeAll();
        for (unsigned int i = 0; i < pline->numVerts(); ++i) {
            AcGePoint3d p;
            pline->getPointAt(i, p);
            points.append(p);
        }
        // POINTS is cleared first; the vertex count is returned.
        return static_cast<int>(pline->numVerts());
    });
}

Acad::ErrorStatus ShiftedIntersectWith(const AcDbEntity* entity, const AcDbEntity* other, AcGePoint3dArray& points) {
    return Guarded(Acad::eOutOfMemory, [&] {
        // Only ENTITY's plane origin decides whether to shift; OTHER's placement is not checked.
        if (!IsFarFromOrigin(entity)) return entity->intersectWith(other, AcDb::kExtendArg, points);
        AcGeMatrix3d matrix;
        const std::unique_ptr<AcDbEntity> shifted(GetOriginShiftedCopy(entity, matrix));
        AcDbEntity* rawOther = nullptr;
        // OTHER gets the same translation as ENTITY, so their relative placement, and with it the
        // intersections, are kept.
        if (shifted && other) other->getTransformedCopy(matrix, rawOther);
        const std::unique_ptr<AcDbEntity> shiftedOther(rawOther);
        if (!shifted || !shiftedOther) return Acad::eNullEntityPointer;
        const int before = points.length();
        const Acad::ErrorStatus es = shifted->intersectWith(shiftedOther.get(), AcDb::kExtendArg, points);
        const AcGeMatrix3d back = matrix.inverse();
        // Only the points this call appended are mapped back; earlier contents stay as they were.
        for (int i = before; i < points.length(); ++i) points[i] = back * points[i];
        return es;
    });
}
