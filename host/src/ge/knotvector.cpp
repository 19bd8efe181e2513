/*
 * Keeps a curve's knots in an array alongside a tolerance that decides when two knots count as
 * equal. Multiplicity, distinct knots and range checks all compare within that tolerance, and
 * insert keeps the array in ascending order. Reversing mirrors the knots within the same start and
 * end, so the span is preserved. Edits pass straight through to the underlying array.
 */
#include "ge/knotvector.h"

#include <algorithm>
#include <cmath>

const double AcGeKnotVector::globalKnotTolerance = 1e-9;

AcGeKnotVector::AcGeKnotVector(int size, const double seed[], double knotTol)
    : knots_(AcGeDoubleArray(size)), tolerance_(knotTol) {
    for (int i = 0; i < size; ++i) knots_.append(seed[i]);
}

AcGeKnotVector::AcGeKnotVector(const AcGeDoubleArray& dblArray, double knotTol)
    : knots_(dblArray), tolerance_(knotTol) {}

int AcGeKnotVector::multiplicityAt(double param) const {
    // Counts every knot within tolerance, not only neighbours: knots 0, 0, 0, 1 have multiplicity
    // 3 at 0.
    return static_cast<int>(std::count_if(knots_.begin(), knots_.end(),
                                          [&](double k) { return std::fabs(k - param) <= tolerance_; }));
}

int AcGeKnotVector::getDistinctKnots(AcGeDoubleArray& knots) const {
    knots.removeAll();
    for (double k : knots_)
        if (knots.isEmpty() || k - knots.last() > tolerance_) knots.append(k);
    return knots.length();
}

bool AcGeKnotVector::contains(double param) const {
    // An empty vector contains no parameter.
    return !isEmpty() && param >= startParam() - tolerance_ && param <= endParam() + tolerance_;
}

bool AcGeKnotVector::isOn(double knot) const { return multiplicityAt(knot) > 0; }

int AcGeKnotVector::insert(double u) {
    // upper_bound places the new knot after equal ones: inserting 0 into 0, 0, 1, 1 returns index
    // 2.
    const int index = static_cast<int>(std::upper_bound(knots_.begin(), knots_.end(), u) - knots_.begin());
    knots_.insertAt(index, u);
    return index;
}

AcGeKnotVector& AcGeKnotVector::append(double u) {
    knots_.append(u);
    return *this;
}

AcGeKnotVector& AcGeKnotVector::removeAt(int index) {
    knots_.removeAt(index);
    return *this;
}

AcGeKnotVector& AcGeKnotVector::reverse() {
    if (isEmpty()) return *this;
    // Each knot k becomes start + end − k, after the order is reversed: 0, 1, 3 becomes 0, 2, 3.
    const double sum = startParam() + endParam();
    knots_.reverse();
    for (double& k : knots_) k = sum - k;
    return *this;
}

AcGeKnotVector& AcGeKnotVector::setLogicalLength(int size) {
    knots_.setLogicalLength(size);
    return *this;
}
