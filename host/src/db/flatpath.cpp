/*
 * Projects curve paths onto a plane as 2D pieces, then finds where two sets of pieces cross and
 * which point lies nearest to a given point. add turns each path piece into a line, a ray, a
 * segment, an arc, or chords sampled from other curves; each keeps its source piece and
 * kernel-parameter span, and the first and last pieces of an open path may be extended. meet
 * indexes the other set in an R-tree by padded boxes and intersects the candidate pairs. Hits on
 * chords are refined back onto the true curve, then sorted, merged when near, and a closed path's
 * repeated start and end are reduced to one.
 */
#include "flatpath.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "ge/circarc2d.h"
#include "ge/circarc3d.h"
#include "ge/line2d.h"
#include "ge/lineseg2d.h"
#include "ge/lineseg3d.h"
#include "ge/pointtol.h"
#include "ge/ray2d.h"

namespace cadhost {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoxPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<BoxPoint>;
using Entry = std::pair<Box, int>;

Box boxOf(const FlatPiece& piece) {
    // An unbounded piece gets a box covering the whole plane, so it is a candidate for every
    // query.
    if (!piece.bounded) {
        const double big = std::numeric_limits<double>::max();
        return Box(BoxPoint(-big, -big), BoxPoint(big, big));
    }
    // The padding grows with the largest coordinate's size, so boxes far from the origin still
    // meet when their pieces only touch.
    const double pad = CurvePath::onCurveTolerance(AcGePoint3d(std::max(std::fabs(piece.min.x), std::fabs(piece.max.x)),
                                                               std::max(std::fabs(piece.min.y), std::fabs(piece.max.y)),
                                                               0.0));
    return Box(BoxPoint(piece.min.x - pad, piece.min.y - pad), BoxPoint(piece.max.x + pad, piece.max.y + pad));
}

void setBox(FlatPiece& piece, const AcGePoint2d& a, const AcGePoint2d& b) {
    piece.min.set(std::min(a.x, b.x), std::min(a.y, b.y));
    piece.max.set(std::max(a.x, b.x), std::max(a.y, b.y));
}

// The kernel parameter between the ends of CHORD where F, a function of the
// kernel parameter, is zero; FALLBACK when F keeps its sign between them.
template <class F>
double rootOnChord(const FlatPiece& chord, F f, double fallback) {
    double a = chord.geFrom, b = chord.geFrom + chord.geScale;
    double fa = f(a), fb = f(b);
    if (fa == 0.0) return a;
    if (fb == 0.0) return b;
    // When both ends have the same sign, no root is bracketed, so the fallback is returned.
    if ((fa > 0) == (fb > 0)) return fallback;
    // Regula falsi with the Illinois step: the bracket shrinks from both sides.
    int side = 0;
    for (int i = 0; i < 60; ++i) {
        // This is the secant through the bracket's ends. When the same side is replaced twice in a
        // row, the kept end's value is halved so that the bracket keeps shrinking.
        const double t = (a * fb - b * fa) / (fb - fa);
        const double ft = f(t);
        // The search stops on an exact zero, or when the bracket is narrower than 1e-15 relative
        // to t.
        if (ft == 0.0 || std::fabs(b - a) <= 1e-15 * (1.0 + std::fabs(t))) return t;
        if ((ft > 0) == (fa > 0)) {
            a = t;
            fa = ft;
            if (side == -1) fb /= 2;
            side = -1;
        } else {
            b = t;
            fb = ft;
            if (side == 1) fa /= 2;
            side = 1;
        }
    }
    // After 60 steps, the last secant estimate is returned.
    return (a * fb - b * fa) / (fb - fa);
}

}  // namespace

