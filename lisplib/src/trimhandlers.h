#pragma once
// The trimming engine: a chain of handlers sorts entities against a closed,
// clockwise boundary polyline into those inside, outside and across it, and
// cuts what crosses it into pieces on either side. It never changes the
// drawing; the trim driver acts on the result.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/geometry/index/rtree.hpp>

#include "bulge.h"
#include "db/extents.h"
#include "db/blockreference.h"
#include "db/polyline.h"
#include "ring.h"
#include "segmentbox.h"
#include "simpolyline.h"

// What the handlers collect and what the driver does with it.
enum TrimFlags {
    kCopyInside = 0x01,
    kAppendInsidePieces = 0x02,
    kAppendOutsidePieces = 0x04,
    kCopyBoundary = 0x08,
    kEraseInside = 0x10,
    kEraseCrossing = 0x20,
    kEraseOutside = 0x40,
    kEraseBoundary = 0x80,
};

// Where an entity lies; touching means meeting the boundary without crossing it.
enum TrimPosition { kNoPosition = 0, kInside = 1, kOutside = 2, kCrossing = 4, kInsideTouching = 5, kOutsideTouching = 6 };

// The sorted entities: drawing entities by id, and new pieces (in no
// database) that the result owns until they are added to a drawing.
class TrimmedResult {
public:
    TrimmedResult() = default;
    virtual ~TrimmedResult() { Clear(); }
    TrimmedResult(const TrimmedResult&) = delete;
    TrimmedResult& operator=(const TrimmedResult&) = delete;

    void AddInsidePiece(AcDbEntity* piece) { insidePieces.append(piece); }
    void AddOutsidePiece(AcDbEntity* piece) { outsidePieces.append(piece); }
    // Takes over OTHER's pieces and ids.
    void Absorb(TrimmedResult& other);
    // Deletes every piece not in a database and empties every array.
    void Clear();

    AcDbObjectIdArray insideIds, crossingIds, outsideIds;
    AcDbVoidPtrArray insidePieces, outsidePieces;
    // The block references that crossed the boundary but stayed whole: the
    // handle of a drawing's reference, the block's name of a nested one.
    std::vector<std::wstring> keptWhole;
};

// The boundary read once for the point tests: its segments with their arcs,
// and the boxes of its segments in a spatial index.
class TrimBoundary {
public:
    explicit TrimBoundary(const AcDbPolyline* polyline);
    const AcDbPolyline* Curve() const { return polyline_; }
    // Whether the polyline could be read as a ring that does not cover
    // itself (no two of its segments cross, overlap or meet but at their
    // shared vertex), so inside and outside are told alike everywhere.
    bool IsValid() const { return valid_; }
    // 1 inside, 0 on the boundary, -1 outside, in plan (the ring's own test,
    // asked only of the segments an upward ray from the point may meet).
    int PointInBoundary(const AcGePoint3d& point) const;
    // The stretches of the boundary whose segments' boxes meet BOX in plan,
    // each an open polyline of consecutive segments: nothing within BOX
    // meets the boundary elsewhere. None when nothing can meet it; WHOLE
    // (and none) when every segment's box meets BOX.
    std::vector<std::unique_ptr<AcDbPolyline>> StretchesNear(const AcDbExtents& box, bool& whole) const;

private:
    const AcDbPolyline* polyline_;
    IRing<IBulge<GxSimPolyLine>> ring_;
    // Each segment's box with the segment's index.
    boost::geometry::index::rtree<std::pair<SegmentBox, int>, boost::geometry::index::rstar<16>> segments_;
    double margin_ = 0.0, top_ = 0.0;
    bool valid_ = false;
};

// -1 when POINT is the curve's start point (in plan), 1 when its end point, else 0.
int CurveEndAtPoint(const AcDbCurve* curve, const AcGePoint2d& point);
// Opens each id for read; entities of CLASS stay open and go to OUT (the
// caller closes them), anything else is closed. The length of OUT.
int CollectEntitiesOfClass(const AcDbObjectIdArray& ids, AcRxClass* entityClass, AcDbVoidPtrArray& out);
// Deletes every entity of the array and empties it.
void DeleteEntities(AcDbVoidPtrArray& entities);
// Appends the ids of the entities of the reference's block, in order.
int GetBlockEntityIds(const AcDbBlockReference* reference, AcDbObjectIdArray& ids);

// One link of the chain: handles the entities it applies to, passes the
// others on to the next link.
class BaseTrimHandler {
public:
    BaseTrimHandler(const TrimBoundary& boundary, int flags) : boundary(boundary), flags(flags) {}
    virtual ~BaseTrimHandler() = default;
    BaseTrimHandler(const BaseTrimHandler&) = delete;
    BaseTrimHandler& operator=(const BaseTrimHandler&) = delete;

