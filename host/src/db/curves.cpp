// The geometry every entity shares: extents boxes, transformed copies,
// intersections, and the curve queries, all on the entity's curve path.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "curvepath.h"
#include "db/blockreference.h"
#include "db/entity.h"
#include "db/ownedparts.h"
#include "flatpath.h"
#include "ge/circarc3d.h"
#include "ge/line3d.h"
#include "ge/lineseg3d.h"
#include "keptlines.h"

// ---- AcDbEntity ----

namespace {

// The curve paths an entity takes part in intersections with: a curve's
// own, the entities of a block reference under its transformation, the
// rays of a construction line kept as read.
void collectPaths(const AcDbEntity& entity, std::vector<cadhost::CurvePath>& paths) {
    // A curve gives its own path, kept only if it has pieces. Any other entity gives the parts
    // from keptLineRays and, for a block reference, those from explodeOwned. Each part is walked
    // the same way, so a part that is itself a reference is opened up too.
    if (const AcDbCurve* curve = AcDbCurve::cast(&entity)) {
        cadhost::CurvePath path;
        curve->getGeomPath(path);
        if (!path.isEmpty()) paths.push_back(std::move(path));
        return;
    }
    cadhost::OwnedParts parts = cadhost::keptLineRays(entity);
    if (entity.isKindOf(AcDbBlockReference::desc())) cadhost::explodeOwned(entity, parts);
    for (const auto& part : parts) collectPaths(*part, paths);
}

bool extendsThis(AcDb::Intersect type) { return type == AcDb::kExtendThis || type == AcDb::kExtendBoth; }
bool extendsArg(AcDb::Intersect type) { return type == AcDb::kExtendArg || type == AcDb::kExtendBoth; }

// Where MINE meet the paths of OTHER, appended to POINTS.
Acad::ErrorStatus intersectPaths(const std::vector<cadhost::CurvePath>& mine, bool extendMine, const AcDbEntity* other,
                                 AcDb::Intersect type, const AcGePlane& plane, AcGePoint3dArray& points) {
    // A null OTHER fails first. An empty path set on either side returns eNotApplicable with
    // POINTS untouched. Hits are appended after whatever POINTS already holds, never replacing it.
    if (!other) return Acad::eNullEntityPointer;
    std::vector<cadhost::CurvePath> theirs;
    collectPaths(*other, theirs);
    if (mine.empty() || theirs.empty()) return Acad::eNotApplicable;
    cadhost::FlatPaths flatMine(plane), flatTheirs(plane);
    // Both sides go into FlatPaths on PLANE. This side is extended by EXTENDMINE and the other
    // only for kExtendArg or kExtendBoth.
    for (const cadhost::CurvePath& path : mine) flatMine.add(path, extendMine);
    for (const cadhost::CurvePath& path : theirs) flatTheirs.add(path, extendsArg(type));
    for (const cadhost::FlatPaths::Hit& hit : flatMine.meet(flatTheirs)) points.append(hit.point);
    return Acad::eOk;
}

// Without a projection plane: the plane of the first planar entity of the
// two, else the XY plane.
AcGePlane defaultProjection(const AcDbEntity& first, const AcDbEntity* second) {
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    // The base getPlane answers eNotApplicable, so entities that don't override it fall through to
    // the XY plane.
    if (first.getPlane(plane, planarity) == Acad::eOk && planarity == AcDb::kPlanar) return plane;
    if (second && second->getPlane(plane, planarity) == Acad::eOk && planarity == AcDb::kPlanar) return plane;
    return AcGePlane::kXYPlane;
}

}  // namespace

// An entity without geometry of its own has no box; AcDbCurve overrides this from its path.
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }

Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const {
    // The clone is transformed, not this entity. On success the caller owns ENTITY. On failure the
    // unique_ptr deletes the clone, ENTITY is null and the transform's error comes back, which for
    // the base transformBy is eNotApplicable.
    std::unique_ptr<AcDbEntity> copy(static_cast<AcDbEntity*>(clone()));
    const Acad::ErrorStatus es = copy->transformBy(xform);
    entity = es == Acad::eOk ? copy.release() : nullptr;
    return es;
}

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* ent, AcDb::Intersect intType, AcGePoint3dArray& points,
                                            Adesk::GsMarker thisGsMarker, Adesk::GsMarker otherGsMarker) const {
    return intersectWith(ent, intType, defaultProjection(*this, ent), points, thisGsMarker, otherGsMarker);
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* ent, AcDb::Intersect intType, const AcGePlane& projPlane,
                                            AcGePoint3dArray& points, Adesk::GsMarker, Adesk::GsMarker) const {
    std::vector<cadhost::CurvePath> mine;
    // The GS markers are not used, so every path of both entities takes part.
    collectPaths(*this, mine);
    return intersectPaths(mine, extendsThis(intType), ent, intType, projPlane, points);
}

Acad::ErrorStatus AcDbEntity::boundingBoxIntersectWith(const AcDbEntity* ent, AcDb::Intersect intType,
                                                       AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker,
                                                       Adesk::GsMarker otherGsMarker) const {
    return boundingBoxIntersectWith(ent, intType, defaultProjection(*this, ent), points, thisGsMarker, otherGsMarker);
}