void meetPieces(const AcGeCurve2d& a, const AcGeCurve2d& b, std::vector<AcGePoint2d>& out) {
    const bool aStraight = a.isKindOf(AcGe::kLinearEnt2d), bStraight = b.isKindOf(AcGe::kLinearEnt2d);
    if (aStraight && bStraight) {
        const auto& la = static_cast<const AcGeLinearEnt2d&>(a);
        const auto& lb = static_cast<const AcGeLinearEnt2d&>(b);
        AcGePoint2d p;
        AcGeLinearEnt2d* common = nullptr;
        if (la.intersectWith(lb, p)) {
            out.push_back(p);
        } else if (la.overlap(lb, common)) {
            const std::unique_ptr<AcGeLinearEnt2d> owned(common);
            if (common->isKindOf(AcGe::kLineSeg2d)) {
                const auto* seg = static_cast<const AcGeLineSeg2d*>(common);
                out.push_back(seg->startPoint());
                out.push_back(seg->endPoint());
            }
        }
        return;
    }
    int count = 0;
    AcGePoint2d p1, p2;
    // Points computed far from the origin are on the arc within the on-curve
    // tolerance of their size, not within the kernel's absolute one.
    const AcGePoint2d far = a.isKindOf(AcGe::kCircArc2d) ? static_cast<const AcGeCircArc2d&>(a).center()
                                                         : static_cast<const AcGeCircArc2d&>(b).center();
    AcGeTol tol;
    tol.setEqualPoint(CurvePath::onCurveTolerance(AcGePoint3d(far.x, far.y, 0.0)));
    if (aStraight)
        static_cast<const AcGeCircArc2d&>(b).intersectWith(static_cast<const AcGeLinearEnt2d&>(a), count, p1, p2, tol);
    else if (bStraight)
        static_cast<const AcGeCircArc2d&>(a).intersectWith(static_cast<const AcGeLinearEnt2d&>(b), count, p1, p2, tol);
    else
        static_cast<const AcGeCircArc2d&>(a).intersectWith(static_cast<const AcGeCircArc2d&>(b), count, p1, p2, tol);
    if (count > 0) out.push_back(p1);
    if (count > 1) out.push_back(p2);
}

FlatPaths::FlatPaths(const AcGePlane& plane)
    : toPlane_(AcGeMatrix3d::worldToPlane(plane)), normal_(plane.normal()) {}

AcGePoint2d FlatPaths::project(const AcGePoint3d& pnt) const {
    const AcGePoint3d p = toPlane_ * pnt;
    return {p.x, p.y};
}

void FlatPaths::add(const CurvePath& path, bool extend) {
    // Only open paths are extended, and only when asked: the first piece backwards and the last
    // one forwards, so a one-piece path is extended both ways.
    const bool open = extend && !path.isClosed();
    const size_t n = path.pieces().size();
    for (size_t i = 0; i < n; ++i) addPiece(path.pieces()[i], open && i == 0, open && i + 1 == n);
    // closed_.size() is used as the path number, so the pieces pushed above get this path's index
    // before its entry is added.
    closed_.push_back(path.isClosed());
}

