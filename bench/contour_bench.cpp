// Sampling a contour with one vertex moved far out, as the terrain parser
// does (every 5 units): the walk along the curve against asking the curve for
// the point at each distance, which costs the whole curve every time.
#include <benchmark/benchmark.h>

#include <memory>

#include "curvequeries.h"
#include "db/polyline.h"
#include "db/spline.h"

namespace {

constexpr double kStep = 5.0;

// A wavy contour of VERTICES vertices along x, the middle one moved out to y.
std::unique_ptr<AcDbPolyline> StrayPolyline(int vertices, double y) {
    auto polyline = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < vertices; ++i)
        polyline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(i * 2.0, (i % 2) * 1.0));
    polyline->setPointAt(static_cast<unsigned>(vertices / 2), AcGePoint2d(vertices, y));
    return polyline;
}

// The same as a cubic spline through control points.
std::unique_ptr<AcDbSpline> StraySpline(int controls, double y) {
    AcGePoint3dArray points;
    for (int i = 0; i < controls; ++i) points.append(AcGePoint3d(i * 2.0, (i % 2) * 1.0, 10));
    points[controls / 2].y = y;
    AcGeDoubleArray knots{0, 0, 0};
    for (int k = 0; k <= controls - 3; ++k) knots.append(k);
    for (int k = 0; k < 3; ++k) knots.append(controls - 3);
    return std::make_unique<AcDbSpline>(3, false, false, false, points, knots, AcGeDoubleArray());
}

std::unique_ptr<AcDbCurve> Contour(const benchmark::State& state) {
    const int vertices = static_cast<int>(state.range(1));
    const double y = static_cast<double>(state.range(2));
    if (state.range(0) == 0) return StrayPolyline(vertices, y);
    return StraySpline(vertices, y);
}

void BM_SampleCurve(benchmark::State& state) {
    const std::unique_ptr<AcDbCurve> contour = Contour(state);
    for (auto _ : state) {
        AcGePoint3dArray samples;
        benchmark::DoNotOptimize(SampleCurve(contour.get(), kStep, samples));
        state.counters["samples"] = samples.length();
    }
}

// The cost before the walk: the curve asked for every point.
void BM_PointByPoint(benchmark::State& state) {
    const std::unique_ptr<AcDbCurve> contour = Contour(state);
    const double length = GetCurveLength(contour.get());
    for (auto _ : state) {
        AcGePoint3d p;
        int samples = 0;
        for (double d = 0; d <= length; d += kStep, ++samples) contour->getPointAtDist(d, p);
        benchmark::DoNotOptimize(p);
        state.counters["samples"] = samples;
    }
}

// Kind (0 polyline, 1 spline), vertices, how far the stray vertex lies.
void Contours(benchmark::internal::Benchmark* b) {
    b->ArgNames({"spline", "vertices", "stray"})->Unit(benchmark::kMillisecond);
    for (int kind : {0, 1})
        for (int stray : {1, 10000, 40000}) b->Args({kind, 1000, stray});
}

BENCHMARK(BM_SampleCurve)->Apply(Contours);
BENCHMARK(BM_PointByPoint)->Apply(Contours);

}  // namespace
