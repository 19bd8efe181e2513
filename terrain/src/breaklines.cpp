#include "breaklines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <map>
#include <new>
#include <set>
#include <utility>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "dtmsource.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// How two segments meet, and what is to be done about it.
enum class Meeting {
    kNone,       // apart, or joined at a common end
    kSplitSelf,  // an end of the other lies inside the segment: cut the segment there
    kSplitOther, // an end of the segment lies inside the other: cut the other there
    kCross,      // they cross inside both: cut both at the crossing
    kDoubtful,   // rounding cannot tell: the segment is left out
};

class Network {
public:
    Network(GxDtmSource& source, double cell) : source_(source), cell_(cell) {}

    // Each segment is met against those given before it, once: where they
    // cross, a point is made; where an end of one lies inside the other, the
    // other is to be cut there. The segments are then cut into pieces. The
    // points of the crossings are rounded to the lattice, so a piece can
    // still meet another: such a piece is left out rather than cut again,
    // which could go on without end.
    void add(const std::vector<BreakLineSegment>& segments) {
        std::vector<BreakLineSegment> given;
        std::set<std::pair<int, int>> seen;
        for (const BreakLineSegment& s : segments)
            if (s.first != s.second && seen.insert(key(s)).second) given.push_back(s);
        std::vector<std::vector<int>> cuts(given.size());
        std::vector<bool> left(given.size(), false);
        for (std::size_t j = 0; j < given.size(); ++j) {
            const BreakLineSegment& s = given[j];
            for (std::size_t i : near(s)) {
                const BreakLineSegment& e = given[i];
                int at = -1;
                switch (meet(s, e, at)) {
                    case Meeting::kNone: break;
                    case Meeting::kSplitSelf: cuts[j].push_back(at); break;
                    case Meeting::kSplitOther: cuts[i].push_back(at); break;
                    case Meeting::kCross:
                        at = crossing(s, e);
                        cuts[i].push_back(at);
                        cuts[j].push_back(at);
                        break;
                    case Meeting::kDoubtful: left[j] = true; break;
                }
            }
            remember(s, j);
        }
        tree_.clear();
        pieces_.clear();
        seen.clear();
        for (std::size_t j = 0; j < given.size(); ++j) {
            if (left[j]) continue;
            const BreakLineSegment& s = given[j];
            std::vector<int>& at = cuts[j];
            // Along the segment, each point once and only those strictly
            // between its ends (a crossing rounded to the lattice near an end
            // may fall beyond it).
            const auto along = [&](int p) {
                return (x(p) - x(s.first)) * (x(s.second) - x(s.first)) + (y(p) - y(s.first)) * (y(s.second) - y(s.first));
            };
            const double end = along(s.second);
            std::sort(at.begin(), at.end(), [&](int p, int q) { return along(p) < along(q); });
            at.erase(std::unique(at.begin(), at.end()), at.end());
            int from = s.first;
            for (int p : at)
                if (p != s.first && p != s.second && along(p) > 0 && along(p) < end) {
                    take({from, p, s.marker}, seen);
                    from = p;
                }
            take({from, s.second, s.marker}, seen);
        }
        for (const BreakLineSegment& piece : pieces_)
            if (source_.InsertSegment(source_.numberofsegments, piece.first, piece.second, piece.marker) < 0)
                throw std::bad_alloc();
    }

private:
    using Point = bg::model::point<double, 2, bg::cs::cartesian>;
    using Box = bg::model::box<Point>;
    using Entry = std::pair<Box, std::size_t>;

    // The source's arrays move as points are added: always read them afresh.
    double x(int i) const { return source_.pointlist[2 * i]; }
    double y(int i) const { return source_.pointlist[2 * i + 1]; }
    static std::pair<int, int> key(const BreakLineSegment& s) { return std::minmax(s.first, s.second); }

    Box boxOf(const BreakLineSegment& s, double margin) const {
        const int a = s.first, b = s.second;
        return Box({std::min(x(a), x(b)) - margin, std::min(y(a), y(b)) - margin},
                   {std::max(x(a), x(b)) + margin, std::max(y(a), y(b)) + margin});
    }

