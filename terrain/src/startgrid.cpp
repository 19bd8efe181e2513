#include "startgrid.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// Triangles per cell on average: enough to keep the grid small, few enough
// that a walk from the cell's triangle is a handful of steps.
constexpr double kTrianglesPerCell = 16;
// The grid takes every kStride-th triangle: reading a triangle's corner costs
// a cache miss on a large model, and two triangles per cell on average meet
// nearly every cell.
constexpr int kStride = 8;

int CellOf(double coordinate, double origin, double size, int count) {
    const double cell = std::floor((coordinate - origin) / size);
    if (!(cell >= 0.0)) return 0;  // NaN too
    return cell >= count ? count - 1 : static_cast<int>(cell);
}
}  // namespace

void StartGrid::Reset() {
    cells_.clear();
    tried_ = false;
}

int StartGrid::Column(double x) const { return CellOf(x, minX_, cellWidth_, columns_); }
int StartGrid::Row(double y) const { return CellOf(y, minY_, cellHeight_, rows_); }

int StartGrid::StartNear(const triangulateio& model, const AcGePoint2d& point) {
    if (model.numberoftriangles <= 0) return -1;
    if (!tried_) {
        tried_ = true;
        if (!Build(model)) cells_.clear();
    }
    if (cells_.empty()) return model.numberoftriangles / 2;
    return cells_[static_cast<std::size_t>(Row(point.y)) * columns_ + Column(point.x)];
}

bool StartGrid::Build(const triangulateio& model) {
    const double* xy = model.pointlist;
    double maxX = xy[0], maxY = xy[1];
    minX_ = maxX;
    minY_ = maxY;
    for (int i = 1; i < model.numberofpoints; ++i) {
        minX_ = std::min(minX_, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY_ = std::min(minY_, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    const double width = maxX - minX_, height = maxY - minY_;
    if (!(width > 0.0 && height > 0.0)) return false;

    // Cells about square, about kTrianglesPerCell triangles each.
    const int triangles = model.numberoftriangles;
    const double cells = std::max(1.0, triangles / kTrianglesPerCell);
    columns_ = std::max(1, static_cast<int>(std::sqrt(cells * width / height)));
    rows_ = std::max(1, static_cast<int>(cells / columns_));
    cellWidth_ = width / columns_;
    cellHeight_ = height / rows_;

    try {
        cells_.assign(static_cast<std::size_t>(columns_) * rows_, -1);
        // A triangle belongs to the cell of its first corner: it reaches into
        // that cell, which is all a start needs.
        for (int t = 0; t < triangles; t += kStride) {
            const double* corner = xy + 2 * model.trianglelist[3 * t];
            cells_[static_cast<std::size_t>(Row(corner[1])) * columns_ + Column(corner[0])] = t;
        }
        std::vector<int> filled;  // cells with a triangle, in the order they got it
        filled.reserve(cells_.size());
        for (std::size_t cell = 0; cell < cells_.size(); ++cell)
            if (cells_[cell] >= 0) filled.push_back(static_cast<int>(cell));
        // Empty cells take the triangle of a neighbour, nearest cells first.
        for (std::size_t next = 0; next < filled.size(); ++next) {
            const int cell = filled[next];
            const int row = cell / columns_, column = cell % columns_;
            const int neighbours[][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
            for (const auto& [r, c] : neighbours) {
                if (r < 0 || r >= rows_ || c < 0 || c >= columns_) continue;
                int& start = cells_[static_cast<std::size_t>(r) * columns_ + c];
                if (start < 0) {
                    start = cells_[cell];
                    filled.push_back(r * columns_ + c);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
