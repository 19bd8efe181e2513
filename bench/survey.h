#pragma once
// The survey data of the terrain benchmarks: the same points and queries for
// every library compared.
#include <cmath>
#include <random>
#include <vector>

#include "ge/arrays.h"

namespace bench {
constexpr double kOriginX = 500000.0;
constexpr double kOriginY = 3400000.0;

inline double Ground(double x, double y) {
    return 100.0 + 20.0 * std::sin((x - kOriginX) / 300.0) * std::cos((y - kOriginY) / 500.0);
}

// n points over a square that holds about one point per square metre, with
// their elevations; the same points for a given n on every call.
struct Survey {
    std::vector<double> xy;
    std::vector<double> z;
    double side = 0.0;
};

inline Survey MakeSurvey(int n) {
    Survey survey;
    survey.side = std::sqrt(static_cast<double>(n));
    std::mt19937_64 random(n);
    std::uniform_real_distribution<double> along(0.0, survey.side);
    for (int i = 0; i < n; ++i) {
        const double x = kOriginX + along(random), y = kOriginY + along(random);
        survey.xy.insert(survey.xy.end(), {x, y});
        survey.z.push_back(Ground(x, y));
    }
    return survey;
}

// Query points over the survey's square and a little beyond it.
inline AcGePoint3dArray MakeQueries(const Survey& survey, int count) {
    std::mt19937_64 random(count);
    std::uniform_real_distribution<double> along(-0.01 * survey.side, 1.01 * survey.side);
    AcGePoint3dArray queries;
    for (int i = 0; i < count; ++i) queries.append({kOriginX + along(random), kOriginY + along(random), 0.0});
    return queries;
}
}  // namespace bench