Acad::ErrorStatus AcDbEntity::boundingBoxIntersectWith(const AcDbEntity* ent, AcDb::Intersect intType,
                                                       const AcGePlane& projPlane, AcGePoint3dArray& points,
                                                       Adesk::GsMarker, Adesk::GsMarker) const {
    AcDbExtents extents;
    if (Acad::ErrorStatus es = getGeomExtents(extents)) return es;
    // The rectangle around the box's corners in the projection plane.
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(projPlane);
    AcDbExtents flat = extents;
    flat.transformBy(toPlane);
    const AcGePoint3d lo = flat.minPoint(), hi = flat.maxPoint();
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(projPlane);
    const AcGePoint3d corners[4] = {toWorld * AcGePoint3d(lo.x, lo.y, 0.0), toWorld * AcGePoint3d(hi.x, lo.y, 0.0),
                                    toWorld * AcGePoint3d(hi.x, hi.y, 0.0), toWorld * AcGePoint3d(lo.x, hi.y, 0.0)};
    // The box is four segments with entity parameters 0 to 4. Segment i covers [i, i+1] and is
    // mapped onto its own parameter from 0 at scale 1. The segments join corner to corner and are
    // closed, and the box is never extended, whatever INTTYPE says of this entity.
    std::vector<cadhost::CurvePath> box(1);
    for (int i = 0; i < 4; ++i)
        box[0].append(std::make_unique<AcGeLineSeg3d>(corners[i], corners[(i + 1) % 4]), i, i + 1, 0.0, 1.0);
    box[0].setClosed(true);
    return intersectPaths(box, false, ent, intType, projPlane, points);
}

// ---- AcDbCurve ----

