/*
 * Holds a 2-D string of vertices with a closed flag and measures it by parameter, where a whole
 * parameter i names vertex i and each unit is one segment, so the end parameter equals the segment
 * count. Bulges here are always zero, so every segment is straight, though the point, segment and
 * merge code also handle arcs. Every edit goes through InsertVertexAt, RemoveVertexAt, RotateStart
 * and Reverse. GetSubCurve, SplitAtParams, Append and Join are built from those steps, so a string
 * that keeps more data per vertex stays in step by overriding only them.
 */
#include "linestring.h"

#include <algorithm>
#include <cmath>

#include "ge/lineseg2d.h"
#include "linestringindex.h"
#include "pointconversion.h"
#include "ring.h"
#include "segmentgeometry.h"

namespace {

// The tolerance below which a bulge counts as zero and a parameter counts as 0.
double EqualPoint() {
    return AcGeContext::gTol.equalPoint();
}

// The index in line of the vertex at param, cutting a segment when param falls
// inside it; true when a vertex was inserted.
bool CutAtParam(GxLineString& line, double param, int& index) {
    int k = 0;
    // The modulo maps the end parameter of a closed string back to vertex 0: with 4 vertices,
    // param 4 gives index 0.
    if (IsWholeParam(param, k)) {
        index = k % line.VertexCount();
        return false;
    }
    index = line.InsertVertexAtParam(param);
    return true;
}

}  // namespace

GxLineString::GxLineString(const GxLineString& other) : vertices(other.vertices), closed(other.IsClosed()) {}

GxLineString::~GxLineString() = default;

// Returns the index so a caller can act on the new vertex at once, as in
// SetBulgeAt(InsertVertexAt(...)).
int GxLineString::InsertVertexAt(int index, const AcGePoint2d& point) {
    vertices.insertAt(index, point);
    return index;
}

int GxLineString::RemoveVertexAt(int index) {
    // Removing from an empty string does nothing and returns 0; otherwise the result is the new
    // vertex count.
    if (vertices.isEmpty()) return 0;
    vertices.removeAt(index);
    return vertices.length();
}

void GxLineString::Reset() {
    vertices.removeAll();
    closed = false;
}

// Nothing is stored. A bulge under the tolerance returns eOk and any other returns
// eNotThatKindOfClass.
Acad::ErrorStatus GxLineString::SetBulgeAt(int, double bulge) {
    return std::fabs(bulge) < EqualPoint() ? Acad::eOk : Acad::eNotThatKindOfClass;
}

double GxLineString::GetBulgeAt(int) const {
    return 0.0;
}

bool GxLineString::IsClosed() const {
    return closed;
}

int GxLineString::GetPoints3d(AcGePoint3dArray& out) const {
    Point2dArrayTo3d(vertices, 0.0, out);
    return out.length();
}

GxLineString* GxLineString::Copy() const {
    return new GxLineString(*this);
}

GxLineString* GxLineString::CopyVertices(int first, int count) const {
    return new GxLineString(*this, first, count);
}

GxLineString* GxLineString::CopyAsRing() const {
    return new IRing<GxLineString>(*this);
}

// An open string of 4 vertices runs from 0 to 3, and a closed one from 0 to 4.
double GxLineString::EndParam() const {
    return SegmentCount();
}

int GxLineString::SegmentCount() const {
    if (vertices.isEmpty()) return 0;
    // The closing segment joins the last vertex back to the first, so even a closed single vertex
    // has one segment.
    return IsClosed() ? vertices.length() : vertices.length() - 1;
}

