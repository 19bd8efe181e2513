#pragma once
// AcDbEntity: an object with graphics and the common properties: layer,
// colour, linetype, lineweight, linetype scale and visibility.
#include "db/color.h"
#include "db/extents.h"
#include "db/object.h"
#include "ge/arrays.h"
#include "ge/plane.h"

namespace cadhost {
class CurvePath;
struct BlockLevel;
}

class AcDbEntity : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbEntity)

    AcDbObjectId blockId() const { return ownerId(); }

    // A copy of the layer name the caller frees with acutDelString; an empty
    // name while the entity has no layer.
    ACHAR* layer() const;
    AcDbObjectId layerId() const { return layer_; }
    // By name: looked up in the entity's database (the working database for
    // an entity in none); eKeyNotFound when that database has no such layer.
    Acad::ErrorStatus setLayer(const ACHAR* name, bool doSubents = true);
    Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true);

    AcCmColor color() const { return color_; }
    Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
    Adesk::UInt16 colorIndex() const { return color_.colorIndex(); }
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);

    ACHAR* linetype() const;
    AcDbObjectId linetypeId() const { return linetype_; }
    Acad::ErrorStatus setLinetype(const ACHAR* name, bool doSubents = true);
    Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
    double linetypeScale() const { return linetypeScale_; }
    Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);

    AcDb::LineWeight lineWeight() const { return lineWeight_; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight, bool doSubents = true);

    AcDb::Visibility visibility() const { return visibility_; }
    Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);

    // Layer, colour, linetype, linetype scale, lineweight and visibility of
    // OTHER; sub-entities (vertices, attributes) follow when DOSUBENTS.
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);
    // The current layer, colour ByLayer and linetype ByLayer of DB (the
    // working database when null).
    Acad::ErrorStatus setDatabaseDefaults(AcDbDatabase* db = nullptr);

    // Geometry. The box around the entity as drawn: tight around arcs and
    // splines, texts by the host's text metric. eInvalidExtents for an
    // entity without a bounded shape.
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    // eNotApplicable for a kind that cannot take the transformation (a circle
    // scaled unevenly, an entity without geometry).
    virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    // A transformed clone (in no database, the caller's); null on failure.
    Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& entity) const;
    // The entity's plane; its origin is a point of the entity (start point,
    // first vertex, centre or insertion point).
    virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const;
    // Appends to POINTS where this entity meets ENT, in projection on
    // PROJPLANE (without one: on the plane of the first of the two that is
    // planar, else the XY plane), each point on this entity, in the order of
    // this entity's parameter and each only once. Curves and block
    // references (their entities under the reference's transformation) take
    // part; the extend modes reach lines, rays and arcs and the open ends of
    // polylines. The markers are ignored.
    Acad::ErrorStatus intersectWith(const AcDbEntity* ent, AcDb::Intersect intType, AcGePoint3dArray& points,
                                    Adesk::GsMarker thisGsMarker = 0, Adesk::GsMarker otherGsMarker = 0) const;
    Acad::ErrorStatus intersectWith(const AcDbEntity* ent, AcDb::Intersect intType, const AcGePlane& projPlane,
                                    AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker = 0,
                                    Adesk::GsMarker otherGsMarker = 0) const;
    // The same with this entity replaced by the rectangle of its extents in
    // the projection plane.
    Acad::ErrorStatus boundingBoxIntersectWith(const AcDbEntity* ent, AcDb::Intersect intType,
                                               AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker = 0,
                                               Adesk::GsMarker otherGsMarker = 0) const;
    Acad::ErrorStatus boundingBoxIntersectWith(const AcDbEntity* ent, AcDb::Intersect intType,
                                               const AcGePlane& projPlane, AcGePoint3dArray& points,
                                               Adesk::GsMarker thisGsMarker = 0,
                                               Adesk::GsMarker otherGsMarker = 0) const;
    // Appends the simpler entities this one is made of (new, in no
    // database, the caller's): lines and arcs of a polyline, the transformed
    // entities of a block reference, the parts of a dimension.
    // eNotApplicable for a kind that does not explode.
    virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;

    // Display only: needs the entity open, not open for write.
    Acad::ErrorStatus highlight();
    Acad::ErrorStatus unhighlight();

