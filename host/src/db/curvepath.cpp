/*
 * Answers a CurvePath's geometric queries (points, derivatives, lengths, parameters at distances
 * or points, extents, enclosed area, sample points) by finding the piece that holds an entity
 * parameter and mapping that parameter linearly onto the piece's kernel curve. Pieces must be
 * appended in parameter order: append takes each new piece's starting distance from the path
 * length so far, and pieceAt and paramAtDist binary-search the pieces' to and distFrom values.
 * Arcs and NURBS curves get their own handling throughout, and any other kernel curve is treated
 * as straight.
 */
#include "curvepath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "ge/arcangles.h"
#include "ge/circarc3d.h"
#include "ge/linearent3d.h"
#include "ge/nurbcurve3d.h"
#include "ge/sampling.h"

namespace cadhost {

namespace {

const AcGeCircArc3d* asArc(const AcGeCurve3d& curve) {
    return curve.isKindOf(AcGe::kCircArc3d) ? static_cast<const AcGeCircArc3d*>(&curve) : nullptr;
}

const AcGeNurbCurve3d* asNurbs(const AcGeCurve3d& curve) {
    return curve.isKindOf(AcGe::kNurbCurve3d) ? static_cast<const AcGeNurbCurve3d*>(&curve) : nullptr;
}

// The arc's points where a coordinate is extreme.
void addArcExtremes(const AcGeCircArc3d& arc, AcDbExtents& extents) {
    // X and y span the arc's plane, so its point at angle t is the centre plus r(cos t·x + sin
    // t·y). Coordinate AXIS of that point is extreme where −sin t·x[axis] + cos t·y[axis] is zero,
    // which is at atan2(y[axis], x[axis]) and half a turn further on.
    const AcGeVector3d x = arc.refVec().normal(), y = arc.normal().crossProduct(x).normal();
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const double extreme = std::atan2(y[axis], x[axis]);
        for (double angle : {extreme, extreme + std::numbers::pi}) {
            const double a = ge::angleFrom(angle, arc.startAng());
            if (a <= arc.endAng()) extents.addPoint(arc.evalPoint(a));
        }
    }
}

// The chord tolerance of a NURBS curve's samples: fitted to its control
// polygon's length (a polynomial curve's is never longer), which needs no
// arc-length table.
double chordTolerance(const AcGeNurbCurve3d& nurbs) {
    double polygon = 0.0;
    for (int i = 1; i < nurbs.numControlPoints(); ++i)
        polygon += nurbs.controlPointAt(i).distanceTo(nurbs.controlPointAt(i - 1));
    // Control polygons 100 units long in total get a tolerance of 1e-5, and the floor turns a
    // zero-length polygon's tolerance into 1e-16 instead of zero.
    return 1e-7 * std::max(polygon, 1e-9);
}

}  // namespace

void addArcExtents(const AcGeCircArc3d& arc, AcDbExtents& extents) {
    extents.addPoint(arc.evalPoint(arc.startAng()));
    extents.addPoint(arc.evalPoint(arc.endAng()));
    addArcExtremes(arc, extents);
}

AcGeVector3d CurvePath::Piece::derivAt(double param) const {
    // Each branch differentiates by the kernel parameter and then multiplies by scale, which is
    // the chain rule for geParam's linear map. For an arc, normal × (p − centre) is the tangent
    // with length r per radian. Other non-NURBS curves are taken as straight, so one kernel unit's
    // difference is their derivative.
    const double g = geParam(param);
    if (const AcGeCircArc3d* arc = asArc(*curve))
        return arc->normal().crossProduct(arc->evalPoint(g) - arc->center()) * scale;
    if (const AcGeNurbCurve3d* nurbs = asNurbs(*curve)) {
        AcGeVector3dArray derivs;
        nurbs->evalPoint(g, 1, derivs);
        return derivs[0] * scale;
    }
    return (curve->evalPoint(g + 1.0) - curve->evalPoint(g)) * scale;
}

