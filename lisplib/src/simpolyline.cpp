/*
 * Implements GxSimPolyLine, a GxContour3d that also keeps a start and an end width for each vertex
 * in the parallel arrays startWidths and endWidths. Each override here that changes vertices calls
 * the base class for the geometry, then edits both width arrays the same way. Entry i holds the
 * widths of the segment that begins at vertex i. Reading an AcDbPolyline sets the widths after the
 * vertices, and arcs and lines are refused.
 */
#include "simpolyline.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "db/polyline.h"
#include "ge/lineseg2d.h"
#include "ring.h"

double ArcLength(const AcGeCircArc2d& arc, const AcGeTol& tol) {
    return arc.length(arc.startAng(), arc.endAng(), tol.equalPoint());
}

namespace {

double SegmentLength(const AcGeCurve2d& segment) {
    if (segment.isKindOf(AcGe::kCircArc2d)) return ArcLength(static_cast<const AcGeCircArc2d&>(segment), AcGeContext::gTol);
    const auto& line = static_cast<const AcGeLineSeg2d&>(segment);
    return line.startPoint().distanceTo(line.endPoint());
}

}  // namespace

int GxSimPolyLine::InsertVertexAt(int index, const AcGePoint2d& point) {
    const double t0 = AcGeContext::gTol.equalPoint();
    double w = 0.0;
    // A new vertex gets the common width when every start and end width agrees within tolerance,
    // otherwise 0. All 0.5 gives 0.5; one width of 0.7 gives 0. The test is skipped while
    // SetFromLwPolyline reads.
    if (!readingWidths && !startWidths.isEmpty()) {
        const double first = startWidths[0];
        bool constant = true;
        for (int i = 0; constant && i < startWidths.length(); ++i)
            constant = std::fabs(first - startWidths[i]) < t0 && std::fabs(first - endWidths[i]) < t0;
        if (constant) w = first;
    }
    const int at = GxContour3d::InsertVertexAt(index, point);
    startWidths.insertAt(index, w);
    endWidths.insertAt(index, w);
    return at;
}

int GxSimPolyLine::RemoveVertexAt(int index) {
    // An index outside the widths leaves them untouched and lets the base class decide.
    if (index < 0 || index >= startWidths.length()) return GxContour3d::RemoveVertexAt(index);
    startWidths.removeAt(index);
    endWidths.removeAt(index);
    return GxContour3d::RemoveVertexAt(index);
}

void GxSimPolyLine::Reset() {
    GxContour3d::Reset();
    startWidths.removeAll();
    endWidths.removeAll();
}

GxSimPolyLine* GxSimPolyLine::Copy() const { return new GxSimPolyLine(*this); }

GxSimPolyLine* GxSimPolyLine::CopyVertices(int first, int count) const {
    return new GxSimPolyLine(*this, first, count);
}

GxLineString* GxSimPolyLine::CopyAsRing() const { return new IRing<GxSimPolyLine>(*this); }

Acad::ErrorStatus GxSimPolyLine::Append(const GxLineString& other, const AcGeTol& tol, int flags) {
    const Acad::ErrorStatus es = GxContour3d::Append(other, tol, flags);
    const auto* widths = dynamic_cast<const GxSimPolyLine*>(&other);
    if (es != Acad::eOk || !widths) return es;
    const int k = other.VertexCount(), n = VertexCount();
    // Other's widths go onto the last k vertices. With 3 appended to make 7, they land at indices
    // 4 to 6. Another line-string type keeps the widths its inserted vertices got.
    for (int j = 0; j < k; ++j) SetWidthsAt(n - k + j, widths->startWidths[j], widths->endWidths[j]);
    return Acad::eOk;
}

GxSimPolyLine& GxSimPolyLine::Reverse() {
    GxContour3d::Reverse();
    const int n = startWidths.length();
    if (n >= 2) {
        // The last entry stays while the others reverse, then starts and ends swap. With starts
        // [1,3,x] and ends [2,4,y], this gives starts [4,2,y] and ends [3,1,x], each segment
        // running the other way.
        std::reverse(startWidths.begin(), startWidths.begin() + (n - 1));
        std::reverse(endWidths.begin(), endWidths.begin() + (n - 1));
    }
    std::swap(startWidths, endWidths);
    return *this;
}

int GxSimPolyLine::InsertVertexAtParam(double param) {
    const int index = GxContour3d::InsertVertexAtParam(param);
    // A result of 0 or below leaves the widths unchanged.
    if (index <= 0) return index;
    const double f = param - (index - 1);
    const double s = startWidths[index - 1], e = endWidths[index - 1];
    // The width is interpolated along the split segment. With s 1, e 3 and param 2.25 inserting
    // index 3, f is 0.25 and w is 1.5. The first half ends at w and the second runs from w to e.
    const double w = s - f * (s - e);
    endWidths[index - 1] = w;
    startWidths[index] = w;
    endWidths[index] = e;
    return index;
}

