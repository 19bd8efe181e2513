/*
 * Sorts drawing entities against a closed boundary polyline into a TrimmedResult. The result holds
 * the ids of entities wholly inside, outside or crossing, and new pieces in no database, which it
 * owns until they leave it or are cleared. TrimBoundary checks that its ring does not cover itself
 * and keeps each segment's box in a spatial tree: the tree speeds up point tests, and it cuts out
 * the boundary stretches near an entity for intersection. EntityTrimHandler sends each entity by
 * class to the curve, block or dimension handler. Each of those has the root as its next handler,
 * so the parts a block or dimension is taken apart into go through the same dispatch. Crossing
 * curves are split at their cuts.
 */
#include "trimhandlers.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "curveroutines.h"
#include "db/blocktablerecord.h"
#include "db/dimension.h"
#include "db/polyline2d.h"
#include "db/proxy.h"
#include "dbroutines.h"
#include "db/text.h"
#include "ge/plane.h"
#include "ringintersection.h"

namespace {

// The clone is in no database; whoever receives it owns it.
AcDbEntity* CloneEntity(const AcDbEntity* entity) { return static_cast<AcDbEntity*>(entity->clone()); }

// Only x and y are compared, within the global equal-point tolerance; the z of A is ignored.
bool SamePlanPoint(const AcGePoint3d& a, const AcGePoint2d& b) {
    return AcGePoint2d(a.x, a.y).isEqualTo(b, AcGeContext::gTol);
}

// The curve's point at PARAM, also far from the origin.
bool PointAtParam(const AcDbCurve* curve, double param, AcGePoint3d& point) {
    // When the curve's own evaluation fails, ShiftedPointAtParam is tried, and its 0 counts as
    // success.
    return curve->getPointAtParam(param, point) == Acad::eOk || ShiftedPointAtParam(curve, param, point) == 0;
}

}  // namespace

// ---- result ----

void TrimmedResult::Absorb(TrimmedResult& other) {
    // Everything in OTHER moves here and OTHER is emptied, so a later Clear of OTHER cannot delete
    // pieces this result now holds.
    insideIds.append(other.insideIds);
    crossingIds.append(other.crossingIds);
    outsideIds.append(other.outsideIds);
    insidePieces.append(other.insidePieces);
    outsidePieces.append(other.outsidePieces);
    other.insideIds.setLogicalLength(0);
    other.crossingIds.setLogicalLength(0);
    other.outsideIds.setLogicalLength(0);
    other.insidePieces.setLogicalLength(0);
    other.outsidePieces.setLogicalLength(0);
    keptWhole.insert(keptWhole.end(), other.keptWhole.begin(), other.keptWhole.end());
    other.keptWhole.clear();
}

// Null slots are skipped, and a piece that already has an object id belongs to a database and is
// not deleted here; every list ends empty.
void TrimmedResult::Clear() {
    for (AcDbVoidPtrArray* pieces : {&insidePieces, &outsidePieces}) {
        for (void* p : *pieces) {
            auto* entity = static_cast<AcDbEntity*>(p);
            if (entity && entity->objectId().isNull()) delete entity;
        }
        pieces->setLogicalLength(0);
    }
    insideIds.setLogicalLength(0);
    crossingIds.setLogicalLength(0);
    outsideIds.setLogicalLength(0);
    keptWhole.clear();
}

// ---- boundary and helpers ----