double CurvePath::Piece::length() const {
    if (!length_)
        length_ = std::isfinite(to) ? curve->length(geFrom, geParam(to)) : std::numeric_limits<double>::infinity();
    return *length_;
}

void CurvePath::append(std::unique_ptr<AcGeCurve3d> curve, double from, double to, double geFrom, double scale) {
    Piece piece;
    piece.from = from;
    piece.to = to;
    piece.geFrom = geFrom;
    piece.scale = scale;
    // The new piece starts where the path so far ends. length() reads the last piece, so it is
    // skipped for the first piece, which starts at distance 0.
    piece.distFrom = pieces_.empty() ? 0.0 : length();
    piece.curve = std::move(curve);
    pieces_.push_back(std::move(piece));
}

double CurvePath::paramMargin(double param) const {
    const double range = endParam() - startParam();
    return 1e-10 * ((std::isfinite(range) ? range : 1.0) + std::fabs(param));
}

bool CurvePath::contains(double param) const {
    const double margin = paramMargin(param);
    return param >= startParam() - margin && param <= endParam() + margin;
}

const CurvePath::Piece& CurvePath::pieceAt(double param) const {
    // This finds the first piece whose TO exceeds PARAM. A parameter on a shared boundary goes to
    // the later piece, and one before the start goes to the first. With pieces [0,1] and [1,2],
    // PARAM 1 picks the second piece, and PARAM 2 runs off the end to the last.
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), param,
                               [](double p, const Piece& piece) { return p < piece.to; });
    return it == pieces_.end() ? pieces_.back() : *it;
}

double CurvePath::distAt(double param) const {
    const Piece& piece = pieceAt(param);
    return piece.distFrom + piece.curve->length(piece.geFrom, piece.geParam(param));
}

double CurvePath::paramAtDist(double dist) const {
    // This takes the last piece whose distFrom is at most DIST. A negative DIST finds no such
    // piece and falls back to the first.
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), dist,
                               [](double d, const Piece& piece) { return d < piece.distFrom; });
    const Piece& piece = it == pieces_.begin() ? pieces_.front() : *(it - 1);
    const double along = dist - piece.distFrom;
    if (const AcGeNurbCurve3d* nurbs = asNurbs(*piece.curve))
        return piece.entityParam(nurbs->paramAtLength(piece.geFrom, along));
    // Straight pieces and arcs run at constant speed; an endless piece is a
    // ray, whose parameter is the distance.
    const double length = piece.length();
    if (!std::isfinite(length)) return piece.from + along;
    if (length <= 0.0) return piece.from;
    // This scales the distance within the piece onto its parameter span. A piece over [2, 4] with
    // length 10 maps ALONG 5 to 3, and min keeps rounding from passing TO.
    return std::min(piece.to, piece.from + along / length * (piece.to - piece.from));
}

double CurvePath::closestParam(const AcGePoint3d& pnt, AcGePoint3d& nearest) const {
    double best = std::numeric_limits<double>::infinity(), param = startParam();
    for (const Piece& piece : pieces_) {
        const AcGePoint3d q = piece.curve->closestPointTo(pnt);
        const double d = q.distanceTo(pnt);
        if (d < best) {
            best = d;
            nearest = q;
            param = piece.entityParam(piece.curve->paramOf(q));
        }
    }
    return std::clamp(param, startParam(), endParam());
}

bool CurvePath::paramAtPoint(const AcGePoint3d& pnt, double& param) const {
    AcGePoint3d nearest;
    const double found = closestParam(pnt, nearest);
    if (nearest.distanceTo(pnt) > onCurveTolerance(pnt)) return false;
    param = found;
    return true;
}