void FlatPaths::addPiece(const CurvePath::Piece& piece, bool extendBack, bool extendOn) {
    const AcGeCurve3d& curve = *piece.curve;
    const double geA = piece.geFrom, geB = piece.geParam(piece.to);
    FlatPiece flat;
    flat.source = &piece;
    auto push = [&] {
        pieces_.push_back(std::move(flat));
        pathOf_.push_back(static_cast<int>(closed_.size()));
    };

    if (curve.isKindOf(AcGe::kLinearEnt3d)) {
        const AcGePoint2d a = project(curve.evalPoint(geA));
        // An infinite end parameter marks a ray.
        if (!std::isfinite(geB)) {
            // A ray, at unit speed.
            const AcGeVector2d dir = project(curve.evalPoint(geA + 1.0)) - a;
            if (dir.isZeroLength()) return;
            // A ray extended backwards becomes a full line.
            flat.curve = extendBack ? std::unique_ptr<AcGeCurve2d>(std::make_unique<AcGeLine2d>(a, dir))
                                    : std::make_unique<AcGeRay2d>(a, dir);
            flat.geFrom = geA;
            flat.bounded = false;
            push();
            return;
        }
        const AcGePoint2d b = project(curve.evalPoint(geB));
        // A segment along the plane's normal projects to a point. It is kept in endOn_ for
        // closestTo only, never for meet.
        if (a.isEqualTo(b)) {
            endOn_.emplace_back(curve.evalPoint(geA), curve.evalPoint(geB));
            return;
        }
        flat.geFrom = geA;
        flat.geScale = geB - geA;
        flat.bounded = !extendBack && !extendOn;
        if (extendBack && extendOn) {
            flat.curve = std::make_unique<AcGeLine2d>(a, b - a);
        } else if (extendOn) {
            flat.curve = std::make_unique<AcGeRay2d>(a, b - a);
        } else if (extendBack) {
            flat.curve = std::make_unique<AcGeRay2d>(b, a - b);
            flat.geFrom = geB;
            flat.geScale = geA - geB;
        } else {
            flat.curve = std::make_unique<AcGeLineSeg2d>(a, b);
            setBox(flat, a, b);
        }
        push();
        return;
    }

    if (curve.isKindOf(AcGe::kCircArc3d)) {
        const auto& arc = static_cast<const AcGeCircArc3d&>(curve);
        // Only arcs lying in planes parallel to the projection plane stay arcs; any other curve is
        // sampled into chords below.
        if (arc.radius() > 0.0 && arc.normal().isParallelTo(normal_)) {
            const AcGeVector3d ref = toPlane_ * arc.refVec();
            double start = geA, end = geB;
            // An extended arc becomes a full circle, starting at its start when extended forwards
            // or ending at its end when extended backwards.
            if (extendOn) end = start + 2 * std::numbers::pi;
            else if (extendBack) start = end - 2 * std::numbers::pi;
            const AcGePoint2d center = project(arc.center());
            flat.curve = std::make_unique<AcGeCircArc2d>(center, arc.radius(), start, end,
                                                         AcGeVector2d(ref.x, ref.y).normal(),
                                                         arc.normal().dotProduct(normal_) < 0.0);
            // The box is the full circle's square, even for a short arc.
            const AcGeVector2d r(arc.radius(), arc.radius());
            setBox(flat, center - r, center + r);
            push();
            return;
        }
    }

    AcGePoint3dArray points;
    AcGeDoubleArray params;
    // Each pair of neighbouring samples becomes a chord with its own kernel span. Chords whose
    // ends project to the same point are skipped.
    CurvePath::samplePiece(piece, points, params);
    for (int i = 0; i + 1 < points.length(); ++i) {
        const AcGePoint2d a = project(points[i]), b = project(points[i + 1]);
        if (a.isEqualTo(b)) continue;
        flat = FlatPiece();
        flat.source = &piece;
        flat.curve = std::make_unique<AcGeLineSeg2d>(a, b);
        flat.chord = true;
        flat.geFrom = piece.geParam(params[i]);
        flat.geScale = piece.geParam(params[i + 1]) - flat.geFrom;
        setBox(flat, a, b);
        push();
    }
}

std::vector<FlatPaths::Hit> FlatPaths::meet(const FlatPaths& other) const {
    std::vector<Entry> entries;
    entries.reserve(other.pieces_.size());
    for (size_t i = 0; i < other.pieces_.size(); ++i) entries.emplace_back(boxOf(other.pieces_[i]), static_cast<int>(i));
    const bgi::rtree<Entry, bgi::quadratic<16>> tree(entries);

    std::vector<Hit> hits;
    std::vector<Entry> found;
    std::vector<AcGePoint2d> points;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const FlatPiece& mine = pieces_[i];
        found.clear();
        tree.query(bgi::intersects(boxOf(mine)), std::back_inserter(found));
        for (const Entry& entry : found) {
            points.clear();
            meetPieces(*mine.curve, *other.pieces_[entry.second].curve, points);
            const FlatPiece& theirs = other.pieces_[entry.second];
            for (const AcGePoint2d& p : points) {
                // A hit between a chord and an exact piece is moved to the root on the true curve.
                // A chord meeting another chord keeps the chord's parameter.
                const double ge = mine.chord && !theirs.chord ? onCurve(mine, *theirs.curve, mine.geParam(p))
                                                              : mine.geParam(p);
                hits.push_back({pathOf_[i], mine.source->entityParam(ge), mine.source->curve->evalPoint(ge)});
            }
        }
    }
    // Hits are sorted by path and then by parameter, so that unique merges neighbours lying within
    // the on-curve tolerance.
    std::sort(hits.begin(), hits.end(),
              [](const Hit& a, const Hit& b) { return a.path != b.path ? a.path < b.path : a.param < b.param; });
    auto same = [](const Hit& a, const Hit& b) {
        return a.path == b.path && a.point.distanceTo(b.point) <= CurvePath::onCurveTolerance(a.point);
    };
    hits.erase(std::unique(hits.begin(), hits.end(), same), hits.end());
    // On a closed path the start and the end are one point.
    std::vector<Hit> kept;
    for (size_t begin = 0, end = 0; begin < hits.size(); begin = end) {
        while (end < hits.size() && hits[end].path == hits[begin].path) ++end;
        size_t last = end;
        // For example, on a closed circle, hits at parameter 0 and 2π are the same point, and the
        // last one is dropped.
        if (last - begin > 1 && closed_[hits[begin].path] && same(hits[begin], hits[last - 1])) --last;
        kept.insert(kept.end(), hits.begin() + begin, hits.begin() + last);
    }
    return kept;
}