TrimBoundary::TrimBoundary(const AcDbPolyline* polyline) : polyline_(polyline) {
    // A boundary standing on edge encloses nothing in plan.
    if (!polyline || !polyline->isClosed() ||
        std::fabs(polyline->normal().normal().z) < AcGeContext::gTol.equalVector() ||
        ring_.SetFromLwPolyline(polyline) != Acad::eOk || ring_.VertexCount() < 2)
        return;
    // The ring traced with points along its arcs, for the test that it does
    // not cover itself, and each segment's box, for the index.
    AcGePoint2dArray traced;
    // Each box is paired with its segment's index, which the spatial tree gives back on queries.
    std::vector<std::pair<SegmentBox, int>> boxes;
    // The largest absolute vertex coordinate; it scales the margin, e.g. vertices out at x = 1e6
    // add 0.001 to the equal-point tolerance.
    double reach = 0.0;
    const AcGePoint2dArray& vertices = ring_.Vertices();
    for (int i = 0; i < vertices.length(); ++i) {
        const AcGePoint2d& from = vertices[i];
        // The index wraps, so the last segment runs back to vertex 0 and closes the ring.
        const AcGePoint2d& to = vertices[(i + 1) % vertices.length()];
        traced.append(from);
        reach = std::max({reach, std::fabs(from.x), std::fabs(from.y)});
        // When no segment comes back, the straight line FROM to TO is boxed in its place.
        const std::unique_ptr<AcGeCurve2d> segment = ring_.GetSegmentAt(i);
        if (segment && segment->isKindOf(AcGe::kCircArc2d)) {
            const auto& arc = static_cast<const AcGeCircArc2d&>(*segment);
            // Points along the arc, in the ring's order from FROM to TO.
            constexpr int kSteps = 8;
            std::vector<AcGePoint2d> along;
            for (int k = 1; k < kSteps; ++k)
                along.push_back(arc.evalPoint(arc.startAng() + (arc.endAng() - arc.startAng()) * k / kSteps));
            // The arc's angles may run from TO to FROM; when the first point lies farther from
            // FROM than the last, the list is reversed so the traced ring keeps its order.
            if (along.front().distanceTo(from) > along.back().distanceTo(from)) std::reverse(along.begin(), along.end());
            for (const AcGePoint2d& p : along) traced.append(p);
        }
        boxes.emplace_back(segment ? SegmentBoxOf(*segment, 0.0) : SegmentBoxOf(AcGeLineSeg2d(from, to), 0.0), i);
    }
    // A ring that crosses or covers itself leaves valid_ false, so every point later tests as
    // outside.
    if (!IsSimpleRing(traced.asArrayPtr(), traced.asArrayPtr() + traced.length())) return;
    margin_ = AcGeContext::gTol.equalPoint() + 1e-9 * reach;
    // The highest box top plus the margin: a ray box that reaches this high meets every segment
    // above a point.
    for (const auto& [box, index] : boxes) top_ = std::max(top_, box.max_corner().get<1>() + margin_);
    // The tree is built in one go from every segment box.
    segments_ = decltype(segments_)(boxes);
    valid_ = true;
}

// The ring's own test (the half-open rule of an upward ray, arcs included)
// over the segments whose boxes the ray reaches; the others it misses. A
// small ring is tested whole, by the test it has for few vertices. The ring
// lies in the polyline's own coordinates (a mirrored polyline's x runs
// against the world's): the point is seen there, straight above or below.
int TrimBoundary::PointInBoundary(const AcGePoint3d& point) const {
    // 1 inside, -1 outside, 0 on the boundary; an invalid boundary answers -1 for every point.
    if (!valid_) return -1;
    const AcGePoint2d at = InPolylineCoordinates(polyline_, point);
    const AcGePoint2dArray& vertices = ring_.Vertices();
    const int n = vertices.length();
    // Under 16 vertices the tree is skipped.
    if (n < 16) return ring_.PointContainment(at);
    // Segments are only looked up as arcs when the ring has bulges; otherwise each one goes
    // straight to the edge test.
    const bool arcs = ring_.HasBulges();
    // A thin column around the point that runs from just below it up to top_. E.g. point (5, 2)
    // with margin 0.001 and top_ 10 gives x 4.999 to 5.001 and y 1.999 to 10; a segment whose box
    // misses the column cannot cross the upward ray.
    const SegmentBox ray(SegmentCorner(at.x - margin_, at.y - margin_), SegmentCorner(at.x + margin_, std::max(top_, at.y)));
    int crossings = 0;
    for (auto it = segments_.qbegin(boost::geometry::index::intersects(ray)); it != segments_.qend(); ++it) {
        const int i = it->second;
        if (arcs) {
            const std::unique_ptr<AcGeCurve2d> segment = ring_.GetSegmentAt(i);
            if (segment && segment->isKindOf(AcGe::kCircArc2d)) {
                const auto& arc = static_cast<const AcGeCircArc2d&>(*segment);
                // A point on an arc ends the test as on the boundary.
                if (arc.isOn(at, AcGeContext::gTol)) return 0;
                // An arc can cross a vertical ray twice, so its count is added rather than one.
                crossings += ring_detail::ArcCrossingsOfUpwardRay(arc, at);
                continue;
            }
        }
        // A straight edge counts at most one crossing; a point on it ends the test at once.
        switch (polygon_detail::CrossingOfUpwardRay(vertices[i], vertices[(i + 1) % n], at, AcGeContext::gTol)) {
        case polygon_detail::EdgeCrossing::kOnEdge: return 0;
        case polygon_detail::EdgeCrossing::kCrosses: ++crossings; break;
        case polygon_detail::EdgeCrossing::kMisses: break;
        }
    }
    // Odd counts mean inside: 3 crossings give 1, 2 give -1.
    return crossings % 2 == 1 ? 1 : -1;
}

