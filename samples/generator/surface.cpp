/*
 * Models the ground as a gentle eastward slope plus three Gaussian bumps, in a local frame whose
 * origin is the sheet's lower-left corner; Elevation shifts drawing coordinates into that frame.
 * TraceContours samples the surface on a square grid, finds where cell edges cross the level,
 * links those crossings cell by cell, then walks the links into open lines and rings. Extrema
 * scans a 5 m grid for points higher or lower than all eight neighbours, then climbs or descends
 * to each on a halving step. All three read the same pure function of x and y.
 */
#include "surface.h"

#include <cmath>
#include <unordered_map>

namespace sample {
namespace {

// height is signed, so a negative one makes a hollow; spread is the Gaussian's standard deviation
// in metres.
struct Hill {
    double x, y, height, spread;
};

// Two hills, a hollow and a gentle slope to the east.
const Hill kHills[] = {{120, 150, 25, 60}, {290, 110, 18, 50}, {250, 235, -10, 40}};

// Base of 100 rising 0.02 per metre east, plus each hill's height times exp(-d²/2·spread²): a
// hill's centre gets its full height, a point one spread away about 0.61 of it.
double LocalElevation(double x, double y) {
    double z = 100.0 + 0.02 * x;
    for (const Hill& h : kHills) {
        const double d2 = (x - h.x) * (x - h.x) + (y - h.y) * (y - h.y);
        z += h.height * std::exp(-d2 / (2 * h.spread * h.spread));
    }
    return z;
}

}  // namespace

double Elevation(double x, double y) { return LocalElevation(x - kOriginX, y - kOriginY); }

std::vector<Polyline> TraceContours(double level, double step) {
    // Whole cells only, as the casts truncate: a 4 m step gives 400 / 4 = 100 columns and 300 / 4
    // = 75 rows, with nodes 0..nx by 0..ny.
    const int nx = static_cast<int>(kWidth / step);
    const int ny = static_cast<int>(kHeight / step);
    // Signed height of node (i, j) above the level; its sign tells which side of the contour the
    // node lies on.
    auto z = [&](int i, int j) { return LocalElevation(i * step, j * step) - level; };

    // Grid edges are numbered: horizontal edge (i, j)-(i+1, j) is 2*(j*(nx+1)+i),
    // vertical edge (i, j)-(i, j+1) is 2*(j*(nx+1)+i)+1. A contour crosses an
    // edge at most once, so edges identify the contour's vertices.
    auto hEdge = [&](int i, int j) { return 2L * (j * (nx + 1) + i); };
    auto vEdge = [&](int i, int j) { return 2L * (j * (nx + 1) + i) + 1; };
    // Recovers the edge's two nodes from its number and interpolates linearly: t = a / (a - b),
    // e.g. a = 0.3, b = -0.9 gives t = 0.25. Only edges whose ends differ in sign are linked, so a
    // - b is never zero here.
    auto crossing = [&](long edge) {
        const long cell = edge / 2;
        const int i = static_cast<int>(cell % (nx + 1)), j = static_cast<int>(cell / (nx + 1));
        const int i2 = edge % 2 ? i : i + 1, j2 = edge % 2 ? j + 1 : j;
        const double a = z(i, j), b = z(i2, j2);
        const double t = a / (a - b);
        return Point{kOriginX + (i + t * (i2 - i)) * step, kOriginY + (j + t * (j2 - j)) * step};
    };

    // Segments of each cell, linked both ways by edge.
    std::unordered_map<long, std::vector<long>> links;
    // An interior edge is shared by two cells and gets two links; an edge on the sheet's border
    // gets one.
    auto link = [&](long a, long b) {
        links[a].push_back(b);
        links[b].push_back(a);
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // Corners run counter-clockwise from the lower left; a node exactly at the level
            // counts as not above, and cut edges are pushed in the order bottom, right, top, left.
            const bool c0 = z(i, j) > 0, c1 = z(i + 1, j) > 0, c2 = z(i + 1, j + 1) > 0, c3 = z(i, j + 1) > 0;
            std::vector<long> cut;
            if (c0 != c1) cut.push_back(hEdge(i, j));
            if (c1 != c2) cut.push_back(vEdge(i + 1, j));
            if (c2 != c3) cut.push_back(hEdge(i, j + 1));
            if (c3 != c0) cut.push_back(vEdge(i, j));
            // Sign changes around a loop come in pairs, so a cell has zero, two or four cut edges.
            if (cut.size() == 2) {
                link(cut[0], cut[1]);
            } else if (cut.size() == 4) {  // a saddle: pair by the centre's side
                // The mean of the corners stands for the centre: on c0's side, the segments cut
                // off corners 1 and 3 so corners 0 and 2 join through the centre; otherwise they
                // cut off corners 0 and 2.
                const bool centre = (z(i, j) + z(i + 1, j) + z(i + 1, j + 1) + z(i, j + 1)) > 0;
                if (centre == c0) {
                    link(cut[0], cut[1]);
                    link(cut[2], cut[3]);
                } else {
                    link(cut[0], cut[3]);
                    link(cut[1], cut[2]);
                }
            }
        }

    std::vector<Polyline> out;
    std::unordered_map<long, bool> used;
    // Takes at each edge the first unused neighbour other than the one it came from, appending
    // each crossing, until none is left.
    auto walk = [&](long start) {
        Polyline line;
        long previous = -1, current = start;
        for (;;) {
            used[current] = true;
            line.points.push_back(crossing(current));
            long next = -1;
            for (long n : links[current])
                if (n != previous && !used[n]) {
                    next = n;
                    break;
                }
            // A ring ends here because its start is already marked used; it counts as closed only
            // if the last edge links back to the start and the line has at least three points.
            if (next < 0) {
                for (long n : links[current])
                    if (n == start && n != previous && line.points.size() > 2) line.closed = true;
                break;
            }
            previous = current;
            current = next;
        }
        out.push_back(std::move(line));
    };
    // Open lines start at the sheet's border (edges with one link), then rings.
    for (auto& [edge, ends] : links)
        if (ends.size() == 1 && !used[edge]) walk(edge);
    for (auto& [edge, ends] : links)
        if (!used[edge]) walk(edge);
    return out;
}

// Candidates lie strictly inside the sheet (x from 5 to 390), so all eight neighbours stay on it;
// a candidate must be strictly higher, or lower, than every neighbour.
std::vector<Point> Extrema() {
    std::vector<Point> out;
    const double step = 5.0;
    for (double x = step; x < kWidth - step; x += step)
        for (double y = step; y < kHeight - step; y += step) {
            const double z = LocalElevation(x, y);
            bool max = true, min = true;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    if (!dx && !dy) continue;
                    const double n = LocalElevation(x + dx * step, y + dy * step);
                    max = max && z > n;
                    min = min && z < n;
                }
            if (!max && !min) continue;
            // Refine by gradient steps on a shrinking grid.
            double bx = x, by = y;
            // Twelve step sizes, from 2.5 m halving down to about 0.0012 m.
            for (double h = step / 2; h > 1e-3; h /= 2) {
                bool moved = true;
                // Keeps moving while any of the eight neighbours improves on the current point; c
                // is read afresh each time, since bx and by change inside the loop.
                while (moved) {
                    moved = false;
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = -1; dy <= 1; ++dy) {
                            const double n = LocalElevation(bx + dx * h, by + dy * h);
                            const double c = LocalElevation(bx, by);
                            if ((max && n > c) || (min && n < c)) {
                                bx += dx * h;
                                by += dy * h;
                                moved = true;
                            }
                        }
                }
            }
            // Back to drawing coordinates, as the header promises.
            out.push_back({kOriginX + bx, kOriginY + by});
        }
    return out;
}

}  // namespace sample