bool GxLineString::GetPointAtParam(double param, AcGePoint2d& out) const {
    const double end = EndParam();
    if (vertices.isEmpty() || !IsParamWithin(param, end)) return false;
    // A single vertex is the point for every accepted parameter.
    if (vertices.length() == 1) {
        out = vertices[0];
        return true;
    }
    if (param < EqualPoint()) param = 0.0;
    // At param == end, floor gives the segment count, so i steps back to the last segment with f =
    // 1: open, 4 vertices, param 3 gives i = 2 and vertex 3.
    int i = static_cast<int>(std::floor(param));
    if (i == SegmentCount()) --i;
    const double f = param - i;
    // Fractions within tolerance of 0 or 1 return the stored vertex exactly; the modulo turns the
    // end of a closed string into vertex 0.
    if (std::fabs(f) < EqualPoint() || std::fabs(1.0 - f) < EqualPoint()) {
        out = vertices[f < 0.5 ? i : (i + 1) % vertices.length()];
        return true;
    }
    const std::unique_ptr<AcGeCurve2d> segment = GetSegmentAt(i);
    if (segment->isKindOf(AcGe::kCircArc2d)) {
        const auto& arc = static_cast<const AcGeCircArc2d&>(*segment);
        // On an arc f is a share of the sweep angle; on a line it is a share of the chord.
        out = arc.evalPoint(arc.startAng() + f * (arc.endAng() - arc.startAng()));
    } else {
        out = static_cast<const AcGeLineSeg2d&>(*segment).baryComb(f);
    }
    return true;
}

bool GxLineString::GetParamAtPoint(const AcGePoint2d& point, double& param, const AcGeTol& tol) const {
    // Segments are tried in order and the first one the helper accepts decides: local 0.25 on
    // segment 2 gives 2.25.
    for (int i = 0; i < SegmentCount(); ++i) {
        const std::unique_ptr<AcGeCurve2d> segment = GetSegmentAt(i);
        double local = 0.0;
        const bool found = segment->isKindOf(AcGe::kCircArc2d)
                               ? ArcParamAtPoint(static_cast<const AcGeCircArc2d&>(*segment), point, local, tol)
                               : LineParamAtPoint(static_cast<const AcGeLineSeg2d&>(*segment), point, local, tol);
        if (found) {
            param = i + local;
            return true;
        }
    }
    return false;
}

void GxLineString::TransformBy(const AcGeMatrix3d& matrix) {
    const AcGeVector3d t = matrix.translation();
    // Each vertex moves by the x and y of the matrix's translation part.
    for (AcGePoint2d& p : vertices) p += AcGeVector2d(t.x, t.y);
}

