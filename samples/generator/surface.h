#pragma once
// The smooth terrain the sample survey sheet is drawn from, and its contour
// lines traced on a fine grid.
#include <vector>

namespace sample {

struct Point {
    double x, y;
};

struct Polyline {
    std::vector<Point> points;
    bool closed = false;
};

// The survey sheet: a local frame of WIDTH x HEIGHT metres whose lower-left
// corner lies at (kOriginX, kOriginY) in the drawing.
constexpr double kOriginX = 500000.0;
constexpr double kOriginY = 3400000.0;
constexpr double kWidth = 400.0;
constexpr double kHeight = 300.0;

// Ground elevation at a drawing point.
double Elevation(double x, double y);

// The contour lines at elevation LEVEL, traced on a grid of STEP metres,
// in drawing coordinates.
std::vector<Polyline> TraceContours(double level, double step);

// Summits and pits of the surface (local extrema found on the grid, then
// refined), in drawing coordinates.
std::vector<Point> Extrema();

}  // namespace sample