void CurvePath::addExtents(AcDbExtents& extents) const {
    for (const Piece& piece : pieces_) {
        extents.addPoint(piece.pointAt(piece.from));
        extents.addPoint(piece.pointAt(piece.to));
        if (const AcGeCircArc3d* arc = asArc(*piece.curve)) {
            addArcExtremes(*arc, extents);
        } else if (const AcGeNurbCurve3d* nurbs = asNurbs(*piece.curve)) {
            AcGePoint3d low, high;
            nurbs->getSampleBox(piece.geFrom, piece.geParam(piece.to), chordTolerance(*nurbs), low, high);
            extents.addPoint(low);
            extents.addPoint(high);
        }
    }
}

double CurvePath::signedArea(const AcGeVector3d& normal) const {
    const AcGeVector3d n = normal.normal();
    const AcGePoint3d origin = pointAt(startParam());
    AcGeVector3d twiceArea;
    double arcs = 0.0;
    AcGePoint3d previous = origin;
    auto edgeTo = [&](const AcGePoint3d& p) {
        // This builds a fan of triangles from the start point, where each edge adds twice its
        // triangle's area as a vector. The closing chord back to the start adds nothing, because
        // it ends at ORIGIN.
        twiceArea += (previous - origin).crossProduct(p - origin);
        previous = p;
    };
    for (const Piece& piece : pieces_) {
        if (const AcGeCircArc3d* arc = asArc(*piece.curve)) {
            const double sweep = std::fabs(piece.geParam(piece.to) - piece.geFrom);
            const double r = arc->radius();
            // Chords stand in for arcs, so each arc adds the circular segment between its chord
            // and itself, 0.5·r²·(θ − sin θ), signed by how its normal faces N. A half circle of
            // radius 1 adds π/2.
            arcs += 0.5 * r * r * (sweep - std::sin(sweep)) * arc->normal().normal().dotProduct(n);
            edgeTo(piece.pointAt(piece.to));
        } else if (asNurbs(*piece.curve)) {
            AcGePoint3dArray points;
            AcGeDoubleArray params;
            samplePiece(piece, points, params);
            for (const AcGePoint3d& p : points) edgeTo(p);
        } else {
            edgeTo(piece.pointAt(piece.to));
        }
    }
    return 0.5 * twiceArea.dotProduct(n) + arcs;
}

double CurvePath::onCurveTolerance(const AcGePoint3d& pnt) {
    const double magnitude = std::max({std::fabs(pnt.x), std::fabs(pnt.y), std::fabs(pnt.z)});
    return std::max(1e-9, 1e-12 * magnitude);
}

void CurvePath::samplePiece(const Piece& piece, AcGePoint3dArray& points, AcGeDoubleArray& params) {
    if (const AcGeNurbCurve3d* nurbs = asNurbs(*piece.curve)) {
        AcGeDoubleArray geParams;
        nurbs->getSamplePoints(piece.geFrom, piece.geParam(piece.to), chordTolerance(*nurbs), points, geParams);
        for (double g : geParams) params.append(piece.entityParam(g));
        return;
    }
    const double chordTolerance = 1e-7 * std::max(piece.length(), 1e-9);
    int count = 1;
    if (const AcGeCircArc3d* arc = asArc(*piece.curve)) {
        const double sweep = std::fabs(piece.geParam(piece.to) - piece.geFrom);
        // A chord over angle step sags by r(1 − cos(step/2)), so this is the largest step whose
        // sag stays within the tolerance. The max keeps acos in range when the tolerance exceeds
        // the radius. A half circle of radius 1 gets a tolerance near 3.1e-7, a step near 0.0016
        // and about 1,980 chords.
        const double step = 2.0 * std::acos(std::max(0.0, 1.0 - chordTolerance / arc->radius()));
        count = std::clamp(static_cast<int>(std::ceil(sweep / step)), 1, kMaxSamplePoints);
    }
    // COUNT chords give COUNT + 1 points, evenly spaced in entity parameter with both ends
    // included. A straight piece keeps COUNT at 1 and yields just its two ends.
    for (int i = 0; i <= count; ++i) {
        const double t = piece.from + (piece.to - piece.from) * i / count;
        points.append(piece.pointAt(t));
        params.append(t);
    }
}

}  // namespace cadhost
