#pragma once
// AcGeKnotVector: the non-decreasing knot sequence of a spline. Knots closer
// than the vector's tolerance count as one knot.
#include "ge/arrays.h"

class AcGeKnotVector {
public:
    static const double globalKnotTolerance;

    AcGeKnotVector() = default;
    AcGeKnotVector(int size, const double seed[], double knotTol = globalKnotTolerance);
    explicit AcGeKnotVector(const AcGeDoubleArray& dblArray, double knotTol = globalKnotTolerance);

    double operator[](int i) const { return knots_[i]; }
    double& operator[](int i) { return knots_[i]; }
    bool operator==(const AcGeKnotVector& other) const { return knots_ == other.knots_; }

    int length() const { return knots_.length(); }
    int logicalLength() const { return knots_.length(); }
    bool isEmpty() const { return knots_.isEmpty(); }
    double startParam() const { return knots_.first(); }
    double endParam() const { return knots_.last(); }
    double tolerance() const { return tolerance_; }

    // How many knots equal param within the tolerance.
    int multiplicityAt(double param) const;
    // The knot values without repetition, in order.
    int getDistinctKnots(AcGeDoubleArray& knots) const;
    // Whether param lies between the first and the last knot.
    bool contains(double param) const;
    // Whether param is one of the knots.
    bool isOn(double knot) const;

    // Inserts the value, keeping the order; returns its index.
    int insert(double u);
    AcGeKnotVector& append(double u);
    AcGeKnotVector& removeAt(int index);
    // Reverses the sequence and the parameter direction: each knot u becomes
    // first + last - u.
    AcGeKnotVector& reverse();
    AcGeKnotVector& setLogicalLength(int size);
    const double* asArrayPtr() const { return knots_.asArrayPtr(); }
    const AcGeDoubleArray& knots() const { return knots_; }

private:
    AcGeDoubleArray knots_;
    double tolerance_ = globalKnotTolerance;
};
