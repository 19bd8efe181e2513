/*
 * Stores a lower and an upper parameter bound, both infinite by default, with checks for
 * boundedness, length and membership.
 */
#pragma once
// AcGeInterval: a range of curve parameters, possibly unbounded on either side.
#include <limits>

class AcGeInterval {
public:
    // The whole real line.
    AcGeInterval() = default;
    AcGeInterval(double lower, double upper) : lower_(lower), upper_(upper) {}

    // Takes the bounds as given, with no check that lower is at most upper.
    void set(double lower, double upper) { lower_ = lower; upper_ = upper; }
    double lowerBound() const { return lower_; }
    double upperBound() const { return upper_; }
    // A NaN bound fails this comparison, so it reads as unbounded.
    bool isBoundedBelow() const { return lower_ > -std::numeric_limits<double>::infinity(); }
    bool isBoundedAbove() const { return upper_ < std::numeric_limits<double>::infinity(); }
    // Infinite when either side is unbounded: the default interval gives inf - (-inf) = inf.
    double length() const { return upper_ - lower_; }
    // Both ends are inclusive: [0, 1] contains 0 and 1.
    bool contains(double val) const { return lower_ <= val && val <= upper_; }

private:
    double lower_ = -std::numeric_limits<double>::infinity();
    double upper_ = std::numeric_limits<double>::infinity();
};