double FlatPaths::onCurve(const FlatPiece& chord, const AcGeCurve2d& other, double ge) const {
    // The signed distance of the curve's projection from OTHER: across a
    // straight piece, from an arc's circle.
    auto distance = [&](double t) {
        const AcGePoint2d p = project(chord.source->curve->evalPoint(t));
        if (other.isKindOf(AcGe::kLinearEnt2d)) {
            const auto& line = static_cast<const AcGeLinearEnt2d&>(other);
            const AcGeVector2d d = line.direction(), r = p - line.pointOnLine();
            // This is the cross product of the direction and the offset, so its sign gives the
            // side; it is scaled by the direction's length.
            return d.x * r.y - d.y * r.x;
        }
        const auto& arc = static_cast<const AcGeCircArc2d&>(other);
        // Points outside the circle give positive values and points inside give negative ones.
        return p.distanceTo(arc.center()) - arc.radius();
    };
    return rootOnChord(chord, distance, ge);
}

double FlatPaths::nearestOnChord(const FlatPiece& chord, const AcGePoint2d& target, double ge) const {
    // Where the projection's distance from TARGET is least, its derivative
    // along the curve is 0: the offset from TARGET is square to the tangent.
    const CurvePath::Piece& piece = *chord.source;
    return rootOnChord(
        chord,
        [&](double t) {
            // The curve's derivative is mapped into the plane, so its 2D part is the projected
            // tangent.
            const AcGeVector3d tangent = toPlane_ * piece.derivAt(piece.entityParam(t));
            return (project(piece.curve->evalPoint(t)) - target).dotProduct(AcGeVector2d(tangent.x, tangent.y));
        },
        ge);
}

bool FlatPaths::closestTo(const AcGePoint3d& pnt, AcGePoint3d& nearest) const {
    const AcGePoint2d target = project(pnt);
    double best = std::numeric_limits<double>::infinity(), bestInSpace = best;
    auto offer = [&](const AcGePoint3d& candidate) {
        const double d = project(candidate).distanceTo(target), inSpace = candidate.distanceTo(pnt);
        // Equally near to rounding, not within the looser on-curve tolerance,
        // which far from the origin spans millimetres.
        const double tol = ge::pointTolerance(AcGeContext::gTol, candidate);
        // A candidate wins if it is nearer by more than the rounding tolerance. Within that
        // tolerance, the one nearer in space wins.
        if (d < best - tol || (d <= best + tol && inSpace < bestInSpace)) {
            best = std::min(best, d);
            bestInSpace = inSpace;
            nearest = candidate;
        }
    };
    for (const FlatPiece& piece : pieces_) {
        const AcGePoint2d near = piece.curve->closestPointTo(target);
        // On a chord, the curve's own nearest point: the target's own point
        // where the curve passes it.
        offer(piece.chord ? piece.source->curve->evalPoint(nearestOnChord(piece, target, piece.geParam(near)))
                          : piece.point(near));
    }
    // Pieces that project to a point offer their nearest point in space.
    for (const auto& [a, b] : endOn_) offer(AcGeLineSeg3d(a, b).closestPointTo(pnt));
    // The result is false only when there was no candidate at all.
    return std::isfinite(best);
}

}  // namespace cadhost
