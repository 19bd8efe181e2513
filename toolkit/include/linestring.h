#pragma once
// GxLineString: a 2-D polyline in memory (vertices and a closed flag), the
// root of the line-string family.
//
// Segment i runs from vertex i to vertex (i + 1) mod n; only a closed line
// string has the closing segment from its last vertex back to vertex 0. A
// parameter is a segment index plus a fraction along the segment (by length on
// a straight segment, by angle on an arc), so vertex i lies at parameter i; the
// end parameter is n - 1 when open and n when closed (n is vertex 0 again).
//
// The bulge of vertex i describes segment i as on a lightweight polyline. This
// class stores no bulges: it accepts only a zero bulge and reports 0 for every
// vertex. Everything that concerns arcs goes through SetBulgeAt and GetBulgeAt,
// so a subclass that stores bulges gets arcs everywhere. Likewise every edit
// goes through the virtual operations, so a subclass's per-vertex data follows.
//
// Line strings, curves and polylines handed out as pointers are new and belong
// to the caller. Failures are status values; nothing is thrown.
#include <memory>

#include "base/errorstatus.h"
#include "ge/arrays.h"
#include "ge/circarc2d.h"
#include "ge/matrix3d.h"

class AcDbArc;
class AcDbEntity;
class AcDbLine;
class AcDbPolyline;
class AcDb2dPolyline;
template <class T>
class IRing;

// The COUNT entries of ITEMS from FIRST on.
template <class T>
AcArray<T> SubArray(const AcArray<T>& items, int first, int count) {
    AcArray<T> out(count);
    for (int i = first; i < first + count; ++i) out.append(items[i]);
    return out;
}

// The flags word of Append, RemoveVertexIfRedundant and IsVertexEqual.
enum GxLineStringFlags : int {
    kGxIgnoreZ = 2,       // do not compare the elevation or the z values
    kGxIgnoreWidths = 8,  // do not compare widths
};

// The end pairings that Join may make: this line string's start S and end E
// against the other's start S' and end E'.
enum GxJoinFlags : int {
    kGxJoinEndToStart = 2,    // E = S'
    kGxJoinEndToEnd = 4,      // E = E'
    kGxJoinStartToStart = 8,  // S = S'
    kGxJoinStartToEnd = 16,   // S = E'
};

class GxLineString {
public:
    GxLineString() = default;
    // Copies the vertices; the closed flag is the source's IsClosed().
    GxLineString(const GxLineString& other);
    GxLineString& operator=(const GxLineString&) = delete;
    virtual ~GxLineString();

