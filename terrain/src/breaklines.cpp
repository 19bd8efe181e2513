#include "breaklines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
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
    Network(GxDtmSource& source, double cell) : source_(source), cell_(cell) {
        for (int i = 0; i < source.numberofpoints; ++i) index_.emplace(std::make_pair(x(i), y(i)), i);
    }

    void add(const std::vector<BreakLineSegment>& segments) {
        std::deque<BreakLineSegment> work(segments.begin(), segments.end());
        // Each cut adds a point inside a segment; rounding can make a cut
        // give rise to further ones, so their number is bounded, after which
        // a segment that meets another is left out.
        long long cutsLeft = 100000 + 8 * static_cast<long long>(segments.size());
        while (!work.empty()) {
            const BreakLineSegment s = work.front();
            work.pop_front();
            if (s.first == s.second || present_.count(key(s)) != 0) continue;
            std::vector<Entry> near;
            tree_.query(bgi::intersects(boxOf(s, 4 * cell_)), std::back_inserter(near));
            std::sort(near.begin(), near.end(), [](const Entry& a, const Entry& b) { return a.second < b.second; });
            bool handled = false;
            for (const Entry& entry : near) {
                if (!alive_[entry.second]) continue;
                const BreakLineSegment e = pieces_[entry.second];
                int at = -1;
                const Meeting meeting = meet(s, e, at);
                if (meeting == Meeting::kNone) continue;
                handled = true;
                if (meeting == Meeting::kDoubtful || cutsLeft-- <= 0) break;  // s is left out
                if (meeting == Meeting::kCross) at = crossing(s, e);
                if (meeting != Meeting::kSplitSelf && at != e.first && at != e.second) {
                    alive_[entry.second] = false;
                    present_.erase(key(e));
                    work.push_front({at, e.second, e.marker});
                    work.push_front({e.first, at, e.marker});
                }
                if (meeting != Meeting::kSplitOther && at != s.first && at != s.second) {
                    work.push_front({at, s.second, s.marker});
                    work.push_front({s.first, at, s.marker});
                } else {
                    work.push_front(s);
                }
                break;
            }
            if (!handled) accept(s);
        }
        for (std::size_t i = 0; i < pieces_.size(); ++i)
            if (alive_[i] && source_.InsertSegment(source_.numberofsegments, pieces_[i].first, pieces_[i].second,
                                                   pieces_[i].marker) < 0)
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

    void accept(const BreakLineSegment& s) {
        tree_.insert({boxOf(s, 0), pieces_.size()});
        pieces_.push_back(s);
        alive_.push_back(true);
        present_.insert(key(s));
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
    std::map<std::pair<double, double>, int> index_;  // every point by its coordinates
    bgi::rtree<Entry, bgi::rstar<16>> tree_;          // the pieces taken so far
    std::vector<BreakLineSegment> pieces_;
    std::vector<bool> alive_;                         // false for a piece cut since
    std::set<std::pair<int, int>> present_;           // the ends of the live pieces
};

}  // namespace

void AddBreakLines(GxDtmSource& source, const std::vector<BreakLineSegment>& segments, double cell) {
    Network(source, cell).add(segments);
}
