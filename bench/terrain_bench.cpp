// Building the terrain model and querying elevations, against Triangle's own
// triangulate() on the same points. Points lie far from the origin, as survey
// coordinates do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "dem.h"
#include "dtmsource.h"
#include "triangulate.h"

namespace {
constexpr double kOriginX = 500000.0;
constexpr double kOriginY = 3400000.0;

double Ground(double x, double y) {
    return 100.0 + 20.0 * std::sin((x - kOriginX) / 300.0) * std::cos((y - kOriginY) / 500.0);
}

// n points over a square that holds about one point per square metre, with
// their elevations; the same points for a given n on every call.
struct Survey {
    std::vector<double> xy;
    std::vector<double> z;
    double side = 0.0;
};

Survey MakeSurvey(int n) {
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

// The model as the terrain parser builds it: points appended one by one with
// their elevations, prepared, triangulated.
bool BuildModel(const Survey& survey, GxDem& model) {
    GxDemSource source;
    for (std::size_t i = 0; i < survey.z.size(); ++i) {
        const int index = source.AddPoint({survey.xy[2 * i], survey.xy[2 * i + 1]});
        source.pointattributelist[index] = survey.z[i];
    }
    return source.Prepare() && model.Triangulate(&source, "cpznQ");
}

void RawTriangulate(benchmark::State& state) {
    Survey survey = MakeSurvey(static_cast<int>(state.range(0)));
    triangulateio in{};
    in.pointlist = survey.xy.data();
    in.pointattributelist = survey.z.data();
    in.numberofpoints = static_cast<int>(survey.z.size());
    in.numberofpointattributes = 1;
    for (auto _ : state) {
        triangulateio out{};
        if (!RunTriangle("cpznQ", in, out)) state.SkipWithError("triangulate failed");
        benchmark::DoNotOptimize(out.numberoftriangles);
        FreeTriangulateIo(out);
    }
}

void BuildDemModel(benchmark::State& state) {
    const Survey survey = MakeSurvey(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GxDem model;
        if (!BuildModel(survey, model)) state.SkipWithError("no model");
        benchmark::DoNotOptimize(model.numberoftriangles);
    }
}

// Query points over the survey's square and a little beyond it.
AcGePoint3dArray MakeQueries(const Survey& survey, int count) {
    std::mt19937_64 random(count);
    std::uniform_real_distribution<double> along(-0.01 * survey.side, 1.01 * survey.side);
    AcGePoint3dArray queries;
    for (int i = 0; i < count; ++i) queries.append({kOriginX + along(random), kOriginY + along(random), 0.0});
    return queries;
}

// Batches of elevation queries on a fresh copy of the model each time, so
// that the start grid is built inside the timing, as a first query builds it.
void ElevationQueries(benchmark::State& state) {
    const Survey survey = MakeSurvey(static_cast<int>(state.range(0)));
    GxDem built;
    if (!BuildModel(survey, built)) state.SkipWithError("no model");
    const AcGePoint3dArray queries = MakeQueries(survey, static_cast<int>(state.range(1)));
    GxDem model;
    for (auto _ : state) {
        state.PauseTiming();
        model.AssignInput(built);
        AcGePoint3dArray points = queries;
        state.ResumeTiming();
        model.ComputeElevations(points);
        benchmark::DoNotOptimize(points.length());
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// For comparison: every walk from the middle triangle.
void ElevationQueriesFromTheMiddle(benchmark::State& state) {
    const Survey survey = MakeSurvey(static_cast<int>(state.range(0)));
    GxDem model;
    if (!BuildModel(survey, model)) state.SkipWithError("no model");
    const AcGePoint3dArray queries = MakeQueries(survey, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        int found = 0;
        for (const AcGePoint3d& q : queries) found += LocateTriangle(model, {q.x, q.y}, model.numberoftriangles / 2) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
}  // namespace

BENCHMARK(RawTriangulate)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildDemModel)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ElevationQueries)->Args({1000000, 1})->Args({1000000, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(ElevationQueriesFromTheMiddle)->Args({1000000, 1000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
