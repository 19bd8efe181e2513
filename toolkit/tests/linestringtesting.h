/*
 * Helpers that build line strings from point lists and compare point sequences within a tolerance,
 * naming the actual points when they differ.
 */
#pragma once
// Building and checking line strings in tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "bulge.h"
#include "linestring.h"

using Points = std::vector<AcGePoint2d>;

// Works for any type with SetPoints over a pointer range and SetClosed; the default is a plain
// GxLineString.
template <class T = GxLineString>
T Make(const Points& points, bool closed = false) {
    T line;
    line.SetPoints(points.data(), points.data() + points.size());
    line.SetClosed(closed);
    return line;
}

// A unit circle about the origin as two half-circle arcs, counter-clockwise
// unless clockwise.
template <class T = IBulge<GxLineString>>
T UnitCircle(bool clockwise = false) {
    // Two vertices on the x axis joined by two half-circle arcs; the sign of the bulge sets the
    // winding.
    T circle = Make<T>({{1, 0}, {-1, 0}}, true);
    circle.SetBulgeAt(0, clockwise ? -1.0 : 1.0);
    circle.SetBulgeAt(1, clockwise ? -1.0 : 1.0);
    return circle;
}

inline Points VerticesOf(const GxLineString& line) {
    return {line.Vertices().begin(), line.Vertices().end()};
}

// Compares in order, point by point, within 1e-9; lists of different lengths always fail.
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
    // Tries every starting vertex but never the reversed order, so a ring wound the other way does
    // not match.
    for (size_t start = 0; start < actual.size(); ++start) {
        Points rotated(actual);
        std::rotate(rotated.begin(), rotated.begin() + static_cast<long>(start), rotated.end());
        if (SamePoints(rotated, expected)) return ::testing::AssertionSuccess();
    }
    // An empty actual list skips the loop and falls back to a direct comparison, which also
    // supplies the failure message.
    return SamePoints(actual, expected);
}
