#pragma once
// AcDbPolyline: the lightweight polyline. Its vertices are 2-D points in its
// plane at its elevation; each has a bulge (tan of a quarter of the arc's
// sweep to the next vertex, negative clockwise) and start and end widths.
#include <vector>

#include "db/entity.h"
#include "db/polyline2d.h"
#include "ge/point2d.h"
#include "ge/point3d.h"

class AcDbPolyline : public AcDbCurve {
public:
    ACDB_DECLARE_MEMBERS(AcDbPolyline)
    AcDbPolyline() = default;
    explicit AcDbPolyline(unsigned int reservedVertices) { vertices_.reserve(reservedVertices); }

    unsigned int numVerts() const { return static_cast<unsigned int>(vertices_.size()); }
    // Inserts before vertex INDEX (INDEX = numVerts appends); eInvalidIndex
    // beyond that.
    Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0,
                                  double startWidth = -1.0, double endWidth = -1.0);
    Acad::ErrorStatus removeVertexAt(unsigned int index);
    // Back to NUMVERTS vertices: the first ones kept when REUSE, none otherwise.
    Acad::ErrorStatus reset(bool reuse, unsigned int numVerts);

    // The getters and setters below answer eInvalidIndex for a vertex that
    // does not exist.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
    // In world coordinates: the vertex at the elevation in the plane.
    Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
    Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
    Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);

    // The width every segment has, when they all have the same.
    Acad::ErrorStatus getConstantWidth(double& width) const;
    Acad::ErrorStatus setConstantWidth(double width);
    bool hasWidth() const;
    bool hasBulges() const;

    bool isClosed() const override { return closed_; }
    Acad::ErrorStatus setClosed(bool closed);
    double elevation() const { return elevation_; }
    Acad::ErrorStatus setElevation(double elevation);
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return thickness_; }
    Acad::ErrorStatus setThickness(double thickness);
    // Linetype generation: the pattern runs on through the vertices.
    bool hasPlinegen() const { return plinegen_; }
    Acad::ErrorStatus setPlinegen(bool plinegen);

    // Takes the vertices (spline control vertices left out), bulges, widths,
    // closing, elevation, normal, thickness, properties and extended data of
    // a 2-D polyline. Handing the object id over (TRANSFERID) is supported
    // only for a source in no database.
    Acad::ErrorStatus convertFrom(AcDbEntity*& pPline, bool transferId = true);
    // A new simple 2-D polyline (the caller's) with this polyline's data;
    // the same limit on TRANSFERID.
    Acad::ErrorStatus convertTo(AcDb2dPolyline*& pPline, bool transferId = true) const;

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getGeomPath(cadhost::CurvePath& path) const override;
    // Into lines and arcs.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

protected:
    AcDbCurve* pieceBetween(double from, double to) const override;

private:
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    const Vertex* vertexAt(unsigned int index) const;

    std::vector<Vertex> vertices_;
    bool closed_ = false;
    double elevation_ = 0.0;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    double thickness_ = 0.0;
    bool plinegen_ = false;
};