    // The segments remembered so far whose boxes come near the segment's, in
    // the order they were remembered.
    std::vector<std::size_t> near(const BreakLineSegment& s) const {
        std::vector<Entry> found;
        tree_.query(bgi::intersects(boxOf(s, 4 * cell_)), std::back_inserter(found));
        std::vector<std::size_t> ids;
        for (const Entry& entry : found) ids.push_back(entry.second);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void remember(const BreakLineSegment& s, std::size_t id) { tree_.insert({boxOf(s, 0), id}); }

    // Keeps the piece unless it is there already, has equal ends, or meets a
    // piece kept before it.
    void take(const BreakLineSegment& piece, std::set<std::pair<int, int>>& seen) {
        if (piece.first == piece.second || !seen.insert(key(piece)).second) return;
        for (std::size_t i : near(piece)) {
            int at = -1;
            if (meet(piece, pieces_[i], at) != Meeting::kNone) return;
        }
        remember(piece, pieces_.size());
        pieces_.push_back(piece);
    }

    // The side of c from the line a-b: 1, -1, or 0 when the rounding of the
    // cross product cannot tell.
    int side(int a, int b, int c) const {
        const double l = (x(b) - x(a)) * (y(c) - y(a)), r = (y(b) - y(a)) * (x(c) - x(a));
        const double d = l - r;
        if (std::fabs(d) <= 8 * DBL_EPSILON * (std::fabs(l) + std::fabs(r))) return 0;
        return d > 0 ? 1 : -1;
    }
    // Whether c, on the line a-b, lies strictly between a and b.
    bool within(int a, int b, int c) const {
        const double t = (x(c) - x(a)) * (x(b) - x(a)) + (y(c) - y(a)) * (y(b) - y(a));
        const double len = (x(b) - x(a)) * (x(b) - x(a)) + (y(b) - y(a)) * (y(b) - y(a));
        return t > 0 && t < len;
    }

    // How s meets e; at receives the point to cut at, where that is a point
    // of either.
    Meeting meet(const BreakLineSegment& s, const BreakLineSegment& e, int& at) const {
        const int a = s.first, b = s.second, c = e.first, d = e.second;
        const bool shareA = a == c || a == d, shareB = b == c || b == d;
        if (shareA || shareB) {
            // Joined at one end: they overlap when they run on along one line.
            const int common = shareA ? a : b, mine = shareA ? b : a, theirs = common == c ? d : c;
            if (side(common, mine, theirs) != 0) return Meeting::kNone;
            if (within(common, mine, theirs)) return at = theirs, Meeting::kSplitSelf;
            if (within(common, theirs, mine)) return at = mine, Meeting::kSplitOther;
            return Meeting::kNone;
        }
        const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
        if (s1 == 0 && within(a, b, c)) return at = c, Meeting::kSplitSelf;
        if (s2 == 0 && within(a, b, d)) return at = d, Meeting::kSplitSelf;
        if (s3 == 0 && within(c, d, a)) return at = a, Meeting::kSplitOther;
        if (s4 == 0 && within(c, d, b)) return at = b, Meeting::kSplitOther;
        if (s1 * s2 < 0 && s3 * s4 < 0) return Meeting::kCross;
        if (s1 * s2 <= 0 && s3 * s4 <= 0) return Meeting::kDoubtful;
        return Meeting::kNone;
    }

    // The point where s and e cross, on the lattice: a point there already,
    // or a new one with e's attribute values interpolated along e.
    int crossing(const BreakLineSegment& s, const BreakLineSegment& e) {
        const int a = s.first, b = s.second, c = e.first, d = e.second;
        const double ux = x(b) - x(a), uy = y(b) - y(a), vx = x(d) - x(c), vy = y(d) - y(c);
        const double t = ((x(c) - x(a)) * vy - (y(c) - y(a)) * vx) / (ux * vy - uy * vx);
        const double px = std::round((x(a) + t * ux) / cell_) * cell_;
        const double py = std::round((y(a) + t * uy) / cell_) * cell_;
        if (index_.empty())  // made on the first crossing: most terrain has none
            for (int i = 0; i < source_.numberofpoints; ++i) index_.emplace(std::make_pair(x(i), y(i)), i);
        const auto found = index_.find({px, py});
        if (found != index_.end()) return found->second;
        const double along = std::clamp(((px - x(c)) * vx + (py - y(c)) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        const int k = source_.AddPoint({px, py});
        if (k < 0) throw std::bad_alloc();
        const int n = source_.numberofpointattributes;
        for (int i = 0; i < n; ++i) {
            const double* first = source_.pointattributelist + c * n + i;
            const double* second = source_.pointattributelist + d * n + i;
            source_.pointattributelist[k * n + i] = *first + along * (*second - *first);
        }
        index_.emplace(std::make_pair(px, py), k);
        return k;
    }

    GxDtmSource& source_;
    const double cell_;
    std::map<std::pair<double, double>, int> index_;  // every point by its coordinates, from the first crossing on
    bgi::rtree<Entry, bgi::rstar<16>> tree_;          // the segments, then the pieces, met so far
    std::vector<BreakLineSegment> pieces_;            // the pieces kept
};

}  // namespace

void AddBreakLines(GxDtmSource& source, const std::vector<BreakLineSegment>& segments, double cell) {
    Network(source, cell).add(segments);
}