// Open polylines, each one run of consecutive boundary segments whose boxes meet BOX widened by
// the margin. When every segment is near, WHOLE is set and nothing is returned, so the caller uses
// the whole boundary; when none is near, the list is empty and WHOLE is false.
std::vector<std::unique_ptr<AcDbPolyline>> TrimBoundary::StretchesNear(const AcDbExtents& box, bool& whole) const {
    std::vector<std::unique_ptr<AcDbPolyline>> stretches;
    // The box in the polyline's own coordinates: the box around its corners there.
    const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    // All four corners are taken into the polyline's plane, which may be rotated or mirrored
    // there, and the query is the box around them.
    for (const AcGePoint3d& corner : {lo, AcGePoint3d(lo.x, hi.y, lo.z), AcGePoint3d(hi.x, lo.y, lo.z), hi}) {
        const AcGePoint2d own = InPolylineCoordinates(polyline_, corner);
        x0 = std::min(x0, own.x);
        y0 = std::min(y0, own.y);
        x1 = std::max(x1, own.x);
        y1 = std::max(y1, own.y);
    }
    const SegmentBox query(SegmentCorner(x0 - margin_, y0 - margin_), SegmentCorner(x1 + margin_, y1 + margin_));
    std::vector<int> near;
    for (auto it = segments_.qbegin(boost::geometry::index::intersects(query)); it != segments_.qend(); ++it)
        near.push_back(it->second);
    const int n = ring_.VertexCount();
    // The tree holds each segment once, so the count reaches n only when every segment was met.
    whole = static_cast<int>(near.size()) == n;
    if (whole || near.empty()) return stretches;
    std::sort(near.begin(), near.end());
    // Runs of consecutive segments; a run through the closing segment goes on with segment 0.
    size_t first = 0;
    // E.g. n = 6 with near {0, 1, 4, 5}: first stops at 2, and the rotation gives {4, 5, 0, 1},
    // one run through the closing segment.
    if (near.front() == 0 && near.back() == n - 1) {
        while (first < near.size() && near[first] == static_cast<int>(first)) ++first;
        std::rotate(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(first), near.end());
    }
    for (size_t k = 0; k < near.size();) {
        auto stretch = std::make_unique<AcDbPolyline>();
        // Elevation and normal are copied so the stretch lies in the world where the boundary
        // does.
        stretch->setElevation(polyline_->elevation());
        stretch->setNormal(polyline_->normal());
        unsigned at = 0;
        int segment = near[k];
        for (;;) {
            AcGePoint2d point;
            double bulge = 0.0;
            // The segment's start vertex with its bulge, so an arc segment stays an arc.
            polyline_->getPointAt(static_cast<unsigned>(segment), point);
            polyline_->getBulgeAt(static_cast<unsigned>(segment), bulge);
            stretch->addVertexAt(at++, point, bulge);
            ++k;
            // The run goes on while the next near index is the current one's successor modulo n.
            if (k == near.size() || near[k] != (segment + 1) % n) break;
            segment = near[k];
        }
        AcGePoint2d end;
        // The run's last segment ends at the following vertex, added with no bulge to close the
        // open stretch.
        polyline_->getPointAt(static_cast<unsigned>((segment + 1) % n), end);
        stretch->addVertexAt(at, end);
        stretches.push_back(std::move(stretch));
    }
    return stretches;
}

// -1 when POINT is the curve's start in plan, 1 when it is the end, 0 for neither or an unreadable
// end; a closed curve's shared end answers -1.
int CurveEndAtPoint(const AcDbCurve* curve, const AcGePoint2d& point) {
    AcGePoint3d end;
    if (curve->getStartPoint(end) == Acad::eOk && SamePlanPoint(end, point)) return -1;
    if (curve->getEndPoint(end) != Acad::eOk) return 0;
    return SamePlanPoint(end, point) ? 1 : 0;
}

