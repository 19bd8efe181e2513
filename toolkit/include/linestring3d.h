#pragma once
// GxLineString3d: a line string with one z per vertex, as a 3-D polyline has.
// The z values stay in step with the vertices through every edit.
#include "linestring.h"

class AcDb3dPolyline;
class AcGeCurve3d;

class GxLineString3d : public GxLineString {
public:
    GxLineString3d() = default;
    // Copies the vertices and z values; the closed flag is the source's IsClosed().
    GxLineString3d(const GxLineString3d& other) = default;

    // A new vertex gets z 0.
    int InsertVertexAt(int index, const AcGePoint2d& point) override;
    int RemoveVertexAt(int index) override;
    void Reset() override;
    int GetPoints3d(AcGePoint3dArray& out) const override;
    GxLineString3d* Copy() const override;
    GxLineString3d* CopyVertices(int first, int count) const override;
    // A new IRing<GxLineString3d>.
    GxLineString* CopyAsRing() const override;
    // The translation in x and y moves the vertices, in z every z value.
    void TransformBy(const AcGeMatrix3d& matrix) override;
    // The appended vertices take other's z values when other is a
    // GxLineString3d, else z 0. Unless flags has kGxIgnoreZ the junction's z must match.
    Acad::ErrorStatus Append(const GxLineString& other, const AcGeTol& tol = AcGeContext::gTol,
                             int flags = 0) override;
    GxLineString3d& Reverse() override;
    // The new vertex's z is interpolated linearly in the parameter.
    int InsertVertexAtParam(double param) override;
    // Unless flags has kGxIgnoreZ, the vertex goes only when z changes
    // linearly with length across it.
    bool RemoveVertexIfRedundant(int index, int flags = 0, const AcGeTol& tol = AcGeContext::gTol) override;
    // Unless flags has kGxIgnoreZ, other must be a GxLineString3d with the same z within tol.
    bool IsVertexEqual(int index, const GxLineString& other, int otherIndex, int flags = 0,
                       const AcGeTol& tol = AcGeContext::gTol) const override;
    void RotateStart(int index) override;
    // The vertices become [first, last), every z 0.
    void SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) override;
    // Every z becomes the polyline's elevation.
    Acad::ErrorStatus SetFromLwPolyline(const AcDbPolyline* polyline) override;
    // The ends keep their own z values.
    Acad::ErrorStatus SetFromArc(const AcDbArc* arc) override;
    Acad::ErrorStatus SetFromLine(const AcDbLine* line) override;
    // 3-D polylines too.
    Acad::ErrorStatus SetFromEntity(const AcDbEntity* entity) override;
    // Segment index in space: a new AcGeLineSeg3d, or an AcGeCircArc3d when
    // its bulge is not zero; null when an arc's middle point is not found or
    // the index lies outside [0, SegmentCount()).
    virtual std::unique_ptr<AcGeCurve3d> GetSegment3dAt(int index) const;
    // The vertices other than spline control vertices, with their z and the
    // closed flag; 3 for fewer than two vertices (left empty).
    virtual Acad::ErrorStatus SetFrom3dPolyline(const AcDb3dPolyline* polyline);
    // Writes the vertices into a 3-D polyline open for write; 2 when the line
    // string holds arcs. On failure the polyline is left as it was.
    virtual Acad::ErrorStatus WriteTo3dPolyline(AcDb3dPolyline* polyline) const;

    // The point at param, z linear in the parameter also on an arc segment.
    bool GetPoint3dAtParam(double param, AcGePoint3d& out) const;

    const AcGeDoubleArray& ZValues() const { return zValues; }
    void SetZAt(int index, double z) { zValues[index] = z; }

protected:
    // CopyVertices's copy, with the vertices' z values.
    GxLineString3d(const GxLineString3d& other, int first, int count)
        : GxLineString(other, first, count), zValues(SubArray(other.zValues, first, count)) {}

    AcGeDoubleArray zValues;

private:
    // z at a valid parameter, linear along the segment that holds it.
    double ZAtParam(double param) const;
};

// The positions of the polyline's vertices other than spline control
// vertices, in order; returns their count.
int Get3dPolylineVertices(const AcDb3dPolyline* polyline, AcGePoint3dArray& positions);
// Makes the polyline (open for write) a simple 3-D polyline whose vertices are
// [first, last) and sets its closed flag. On failure the polyline is left as it
// was and the status returned; it is never closed or cancelled here.
Acad::ErrorStatus WritePointsTo3dPolyline(AcDb3dPolyline* polyline, const AcGePoint3d* first,
                                          const AcGePoint3d* last, bool closed);