// The copy is cut at the later parameter first, so that the index found at the
// earlier one stays valid; a cut at the earlier one then shifts the later
// index when its vertex was inserted before it. Whole parameters name existing
// vertices and cut nothing, so the piece has no zero-length end segments.
GxLineString* GxLineString::GetSubCurve(double from, double to) const {
    const double end = EndParam();
    // An empty string or a parameter outside the range gives nullptr.
    if (vertices.isEmpty() || !IsParamWithin(from, end) || !IsParamWithin(to, end)) return nullptr;
    const bool isClosed = IsClosed();
    if (isClosed && from == end) from = 0.0;
    std::unique_ptr<GxLineString> piece;
    // The vertex at or after to. When the span fits in the vertex array and is not the whole
    // string, only vertices first..last are copied: from 1.5 to 3.2 copies vertices 1..4 and
    // shifts the range to 0.5..2.2.
    const int last = static_cast<int>(std::ceil(to));
    if (from < to && last < vertices.length() && !(from == 0.0 && to == end)) {
        // Only the vertices the part spans, its parameters counted from the first.
        const int first = static_cast<int>(std::floor(from));
        piece.reset(CopyVertices(first, last - first + 1));
        from -= first;
        to -= first;
    } else {
        piece.reset(Copy());
    }
    // The whole string comes back as a copy. This is the only path that leaves a closed string
    // closed.
    if (from == 0.0 && to == end) {
        if (!isClosed) piece->SetBulgeAt(piece->VertexCount() - 1, 0.0);
        return piece.release();
    }
    // An open range given backwards is reversed and mirrored so that from < to: with end 5, 4..1
    // becomes 1..4. A closed string instead wraps past vertex 0 below.
    if (to < from && !isClosed) {
        piece->Reverse();
        from = end - from;
        to = end - to;
    }
    int s = 0, e = 0;
    // A single point: both ends name the same vertex.
    if (from == to) {
        CutAtParam(*piece, from, s);
        e = s;
    } else if (from < to) {
        const bool cutTo = CutAtParam(*piece, to, e);
        const double h = std::floor(to);
        // Both ends are in segment h and the cut at to shortened it. From is rescaled to the new
        // segment, so from 2.2 with to 2.6 becomes 2 + 0.2 / 0.6, about 2.333.
        if (cutTo && std::floor(from) == h) from = h + (from - h) / (to - h);
        // In that example the cut at to gives e = 3, and the cut at from is then inserted at index
        // 3, so e moves to 4.
        if (CutAtParam(*piece, from, s) && s <= e) ++e;
    } else {
        // Only closed strings get here. Closed with 4 vertices, 3.5..0.5: cutting 3.5 gives s = 4,
        // and cutting 0.5 gives e = 1, which pushes s to 5.
        const bool cutFrom = CutAtParam(*piece, from, s);
        const double g = std::floor(from);
        if (cutFrom && std::floor(to) == g) to = g + (to - g) / (from - g);
        if (CutAtParam(*piece, to, e) && e <= s) ++s;
    }
    const int m = piece->VertexCount();
    // After the rotation the start vertex is index 0 and e lies e - s places on, counted round m.
    piece->RotateStart(s);
    if (from == to && isClosed) {
        // Param m is the end of the rotated closed piece, so its start point is appended as the
        // last vertex.
        piece->InsertVertexAtParam(m);  // the whole loop, back to where it started
    } else {
        // Vertices past e are dropped from the end; when from == to on an open string only one
        // vertex stays.
        const int keep = WrapIndex(e - s, m) + 1;
        while (piece->VertexCount() > keep) piece->RemoveVertexAt(piece->VertexCount() - 1);
    }
    piece->SetClosed(false);
    // The last vertex of an open piece starts no segment, so its bulge is cleared.
    piece->SetBulgeAt(piece->VertexCount() - 1, 0.0);
    return piece.release();
}

Acad::ErrorStatus GxLineString::Append(const GxLineString& other, const AcGeTol& tol, int flags) {
    // A closed string has no free end to extend.
    if (IsClosed()) return Acad::eClosePartialFailure;
    if (other.vertices.isEmpty()) return Acad::eOk;
    // The points are copied before any edit, so appending a string to itself still reads its
    // original vertices.
    const AcGePoint2dArray points = other.vertices;
    const int n = vertices.length();
    if (n > 0) {
        if (!IsVertexEqual(n - 1, other, 0, flags, tol)) return Acad::eInvalidInput;
        // The shared point is kept once, as the first vertex taken from other.
        RemoveVertexAt(n - 1);
    }
    for (const AcGePoint2d& p : points) InsertVertexAt(vertices.length(), p);
    return Acad::eOk;
}

GxLineString& GxLineString::Reverse() {
    vertices.reverse();
    return *this;
}

int GxLineString::InsertVertexAtParam(double param) {
    AcGePoint2d point;
    if (!GetPointAtParam(param, point)) return -1;
    int k = 0;
    // A whole parameter k inserts a duplicate after vertex k, clamped so the end of a closed
    // string appends. Otherwise ceil places it inside its segment: 2.4 goes to index 3.
    const int index = IsWholeParam(param, k) ? std::min(k + 1, vertices.length())
                                             : static_cast<int>(std::ceil(param));
    return InsertVertexAt(index, point);
}