    // Inserts point before vertex index (index = n appends); returns index.
    virtual int InsertVertexAt(int index, const AcGePoint2d& point);
    // Removes vertex index; returns the new vertex count (0 when already empty).
    virtual int RemoveVertexAt(int index);
    // No vertices, open.
    virtual void Reset();
    // 0 when bulge is zero within the global equal-point value, else 46; nothing is stored.
    virtual Acad::ErrorStatus SetBulgeAt(int index, double bulge);
    virtual double GetBulgeAt(int index) const;
    virtual bool IsClosed() const;
    // Every vertex with z 0; returns the count.
    virtual int GetPoints3d(AcGePoint3dArray& out) const;
    virtual GxLineString* Copy() const;
    // A new open line string of this class holding COUNT vertices from FIRST
    // on and what goes with them (arcs, widths, heights); the vertices must exist.
    virtual GxLineString* CopyVertices(int first, int count) const;
    // A new ring of this line string's own class with its vertices: an
    // IRing<GxLineString> here, an IRing<T> in each subclass T.
    virtual GxLineString* CopyAsRing() const;
    // False for an empty line string or a parameter outside [0, end] (or not a number).
    virtual bool GetPointAtParam(double param, AcGePoint2d& out) const;
    // The parameter of the first segment that holds point.
    virtual bool GetParamAtPoint(const AcGePoint2d& point, double& param,
                                 const AcGeTol& tol = AcGeContext::gTol) const;
    // Applies only the matrix's translation in x and y.
    virtual void TransformBy(const AcGeMatrix3d& matrix);
    // A new open line string of this class holding the part from one parameter
    // to the other; to < from runs backwards on an open line string and
    // through vertex 0 on a closed one. From 0 to the end parameter gives a
    // whole copy with its closed flag; from = to on a closed line string gives
    // the whole loop opened at that parameter. The last vertex of an open
    // result starts no arc. A part running forwards short of the closing
    // segment costs only its own vertices. Null for a parameter outside
    // [0, end] (or not a number) or an empty line string.
    virtual GxLineString* GetSubCurve(double from, double to) const;
    // Appends other's vertices; this line string's last vertex must equal
    // other's first. 103 when closed, 3 when the ends differ.
    virtual Acad::ErrorStatus Append(const GxLineString& other, const AcGeTol& tol = AcGeContext::gTol,
                                     int flags = 0);
    virtual GxLineString& Reverse();
    // Inserts the point at param and returns its index: ceil(param) for a
    // fractional parameter; for a whole parameter k a copy of vertex k right
    // after it (the end parameter of a closed line string appends a copy of
    // vertex 0). -1, nothing inserted, for a parameter outside [0, end].
    virtual int InsertVertexAtParam(double param);
    // Removes vertex index when the segments before and after it continue each
    // other (codirectional straight segments, or arcs of one circle).
    virtual bool RemoveVertexIfRedundant(int index, int flags = 0, const AcGeTol& tol = AcGeContext::gTol);
    virtual bool IsVertexEqual(int index, const GxLineString& other, int otherIndex, int flags = 0,
                               const AcGeTol& tol = AcGeContext::gTol) const;
    // Rotates the vertices so that vertex index becomes vertex 0.
    virtual void RotateStart(int index);
    // The vertices become [first, last); the closed flag stays.
    virtual void SetPoints(const AcGePoint2d* first, const AcGePoint2d* last);
    virtual Acad::ErrorStatus SetFromLwPolyline(const AcDbPolyline* polyline);
    virtual Acad::ErrorStatus SetFromArc(const AcDbArc* arc);
    virtual Acad::ErrorStatus SetFromLine(const AcDbLine* line);
    // Lightweight and 2-D polylines, lines and arcs; 46 for other entities.
    virtual Acad::ErrorStatus SetFromEntity(const AcDbEntity* entity);
    // Writes the vertices, bulges and closed flag into a polyline open for
    // write, at elevation 0. On failure the polyline's vertices, closed flag
    // and elevation are put back and the status returned; the polyline stays
    // open.
    virtual Acad::ErrorStatus WriteToLwPolyline(AcDbPolyline* polyline) const;
    // A new polyline in no database, or null when writing fails.
    virtual AcDbPolyline* NewLwPolyline() const;

    // Reads a 2-D polyline through a temporary lightweight polyline that the
    // module's 2-D polyline converter makes (SetLwPolylineFrom2dConverter).
    Acad::ErrorStatus SetFrom2dPolyline(const AcDb2dPolyline* polyline);
    // A full circle becomes two half-circle arcs (top, then bottom), any other
    // arc one arc segment; the base class refuses both with 46 and is then
    // empty and open.
    Acad::ErrorStatus SetFromCircArc(const AcGeCircArc2d& arc);

    const AcGePoint2dArray& Vertices() const { return vertices; }
    int VertexCount() const { return vertices.length(); }
    // n - 1 when open, n when closed (IsClosed); 0 when empty.
    double EndParam() const;
    // n - 1 when open, n when closed; 0 when empty.
    int SegmentCount() const;
    // Sets the closed flag; a ring stays closed whatever it holds.
    void SetClosed(bool value) { closed = value; }