    virtual bool IsApplicable(const AcDbEntity* entity) const = 0;
    // A clone of the entity to the inside or outside pieces, when collected.
    virtual int AddInsidePiece(const AcDbEntity* entity, TrimmedResult& result);
    virtual int AddOutsidePiece(const AcDbEntity* entity, TrimmedResult& result);
    // A drawing entity by its id; a piece through AddInsidePiece/AddOutsidePiece.
    virtual int OnInside(const AcDbEntity* entity, TrimmedResult& result);
    virtual int OnOutside(const AcDbEntity* entity, TrimmedResult& result);
    // A drawing entity's id goes to the crossing ids.
    virtual int OnCrossing(const AcDbEntity* entity, TrimmedResult& result);
    // By the boundary's hits with the entity, else the corners of its extents.
    virtual TrimPosition Classify(const AcDbEntity* entity) const;
    void SetNext(BaseTrimHandler* handler) { next = handler; }
    // Sorts the entity (open for read, or in no database) into RESULT.
    virtual int Handle(const AcDbEntity* entity, TrimmedResult& result);

protected:
    // Where the boundary meets the entity in plan; none at all when their
    // boxes keep apart.
    void BoundaryHits(const AcDbEntity* entity, AcGePoint3dArray& hits) const;
    // PIECE (owned) to the inside or outside pieces when they are collected, else deleted.
    void KeepPiece(AcDbEntity* piece, bool inside, TrimmedResult& result) const;

    BaseTrimHandler* next = nullptr;
    const TrimBoundary& boundary;
    int flags;
};

// Curves are cut where they cross the boundary.
class CurveTrimHandler : public BaseTrimHandler {
public:
    using BaseTrimHandler::BaseTrimHandler;
    bool IsApplicable(const AcDbEntity* entity) const override;
    TrimPosition Classify(const AcDbEntity* entity) const override;
    int OnCrossing(const AcDbEntity* entity, TrimmedResult& result) override;
    // The pieces of the curve cut where it crosses the boundary; 0 and no
    // piece when it meets the boundary only at its ends or only touches it,
    // and then SIDE tells where it lies (1 inside, -1 outside, 0 on).
    int SplitAtIntersections(const AcDbCurve* curve, AcDbVoidPtrArray& pieces, int& side) const;

private:
    // The side of the stretch of the curve between the two parameters
    // (beyond its ends a closed curve's parameters run on round its start),
    // by a point clear of the stretch's ends: 1 inside, -1 outside, 0 on the
    // boundary.
    int SideBetween(const AcDbCurve* curve, double from, double to) const;
};

// Block references are taken apart into their block's entities, placed by
// the reference's transformation, and their visible attributes as texts; a
// reference that cannot be taken apart whole (not explodable, an invisible
// attribute, a part that cannot be placed) stays whole, inside. A nested
// reference of a block it is being taken apart from (a block that references
// itself), or nested more than kMaxNesting levels deep, draws nothing further
// and is passed over.
class BlockTrimHandler : public BaseTrimHandler {
public:
    // The levels of blocks taken apart, as many as the platform draws.
    static constexpr size_t kMaxNesting = 64;

    using BaseTrimHandler::BaseTrimHandler;
    bool IsApplicable(const AcDbEntity* entity) const override;
    int OnCrossing(const AcDbEntity* entity, TrimmedResult& result) override;
    int Handle(const AcDbEntity* entity, TrimmedResult& result) override;

private:
    int HandleParts(const AcDbBlockReference* reference, TrimmedResult& parts);

    // The blocks being taken apart, outermost first.
    std::vector<AcDbObjectId> takingApart;
};

// Dimensions are taken apart into the parts they are drawn with.
class DimensionTrimHandler : public BaseTrimHandler {
public:
    using BaseTrimHandler::BaseTrimHandler;
    bool IsApplicable(const AcDbEntity* entity) const override;
    int OnCrossing(const AcDbEntity* entity, TrimmedResult& result) override;
};

// The root of the chain: sends curves, block references and dimensions to
// their handlers; any other entity that crosses stays whole, inside.
class EntityTrimHandler : public BaseTrimHandler {
public:
    EntityTrimHandler(const TrimBoundary& boundary, int flags);
    bool IsApplicable(const AcDbEntity*) const override { return true; }
    int OnCrossing(const AcDbEntity* entity, TrimmedResult& result) override;
    int Handle(const AcDbEntity* entity, TrimmedResult& result) override;

private:
    std::unique_ptr<CurveTrimHandler> curveHandler;
    std::unique_ptr<BlockTrimHandler> blockHandler;
    std::unique_ptr<DimensionTrimHandler> dimensionHandler;
};
