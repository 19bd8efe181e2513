#pragma once
// AcGeTol: the two tolerances of geometric comparisons. Two points are equal
// when their distance is at most equalPoint(); two vectors are equal when their
// difference is at most equalVector() long.

class AcGeTol {
public:
    AcGeTol() = default;

    double equalPoint() const { return equalPoint_; }
    double equalVector() const { return equalVector_; }
    void setEqualPoint(double val) { equalPoint_ = val; }
    void setEqualVector(double val) { equalVector_ = val; }

private:
    double equalPoint_ = 1e-10;
    double equalVector_ = 1e-12;
};
