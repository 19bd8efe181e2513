// Building the terrain model and querying elevations, against Triangle's own
// triangulate() on the same points (and against CGAL in cgal_bench.cpp). Points lie far from the origin, as survey
// coordinates do.
#include <benchmark/benchmark.h>

#include "dem.h"
#include "dtmsource.h"
#include "survey.h"
#include "triangulate.h"

namespace {
using namespace bench;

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
BENCHMARK(ElevationQueries)
    ->Args({1000000, 1})
    ->Args({10000, 100000})
    ->Args({100000, 100000})
    ->Args({1000000, 100000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ElevationQueriesFromTheMiddle)->Args({1000000, 1000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