bool GxLineString::RemoveVertexIfRedundant(int index, int, const AcGeTol& tol) {
    const int n = vertices.length();
    // Vertex 0 is never removed, and neither is the last vertex of an open string.
    if (index <= 0 || index >= n || (!IsClosed() && index == n - 1)) return false;
    const int prev = index - 1;
    const std::unique_ptr<AcGeCurve2d> before = GetSegmentAt(prev);
    const std::unique_ptr<AcGeCurve2d> after = GetSegmentAt(index);
    const bool beforeIsArc = before->isKindOf(AcGe::kCircArc2d);
    // A line beside an arc never merges.
    if (beforeIsArc != after->isKindOf(AcGe::kCircArc2d)) return false;
    if (!beforeIsArc) {
        const auto& a = static_cast<const AcGeLineSeg2d&>(*before);
        const auto& b = static_cast<const AcGeLineSeg2d&>(*after);
        // Codirectional straight neighbours mean the vertex lies on one straight run.
        if (!(a.endPoint() - a.startPoint()).isCodirectionalTo(b.endPoint() - b.startPoint(), tol)) return false;
        RemoveVertexAt(index);
        return true;
    }
    const auto& a = static_cast<const AcGeCircArc2d&>(*before);
    const auto& b = static_cast<const AcGeCircArc2d&>(*after);
    if (!a.center().isEqualTo(b.center(), tol) || std::fabs(a.radius() - b.radius()) >= tol.equalPoint() ||
        a.isClockWise() != b.isClockWise())
        return false;
    // Two arcs that close the circle stay two: one arc cannot be the whole circle.
    if (vertices[prev].isEqualTo(vertices[(index + 1) % n], tol)) return false;
    // The merged arc passes through all three vertices, and its bulge goes on the earlier vertex.
    const AcGeCircArc2d merged(vertices[prev], vertices[index], vertices[(index + 1) % n]);
    SetBulgeAt(prev, ArcBulge(merged));
    RemoveVertexAt(index);
    return true;
}

bool GxLineString::IsVertexEqual(int index, const GxLineString& other, int otherIndex, int,
                                 const AcGeTol& tol) const {
    // Only x and y are compared; the flags are not used here.
    return vertices[index].isEqualTo(other.vertices[otherIndex], tol);
}

void GxLineString::RotateStart(int index) {
    if (index == 0) return;
    // Vertex index becomes vertex 0. On a closed string every parameter shifts down by index.
    std::rotate(vertices.begin(), vertices.begin() + index, vertices.end());
}

void GxLineString::SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) {
    // Replaces all vertices with the range; the closed flag is untouched.
    vertices.setLogicalLength(static_cast<int>(last - first));
    std::copy(first, last, vertices.begin());
}

bool GxLineString::HasBulges() const {
    for (int i = 0; i < vertices.length(); ++i)
        if (std::fabs(GetBulgeAt(i)) >= EqualPoint()) return true;
    return false;
}

std::unique_ptr<AcGeCurve2d> GxLineString::GetSegmentAt(int index) const {
    // Returns nullptr for an index outside 0..SegmentCount()-1.
    if (index < 0 || index >= SegmentCount()) return nullptr;
    const AcGePoint2d& start = vertices[index];
    const AcGePoint2d& end = vertices[(index + 1) % vertices.length()];
    const double bulge = GetBulgeAt(index);
    // A bulge on coincident ends has no arc, so a zero-length line segment is returned.
    if (std::fabs(bulge) < EqualPoint() || start.isEqualTo(end)) return std::make_unique<AcGeLineSeg2d>(start, end);
    return std::make_unique<AcGeCircArc2d>(start, end, bulge, false);
}

bool GxLineString::GetPointsAtParams(const AcGeDoubleArray& params, AcGePoint2dArray& points) const {
    // All or nothing: the first bad parameter empties points.
    points.setLogicalLength(params.length());
    for (int i = 0; i < params.length(); ++i) {
        if (!GetPointAtParam(params[i], points[i])) {
            points.removeAll();
            return false;
        }
    }
    return true;
}

void GxLineString::RemoveRedundantVertices(const AcGeTol& tol) {
    int i = 1;
    while (i < vertices.length() && (IsClosed() || i < vertices.length() - 1)) {
        // After a removal i stays, so the merged segment is tested against its next neighbour.
        if (!RemoveVertexIfRedundant(i, 0, tol)) ++i;
    }
}

