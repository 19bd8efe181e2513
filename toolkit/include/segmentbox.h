#pragma once
// The plan box of a line-string segment, for spatial indexes of segments.
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>

#include "ge/curve2d.h"

using SegmentCorner = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
using SegmentBox = boost::geometry::model::box<SegmentCorner>;

// The box of a straight segment, or of an arc's whole circle, widened by MARGIN.
SegmentBox SegmentBoxOf(const AcGeCurve2d& segment, double margin);