namespace {

Acad::ErrorStatus pathOf(const AcDbCurve& curve, cadhost::CurvePath& path) {
    curve.getGeomPath(path);
    // Every curve query below starts here, and a curve whose path has no pieces answers
    // eNotApplicable.
    return path.isEmpty() ? Acad::eNotApplicable : Acad::eOk;
}

// VALUE becomes what the curve's path answers at PARAM (eInvalidInput for a
// parameter off the curve).
template <class T, class At>
Acad::ErrorStatus valueAtParam(const AcDbCurve& curve, double param, T& value, At at) {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(curve, path)) return es;
    // A parameter within paramMargin outside the ends still counts, so one a rounding error past
    // the end is answered rather than refused.
    if (!path.contains(param)) return Acad::eInvalidInput;
    value = at(path, param);
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbCurve::getStartParam(double& param) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    param = path.startParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double& param) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    // A ray's end parameter is infinite, so a ray has no end parameter and, through getEndParam,
    // no end point either.
    if (!std::isfinite(path.endParam())) return Acad::eNotApplicable;
    param = path.endParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    point = path.pointAt(path.startParam());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
    double end = 0.0;
    if (Acad::ErrorStatus es = getEndParam(end)) return es;
    return getPointAtParam(end, point);
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double param, AcGePoint3d& point) const {
    return valueAtParam(*this, param, point, [](const cadhost::CurvePath& path, double t) { return path.pointAt(t); });
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    return path.paramAtPoint(point, param) ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const {
    return valueAtParam(*this, param, dist, [](const cadhost::CurvePath& path, double t) { return path.distAt(t); });
}

Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    // DIST −1e-11 lies within its margin of 1e-10 and is clamped to 0 below. The negated test also
    // turns away NaN, which fails every comparison. On a ray the length is infinite, so any
    // non-negative DIST passes.
    const double margin = 1e-10 * (1.0 + std::fabs(dist));
    if (!(dist >= -margin && dist <= path.length() + margin)) return Acad::eInvalidInput;
    param = path.paramAtDist(std::max(0.0, dist));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    double param = 0.0;
    if (!path.paramAtPoint(point, param)) return Acad::eInvalidInput;
    dist = path.distAt(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& point) const {
    double param = 0.0;
    if (Acad::ErrorStatus es = getParamAtDist(dist, param)) return es;
    return getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(double param, AcGeVector3d& deriv) const {
    return valueAtParam(*this, param, deriv, [](const cadhost::CurvePath& path, double t) { return path.derivAt(t); });
}

Acad::ErrorStatus AcDbCurve::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& deriv) const {
    double param = 0.0;
    if (Acad::ErrorStatus es = getParamAtPoint(point, param)) return es;
    return getFirstDeriv(param, deriv);
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                               bool extend) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    const cadhost::CurvePath::Piece& only = path.pieces().front();
    // Extension applies only to a single open piece. Otherwise, or for a straight piece with no
    // direction, EXTEND has no effect and the nearest point on the path itself is taken.
    if (extend && path.pieces().size() == 1 && !path.isClosed()) {
        // A line or ray reaches on as a line, an arc round its circle.
        if (only.curve->isKindOf(AcGe::kLinearEnt3d)) {
            const AcGePoint3d origin = only.curve->evalPoint(only.geFrom);
            // The direction is one kernel unit along the curve from its start, and the whole line
            // through it serves for a segment and a ray alike.
            const AcGeVector3d dir = only.curve->evalPoint(only.geFrom + 1.0) - origin;
            if (!dir.isZeroLength()) {
                pointOnCurve = AcGeLine3d(origin, dir).closestPointTo(givenPnt);
                return Acad::eOk;
            }
        } else if (only.curve->isKindOf(AcGe::kCircArc3d)) {
            AcGeCircArc3d circle = static_cast<const AcGeCircArc3d&>(*only.curve);
            // A copy of the arc swept a full turn from its start angle stands for its circle.
            circle.setAngles(circle.startAng(), circle.startAng() + 2 * std::numbers::pi);
            pointOnCurve = circle.closestPointTo(givenPnt);
            return Acad::eOk;
        }
    }
    path.closestParam(givenPnt, pointOnCurve);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& givenPnt, const AcGeVector3d& direction,
                                               AcGePoint3d& pointOnCurve, bool extend) const {
    if (direction.isZeroLength()) return Acad::eInvalidInput;
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    // This is the plane through GIVENPNT normal to DIRECTION. A zero DIRECTION was refused above,
    // since it gives no such plane.
    cadhost::FlatPaths flat(AcGePlane(givenPnt, direction));
    flat.add(path, extend);
    return flat.closestTo(givenPnt, pointOnCurve) ? Acad::eOk : Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    const double start = path.startParam(), end = path.endParam();
    const bool wraps = path.isClosed();
    auto margin = [&path](double p) { return path.paramMargin(p); };
    std::vector<double> cuts;
    for (double p : params) {
        // On a closed path the end is the start, so a cut there moves to START. A closed path
        // accepts cuts from just before START up to END, while an open one accepts them only
        // strictly inside its ends, narrowed by paramMargin. Parameters off the path are dropped,
        // not refused.
        if (wraps && std::fabs(p - end) <= margin(p)) p = start;
        const bool inside = wraps ? p >= start - margin(p) && p < end : p > start + margin(p) && p < end - margin(p);
        if (inside) cuts.push_back(std::max(p, start));
    }
    std::sort(cuts.begin(), cuts.end());
    // After sorting, a cut within the margin of the one before it is dropped as a duplicate. If no
    // cut is left there is nothing to split, and the result is eInvalidInput.
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [&](double a, double b) { return b - a <= margin(b); }),
               cuts.end());
    if (cuts.empty()) return Acad::eInvalidInput;

    std::vector<std::pair<double, double>> spans;
    // An open path keeps its ends as outer bounds, so range [0, 4] with cuts 1 and 3 gives [0,1],
    // [1,3] and [3,4]. A closed path has no seam piece: its last span runs a full period past the
    // last cut back to the first, so the same cuts give [1,3] and [3,5]. A single cut gives one
    // span round the whole loop.
    if (!wraps) spans.emplace_back(start, cuts.front());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) spans.emplace_back(cuts[i], cuts[i + 1]);
    spans.emplace_back(cuts.back(), wraps ? cuts.front() + (end - start) : end);

    cadhost::OwnedParts made;
    for (const auto& span : spans) {
        AcDbCurve* piece = pieceBetween(span.first, span.second);
        // If pieceBetween fails, the split ends with eNotApplicable. CURVESEGMENTS receives pieces
        // through handOver only after every one has been made.
        if (!piece) return Acad::eNotApplicable;
        made.emplace_back(piece);
        piece->setPropertiesFrom(this);
        cadhost::copyXData(*this, *piece);
    }
    cadhost::handOver(made, curveSegments);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    AcGeDoubleArray params;
    for (const AcGePoint3d& p : points) {
        double param = 0.0;
        // Every point must lie on the curve, or nothing is split.
        if (!path.paramAtPoint(p, param)) return Acad::eInvalidInput;
        params.append(param);
    }
    return getSplitCurves(params, curveSegments);
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    if (Acad::ErrorStatus es = getPlane(plane, planarity)) return es;
    // A linear curve encloses nothing. Otherwise the area is the region closed by the chord from
    // end to start, seen along the curve's plane normal, with its sign dropped.
    area = planarity == AcDb::kLinear ? 0.0 : std::fabs(path.signedArea(plane.normal()));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getGeomExtents(AcDbExtents& extents) const {
    cadhost::CurvePath path;
    if (Acad::ErrorStatus es = pathOf(*this, path)) return es;
    // A ray has none; nor has a curve whose points overflow.
    if (!std::isfinite(path.endParam())) return Acad::eInvalidExtents;
    AcDbExtents found;
    path.addExtents(found);
    const auto finite = [](const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    // EXTENTS is written only when the box is non-empty and finite, so a failed call leaves it as
    // it was.
    if (found.isEmpty() || !finite(found.minPoint()) || !finite(found.maxPoint())) return Acad::eInvalidExtents;
    extents = found;
    return Acad::eOk;
}
