#include "trimhandlers.h"

#include <algorithm>
#include <cmath>

#include "curveroutines.h"
#include "db/blocktablerecord.h"
#include "db/dimension.h"
#include "db/polyline2d.h"
#include "dbroutines.h"
#include "db/text.h"
#include "ge/plane.h"

namespace {

AcDbEntity* CloneEntity(const AcDbEntity* entity) { return static_cast<AcDbEntity*>(entity->clone()); }

bool SamePlanPoint(const AcGePoint3d& a, const AcGePoint2d& b) {
    return AcGePoint2d(a.x, a.y).isEqualTo(b, AcGeContext::gTol);
}

// The point halfway along the curve's parameters, where a piece cut at the
// boundary lies clear of it.
bool MiddlePoint(const AcDbCurve* curve, AcGePoint3d& point) {
    double start = 0.0, end = 0.0;
    if (curve->getStartParam(start) != Acad::eOk || curve->getEndParam(end) != Acad::eOk) return false;
    const double middle = (start + end) / 2;
    return curve->getPointAtParam(middle, point) == Acad::eOk || ShiftedPointAtParam(curve, middle, point) == 0;
}

}  // namespace

// ---- result ----

void TrimmedResult::Absorb(TrimmedResult& other) {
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
}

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
}

// ---- boundary and helpers ----

TrimBoundary::TrimBoundary(const AcDbPolyline* polyline) : polyline_(polyline) {
    valid_ = polyline && polyline->isClosed() && ring_.SetFromLwPolyline(polyline) == Acad::eOk &&
             ring_.VertexCount() >= 2;
}

int TrimBoundary::PointInBoundary(const AcGePoint3d& point) const {
    if (!valid_) return -1;
    return ring_.PointContainment(AcGePoint2d(point.x, point.y));
}

int CurveEndAtPoint(const AcDbCurve* curve, const AcGePoint2d& point) {
    AcGePoint3d end;
    if (curve->getStartPoint(end) == Acad::eOk && SamePlanPoint(end, point)) return -1;
    if (curve->getEndPoint(end) != Acad::eOk) return 0;
    return SamePlanPoint(end, point) ? 1 : 0;
}

int CollectEntitiesOfClass(const AcDbObjectIdArray& ids, AcRxClass* entityClass, AcDbVoidPtrArray& out) {
    for (AcDbObjectId id : ids) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        if (entity->isKindOf(entityClass)) out.append(entity);
        else entity->close();
    }
    return out.length();
}

void DeleteEntities(AcDbVoidPtrArray& entities) {
    for (void* p : entities) delete static_cast<AcDbEntity*>(p);
    entities.setLogicalLength(0);
}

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
    if (flags & kAppendInsidePieces) result.AddInsidePiece(CloneEntity(entity));
    return 0;
}

int BaseTrimHandler::AddOutsidePiece(const AcDbEntity* entity, TrimmedResult& result) {
    if (flags & kAppendOutsidePieces) result.AddOutsidePiece(CloneEntity(entity));
    return 0;
}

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

int BaseTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    if (!entity->objectId().isNull()) result.crossingIds.append(entity->objectId());
    return 0;
}

void BaseTrimHandler::KeepPiece(AcDbEntity* piece, bool inside, TrimmedResult& result) const {
    if (inside && (flags & kAppendInsidePieces)) result.AddInsidePiece(piece);
    else if (!inside && (flags & kAppendOutsidePieces)) result.AddOutsidePiece(piece);
    else delete piece;
}

