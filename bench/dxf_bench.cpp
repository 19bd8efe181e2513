// Saving and opening a drawing of 200,000 entities as DXF: contour-like
// lightweight polylines, spot-height circles with their labels, and lines;
// opening one lightweight polyline of many vertices (linear in its length).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/session.h"
#include "largesite.h"

namespace {

constexpr int kEntities = 200000;
const std::string kPath = "/tmp/cadhost_dxf_bench_" + std::to_string(::getpid()) + ".dxf";

struct Session {
    Session() {
        cadhost::startSession();
        bench::drawLargeSite(kEntities);
    }
    ~Session() {
        cadhost::endSession();
        std::remove(kPath.c_str());
    }
};

void BM_SaveDxf(benchmark::State& state) {
    Session session;
    std::wstring error;
    for (auto _ : state)
        if (!cadhost::saveDrawing(kPath, error)) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenDxf(benchmark::State& state) {
    Session session;
    std::wstring error;
    cadhost::saveDrawing(kPath, error);
    for (auto _ : state) {
        if (!cadhost::openDrawing(kPath, error)) state.SkipWithError("open failed");
        state.PauseTiming();
        cadhost::closeDocument(cadhost::documents().back());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_OpenDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenLongPolyline(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    {
        std::ofstream out(kPath, std::ios::binary);
        out << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n" << n << "\n70\n0\n";
        for (int i = 0; i < n; ++i) out << "10\n" << i << ".5\n20\n" << i % 7 << ".25\n";
        out << "0\nENDSEC\n0\nEOF\n";
    }
    cadhost::startSession();
    std::wstring error;
    for (auto _ : state) {
        if (!cadhost::openDrawing(kPath, error)) state.SkipWithError("open failed");
        state.PauseTiming();
        cadhost::closeDocument(cadhost::documents().back());
        state.ResumeTiming();
    }
    cadhost::endSession();
    std::remove(kPath.c_str());
    state.SetComplexityN(n);
}
BENCHMARK(BM_OpenLongPolyline)->Unit(benchmark::kMillisecond)->RangeMultiplier(4)->Range(10000, 160000)->Complexity();

}  // namespace
