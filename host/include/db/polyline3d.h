#pragma once
// AcDb3dPolyline and its vertices, sub-entities as a 2-D polyline's are.
#include "db/entity.h"
#include "db/vertexpolyline.h"
#include "ge/arrays.h"

class AcDb3dPolylineVertex : public AcDbEntity {
public:
    ACDB_DECLARE_MEMBERS(AcDb3dPolylineVertex)
    AcDb3dPolylineVertex() = default;
    explicit AcDb3dPolylineVertex(const AcGePoint3d& position) : position_(position) {}

    AcDb::Vertex3dType vertexType() const { return type_; }
    // The host's own: the drawing reader and tests make generated vertices.
    Acad::ErrorStatus setVertexType(AcDb::Vertex3dType type);
    AcGePoint3d position() const { return position_; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);

private:
    friend class AcDb3dPolyline;
    AcDb::Vertex3dType type_ = AcDb::k3dSimpleVertex;
    AcGePoint3d position_;
};

// Vertices, their iterator and closing: see cadhost::VertexPolyline.
class AcDb3dPolyline : public cadhost::VertexPolyline<AcDb3dPolylineVertex> {
public:
    ACDB_DECLARE_MEMBERS(AcDb3dPolyline)
    AcDb3dPolyline() = default;
    AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed = false);

    AcDb::Poly3dType polyType() const { return type_; }
    // To the simple type: fit vertices go, control vertices stay as simple
    // ones. Spline-fitting is not supported (eNotApplicable).
    Acad::ErrorStatus convertToPolyType(AcDb::Poly3dType type);

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getGeomPath(cadhost::CurvePath& path) const override;
    // Into lines and arcs.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

protected:
    AcDbCurve* pieceBetween(double from, double to) const override;

private:
    AcDb::Poly3dType type_ = AcDb::k3dSimplePoly;
};
