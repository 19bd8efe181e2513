#pragma once
// Building and checking line strings in tests, and Bulged<T>: a line-string
// class that stores bulges, so that the family's arc handling can be tried
// before the library's own such class exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "linestring.h"

template <class T>
class Bulged : public T {
public:
    Bulged() = default;
    Bulged(const Bulged&) = default;

    int InsertVertexAt(int index, const AcGePoint2d& point) override {
        T::InsertVertexAt(index, point);
        bulges.insertAt(index, 0.0);
        return index;
    }
    int RemoveVertexAt(int index) override {
        if (bulges.isEmpty()) return 0;
        bulges.removeAt(index);
        return T::RemoveVertexAt(index);
    }
    void Reset() override {
        T::Reset();
        bulges.removeAll();
    }
    Acad::ErrorStatus SetBulgeAt(int index, double bulge) override {
        bulges[index] = bulge;
        return Acad::eOk;
    }
    double GetBulgeAt(int index) const override { return bulges[index]; }
    Bulged* Copy() const override { return new Bulged(*this); }
    Bulged& Reverse() override {
        T::Reverse();
        if (!bulges.isEmpty()) std::reverse(bulges.begin(), bulges.end() - 1);
        for (double& b : bulges) b = -b;
        return *this;
    }
    // The arc is cut at the parameter's fraction of its sweep.
    int InsertVertexAtParam(double param) override {
        const int i = T::InsertVertexAtParam(param);
        if (i <= 0) return i;
        const double quarterSweep = std::atan(bulges[i - 1]);
        const double f = param - (i - 1);
        bulges[i - 1] = std::tan(f * quarterSweep);
        bulges[i] = std::tan((1.0 - f) * quarterSweep);
        return i;
    }
    void RotateStart(int index) override {
        T::RotateStart(index);
        std::rotate(bulges.begin(), bulges.begin() + index, bulges.end());
    }
    void SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) override {
        T::SetPoints(first, last);
        bulges.setLogicalLength(this->VertexCount());
        std::fill(bulges.begin(), bulges.end(), 0.0);
    }

private:
    AcGeDoubleArray bulges;
};

using Points = std::vector<AcGePoint2d>;

template <class T = GxLineString>
T Make(const Points& points, bool closed = false) {
    T line;
    line.SetPoints(points.data(), points.data() + points.size());
    line.SetClosed(closed);
    return line;
}

// A unit circle about the origin as two half-circle arcs, counter-clockwise
// unless clockwise.
template <class T = Bulged<GxLineString>>
T UnitCircle(bool clockwise = false) {
    T circle = Make<T>({{1, 0}, {-1, 0}}, true);
    circle.SetBulgeAt(0, clockwise ? -1.0 : 1.0);
    circle.SetBulgeAt(1, clockwise ? -1.0 : 1.0);
    return circle;
}

inline Points VerticesOf(const GxLineString& line) {
    return {line.Vertices().begin(), line.Vertices().end()};
}

inline ::testing::AssertionResult SamePoints(const Points& actual, const Points& expected) {
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i) same = actual[i].distanceTo(expected[i]) < 1e-9;
    if (same) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "got";
    for (const AcGePoint2d& p : actual) failure << " (" << p.x << ", " << p.y << ")";
    return failure;
}

// The same closed ring of points, whichever vertex it starts at.
inline ::testing::AssertionResult SameRing(const Points& actual, const Points& expected) {
    for (size_t start = 0; start < actual.size(); ++start) {
        Points rotated(actual);
        std::rotate(rotated.begin(), rotated.begin() + static_cast<long>(start), rotated.end());
        if (SamePoints(rotated, expected)) return ::testing::AssertionSuccess();
    }
    return SamePoints(actual, expected);
}