bool GxSimPolyLine::RemoveVertexIfRedundant(int index, int flags, const AcGeTol& tol) {
    const int n = VertexCount();
    if (index <= 0 || index >= n) return false;
    const double t = tol.equalPoint();
    const int prev = (index + n - 1) % n;
    const double a = startWidths[prev], c = endWidths[prev], e = startWidths[index], b = endWidths[index];
    if (!(flags & kGxIgnoreWidths)) {
        // The widths must meet at the vertex and run on as one straight ramp.
        if (std::fabs(e - c) >= t) return false;
        if (std::fabs(a - b) >= t) {
            const std::unique_ptr<AcGeCurve2d> before = GetSegmentAt(prev), after = GetSegmentAt(index);
            const double l1 = SegmentLength(*before), l2 = SegmentLength(*after);
            // The widths form one ramp when the first segment's share of the length equals its
            // share of the width change. Lengths 2 and 6 with widths 1 to 2, then 2 to 5, give 2/8
            // and (1-2)/(1-5), both 0.25.
            if (l1 + l2 <= 0.0 || std::fabs(l1 / (l1 + l2) - (a - c) / (a - b)) >= t) return false;
        } else if (std::fabs(e - b) >= t) {
            return false;
        }
    }
    if (!GxContour3d::RemoveVertexIfRedundant(index, flags, tol)) return false;
    // Only after the geometry allows the removal does the merged segment take the first start
    // width and the second end width.
    SetWidthsAt(prev, a, b);
    return true;
}

bool GxSimPolyLine::IsVertexEqual(int index, const GxLineString& other, int otherIndex, int flags,
                                  const AcGeTol& tol) const {
    if (!(flags & kGxIgnoreWidths)) {
        const auto* widths = dynamic_cast<const GxSimPolyLine*>(&other);
        // Against a line string without widths, vertices compare unequal unless widths are
        // ignored.
        if (!widths) return false;
        const double t = tol.equalPoint();
        if (std::fabs(startWidths[index] - widths->startWidths[otherIndex]) >= t ||
            std::fabs(endWidths[index] - widths->endWidths[otherIndex]) >= t)
            return false;
    }
    return GxContour3d::IsVertexEqual(index, other, otherIndex, flags, tol);
}

void GxSimPolyLine::RotateStart(int index) {
    GxContour3d::RotateStart(index);
    if (index == 0) return;
    // The widths rotate with the vertices, so the width entries still match their vertices.
    std::rotate(startWidths.begin(), startWidths.begin() + index, startWidths.end());
    std::rotate(endWidths.begin(), endWidths.begin() + index, endWidths.end());
}

void GxSimPolyLine::SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) {
    GxContour3d::SetPoints(first, last);
    for (AcGeDoubleArray* widths : {&startWidths, &endWidths}) {
        widths->setLogicalLength(VertexCount());
        // New points size both arrays to the vertex count and reset every width to 0.
        std::fill(widths->begin(), widths->end(), 0.0);
    }
}

Acad::ErrorStatus GxSimPolyLine::SetFromLwPolyline(const AcDbPolyline* polyline) {
    // The widths are read after the vertices: choosing each vertex's on the
    // way in, over all the others, would cost the square of their number.
    readingWidths = true;
    Acad::ErrorStatus es = GxContour3d::SetFromLwPolyline(polyline);
    readingWidths = false;
    if (es != Acad::eOk) return es;
    double constant = 0.0;
    // A constant width the polyline reports is used for every vertex. Otherwise each vertex's pair
    // is read, stopping at the first error.
    if (polyline->getConstantWidth(constant) == Acad::eOk) {
        for (int i = 0; i < VertexCount(); ++i) SetWidthsAt(i, constant, constant);
        return Acad::eOk;
    }
    for (int i = 0; i < VertexCount(); ++i) {
        double s = 0.0, w = 0.0;
        es = polyline->getWidthsAt(static_cast<unsigned int>(i), s, w);
        if (es != Acad::eOk) return es;
        SetWidthsAt(i, s, w);
    }
    return Acad::eOk;
}

// Arcs and lines are refused with eNotThatKindOfClass.
Acad::ErrorStatus GxSimPolyLine::SetFromArc(const AcDbArc*) { return Acad::eNotThatKindOfClass; }

Acad::ErrorStatus GxSimPolyLine::SetFromLine(const AcDbLine*) { return Acad::eNotThatKindOfClass; }

Acad::ErrorStatus GxSimPolyLine::WriteToLwPolyline(AcDbPolyline* polyline) const {
    Acad::ErrorStatus es = GxContour3d::WriteToLwPolyline(polyline);
    // Widths are written after the base class has written the vertices, one pair for each vertex
    // the polyline then has.
    for (unsigned int i = 0; es == Acad::eOk && i < polyline->numVerts(); ++i)
        es = polyline->setWidthsAt(i, startWidths[static_cast<int>(i)], endWidths[static_cast<int>(i)]);
    return es;
}
