#pragma once
// AcDb2dPolyline and its vertices. The vertices are sub-entities: in a
// database each is an object of its own, opened through the polyline.
// Curve-fit and spline-fit polylines keep their generated vertices beside
// the ones that define them (vertex types).
#include "db/entity.h"
#include "db/vertexpolyline.h"
#include "ge/arrays.h"

class AcDb2dVertex : public AcDbEntity {
public:
    ACDB_DECLARE_MEMBERS(AcDb2dVertex)
    AcDb2dVertex() = default;
    AcDb2dVertex(const AcGePoint3d& position, double bulge = 0.0, double startWidth = 0.0, double endWidth = 0.0)
        : position_(position), bulge_(bulge), startWidth_(startWidth), endWidth_(endWidth) {}

    AcDb::Vertex2dType vertexType() const { return type_; }
    // The host's own: the drawing reader and tests make generated vertices.
    Acad::ErrorStatus setVertexType(AcDb::Vertex2dType type);
    // In the polyline's plane; z is the polyline's elevation.
    AcGePoint3d position() const { return position_; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    double bulge() const { return bulge_; }
    double startWidth() const { return startWidth_; }
    Acad::ErrorStatus setStartWidth(double width);
    double endWidth() const { return endWidth_; }
    Acad::ErrorStatus setEndWidth(double width);
    double tangent() const { return tangent_; }
    bool isTangentUsed() const { return tangentUsed_; }
    Acad::ErrorStatus setTangent(double angle);

private:
    friend class AcDb2dPolyline;
    AcDb::Vertex2dType type_ = AcDb::k2dVertex;
    AcGePoint3d position_;
    double bulge_ = 0.0;
    double startWidth_ = 0.0;
    double endWidth_ = 0.0;
    double tangent_ = 0.0;
    bool tangentUsed_ = false;
};

// Vertices, their iterator and closing: see cadhost::VertexPolyline.
class AcDb2dPolyline : public cadhost::VertexPolyline<AcDb2dVertex> {
public:
    ACDB_DECLARE_MEMBERS(AcDb2dPolyline)
    AcDb2dPolyline() = default;
    AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation = 0.0,
                   bool closed = false, double defaultStartWidth = 0.0, double defaultEndWidth = 0.0,
                   const AcGeDoubleArray* bulges = nullptr);

    AcDb::Poly2dType polyType() const { return type_; }
    // To the simple type: the generated vertices go and the spline's control
    // vertices become its vertices. Making a simple polyline curve-fit or
    // spline-fit is not supported (eNotApplicable).
    Acad::ErrorStatus convertToPolyType(AcDb::Poly2dType type);

    double elevation() const { return elevation_; }
    Acad::ErrorStatus setElevation(double elevation);
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return thickness_; }
    Acad::ErrorStatus setThickness(double thickness);
    double defaultStartWidth() const { return defaultStartWidth_; }
    double defaultEndWidth() const { return defaultEndWidth_; }
    // Linetype generation: the pattern runs on through the vertices.
    bool isLinetypeGenerationOn() const { return linetypeGeneration_; }
    Acad::ErrorStatus setLinetypeGenerationOn();
    Acad::ErrorStatus setLinetypeGenerationOff();
    // Takes another 2-D polyline's data, properties, extended data and
    // vertices (copies of them). eNotThatKindOfClass for another class; only
    // for a polyline in no database (eNotApplicable otherwise).
    Acad::ErrorStatus copyFrom(const AcRxObject* other);

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getGeomPath(cadhost::CurvePath& path) const override;
    // Into lines and arcs.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

protected:
    AcDbCurve* pieceBetween(double from, double to) const override;
    // An appended vertex takes the polyline's elevation.
    void placeVertex(AcDb2dVertex& vertex) override { vertex.position_.z = elevation_; }

private:
    AcDb::Poly2dType type_ = AcDb::k2dSimplePoly;
    double elevation_ = 0.0;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    double thickness_ = 0.0;
    double defaultStartWidth_ = 0.0;
    double defaultEndWidth_ = 0.0;
    bool linetypeGeneration_ = false;
};