protected:
    AcDbEntity() = default;
    // Vertices or attributes, in order; they take the properties their owner
    // gets when asked to.
    virtual std::vector<AcDbEntity*> subentities() const { return {}; }
    void addedToDatabase() override;

private:
    // Changes this entity (write-enabled) and, when DOSUBENTS, its sub-entities.
    template <class F>
    Acad::ErrorStatus change(bool doSubents, F set);

    friend struct cadhost::BlockLevel;

    // Widest first: entities are many.
    AcDbObjectId layer_;
    AcDbObjectId linetype_;
    double linetypeScale_ = 1.0;
    AcDb::LineWeight lineWeight_ = AcDb::kLnWtByLayer;
    AcDb::Visibility visibility_ = AcDb::kVisible;
    AcCmColor color_;
    // The host's own: for a part of what a block reference or dimension
    // draws (exploded, or placed for its extents), the innermost block it was
    // drawn from, which leads to those around it (`db/blockparts.h`); null
    // for an entity of a drawing.
    std::shared_ptr<const cadhost::BlockLevel> drawnFrom_;
};

// Curves: the entities with a start, an end and a parameter between. Line:
// the distance from the start; arc and circle: the angle; lightweight and
// 2-D polylines: vertex index plus fraction (by angle on arcs), up to n - 1
// open and n closed; 3-D polyline: vertex index plus fraction; spline: the
// knot value. A parameter outside the curve, or a point off it, fails with
// eInvalidInput; a curve without geometry (a polyline without vertices, a
// spline without NURBS data) fails every query with eNotApplicable, and a
// ray has no end (eNotApplicable).
class AcDbCurve : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbCurve)

    virtual bool isClosed() const { return false; }
    Acad::ErrorStatus getStartParam(double& param) const;
    Acad::ErrorStatus getEndParam(double& param) const;
    Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
    Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
    Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
    Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
    Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
    Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
    Acad::ErrorStatus getPointAtDist(double dist, AcGePoint3d& point) const;
    // The derivative of the point by the parameter.
    Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const;
    Acad::ErrorStatus getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& deriv) const;
    // The curve's point nearest GIVENPNT; EXTEND reaches beyond the ends of a
    // line, a ray and an arc.
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                        bool extend = false) const;
    // The same seen along DIRECTION: nearest in projection on the plane
    // normal to it; EXTEND as for intersections.
    Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, const AcGeVector3d& direction,
                                        AcGePoint3d& pointOnCurve, bool extend = false) const;
    // New curves of the same kind (in no database, the caller's) between the
    // parameters (ascending; those at or beyond the ends are passed over);
    // on a closed polyline or circle the last piece runs on round the start
    // to the first parameter. eInvalidInput without a parameter inside.
    Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const;
    // At the parameters of the points; a point off the curve fails.
    Acad::ErrorStatus getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& curveSegments) const;
    // The area the curve encloses with the chord from its end to its start,
    // in its plane.
    Acad::ErrorStatus getArea(double& area) const;

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

    // The host's own: the curve as a chain of kernel curves (empty when it
    // has no geometry).
    virtual void getGeomPath(cadhost::CurvePath& path) const = 0;

protected:
    AcDbCurve() = default;
    // The piece between two parameters of the curve (TO may run past the end
    // of a closed curve, round its start); null when the kind cannot make it.
    virtual AcDbCurve* pieceBetween(double from, double to) const = 0;
};

// Walks the sub-entities of a polyline or block reference in order.
class AcDbObjectIterator {
public:
    explicit AcDbObjectIterator(std::vector<AcDbEntity*> entities) : entities_(std::move(entities)) {}
    bool done() const { return position_ < 0 || position_ >= static_cast<long>(entities_.size()); }
    void start(bool atEnd = false);
    void step(bool backwards = false, bool skipDeleted = true);
    // The sub-entity itself (not opened), and its id (null in no database).
    AcDbEntity* entity() const;
    AcDbObjectId objectId() const;
    bool seek(AcDbObjectId id);

private:
    void skipErased(bool backwards);
    std::vector<AcDbEntity*> entities_;
    long position_ = 0;
};

inline Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                            bool openErased = false) {
    return acdbOpenObject(entity, id, mode, openErased);
}
