#pragma once
// Curve paths seen in projection on a plane, for intersections and nearest
// points along a direction. Straight pieces and arcs in planes parallel to
// the projection plane project exactly; other pieces (splines, tilted arcs)
// as chains of chords. Every projected piece remembers how its parameter
// maps back to its piece of the path, so that results are points of the
// curve itself.
#include <memory>
#include <vector>

#include "curvepath.h"
#include "ge/curve2d.h"
#include "ge/matrix3d.h"
#include "ge/plane.h"

namespace cadhost {

struct FlatPiece {
    std::unique_ptr<AcGeCurve2d> curve;
    const CurvePath::Piece* source = nullptr;
    double geFrom = 0.0;  // the source's kernel parameter at the 2-D parameter 0
    double geScale = 1.0;  // source kernel units per 2-D unit
    bool bounded = true;
    bool chord = false;    // a chord of a curve projected as a chain of chords
    AcGePoint2d min, max;  // the box of a bounded piece

    double geParam(const AcGePoint2d& pnt) const { return geFrom + curve->paramOf(pnt) * geScale; }
    // The parameter and point of the curve where the projection is PNT (also
    // beyond the curve's ends on an extended piece).
    double entityParam(const AcGePoint2d& pnt) const { return source->entityParam(geParam(pnt)); }
    AcGePoint3d point(const AcGePoint2d& pnt) const { return source->curve->evalPoint(geParam(pnt)); }
};

class FlatPaths {
public:
    explicit FlatPaths(const AcGePlane& plane);

    // Adds PATH; with EXTEND its open ends reach on: a straight end as a ray
    // (a single straight piece as a line), an arc at an end round its circle.
    void add(const CurvePath& path, bool extend);

    struct Hit {
        int path;  // the index of the path in the order added
        double param;
        AcGePoint3d point;
    };
    // Where these paths meet OTHER's, as points of these, in path and
    // parameter order; a point where pieces join (a shared vertex) once.
    std::vector<Hit> meet(const FlatPaths& other) const;
    // The point of these paths whose projection is nearest PNT's; where
    // several are (a straight piece seen end-on, pieces behind each other),
    // the one of them nearest PNT in space.
    bool closestTo(const AcGePoint3d& pnt, AcGePoint3d& nearest) const;
    // The projected pieces of every path, in the order added.
    const std::vector<FlatPiece>& pieces() const { return pieces_; }

private:
    void addPiece(const CurvePath::Piece& piece, bool extendBack, bool extendOn);
    // Where the curve of CHORD itself crosses the exact piece OTHER near the
    // kernel parameter GE, the chord's hit; GE when the crossing is not
    // bracketed by the chord's ends.
    double onCurve(const FlatPiece& chord, const AcGeCurve2d& other, double ge) const;
    // The kernel parameter between the ends of CHORD where the projection of
    // its curve is nearest TARGET; GE, the chord's own nearest point, when the
    // nearest point is not bracketed by the chord's ends.
    double nearestOnChord(const FlatPiece& chord, const AcGePoint2d& target, double ge) const;
    AcGePoint2d project(const AcGePoint3d& pnt) const;

    AcGeMatrix3d toPlane_;
    AcGeVector3d normal_;
    std::vector<FlatPiece> pieces_;
    // Straight pieces seen end-on: their ends in space.
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> endOn_;
    std::vector<int> pathOf_;
    std::vector<bool> closed_;  // per path
};

// Appends to OUT the points where two projected pieces meet; collinear
// straight pieces meet at the ends of their common part.
void meetPieces(const AcGeCurve2d& a, const AcGeCurve2d& b, std::vector<AcGePoint2d>& out);

}  // namespace cadhost