void GxLineString::RemoveDuplicateVertices(const AcGeTol& tol) {
    int j = 0;
    while (vertices.length() > 1 && j < vertices.length() && (IsClosed() || j < vertices.length() - 1)) {
        // Each vertex is compared with its successor, wrapping on a closed string; a match removes
        // the successor and j is checked again. At least one vertex stays.
        const int s = (j + 1) % vertices.length();
        if (IsVertexEqual(j, *this, s, 0, tol))
            RemoveVertexAt(s);
        else
            ++j;
    }
}

Acad::ErrorStatus GxLineString::SplitAtParams(const AcGeDoubleArray& params, AcArray<GxLineString*>& pieces) const {
    // The cuts are used in the order given; the first and last entries are taken as the range
    // ends.
    if (params.isEmpty()) return Acad::eInvalidInput;
    const double end = EndParam();
    AcGeDoubleArray cuts = params;
    if (IsClosed()) {
        // The end parameter is vertex 0 again.
        if (cuts.length() > 1 && cuts.first() == 0.0 && cuts.last() == end) cuts.removeLast();
        // Closed: the first cut is repeated so the last piece wraps round to it. With end 4, {1,3}
        // gives pieces 1..3 and 3..1, and {0,4} becomes {0,0}, the whole loop.
        cuts.append(cuts.first());
    } else {
        if (cuts.first() != 0.0) cuts.insertAt(0, 0.0);
        // Open: 0 and the end are added when missing, so {2} on end 5 gives 0..2 and 2..5.
        if (cuts.last() != end) cuts.append(end);
    }
    for (int i = 0; i + 1 < cuts.length(); ++i) {
        // A range GetSubCurve rejects leaves no piece and no error.
        if (GxLineString* piece = GetSubCurve(cuts[i], cuts[i + 1])) pieces.append(piece);
    }
    return Acad::eOk;
}

Acad::ErrorStatus GxLineString::Join(const GxLineString& other, int flags, const AcGeTol& tol) {
    if (IsClosed() || other.IsClosed()) return Acad::eClosePartialFailure;
    if (vertices.isEmpty() || other.vertices.isEmpty()) return Acad::eInvalidInput;
    const AcGePoint2d start = vertices.first(), end = vertices.last();
    const AcGePoint2d otherStart = other.vertices.first(), otherEnd = other.vertices.last();
    // Appends a reversed copy, so other itself is never changed.
    const auto appendReversed = [&]() {
        const std::unique_ptr<GxLineString> reversed(other.Copy());
        reversed->Reverse();
        return Append(*reversed, tol, 0);
    };
    Acad::ErrorStatus es = Acad::eOk;
    // The flags are tried in this order, and the first matching end pair decides.
    if ((flags & kGxJoinEndToStart) && end.isEqualTo(otherStart, tol)) {
        es = Append(other, tol, 0);
    } else if ((flags & kGxJoinEndToEnd) && end.isEqualTo(otherEnd, tol)) {
        es = appendReversed();
    } else if ((flags & kGxJoinStartToStart) && start.isEqualTo(otherStart, tol)) {
        // Reversing this string makes its start the free end; the reversal is undone if the append
        // fails.
        Reverse();
        es = Append(other, tol, 0);
        if (es != Acad::eOk) Reverse();
    } else if ((flags & kGxJoinStartToEnd) && start.isEqualTo(otherEnd, tol)) {
        Reverse();
        es = appendReversed();
        if (es != Acad::eOk) Reverse();
    } else {
        return Acad::eInvalidInput;
    }
    if (es != Acad::eOk) return es;
    const int n = vertices.length();
    // A result that ends where it starts becomes closed: A-B joined with B-A gives A,B,A, which
    // closes as A,B.
    if (n > 1 && IsVertexEqual(n - 1, *this, 0, 0, tol)) {
        RemoveVertexAt(n - 1);
        closed = true;
    }
    return Acad::eOk;
}
