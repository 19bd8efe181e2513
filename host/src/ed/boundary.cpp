/*
 * Finds the closed area around a point from the drawing's curves. traceBoundary gathers the
 * admitted curves and rays near the point, flattens them into plane pieces relative to that point,
 * and hands them to an Arrangement. Arrangement::build splits every piece where it crosses or
 * touches another, snaps nearby split points into shared nodes, and stores the spans between them
 * as deduplicated edges with bulges. Arrangement::trace then drops dangling edges and bridges,
 * walks the faces of the half-edge graph, and picks the smallest counter-clockwise face around the
 * point, adding the enclosed outer loops of unconnected pieces as islands. build must run before
 * trace, and traceBoundary repeats the whole pass with a doubled search until the result fits
 * inside the search or the search covers the index's bounds and every ray base.
 */
#include "ed/boundary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numbers>
#include <numeric>
#include <unordered_map>

#include "db/curvepath.h"
#include "db/database.h"
#include "db/entity.h"
#include "db/flatpath.h"
#include "db/line.h"
#include "db/slot.h"
#include "ed/spatialindex.h"
#include "ge/circarc2d.h"
#include "ge/plane.h"

namespace cadhost {
namespace {

// The z part of the 2D cross product: positive when B turns counter-clockwise from A, so
// (1,0)×(0,1) = 1.
double cross(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// ---- a segment from A to B with a bulge (0 for a straight one) ----

struct Arc {
    AcGePoint2d center;
    double radius;
};

// Bulge is tan(sweep/4); the centre sits on the chord's midpoint, moved along the left normal by
// c(1-b²)/(4b), and the radius is c(1+b²)/(4|b|). For A=(0,0), B=(2,0) and bulge 1 (a half turn),
// the offset is 0, so the centre is (1,0) and the radius is 1. It needs a nonzero bulge and A≠B,
// since it divides by both; every caller in this file skips straight segments first.
Arc arcOf(const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
    const AcGeVector2d chord = b - a;
    const double c = chord.length();
    const AcGeVector2d left(-chord.y / c, chord.x / c);
    return {a + chord * 0.5 + left * (c * (1 - bulge * bulge) / (4 * bulge)),
            c * (1 + bulge * bulge) / (4 * std::fabs(bulge))};
}

// Whether Q lies on the side of the chord the arc bulges to (a
// counter-clockwise arc bulges to the right of its chord).
bool onArcSide(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, const AcGePoint2d& q) {
    // For A=(0,0), B=(1,0) and Q=(0.5,-1), the cross product is -1, so Q counts for any positive
    // bulge, whose counter-clockwise arc dips below the chord.
    return cross(b - a, q - a) * bulge < 0;
}

// The signed area between the arc and its chord (positive counter-clockwise).
double segmentArea(const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
    if (bulge == 0) return 0;
    // theta is the signed sweep, so r²/2·(θ - sin θ) takes its sign from the bulge. For a half
    // circle on a chord of 2, θ = π and r = 1, which gives π/2.
    const double theta = 4 * std::atan(bulge);
    const double r = arcOf(a, b, bulge).radius;
    return r * r / 2 * (theta - std::sin(theta));
}

// Whether Q lies between the arc and its chord.
bool inArcSegment(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, const AcGePoint2d& q) {
    if (bulge == 0) return false;
    const Arc arc = arcOf(a, b, bulge);
    // The region between an arc and its chord is the disc cut by the chord's line on the bulge
    // side; this holds because build keeps every arc edge to at most half a turn.
    return q.distanceTo(arc.center) < arc.radius && onArcSide(a, b, bulge, q);
}

double distanceTo(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, const AcGePoint2d& q) {
    if (bulge != 0) {
        const Arc arc = arcOf(a, b, bulge);
        // On the bulge side the distance is taken radially to the circle; on the other side the
        // nearer end stands in for the arc.
        if (onArcSide(a, b, bulge, q)) return std::fabs(q.distanceTo(arc.center) - arc.radius);
        return std::min(q.distanceTo(a), q.distanceTo(b));
    }
    const AcGeVector2d d = b - a;
    // t projects Q onto the segment and is clamped to [0,1], so points beyond an end measure to
    // that end.
    const double t = std::clamp((q - a).dotProduct(d) / d.lengthSqrd(), 0.0, 1.0);
    return q.distanceTo(a + d * t);
}

// An axis-aligned box that starts inverted (min at +∞, max at -∞), so the first add sets it; a box
// that was never grown keeps minX > maxX. traceBoundary uses that as the sign of empty.
struct Box2 {
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    void add(const AcGePoint2d& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Inclusive containment: a box holds itself.
    bool holds(const Box2& o) const {
        return o.minX >= minX && o.maxX <= maxX && o.minY >= minY && o.maxY <= maxY;
    }
    bool holds(const AcGePoint2d& p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

void addSegmentBox(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, Box2& box) {
    box.add(a);
    box.add(b);
    if (bulge == 0) return;
    const Arc arc = arcOf(a, b, bulge);
    // The arc is exactly the part of its circle on the bulge side of the chord, so each of the
    // circle's four axis extremes on that side widens the box beyond the end points.
    const AcGeVector2d axes[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const AcGeVector2d& axis : axes) {
        const AcGePoint2d extreme = arc.center + axis * arc.radius;
        if (onArcSide(a, b, bulge, extreme)) box.add(extreme);
    }
}

// ---- the planar arrangement of the pieces ----

struct Edge {
    // Node indices; the edge is only marked dead and never erased, so half-edge numbers 2e and
    // 2e+1 stay valid.
    int from, to;
    double bulge;  // from FROM to TO
    // Cleared by prune for dangling edges and by traceFaces for bridges.
    bool live = true;
};

using Cycle = std::vector<int>;  // half-edges in order

// A planar graph of the pieces. Nodes are points merged within tol_, edges are straight or arc
// spans between nodes, and faces are found by walking half-edges.
class Arrangement {
public:
    // Cells four times the tolerance wide ensure that every node within tol_ of a point lies in
    // that point's cell or one of its eight neighbours.
    explicit Arrangement(double tol) : tol_(tol), cell_(4 * tol) {}

    void build(const std::vector<FlatPiece>& pieces);
    // The loops around P (outer first); BOX gets the outer loop's box.
    TraceResult trace(const AcGePoint2d& p, std::vector<BoundaryLoop>& loops, Box2& box);

private:
    // Half-edge h runs along edge h / 2, forwards when even.
    int origin(int h) const { return h & 1 ? edges_[h >> 1].to : edges_[h >> 1].from; }
    // A half-edge ends where its twin (h^1) starts.
    int dest(int h) const { return origin(h ^ 1); }
    // Running an edge backwards flips the sense of its arc, so the bulge changes sign.
    double bulge(int h) const { return h & 1 ? -edges_[h >> 1].bulge : edges_[h >> 1].bulge; }
    const AcGePoint2d& at(int node) const { return nodes_[node]; }

    int nodeAt(const AcGePoint2d& p);
    void addEdge(int a, int b, double bulge);
    void prune();
    // Faces of the live edges; false when edges with the same face on both
    // sides (bridges) were found and dropped, so that faces must be traced
    // again.
    bool traceFaces();
    double area(const Cycle& c) const;
    Box2 boxOf(const Cycle& c) const;
    bool encloses(const Cycle& c, const AcGePoint2d& q) const;
    BoundaryLoop loopOf(const Cycle& c, bool reversed) const;

    double tol_, cell_;
    std::vector<AcGePoint2d> nodes_;
    // Grid cell key to the nodes in that cell, so nodeAt can find snapping candidates.
    std::unordered_map<std::uint64_t, std::vector<int>> grid_;
    std::vector<Edge> edges_;
    // Node pair (lower index in the high 32 bits) to the edges joining them, used to drop repeats.
    std::unordered_map<std::uint64_t, std::vector<int>> edgesBetween_;
    std::vector<std::vector<int>> out_;  // live half-edges by origin, counter-clockwise
    std::vector<int> position_;          // of each half-edge in its origin's list
    std::vector<Cycle> faces_;
    // The face index of each half-edge, or -1 for half-edges of dead edges.
    std::vector<int> faceOf_;
};

std::uint64_t cellKey(std::int64_t i, std::int64_t j) {
    // Different cells may share a key; nodeAt still compares real distances, so a shared key only
    // makes a bucket longer.
    return static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(j);
}

std::int64_t cellIndex(double v, double cell) {
    const double k = std::floor(v / cell);
    // Clamping keeps the conversion to a 64-bit integer in range for huge coordinates.
    return static_cast<std::int64_t>(std::clamp(k, -4e18, 4e18));
}

// Returns the first existing node within tol_ of P, or else adds P as a new node. With tol_ =
// 1e-9, the points (0,0) and (5e-10,0) become one node, so which point represents a cluster
// depends on the order of the calls.
int Arrangement::nodeAt(const AcGePoint2d& p) {
    const std::int64_t i = cellIndex(p.x, cell_), j = cellIndex(p.y, cell_);
    for (std::int64_t di = -1; di <= 1; ++di)
        for (std::int64_t dj = -1; dj <= 1; ++dj) {
            auto found = grid_.find(cellKey(i + di, j + dj));
            if (found == grid_.end()) continue;
            for (int n : found->second)
                if (nodes_[n].distanceTo(p) <= tol_) return n;
        }
    nodes_.push_back(p);
    const int n = static_cast<int>(nodes_.size()) - 1;
    grid_[cellKey(i, j)].push_back(n);
    return n;
}

void Arrangement::addEdge(int a, int b, double bulge) {
    // Both ends snapped to one node: a span of zero length is dropped.
    if (a == b) return;
    const int lo = std::min(a, b), hi = std::max(a, b);
    // The bulge is put in lower-to-higher node direction so that repeats are found whichever way
    // they run.
    const double normal = a < b ? bulge : -bulge;
    std::vector<int>& same = edgesBetween_[static_cast<std::uint64_t>(lo) << 32 | static_cast<std::uint32_t>(hi)];
    for (int e : same) {
        const double other = edges_[e].from < edges_[e].to ? edges_[e].bulge : -edges_[e].bulge;
        // Edge 3→5 with bulge 0.2 and then edge 5→3 with bulge -0.2 both normalise to 0.2, so the
        // second is dropped. A straight edge and an arc between the same two nodes are both kept.
        if (std::fabs(other - normal) <= 1e-9 * (1 + std::fabs(normal))) return;  // the same edge twice
    }
    same.push_back(static_cast<int>(edges_.size()));
    edges_.push_back({a, b, bulge});
}

// Each usable piece gets split points: its two ends, its crossings with every piece whose grown
// box overlaps its own, and the points where another piece's end lies on it. Sorted by parameter,
// consecutive split points become edges between snapped nodes.
void Arrangement::build(const std::vector<FlatPiece>& pieces) {
    namespace bg = boost::geometry;
    namespace bgi = boost::geometry::index;
    struct Split {
        double param;
        AcGePoint2d point;
    };
    const size_t n = pieces.size();
    std::vector<std::vector<Split>> splits(n);
    std::vector<PlanBox> boxes(n);
    std::vector<std::pair<PlanBox, size_t>> entries;
    entries.reserve(n);
    // Pieces with coordinates that are not numbers take no part.
    auto usable = [](const FlatPiece& piece) {
        return std::isfinite(piece.min.x) && std::isfinite(piece.min.y) && std::isfinite(piece.max.x) &&
               std::isfinite(piece.max.y);
    };
    for (size_t i = 0; i < n; ++i) {
        if (!usable(pieces[i])) continue;
        const AcGeCurve2d& c = *pieces[i].curve;
        AcGeInterval range;
        c.getInterval(range);
        splits[i].push_back({range.lowerBound(), c.evalPoint(range.lowerBound())});
        splits[i].push_back({range.upperBound(), c.evalPoint(range.upperBound())});
        // Boxes are grown by the tolerance so that pieces that only touch within it still overlap
        // in the tree.
        boxes[i] = PlanBox({pieces[i].min.x - tol_, pieces[i].min.y - tol_},
                           {pieces[i].max.x + tol_, pieces[i].max.y + tol_});
        entries.emplace_back(boxes[i], i);
    }
    const bgi::rtree<std::pair<PlanBox, size_t>, bgi::quadratic<16>> tree(entries);

    std::vector<std::pair<PlanBox, size_t>> near;
    std::vector<AcGePoint2d> points;
    // Nearly parallel pieces may meet nowhere in particular; their ends
    // joining them is enough.
    auto split = [&](size_t i, const AcGePoint2d& p) {
        // Points or parameters that are not finite are not recorded.
        const double t = pieces[i].curve->paramOf(p);
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(t)) splits[i].push_back({t, p});
    };
    // An end of piece I that lies on piece J within the tolerance splits J there.
    auto touch = [&](size_t i, size_t j) {
        // Indices 0 and 1 are still the piece's two ends, because every later split is appended
        // after them and sorting comes only after this loop.
        for (const Split& end : {splits[i][0], splits[i][1]}) {
            const AcGePoint2d q = pieces[j].curve->closestPointTo(end.point);
            if (q.distanceTo(end.point) <= tol_) split(j, q);
        }
    };
    for (size_t i = 0; i < n; ++i) {
        // An empty list marks an unusable piece; such pieces are also absent from the tree, so
        // every j found is usable.
        if (splits[i].empty()) continue;
        near.clear();
        tree.query(bgi::intersects(boxes[i]), std::back_inserter(near));
        for (const auto& entry : near) {
            const size_t j = entry.second;
            // Each overlapping pair is handled once, from its lower index.
            if (j <= i) continue;
            points.clear();
            meetPieces(*pieces[i].curve, *pieces[j].curve, points);
            for (const AcGePoint2d& p : points) {
                split(i, p);
                split(j, p);
            }
            touch(i, j);
            touch(j, i);
        }
    }

    for (size_t i = 0; i < n; ++i) {
        std::vector<Split>& s = splits[i];
        if (s.empty()) continue;
        std::sort(s.begin(), s.end(), [](const Split& a, const Split& b) { return a.param < b.param; });
        const auto* arc = pieces[i].curve->isKindOf(AcGe::kCircArc2d)
                              ? static_cast<const AcGeCircArc2d*>(pieces[i].curve.get())
                              : nullptr;
        if (arc) {
            // No piece of an arc sweeps more than half a turn, so that no
            // edge ends where it starts.
            std::vector<Split> fine;
            for (size_t k = 0; k < s.size(); ++k) {
                if (k > 0) {
                    const double gap = s[k].param - s[k - 1].param;
                    // A gap of 4 radians gives ceil(1.27) = 2 parts, so one point is added at the
                    // gap's middle; a full circle of 2π is cut into two half circles. The 1e-9
                    // keeps a gap of exactly π as one part.
                    const int parts = static_cast<int>(std::ceil(gap / std::numbers::pi - 1e-9));
                    for (int m = 1; m < parts; ++m) {
                        const double t = s[k - 1].param + gap * m / parts;
                        fine.push_back({t, arc->evalPoint(t)});
                    }
                }
                fine.push_back(s[k]);
            }
            s.swap(fine);
        }
        // A split point that snaps onto the previous node adds no edge and leaves lastParam
        // unchanged, so the next arc edge sweeps from the last node kept.
        int last = nodeAt(s[0].point);
        double lastParam = s[0].param;
        for (size_t k = 1; k < s.size(); ++k) {
            const int node = nodeAt(s[k].point);
            if (node == last) continue;
            double b = 0;
            if (arc) {
                const double sweep = (s[k].param - lastParam) * (arc->isClockWise() ? -1 : 1);
                // A clockwise arc gets a negative bulge; a half-turn sweep of π gives tan(π/4) =
                // 1.
                b = std::fabs(sweep) < 1e-12 ? 0.0 : std::tan(sweep / 4);
            }
            addEdge(last, node, b);
            last = node;
            lastParam = s[k].param;
        }
    }
}

// Repeatedly kills the live edge at each node of degree one, so that whole dangling chains go,
// until no node has degree one. Degrees are counted again from the live edges on every call, which
// lets trace call it again after bridges are dropped.
void Arrangement::prune() {
    std::vector<int> degree(nodes_.size(), 0);
    std::vector<std::vector<int>> touching(nodes_.size());
    for (size_t e = 0; e < edges_.size(); ++e) {
        if (!edges_[e].live) continue;
        ++degree[edges_[e].from];
        ++degree[edges_[e].to];
        touching[edges_[e].from].push_back(static_cast<int>(e));
        touching[edges_[e].to].push_back(static_cast<int>(e));
    }
    std::vector<int> loose;
    for (size_t v = 0; v < nodes_.size(); ++v)
        if (degree[v] == 1) loose.push_back(static_cast<int>(v));
    while (!loose.empty()) {
        const int v = loose.back();
        loose.pop_back();
        for (int e : touching[v]) {
            if (!edges_[e].live) continue;
            edges_[e].live = false;
            for (int end : {edges_[e].from, edges_[e].to})
                if (--degree[end] == 1) loose.push_back(end);
        }
    }
}

// Sorts each node's outgoing half-edges counter-clockwise by starting tangent, then walks every
// live half-edge into exactly one face, keeping that face on its left. Bounded faces come out
// counter-clockwise (positive area) and the outer face of each connected piece clockwise.
bool Arrangement::traceFaces() {
    out_.assign(nodes_.size(), {});
    position_.assign(2 * edges_.size(), -1);
    faceOf_.assign(2 * edges_.size(), -1);
    faces_.clear();
    struct Direction {
        double angle, curvature;
        long long turn;
    };
    std::vector<Direction> direction(2 * edges_.size());
    for (size_t e = 0; e < edges_.size(); ++e) {
        if (!edges_[e].live) continue;
        for (int h : {static_cast<int>(2 * e), static_cast<int>(2 * e + 1)}) {
            const AcGeVector2d chord = at(dest(h)) - at(origin(h));
            const double b = bulge(h);
            // The tangent at the start turns from the chord by half the sweep.
            const double theta = 4 * std::atan(b);
            // For bulge 1 from (0,0) to (2,0), the chord points at 0 and the sweep is π, so the
            // tangent is -π/2: straight down, where the counter-clockwise half circle starts.
            // Curvature is the bulge's sign over the radius, so left turns are positive.
            direction[h] = {std::atan2(chord.y, chord.x) - theta / 2,
                            b == 0 ? 0.0 : (b > 0 ? 1 : -1) / arcOf(at(origin(h)), at(dest(h)), b).radius, 0};
            Direction& d = direction[h];
            if (!std::isfinite(d.angle)) d.angle = 0;
            if (!std::isfinite(d.curvature)) d.curvature = 0;
            // Brought into [-π, π] so that all tangents compare on one scale.
            d.angle = std::remainder(d.angle, 2 * std::numbers::pi);
            // Tangents equal but for rounding count as one, so that the
            // curvature orders them.
            d.turn = std::llround(d.angle * 1e9);
            out_[origin(h)].push_back(h);
        }
    }
    for (std::vector<int>& list : out_) {
        std::sort(list.begin(), list.end(), [&](int a, int b) {
            const Direction& da = direction[a];
            const Direction& db = direction[b];
            if (da.turn != db.turn) return da.turn < db.turn;
            if (da.curvature != db.curvature) return da.curvature < db.curvature;  // curving left lies further round
            return da.angle < db.angle;
        });
        // position_ lets next find a half-edge's place in its origin's list in constant time.
        for (size_t k = 0; k < list.size(); ++k) position_[list[k]] = static_cast<int>(k);
    }
    // The next half-edge round a face (on its left): at the end of H, the
    // one just clockwise of H's twin.
    auto next = [&](int h) {
        const int twin = h ^ 1;
        const std::vector<int>& list = out_[origin(twin)];
        const int k = position_[twin];
        // Clockwise from the twin is the previous entry in the counter-clockwise list, wrapping
        // from the first entry to the last.
        return list[(k + static_cast<int>(list.size()) - 1) % static_cast<int>(list.size())];
    };
    const size_t halfEdges = 2 * edges_.size();
    for (size_t start = 0; start < halfEdges; ++start) {
        if (!edges_[start >> 1].live || faceOf_[start] >= 0) continue;
        Cycle cycle;
        const int face = static_cast<int>(faces_.size());
        // The walk ends on reaching a half-edge already given a face, normally the start; the size
        // bound stops it if it never closes.
        for (int h = static_cast<int>(start); faceOf_[h] < 0 && cycle.size() <= halfEdges; h = next(h)) {
            faceOf_[h] = face;
            cycle.push_back(h);
        }
        faces_.push_back(std::move(cycle));
    }
    bool bridges = false;
    for (size_t e = 0; e < edges_.size(); ++e)
        if (edges_[e].live && faceOf_[2 * e] == faceOf_[2 * e + 1]) {
            edges_[e].live = false;
            bridges = true;
        }
    return !bridges;
}

// The shoelace sum over the chords plus each arc's segment area; a unit square walked
// counter-clockwise gives +1.
double Arrangement::area(const Cycle& c) const {
    double sum = 0;
    for (int h : c) {
        const AcGePoint2d& a = at(origin(h));
        const AcGePoint2d& b = at(dest(h));
        sum += (a.x * b.y - b.x * a.y) / 2 + segmentArea(a, b, bulge(h));
    }
    return sum;
}

Box2 Arrangement::boxOf(const Cycle& c) const {
    Box2 box;
    for (int h : c) addSegmentBox(at(origin(h)), at(dest(h)), bulge(h), box);
    return box;
}

bool Arrangement::encloses(const Cycle& c, const AcGePoint2d& q) const {
    bool in = false;
    for (int h : c) {
        const AcGePoint2d& a = at(origin(h));
        const AcGePoint2d& b = at(dest(h));
        // An even-odd test along a ray towards +x. The y test ensures b.y ≠ a.y before the
        // division.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
        // A point between an arc and its chord lies on the other side of the true boundary from
        // where the chord test put it, so the count flips once more.
        if (inArcSegment(a, b, bulge(h), q)) in = !in;
    }
    return in;
}

// With REVERSED set, the cycle is walked backwards over twins, so a clockwise island face is
// written counter-clockwise, with every bulge negated.
BoundaryLoop Arrangement::loopOf(const Cycle& c, bool reversed) const {
    BoundaryLoop loop;
    const size_t n = c.size();
    for (size_t k = 0; k < n; ++k) {
        const int h = reversed ? c[n - 1 - k] ^ 1 : c[k];
        loop.points.push_back(at(origin(h)));
        loop.bulges.push_back(bulge(h));
    }
    // Straight runs through a vertex in one direction make one segment.
    for (size_t k = 0; loop.points.size() > 3 && k < loop.points.size();) {
        const size_t m = loop.points.size();
        const size_t before = (k + m - 1) % m;
        const AcGePoint2d& a = loop.points[before];
        const AcGePoint2d& v = loop.points[k];
        const AcGePoint2d& b = loop.points[(k + 1) % m];
        const AcGeVector2d d1 = v - a, d2 = b - v;
        if (loop.bulges[before] == 0 && loop.bulges[k] == 0 && d1.dotProduct(d2) > 0 &&
            std::fabs(cross(d1, d2)) <= tol_ * (d1.length() + d2.length())) {
            loop.points.erase(loop.points.begin() + static_cast<std::ptrdiff_t>(k));
            loop.bulges.erase(loop.bulges.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
    return loop;
}

TraceResult Arrangement::trace(const AcGePoint2d& p, std::vector<BoundaryLoop>& loops, Box2& box) {
    // Pruning can expose bridges and dropping bridges can leave dangling edges, so both repeat
    // until traceFaces finds no bridge.
    do prune();
    while (!traceFaces());

    for (const Edge& e : edges_)
        if (e.live && distanceTo(at(e.from), at(e.to), e.bulge, p) <= tol_) return TraceResult::OnEdge;

    std::vector<double> areas(faces_.size());
    std::vector<Box2> boxes(faces_.size());
    int best = -1;
    for (size_t f = 0; f < faces_.size(); ++f) {
        areas[f] = area(faces_[f]);
        boxes[f] = boxOf(faces_[f]);
        // The checks run cheapest first; the ray test runs only on faces that could still beat the
        // best so far.
        if (areas[f] > 0 && boxes[f].holds(p) && (best < 0 || areas[f] < areas[best]) && encloses(faces_[f], p))
            best = static_cast<int>(f);
    }
    if (best < 0) return TraceResult::NoArea;

    // Pieces of the drawing not joined to the outer loop: a union of nodes.
    std::vector<int> root(nodes_.size());
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](int v) {
        while (root[v] != v) v = root[v] = root[root[v]];
        return v;
    };
    for (const Edge& e : edges_)
        if (e.live) root[find(e.from)] = find(e.to);
    // The connected piece that holds the outer loop; islands must come from other pieces.
    const int mine = find(origin(faces_[best][0]));

    // Islands: the outer loops (clockwise faces) of other pieces inside the
    // area, largest first, each unless it lies in an island already taken.
    std::vector<int> inside;
    for (size_t f = 0; f < faces_.size(); ++f) {
        const AcGePoint2d& first = at(origin(faces_[f][0]));
        // A negative area marks the clockwise outer face of another piece; only its first vertex
        // is tested against the outer loop.
        if (areas[f] < 0 && find(origin(faces_[f][0])) != mine && boxes[best].holds(boxes[f]) &&
            encloses(faces_[best], first))
            inside.push_back(static_cast<int>(f));
    }
    // Island areas are negative, so sorting in ascending order puts the largest first and lets an
    // island be found before any island nested inside it.
    std::sort(inside.begin(), inside.end(), [&](int a, int b) { return areas[a] < areas[b]; });
    std::vector<int> islands;
    for (int f : inside) {
        const AcGePoint2d& first = at(origin(faces_[f][0]));
        const bool nested = std::any_of(islands.begin(), islands.end(), [&](int g) {
            // The even-odd test does not depend on orientation, so a clockwise island face
            // encloses just as a counter-clockwise one does.
            return boxes[g].holds(boxes[f]) && encloses(faces_[g], first);
        });
        if (!nested) islands.push_back(f);
    }

    loops.push_back(loopOf(faces_[best], false));
    for (int f : islands) loops.push_back(loopOf(faces_[f], true));
    box = boxes[best];
    return TraceResult::Found;
}

// Where a ray leaves the box (world coordinates): false when it misses it.
bool rayExit(const AcGePoint3d& base, const AcGeVector3d& dir, const PlanBox& box, AcGePoint3d& end) {
    double enter = 0, leave = HUGE_VAL;
    const double lo[2] = {box.min_corner().get<0>(), box.min_corner().get<1>()};
    const double hi[2] = {box.max_corner().get<0>(), box.max_corner().get<1>()};
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] == 0) {
            if (base[axis] < lo[axis] || base[axis] > hi[axis]) return false;
            continue;
        }
        double t1 = (lo[axis] - base[axis]) / dir[axis], t2 = (hi[axis] - base[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    if (!(leave > enter) || !std::isfinite(leave)) return false;
    end = base + dir * leave;
    return true;
}

}  // namespace

// Each pass searches a square of half-width r around POINT and traces the pieces it finds. It
// stops on an edge hit, on a found area whose box keeps clear of the search's rim, or when the
// search covers everything; otherwise it doubles r.
TraceResult traceBoundary(AcDbDatabase& db, const BoundarySet& set, const AcGePoint2d& point, double reach,
                          std::vector<BoundaryLoop>& loops) {
    loops.clear();
    DatabaseImpl& impl = db.impl();
    // The drawing's spatial index is made on first use and stays with the database for later
    // traces.
    if (!impl.selectionIndex) impl.selectionIndex = std::make_shared<SpatialIndex>();
    SpatialIndex& index = *impl.selectionIndex;

    // The extent of everything the search could find.
    Box2 all;
    PlanBox indexed;
    if (index.bounds(db, indexed)) {
        all.add({indexed.min_corner().get<0>(), indexed.min_corner().get<1>()});
        all.add({indexed.max_corner().get<0>(), indexed.max_corner().get<1>()});
    }
    for (AcDbObjectId id : set.rays)
        if (const auto* ray = objectOf<AcDbRay>(id)) all.add({ray->basePoint().x, ray->basePoint().y});

    // Coordinates relative to the point keep their precision far from the origin.
    const AcGePlane plane(AcGePoint3d(point.x, point.y, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
    const double magnitude = std::max(std::fabs(point.x), std::fabs(point.y));
    // A reach that is not a positive finite number starts the search at 1.
    for (double r = reach > 0 && std::isfinite(reach) ? reach : 1.0;;) {
        Box2 search;
        search.add({point.x - r, point.y - r});
        search.add({point.x + r, point.y + r});
        // covers is true when nothing is indexed and there are no rays, when the search holds
        // every extent, or when r has overflowed to infinity; so the widening always ends.
        const bool covers = all.minX > all.maxX || search.holds(all) || !std::isfinite(r);

        std::vector<CurvePath> paths;
        const PlanBox box({search.minX, search.minY}, {search.maxX, search.maxY});
        for (AcDbObjectId id : index.query(db, box)) {
            const auto* curve = objectOf<AcDbCurve>(id);
            if (!curve || !set.admit(id)) continue;
            CurvePath path;
            curve->getGeomPath(path);
            if (!path.isEmpty()) paths.push_back(std::move(path));
        }
        // A ray counts as far as it reaches past the search.
        const PlanBox wider({search.minX - 0.01 * r, search.minY - 0.01 * r},
                            {search.maxX + 0.01 * r, search.maxY + 0.01 * r});
        for (AcDbObjectId id : set.rays) {
            const auto* ray = objectOf<AcDbRay>(id);
            AcGePoint3d end;
            if (!ray || !rayExit(ray->basePoint(), ray->unitDir(), wider, end)) continue;
            CurvePath path;
            AcDbLine(ray->basePoint(), end).getGeomPath(path);
            if (!path.isEmpty()) paths.push_back(std::move(path));
        }

        FlatPaths flat(plane);
        for (const CurvePath& path : paths) flat.add(path, false);
        // The tolerance grows with both the search size and the distance from the origin: with r =
        // 100 and the point at 1e6, it is max(1e-7, 1e-8) = 1e-7.
        const double tol = std::max({1e-9 * std::max(r, 1.0), 1e-14 * magnitude});
        Arrangement arrangement(tol);
        arrangement.build(flat.pieces());
        Box2 found;
        const TraceResult result = arrangement.trace(AcGePoint2d(0, 0), loops, found);
        // No widening can help a point that lies on an edge, so the result is returned as it is,
        // with no loops.
        if (result == TraceResult::OnEdge) return result;
        const double margin = r - 10 * tol;
        if (result == TraceResult::Found &&
            (covers || (found.minX > -margin && found.maxX < margin && found.minY > -margin && found.maxY < margin))) {
            for (BoundaryLoop& loop : loops)
                for (AcGePoint2d& p : loop.points) p += point.asVector();
            return result;
        }
        loops.clear();
        // A Found result with covers set has already returned, so here the full drawing yields no
        // area.
        if (covers) return TraceResult::NoArea;
        // The area found with fewer entities can only shrink as more come in,
        // so the search widens step by step.
        r *= 2;
    }
}

}  // namespace cadhost