TrimPosition BaseTrimHandler::Classify(const AcDbEntity* entity) const {
    AcGePoint3dArray hits;
    if (boundary.Curve()->intersectWith(entity, AcDb::kOnBothOperands, AcGePlane::kXYPlane, hits) == Acad::eOk &&
        !hits.isEmpty())
        return kCrossing;
    AcDbExtents box;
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

// An entity touching the boundary is recorded like one wholly on its side,
// so a drawing entity is given back or copied by its id exactly once.
int BaseTrimHandler::Handle(const AcDbEntity* entity, TrimmedResult& result) {
    if (!IsApplicable(entity)) return next ? next->Handle(entity, result) : Acad::eNotThatKindOfClass;
    switch (Classify(entity)) {
        case kInside:
        case kInsideTouching: return OnInside(entity, result);
        case kOutside:
        case kOutsideTouching: return OnOutside(entity, result);
        case kCrossing: return OnCrossing(entity, result);
        default: return 0;
    }
}

// ---- curves ----

bool CurveTrimHandler::IsApplicable(const AcDbEntity* entity) const { return entity->isKindOf(AcDbCurve::desc()); }

TrimPosition CurveTrimHandler::Classify(const AcDbEntity* entity) const {
    const auto* curve = static_cast<const AcDbCurve*>(entity);
    AcGePoint3dArray hits;
    ShiftedIntersectWithProjected(curve, boundary.Curve(), AcDb::kOnBothOperands, AcGePlane::kXYPlane, hits);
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
    if (hits.length() > 2) return kCrossing;
    const int first = CurveEndAtPoint(curve, AcGePoint2d(hits[0].x, hits[0].y));
    const int second = hits.length() == 2 ? CurveEndAtPoint(curve, AcGePoint2d(hits[1].x, hits[1].y)) : first;
    if (first == 0 || second == 0 || (hits.length() == 2 && first == second)) return kCrossing;
    // Touching only at its ends: the middle tells the side.
    AcGePoint3d middle;
    if (!MiddlePoint(curve, middle)) return kCrossing;
    return byPoint(middle, kInsideTouching, kOutsideTouching);
}

int CurveTrimHandler::SplitAtIntersections(const AcDbCurve* curve, AcDbVoidPtrArray& pieces) const {
    AcGePoint3dArray hits;
    ShiftedIntersectWithProjected(curve, boundary.Curve(), AcDb::kOnBothOperands, AcGePlane::kXYPlane, hits);
    double start = 0.0, end = 0.0;
    if (curve->getStartParam(start) != Acad::eOk || curve->getEndParam(end) != Acad::eOk)
        return Acad::eNotApplicable;
    const bool closed = curve->isClosed();
    AcGeDoubleArray params;
    for (const AcGePoint3d& hit : hits) {
        double param = 0.0;
        AcGePoint3d onCurve;
        if (curve->getParamAtPoint(hit, param) != Acad::eOk &&
            (curve->getClosestPointTo(hit, onCurve) != Acad::eOk ||
             curve->getParamAtPoint(onCurve, param) != Acad::eOk))
            return Acad::eInvalidInput;
        const double margin = 1e-10 * (1.0 + std::fabs(param));
        if (closed || (param > start + margin && param < end - margin)) params.append(param);
    }
    if (params.isEmpty()) return 0;
    std::sort(params.begin(), params.end());
    params.setLogicalLength(static_cast<int>(
        std::unique(params.begin(), params.end(),
                    [](double a, double b) { return b - a <= 1e-10 * (1.0 + std::fabs(b)); }) -
        params.begin()));
    AcDbVoidPtrArray made;
    if (int es = SplitCurveAtParams(curve, params, made)) {
        DeleteEntities(made);
        return es;
    }
    pieces.append(made);
    return 0;
}

int CurveTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    const auto* curve = static_cast<const AcDbCurve*>(entity);
    AcDbVoidPtrArray pieces;
    if (int es = SplitAtIntersections(curve, pieces)) return es;
    // Met only at its ends or touched: not cut, the middle tells the side.
    if (pieces.isEmpty()) {
        AcGePoint3d middle;
        if (!MiddlePoint(curve, middle)) return Acad::eNotApplicable;
        return boundary.PointInBoundary(middle) < 0 ? OnOutside(entity, result) : OnInside(entity, result);
    }
    BaseTrimHandler::OnCrossing(entity, result);
    for (void* p : pieces) {
        auto* piece = static_cast<AcDbCurve*>(p);
        AcGePoint3d middle;
        const bool inside = !MiddlePoint(piece, middle) || boundary.PointInBoundary(middle) >= 0;
        KeepPiece(piece, inside, result);
    }
    return 0;
}

// ---- block references ----

bool BlockTrimHandler::IsApplicable(const AcDbEntity* entity) const {
    return entity->isKindOf(AcDbBlockReference::desc());
}

// The block's entities and the attributes, each a new entity in world
// coordinates, sorted into PARTS; the first failure.
int BlockTrimHandler::HandleParts(const AcDbBlockReference* reference, TrimmedResult& parts) {
    AcDbObjectIdArray ids;
    if (int es = GetBlockEntityIds(reference, ids)) return es;
    AcDbVoidPtrArray entities;
    CollectEntitiesOfClass(ids, AcDbEntity::desc(), entities);
    const AcGeMatrix3d toWorld = reference->blockTransform();
    int es = 0;
    for (void* p : entities) {
        auto* entity = static_cast<AcDbEntity*>(p);
        if (es == 0) {
            AcDbEntity* part = nullptr;
            es = entity->getTransformedCopy(toWorld, part);
            if (es == 0) es = Handle(part, parts);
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
        es = Handle(&text, parts);
    }
    return es;
}

int BlockTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    const auto* reference = static_cast<const AcDbBlockReference*>(entity);
    BaseTrimHandler::OnCrossing(entity, result);
    AcDbBlockTableRecord* record = nullptr;
    bool explodable = false;
    if (acdbOpenObject(record, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        explodable = record->explodable();
        record->close();
    }
    // Whole or not at all: parts of a reference that cannot be taken apart
    // completely are dropped and the reference stays whole, inside.
    TrimmedResult parts;
    if (!explodable || HandleParts(reference, parts) != 0) return AddInsidePiece(entity, result);
    result.Absorb(parts);
    return 0;
}

// ---- dimensions ----

bool DimensionTrimHandler::IsApplicable(const AcDbEntity* entity) const {
    return entity->isKindOf(AcDbDimension::desc());
}

int DimensionTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    AcDbVoidPtrArray parts;
    const Acad::ErrorStatus exploded = entity->explode(parts);
    TrimmedResult sorted;
    int es = parts.isEmpty() ? (exploded ? exploded : Acad::eNotApplicable) : 0;
    for (void* p : parts)
        if (es == 0) es = Handle(static_cast<AcDbEntity*>(p), sorted);
    DeleteEntities(parts);
    // A dimension that cannot be taken apart stays whole, inside.
    BaseTrimHandler::OnCrossing(entity, result);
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
    curveHandler->SetNext(this);
    blockHandler->SetNext(this);
    dimensionHandler->SetNext(this);
}

int EntityTrimHandler::OnCrossing(const AcDbEntity* entity, TrimmedResult& result) {
    BaseTrimHandler::OnCrossing(entity, result);
    return AddInsidePiece(entity, result);
}

int EntityTrimHandler::Handle(const AcDbEntity* entity, TrimmedResult& result) {
    if (entity->isKindOf(AcDbCurve::desc())) return curveHandler->Handle(entity, result);
    if (entity->isKindOf(AcDbBlockReference::desc())) return blockHandler->Handle(entity, result);
    if (entity->isKindOf(AcDbDimension::desc())) return dimensionHandler->Handle(entity, result);
    return BaseTrimHandler::Handle(entity, result);
}
