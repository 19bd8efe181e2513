#pragma once
// Coordinates for the fuzzers' drawings and terrains: a survey sheet's origin
// and values around it, degenerate and non-finite ones included.
#include <fuzzer/FuzzedDataProvider.h>

#include <limits>

namespace fuzz {

constexpr double kOriginX = 500000.0;
constexpr double kOriginY = 3400000.0;

// One coordinate about ORIGIN, mostly on a coarse grid (so that points repeat
// and pieces meet, overlap and line up), sometimes an extreme or non-finite value.
inline double Coordinate(FuzzedDataProvider& data, double origin) {
    switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0: return data.ConsumeFloatingPoint<double>();
        case 1: return origin + data.ConsumeFloatingPointInRange(-1e-9, 1e-9);
        case 2: return data.PickValueInArray({std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              std::numeric_limits<double>::max(),
                                              std::numeric_limits<double>::denorm_min(), 0.0, -0.0, 1e300, -1e-300});
        case 3: return origin + data.ConsumeFloatingPointInRange(-100.0, 100.0);
        default: return origin + data.ConsumeIntegralInRange(-4, 4) * data.PickValueInArray({1.0, 1e-6, 0.5, 1e6});
    }
}
}  // namespace fuzz
