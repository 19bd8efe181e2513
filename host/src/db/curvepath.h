#pragma once
// A curve entity's geometry as a chain of kernel curves (segments, rays,
// circular arcs, NURBS curves). Each piece covers an interval of the
// entity's parameter, mapped linearly onto the kernel curve's own parameter;
// the pieces follow each other without gaps. Built per query from the
// entity's data: O(n) for n pieces.
#include <memory>
#include <optional>
#include <vector>

#include "db/extents.h"
#include "ge/arrays.h"
#include "ge/circarc3d.h"
#include "ge/curve3d.h"

namespace cadhost {

// Adds the box of ARC (its ends and where each coordinate is extreme).
void addArcExtents(const AcGeCircArc3d& arc, AcDbExtents& extents);

class CurvePath {
public:
    struct Piece {
        std::unique_ptr<AcGeCurve3d> curve;
        double from = 0.0;      // entity parameters covered
        double to = 0.0;
        double geFrom = 0.0;    // the kernel curve's parameter at FROM
        double scale = 0.0;     // kernel parameter per entity parameter
        double distFrom = 0.0;  // arc length from the path's start

        // Worked out when first asked for: a NURBS curve's takes a table of
        // its spans.
        double length() const;
        double geParam(double param) const { return geFrom + (param - from) * scale; }
        double entityParam(double geParam) const { return scale == 0.0 ? from : from + (geParam - geFrom) / scale; }
        AcGePoint3d pointAt(double param) const { return curve->evalPoint(geParam(param)); }
        AcGeVector3d derivAt(double param) const;

    private:
        mutable std::optional<double> length_;
    };

    // Appends CURVE for the entity parameters [FROM, TO] starting at its own
    // parameter GEFROM, SCALE kernel units per entity unit.
    void append(std::unique_ptr<AcGeCurve3d> curve, double from, double to, double geFrom, double scale);
    void setClosed(bool closed) { closed_ = closed; }

    bool isEmpty() const { return pieces_.empty(); }
    bool isClosed() const { return closed_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    double startParam() const { return pieces_.front().from; }
    double endParam() const { return pieces_.back().to; }
    double length() const { return pieces_.back().distFrom + pieces_.back().length(); }

    // The rounding margin of PARAM on the path: a share of the path's
    // parameter range (1 for an endless one) and of the parameter itself.
    double paramMargin(double param) const;
    // Whether PARAM lies on the path (within that margin).
    bool contains(double param) const;
    // The piece holding PARAM (the first or last beyond the ends).
    const Piece& pieceAt(double param) const;
    AcGePoint3d pointAt(double param) const { return pieceAt(param).pointAt(param); }
    AcGeVector3d derivAt(double param) const { return pieceAt(param).derivAt(param); }
    double distAt(double param) const;
    // For a distance within [0, length].
    double paramAtDist(double dist) const;
    // The parameter of the path's point nearest PNT, that point in NEAREST.
    double closestParam(const AcGePoint3d& pnt, AcGePoint3d& nearest) const;
    // The parameter of PNT when it lies on the path.
    bool paramAtPoint(const AcGePoint3d& pnt, double& param) const;
    void addExtents(AcDbExtents& extents) const;
    // The signed area the path encloses with the chord from its end to its
    // start, seen along NORMAL (counter-clockwise positive).
    double signedArea(const AcGeVector3d& normal) const;

    // How far a point may lie from the curve and still be on it.
    static double onCurveTolerance(const AcGePoint3d& pnt);
    // Points of a piece that is neither straight nor an arc in a plane normal
    // to the view, with their entity parameters: chords within a tolerance
    // fitted to the piece's size.
    static void samplePiece(const Piece& piece, AcGePoint3dArray& points, AcGeDoubleArray& params);

private:
    std::vector<Piece> pieces_;
    bool closed_ = false;
};

}  // namespace cadhost
