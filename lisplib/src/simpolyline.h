#pragma once
// GxSimPolyLine: a lightweight polyline as the drawing stores it, in memory:
// a line string at one elevation with a start and an end width per vertex
// (entry i belongs to the segment that begins at vertex i), kept in step with
// the vertices through every editing operation.
#include "contour3d.h"
#include "ge/circarc2d.h"

// The length of an arc from its start angle to its end angle, integrated to
// tol's equal-point value.
double ArcLength(const AcGeCircArc2d& arc, const AcGeTol& tol);

class GxSimPolyLine : public GxContour3d {
public:
    GxSimPolyLine() = default;
    // Vertices, elevation and widths; the closed flag is the source's IsClosed().
    GxSimPolyLine(const GxSimPolyLine& other) = default;

    // The new vertex's widths: the line string's one width when every start
    // and end width is the same, else 0.
    int InsertVertexAt(int index, const AcGePoint2d& point) override;
    int RemoveVertexAt(int index) override;
    void Reset() override;
    GxSimPolyLine* Copy() const override;
    GxSimPolyLine* CopyVertices(int first, int count) const override;
    // A new IRing<GxSimPolyLine>.
    GxLineString* CopyAsRing() const override;
    // The other line string's widths come with its vertices when it is a
    // GxSimPolyLine; the widths where the two meet must match unless flags
    // has kGxIgnoreWidths.
    Acad::ErrorStatus Append(const GxLineString& other, const AcGeTol& tol = AcGeContext::gTol,
                             int flags = 0) override;
    // Each segment keeps its widths, start and end exchanged.
    GxSimPolyLine& Reverse() override;
    // The cut segment's widths are interpolated at the parameter.
    int InsertVertexAtParam(double param) override;
    // Removes the vertex only where the widths of the two segments continue
    // each other linearly along the merged segment (unless flags has
    // kGxIgnoreWidths), then as the line string decides on the geometry.
    bool RemoveVertexIfRedundant(int index, int flags = 0, const AcGeTol& tol = AcGeContext::gTol) override;
    // Unless flags has kGxIgnoreWidths, other must be a GxSimPolyLine with the
    // same widths at that vertex within tol.
    bool IsVertexEqual(int index, const GxLineString& other, int otherIndex, int flags = 0,
                       const AcGeTol& tol = AcGeContext::gTol) const override;
    void RotateStart(int index) override;
    // The vertices become [first, last) at elevation 0, every width 0.
    void SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) override;
    // Vertices, elevation and widths; arcs only in a class that stores bulges.
    Acad::ErrorStatus SetFromLwPolyline(const AcDbPolyline* polyline) override;
    // 46: a line string with widths is read only from polylines.
    Acad::ErrorStatus SetFromArc(const AcDbArc* arc) override;
    Acad::ErrorStatus SetFromLine(const AcDbLine* line) override;
    // Vertices, bulges, elevation and widths.
    Acad::ErrorStatus WriteToLwPolyline(AcDbPolyline* polyline) const override;

    const AcGeDoubleArray& StartWidths() const { return startWidths; }
    const AcGeDoubleArray& EndWidths() const { return endWidths; }
    void SetWidthsAt(int index, double start, double end) {
        startWidths[index] = start;
        endWidths[index] = end;
    }

protected:
    // CopyVertices's copy, with the vertices' widths.
    GxSimPolyLine(const GxSimPolyLine& other, int first, int count)
        : GxContour3d(other, first, count), startWidths(SubArray(other.startWidths, first, count)),
          endWidths(SubArray(other.endWidths, first, count)) {}

    AcGeDoubleArray startWidths;
    AcGeDoubleArray endWidths;

private:
    // Set while SetFromLwPolyline reads the vertices, whose widths it reads next.
    bool readingWidths = false;
};