// Matching entities stay open for read in OUT, and the caller must close them; the others are
// closed, and ids that cannot be opened are skipped. Returns OUT's whole length, including entries
// it held before.
int CollectEntitiesOfClass(const AcDbObjectIdArray& ids, AcRxClass* entityClass, AcDbVoidPtrArray& out) {
    for (AcDbObjectId id : ids) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        if (entity->isKindOf(entityClass)) out.append(entity);
        else entity->close();
    }
    return out.length();
}

// Each entity is deleted and the array left empty.
void DeleteEntities(AcDbVoidPtrArray& entities) {
    for (void* p : entities) delete static_cast<AcDbEntity*>(p);
    entities.setLogicalLength(0);
}

// Entity ids of the block the reference uses, deleted ones skipped; ids found before a failure
// stay in IDS. The iterator and record are released on every path after the open.
int GetBlockEntityIds(const AcDbBlockReference* reference, AcDbObjectIdArray& ids) {
    AcDbBlockTableRecord* record = nullptr;
    if (Acad::ErrorStatus es = acdbOpenObject(record, reference->blockTableRecord(), AcDb::kForRead)) return es;
    AcDbBlockTableRecordIterator* it = nullptr;
    Acad::ErrorStatus es = record->newIterator(it, true, true);
    for (; es == Acad::eOk && !it->done(); it->step(true, true)) {
        AcDbObjectId id;
        es = it->getEntityId(id);
        if (es == Acad::eOk) ids.append(id);
    }
    delete it;
    record->close();
    return es;
}

// ---- base handler ----

int BaseTrimHandler::AddInsidePiece(const AcDbEntity* entity, TrimmedResult& result) {
    // A clone is kept only under kAppendInsidePieces; otherwise nothing is recorded. Always 0.
    if (flags & kAppendInsidePieces) result.AddInsidePiece(CloneEntity(entity));
    return 0;
}

int BaseTrimHandler::AddOutsidePiece(const AcDbEntity* entity, TrimmedResult& result) {
    if (flags & kAppendOutsidePieces) result.AddOutsidePiece(CloneEntity(entity));
    return 0;
}

// An entity with no id is a part in no database, so it can only become a piece; a drawing entity
// is recorded by its id.
int BaseTrimHandler::OnInside(const AcDbEntity* entity, TrimmedResult& result) {
    if (entity->objectId().isNull()) return AddInsidePiece(entity, result);
    result.insideIds.append(entity->objectId());
    return 0;
}

int BaseTrimHandler::OnOutside(const AcDbEntity* entity, TrimmedResult& result) {
    if (entity->objectId().isNull()) return AddOutsidePiece(entity, result);
    result.outsideIds.append(entity->objectId());
    return 0;
}

// Parts with no id are not listed; what is kept of them is the pieces the subclasses make.
int BaseTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    if (!entity->objectId().isNull()) result.crossingIds.append(entity->objectId());
    return 0;
}

// PIECE is owned from here on: it goes into the result or is deleted.
void BaseTrimHandler::KeepPiece(AcDbEntity* piece, bool inside, TrimmedResult& result) const {
    if (inside && (flags & kAppendInsidePieces)) result.AddInsidePiece(piece);
    else if (!inside && (flags & kAppendOutsidePieces)) result.AddOutsidePiece(piece);
    else delete piece;
}

// Any meeting with the boundary makes it crossing. Otherwise the four corners of its extents
// decide: all inside or all outside give those sides, and a mix with none on the boundary is
// crossing. E.g. two inside and two on give kInsideTouching, one inside, one outside and two on
// give kCrossing, and outside with on gives kOutsideTouching.
TrimPosition BaseTrimHandler::Classify(const AcDbEntity* entity) const {
    AcGePoint3dArray hits;
    BoundaryHits(entity, hits);
    if (!hits.isEmpty()) return kCrossing;
    AcDbExtents box;
    // Without extents the entity gets kNoPosition, which Handle records nowhere.
    if (entity->getGeomExtents(box) != Acad::eOk) return kNoPosition;
    const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    int inside = 0, outside = 0, on = 0;
    for (const AcGePoint3d& corner : {lo, AcGePoint3d(lo.x, hi.y, 0), hi, AcGePoint3d(hi.x, lo.y, 0)}) {
        switch (boundary.PointInBoundary(corner)) {
            case 1: ++inside; break;
            case -1: ++outside; break;
            default: ++on;
        }
    }
    if (inside == 4) return kInside;
    if (outside == 4) return kOutside;
    if (on == 0) return kCrossing;
    if (outside == 0) return kInsideTouching;
    return inside > 0 ? kCrossing : kOutsideTouching;
}

