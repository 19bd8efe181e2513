#pragma once
// Geometry shared by the curve kinds: the vertex chains of polylines, planes
// through points, and the parts of transformations they need.
#include <vector>

#include "curvepath.h"
#include "db/entity.h"
#include "ge/matrix3d.h"
#include "ge/plane.h"

class AcDb2dVertex;

namespace cadhost {

// A polyline's vertices: in its plane's coordinates with z the elevation
// (TOWORLD takes them to world coordinates), or in world coordinates for a
// 3-D polyline. Segment i runs from vertex i to the next, an arc where its
// bulge is not 0.
struct PolyVertices {
    std::vector<AcGePoint3d> points;
    std::vector<double> bulges;
    bool closed = false;
    AcGeMatrix3d toWorld;

    int segments() const;
    // The point at FRACTION of SEGMENT (by angle on an arc), in the
    // vertices' coordinates.
    AcGePoint3d pointAt(int segment, double fraction) const;
    // Segment i covers the parameters [i, i + 1]; a single vertex is a path
    // of length 0.
    void addTo(CurvePath& path) const;
    // The vertices of the part between two parameters (TO may run past the
    // end of a closed chain, round its start), the bulges cut to match.
    PolyVertices between(double from, double to) const;
};

// Moves planar VERTICES (toWorld from the plane with NORMAL) by XFORM into
// the coordinates of the transformed plane, whose normal and elevation
// NORMAL and ELEVATION become. eNotApplicable when XFORM flattens the plane,
// eCannotScaleNonUniformly when it would distort arcs.
Acad::ErrorStatus transformVertices(const AcGeMatrix3d& xform, PolyVertices& vertices, AcGeVector3d& normal,
                                    double& elevation);

// The plane of POINTS through ORIGIN: planar when they all lie in one plane,
// linear when they lie on one line.
void planeThrough(const std::vector<AcGePoint3d>& points, const AcGePoint3d& origin, AcGePlane& plane,
                  AcDb::Planarity& planarity);

// The normal a plane with NORMAL has after XFORM, keeping the sense of its
// axes; zero when the transformation flattens the plane.
AcGeVector3d transformedNormal(const AcGeMatrix3d& xform, const AcGeVector3d& normal);
// Whether XFORM only displaces: its linear part is the identity (within 1e-12).
bool isDisplacement(const AcGeMatrix3d& xform);
// Whether XFORM scales every direction of the plane of NORMAL alike (it
// keeps circles in that plane circles, whatever it does across the plane);
// SCALE gets the factor.
bool isUniformInPlane(const AcGeMatrix3d& xform, const AcGeVector3d& normal, double& scale);
// A point of an entity's own coordinate system (the plane of NORMAL through
// the origin, axes by the arbitrary-axis rule) in world coordinates, and a
// world point in that system. Drawing files keep the points of circles, arcs,
// texts, attributes, block references, solids and traces so; the host holds
// them in world coordinates. A normal along z changes nothing.
AcGePoint3d worldPointOf(const AcGePoint3d& own, const AcGeVector3d& normal);
AcGePoint3d ownPointOf(const AcGePoint3d& world, const AcGeVector3d& normal);
// The angle of DIR about NORMAL from the x axis of the plane with NORMAL.
double angleInPlane(const AcGeVector3d& normal, const AcGeVector3d& dir);

// The lines and arcs of a polyline's path in the plane with NORMAL, with
// OWNER's properties, appended to OUT.
void explodePath(const CurvePath& path, const AcGeVector3d& normal, const AcDbEntity& owner, AcDbVoidPtrArray& out);

// PLANE through ORIGIN with NORMAL, and PLANARITY planar.
void setPlanar(AcGePlane& plane, AcDb::Planarity& planarity, const AcGePoint3d& origin, const AcGeVector3d& normal);
// The plane with NORMAL through the first of a planar polyline's VERTICES;
// eNotApplicable when there is none.
Acad::ErrorStatus firstVertexPlane(const PolyVertices& vertices, const AcGeVector3d& normal, AcGePlane& plane,
                                   AcDb::Planarity& planarity);
// The vertices of a 2-D polyline that make its shape: all but the spline
// control vertices.
std::vector<const AcDb2dVertex*> shapeVertices(const AcDbObjectIterator& all);

}  // namespace cadhost
