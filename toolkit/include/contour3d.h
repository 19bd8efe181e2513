#pragma once
// GxContour3d: a line string at one elevation, as a contour line or a
// lightweight polyline is.
#include "linestring.h"

class GxContour3d : public GxLineString {
public:
    GxContour3d() = default;
    // Copies the vertices and the elevation; the closed flag is the source's IsClosed().
    GxContour3d(const GxContour3d& other) = default;

    // No vertices, open, elevation 0.
    void Reset() override;
    // Every vertex at the elevation.
    int GetPoints3d(AcGePoint3dArray& out) const override;
    GxContour3d* Copy() const override;
    GxContour3d* CopyVertices(int first, int count) const override;
    // A new IRing<GxContour3d>.
    GxLineString* CopyAsRing() const override;
    // The translation in x and y moves the vertices, in z the elevation.
    void TransformBy(const AcGeMatrix3d& matrix) override;
    // Unless flags has kGxIgnoreZ, other must be a GxContour3d at the same
    // elevation within tol.
    bool IsVertexEqual(int index, const GxLineString& other, int otherIndex, int flags = 0,
                       const AcGeTol& tol = AcGeContext::gTol) const override;
    // The vertices become [first, last) at elevation 0.
    void SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) override;
    // These take the elevation from the polyline, or the start point's z.
    Acad::ErrorStatus SetFromLwPolyline(const AcDbPolyline* polyline) override;
    Acad::ErrorStatus SetFromArc(const AcDbArc* arc) override;
    Acad::ErrorStatus SetFromLine(const AcDbLine* line) override;
    // Writes the vertices and sets the polyline's elevation; on failure the
    // polyline is left as it was.
    Acad::ErrorStatus WriteToLwPolyline(AcDbPolyline* polyline) const override;
    // The point at param with z = the elevation.
    virtual bool GetPoint3dAtParam(double param, AcGePoint3d& out) const;

    double Elevation() const { return elevation; }
    void SetElevation(double value) { elevation = value; }

protected:
    // CopyVertices's copy, at the same elevation.
    GxContour3d(const GxContour3d& other, int first, int count)
        : GxLineString(other, first, count), elevation(other.elevation) {}

    double elevation = 0.0;
};