void BaseTrimHandler::BoundaryHits(const AcDbEntity* entity, AcGePoint3dArray& hits) const {
    // A curve entity is met through the projected, shifted intersection; any other entity through
    // the boundary part's own intersectWith. Both use the XY plane and points on both operands.
    auto meet = [&](const AcDbCurve* part, AcGePoint3dArray& found) {
        if (const auto* curve = AcDbCurve::cast(entity))
            ShiftedIntersectWithProjected(curve, part, AcDb::kOnBothOperands, AcGePlane::kXYPlane, found);
        else
            part->intersectWith(entity, AcDb::kOnBothOperands, AcGePlane::kXYPlane, found);
    };
    AcDbExtents box;
    bool whole = true;
    std::vector<std::unique_ptr<AcDbPolyline>> stretches;
    // When the extents fail, WHOLE stays true and the whole boundary is intersected; when no
    // stretch is near, there are no hits.
    if (entity->getGeomExtents(box) == Acad::eOk) stretches = boundary.StretchesNear(box, whole);
    if (whole) return meet(boundary.Curve(), hits);
    // Only the stretches near the entity can meet it.
    for (const auto& stretch : stretches) {
        AcGePoint3dArray found;
        meet(stretch.get(), found);
        hits.append(found);
    }
}

// An entity touching the boundary is recorded like one wholly on its side,
// so a drawing entity is given back or copied by its id exactly once.
int BaseTrimHandler::Handle(const AcDbEntity* entity, TrimmedResult& result) {
    // Without a next handler the nonzero status stops the caller's walk.
    if (!IsApplicable(entity)) return next ? next->Handle(entity, result) : Acad::eNotThatKindOfClass;
    switch (Classify(entity)) {
        case kInside:
        case kInsideTouching: return OnInside(entity, result);
        case kOutside:
        case kOutsideTouching: return OnOutside(entity, result);
        case kCrossing: return OnCrossing(entity, result);
        // kNoPosition: the entity is left out with no error.
        default: return 0;
    }
}

// ---- curves ----

bool CurveTrimHandler::IsApplicable(const AcDbEntity* entity) const { return entity->isKindOf(AcDbCurve::desc()); }

// No hits: the start point's side decides, and a start on the boundary makes it crossing. With
// hits, every hit must be a different end of the curve. E.g. a line from a boundary point inward
// has one hit, at its start (-1), so its middle decides and gives kInsideTouching.
TrimPosition CurveTrimHandler::Classify(const AcDbEntity* entity) const {
    const auto* curve = static_cast<const AcDbCurve*>(entity);
    AcGePoint3dArray hits;
    BoundaryHits(curve, hits);
    auto byPoint = [&](const AcGePoint3d& point, TrimPosition in, TrimPosition out) {
        switch (boundary.PointInBoundary(point)) {
            case 1: return in;
            case -1: return out;
            default: return kCrossing;
        }
    };
    if (hits.isEmpty()) {
        AcGePoint3d start;
        if (curve->getStartPoint(start) != Acad::eOk) return kNoPosition;
        return byPoint(start, kInside, kOutside);
    }
    // Three or more meeting points cannot all be ends.
    if (hits.length() > 2) return kCrossing;
    const int first = CurveEndAtPoint(curve, AcGePoint2d(hits[0].x, hits[0].y));
    const int second = hits.length() == 2 ? CurveEndAtPoint(curve, AcGePoint2d(hits[1].x, hits[1].y)) : first;
    if (first == 0 || second == 0 || (hits.length() == 2 && first == second)) return kCrossing;
    // Touching only at its ends: a point clear of them tells the side.
    double start = 0.0, end = 0.0;
    if (curve->getStartParam(start) != Acad::eOk || curve->getEndParam(end) != Acad::eOk) return kCrossing;
    switch (SideBetween(curve, start, end)) {
        case 1: return kInsideTouching;
        case -1: return kOutsideTouching;
        default: return kCrossing;
    }
}

