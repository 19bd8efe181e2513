#pragma once
// Start triangles for the triangle walk: a coarse grid over the model's
// extents holding, for every cell, a triangle that lies in or near it. A walk
// started there crosses only a few triangles, wherever the point lies.
#include <vector>

#include "ge/point2d.h"
#include "triangulateio.h"

class StartGrid {
public:
    // A triangle near the point: from the grid, built on the first call after
    // a Reset; the middle triangle when the grid cannot be built; -1 for a
    // model without triangles.
    int StartNear(const triangulateio& model, const AcGePoint2d& point);
    // Forgets the grid; the next call builds it again.
    void Reset();

private:
    bool Build(const triangulateio& model);
    int Column(double x) const;
    int Row(double y) const;

    std::vector<int> cells_;  // row by row; empty until built
    double minX_ = 0.0;
    double minY_ = 0.0;
    double cellWidth_ = 1.0;
    double cellHeight_ = 1.0;
    int columns_ = 0;
    int rows_ = 0;
    bool tried_ = false;
};