    bool HasBulges() const;
    // Segment index as a new AcGeLineSeg2d, or an AcGeCircArc2d when its bulge
    // is not zero and its ends differ; null for an index outside [0, SegmentCount()).
    std::unique_ptr<AcGeCurve2d> GetSegmentAt(int index) const;
    // The points at every parameter, in order; false with points empty at the
    // first parameter that has no point.
    bool GetPointsAtParams(const AcGeDoubleArray& params, AcGePoint2dArray& points) const;
    // Removes every vertex whose segments continue each other (RemoveVertexIfRedundant).
    void RemoveRedundantVertices(const AcGeTol& tol = AcGeContext::gTol);
    // Removes every vertex equal to its predecessor; on a closed line string a
    // vertex 0 equal to the last vertex goes, and the ring starts at the former vertex 1.
    void RemoveDuplicateVertices(const AcGeTol& tol = AcGeContext::gTol);
    // Cuts the line string at the ascending parameters and appends the pieces
    // to pieces (owned by its holder); a closed line string's last piece runs
    // through vertex 0 to the first cut. 3 when there are no parameters.
    Acad::ErrorStatus SplitAtParams(const AcGeDoubleArray& params, AcArray<GxLineString*>& pieces) const;
    // Joins other by the first allowed end pairing (GxJoinFlags) whose ends
    // meet; closes the result when its ends meet. 103 when either is closed, 3
    // when either is empty or no allowed pairing meets. Other never changes.
    Acad::ErrorStatus Join(const GxLineString& other, int flags, const AcGeTol& tol = AcGeContext::gTol);

    // Measures and intersections (linestringmeasures.cpp).
    // The enclosed area, arcs included; never negative.
    double GetArea() const;
    // The centroid and unsigned area, arcs included; false for fewer than 3 vertices.
    bool GetCentroid(AcGePoint2d& centroid, double& area) const;
    // The corners of the tightest box, arcs included, whose sides run along
    // direction and across it: lower left, lower right, upper right, upper
    // left as seen with direction pointing right. 3 for an empty line string
    // or a zero direction.
    Acad::ErrorStatus GetOrientedBoundingBox(const AcGeVector2d& direction, AcGePoint2d corners[4]) const;
    bool IsSelfIntersecting(const AcGeTol& tol = AcGeContext::gTol) const;
    // The ascending parameters on lineString where it meets other, values
    // closer than tol's equal-point value merged; params is replaced.
    static int GetIntersectionParams(const GxLineString& lineString, const GxLineString& other,
                                     AcGeDoubleArray& params, const AcGeTol& tol = AcGeContext::gTol);
    // The same against a single straight entity or circular arc.
    static int GetCurveIntersectionParams(const GxLineString& lineString, const AcGeCurve2d& curve,
                                          AcGeDoubleArray& params, const AcGeTol& tol = AcGeContext::gTol);

    // The rings bounding the area common to this line string and other, both
    // read as rings (ringintersection.cpp); appended to rings (owned by its
    // holder). 3 when there is no common area or either is not a valid polygon.
    Acad::ErrorStatus GetIntersectionRings(const GxLineString& other, AcArray<IRing<GxLineString>*>& rings) const;

protected:
    // COUNT of OTHER's vertices from FIRST on, open: CopyVertices's copy.
    GxLineString(const GxLineString& other, int first, int count)
        : vertices(SubArray(other.vertices, first, count)) {}
    // WriteToLwPolyline at the given elevation.
    Acad::ErrorStatus WriteToLwPolylineAt(AcDbPolyline* polyline, double elevation) const;

    AcGePoint2dArray vertices;
    bool closed = false;
};

// Makes a new lightweight polyline in no database from a 2-D polyline,
// keeping its closed flag and elevation; the caller deletes it. Returns a
// status; result is null on failure.
using LwPolylineFrom2dConverter = int (*)(const AcDb2dPolyline* source, AcDbPolyline*& result);
// Chooses the converter that SetFrom2dPolyline uses in this module (each
// plug-in may pick its own); null restores the toolkit's Convert2dPolylineToLw.
void SetLwPolylineFrom2dConverter(LwPolylineFrom2dConverter converter);

// Makes the polyline's vertices the points [first, last) with bulge 0, and sets
// its closed flag and elevation; vertices that already existed keep their
// widths. The polyline is open for write. On failure its former vertices,
// closed flag and elevation are put back and the status returned; it is never
// closed or cancelled here.
Acad::ErrorStatus WritePointsToLwPolyline(AcDbPolyline* polyline, const AcGePoint2d* first,
                                          const AcGePoint2d* last, double elevation, bool closed);