// Samples the half, quarter and three-quarter points of [FROM, TO]; the first that is not on the
// boundary gives its side. 0 when all are on it or none can be evaluated.
int CurveTrimHandler::SideBetween(const AcDbCurve* curve, double from, double to) const {
    double start = 0.0, end = 0.0;
    if (curve->getStartParam(start) != Acad::eOk || curve->getEndParam(end) != Acad::eOk) return 0;
    for (double along : {0.5, 0.25, 0.75}) {
        double param = from + (to - from) * along;
        // Round the start of a closed curve.
        if (param > end) param -= end - start;
        if (param < start) param += end - start;
        AcGePoint3d point;
        if (!PointAtParam(curve, param, point)) continue;
        if (const int side = boundary.PointInBoundary(point)) return side;
    }
    return 0;
}

// Nonzero on failure. When there are cuts, the pieces are appended to PIECES; when there are none,
// PIECES is untouched and SIDE gets the whole curve's side.
int CurveTrimHandler::SplitAtIntersections(const AcDbCurve* curve, AcDbVoidPtrArray& pieces, int& side) const {
    AcGePoint3dArray hits;
    BoundaryHits(curve, hits);
    double start = 0.0, end = 0.0;
    if (curve->getStartParam(start) != Acad::eOk || curve->getEndParam(end) != Acad::eOk)
        return Acad::eNotApplicable;
    const bool closed = curve->isClosed();
    AcGeDoubleArray params;
    for (const AcGePoint3d& hit : hits) {
        double param = 0.0;
        AcGePoint3d onCurve;
        // When a hit has no parameter of its own, the closest curve point is used; if that fails
        // too, the split fails.
        if (curve->getParamAtPoint(hit, param) != Acad::eOk &&
            (curve->getClosestPointTo(hit, onCurve) != Acad::eOk ||
             curve->getParamAtPoint(onCurve, param) != Acad::eOk))
            return Acad::eInvalidInput;
        // A relative margin, e.g. 1.01e-8 at parameter 100. An open curve's hits at its ends are
        // dropped, since a cut there makes no piece; a closed curve keeps every hit.
        const double margin = 1e-10 * (1.0 + std::fabs(param));
        if (closed || (param > start + margin && param < end - margin)) params.append(param);
    }
    std::sort(params.begin(), params.end());
    // Sorted, then near-equal parameters collapse into one, e.g. 0.5 and 0.5 + 1e-11.
    params.setLogicalLength(static_cast<int>(
        std::unique(params.begin(), params.end(),
                    [](double a, double b) { return b - a <= 1e-10 * (1.0 + std::fabs(b)); }) -
        params.begin()));
    // A meeting point is a cut only where the curve passes from one side to
    // the other: just before and just after a point where it only touches
    // the boundary and turns back, it lies on one side.
    const int n = params.length();
    const double period = end - start;
    AcGeDoubleArray cuts;
    for (int k = 0; k < n; ++k) {
        // The neighbours of a closed curve wrap round by one period; those of an open curve stop
        // at its ends.
        const double before = k > 0 ? params[k - 1] : closed ? params[n - 1] - period : start;
        const double after = k + 1 < n ? params[k + 1] : closed ? params[0] + period : end;
        // 1% of the nearer gap, capped at 0.1% of the range. E.g. range [0, 10] with hits at 1 and
        // 3: gaps 1 and 2, so step 0.01, sampling [0.98, 1] and [1, 1.02].
        const double step = std::min(0.01 * std::min(params[k] - before, after - params[k]), 1e-3 * period);
        const int sideBefore = step > 0.0 ? SideBetween(curve, params[k] - 2 * step, params[k]) : 0;
        const int sideAfter = step > 0.0 ? SideBetween(curve, params[k], params[k] + 2 * step) : 0;
        // An unknown side or a change of side makes a cut. A point where the curve touches and
        // turns back has the same side before and after, so it is no cut.
        if (sideBefore == 0 || sideBefore != sideAfter) cuts.append(params[k]);
    }
    if (cuts.isEmpty()) {
        // No real cut, e.g. a curve touching the boundary at one middle point: it is whole on this
        // side.
        side = SideBetween(curve, start, end);
        return 0;
    }
    AcDbVoidPtrArray made;
    // On failure the pieces made so far are deleted and PIECES is left as it was.
    if (int es = SplitCurveAtParams(curve, cuts, made)) {
        DeleteEntities(made);
        return es;
    }
    pieces.append(made);
    return 0;
}

int CurveTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    const auto* curve = static_cast<const AcDbCurve*>(entity);
    AcDbVoidPtrArray pieces;
    int side = 0;
    if (int es = SplitAtIntersections(curve, pieces, side)) return es;
    // Met only at its ends or touched: not cut, whole on its side.
    if (pieces.isEmpty()) return side < 0 ? OnOutside(entity, result) : OnInside(entity, result);
    // The original, if it has an id, is recorded as crossing; its pieces take its place.
    BaseTrimHandler::OnCrossing(entity, result);
    for (void* p : pieces) {
        auto* piece = static_cast<AcDbCurve*>(p);
        double start = 0.0, end = 0.0;
        const bool known = piece->getStartParam(start) == Acad::eOk && piece->getEndParam(end) == Acad::eOk;
        // Pieces whose parameters or side cannot be read go inside; KeepPiece owns each piece from
        // here.
        KeepPiece(piece, !known || SideBetween(piece, start, end) >= 0, result);
    }
    return 0;
}

// ---- block references ----

bool BlockTrimHandler::IsApplicable(const AcDbEntity* entity) const {
    return entity->isKindOf(AcDbBlockReference::desc());
}

// A reference to a block already being taken apart, or one past kMaxNesting, is skipped with 0 and
// recorded nowhere, which ends recursion. Non-references fall through to the base, which passes
// them on.
int BlockTrimHandler::Handle(const AcDbEntity* entity, TrimmedResult& result) {
    const auto* reference = AcDbBlockReference::cast(entity);
    if (reference && (takingApart.size() >= kMaxNesting ||
                      std::find(takingApart.begin(), takingApart.end(), reference->blockTableRecord()) !=
                          takingApart.end()))
        return 0;
    return BaseTrimHandler::Handle(entity, result);
}

namespace {
// Whether ENTITY of a block is an attribute definition (kept by the host as
// read): the reference shows its attribute in its place, not the definition.
bool IsAttributeDefinition(const AcDbEntity* entity) {
    const auto* kept = AcDbProxyEntity::cast(entity);
    return kept && kept->originalDxfName() == "ATTDEF";
}
}  // namespace

// The block's entities but attribute definitions, and the attributes, each a
// new entity in world coordinates, sorted into PARTS; the first failure.
int BlockTrimHandler::HandleParts(const AcDbBlockReference* reference, TrimmedResult& parts) {
    // Stops at the first failure; the caller then keeps the reference whole.
    AcDbObjectIdArray ids;
    if (int es = GetBlockEntityIds(reference, ids)) return es;
    AcDbVoidPtrArray entities;
    CollectEntitiesOfClass(ids, AcDbEntity::desc(), entities);
    const AcGeMatrix3d toWorld = reference->blockTransform();
    int es = 0;
    for (void* p : entities) {
        auto* entity = static_cast<AcDbEntity*>(p);
        // After a failure the remaining entities are only closed, since the collection left them
        // open.
        if (es == 0 && !IsAttributeDefinition(entity)) {
            AcDbEntity* part = nullptr;
            // A new entity in no database; when it cannot be made, e.g. for some entities under
            // uneven scale, the reference stays whole.
            es = entity->getTransformedCopy(toWorld, part);
            if (es == 0) es = Handle(part, parts);
            // Sorting records clones and pieces, never PART itself, so it is deleted here.
            delete part;
        }
        entity->close();
    }
    std::unique_ptr<AcDbObjectIterator> it(reference->attributeIterator());
    for (it->start(); es == 0 && !it->done(); it->step()) {
        const auto* attribute = static_cast<const AcDbAttribute*>(it->entity());
        if (attribute->isErased()) continue;
        // An invisible attribute has no text to show for it: the reference stays whole.
        if (attribute->isInvisible()) return Acad::eNotApplicable;
        // The text it shows, as a text of its own.
        const AcDbText text(*attribute);
        // The text is sorted like any entity; what is kept of it are clones.
        es = Handle(&text, parts);
    }
    return es;
}

int BlockTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    const auto* reference = static_cast<const AcDbBlockReference*>(entity);
    // Recorded as crossing before it is known whether it comes apart; when it stays whole, a clone
    // goes in as an inside piece.
    BaseTrimHandler::OnCrossing(entity, result);
    AcDbBlockTableRecord* record = nullptr;
    bool explodable = false;
    std::wstring blockName;
    if (acdbOpenObject(record, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        explodable = record->explodable();
        const ACHAR* name = nullptr;
        if (record->getName(name) == Acad::eOk && name) blockName = name;
        record->close();
    }
    // Whole or not at all: parts of a reference that cannot be taken apart
    // completely (not explodable, scaled unevenly in a part's plane) are
    // dropped and the reference stays whole, inside, and is told.
    TrimmedResult parts;
    // Nested references to this block are skipped while it is taken apart; the entry is popped on
    // both outcomes.
    takingApart.push_back(reference->blockTableRecord());
    const int taken = explodable ? HandleParts(reference, parts) : Acad::eNotApplicable;
    takingApart.pop_back();
    // Only a complete take-apart gives its parts' ids and pieces to the result.
    if (taken == 0) {
        result.Absorb(parts);
        return 0;
    }
    // A reference with no id is named by its block; a drawing reference by its handle in
    // upper-case hex, e.g. 0x2F gives "2F".
    if (reference->objectId().isNull()) {
        result.keptWhole.push_back(blockName);
    } else {
        wchar_t handle[24];
        std::swprintf(handle, 24, L"%llX", static_cast<unsigned long long>(reference->objectId().handle()));
        result.keptWhole.push_back(handle);
    }
    return AddInsidePiece(entity, result);
}

// ---- dimensions ----

bool DimensionTrimHandler::IsApplicable(const AcDbEntity* entity) const {
    return entity->isKindOf(AcDbDimension::desc());
}

int DimensionTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    AcDbVoidPtrArray parts;
    const Acad::ErrorStatus exploded = entity->explode(parts);
    TrimmedResult sorted;
    // No parts: explode's failure, or eNotApplicable when it succeeded with nothing. Sorting stops
    // at the first failure.
    int es = parts.isEmpty() ? (exploded ? exploded : Acad::eNotApplicable) : 0;
    for (void* p : parts)
        if (es == 0) es = Handle(static_cast<AcDbEntity*>(p), sorted);
    // The exploded parts are deleted, since sorting kept only clones and pieces of them.
    DeleteEntities(parts);
    // A dimension that cannot be taken apart stays whole, inside.
    BaseTrimHandler::OnCrossing(entity, result);
    // On failure what was sorted is not absorbed, and the whole dimension goes in as an inside
    // piece.
    if (es != 0) return AddInsidePiece(entity, result);
    result.Absorb(sorted);
    return 0;
}

// ---- root ----

EntityTrimHandler::EntityTrimHandler(const TrimBoundary& boundary, int flags)
    : BaseTrimHandler(boundary, flags),
      curveHandler(std::make_unique<CurveTrimHandler>(boundary, flags)),
      blockHandler(std::make_unique<BlockTrimHandler>(boundary, flags)),
      dimensionHandler(std::make_unique<DimensionTrimHandler>(boundary, flags)) {
    // Each sub-handler passes what it does not take back to the root, so parts of blocks and
    // dimensions go through this same dispatch.
    curveHandler->SetNext(this);
    blockHandler->SetNext(this);
    dimensionHandler->SetNext(this);
}

// An entity of no special class that crosses is not cut: it is recorded as crossing and kept whole
// inside.
int EntityTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    BaseTrimHandler::OnCrossing(entity, result);
    return AddInsidePiece(entity, result);
}

// Curves, block references and dimensions go to their own handlers; everything else is sorted by
// its extents' corners.
int EntityTrimHandler::Handle(const AcDbEntity* entity, TrimmedResult& result) {
    if (entity->isKindOf(AcDbCurve::desc())) return curveHandler->Handle(entity, result);
    if (entity->isKindOf(AcDbBlockReference::desc())) return blockHandler->Handle(entity, result);
    if (entity->isKindOf(AcDbDimension::desc())) return dimensionHandler->Handle(entity, result);
    return BaseTrimHandler::Handle(entity, result);
}
