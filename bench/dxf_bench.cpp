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
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/text.h"

namespace {

// Each benchmark of the large drawing multiplies its iteration count by this number for items
// processed, so it has to match what Session draws.
constexpr int kEntities = 200000;
// The process id in the name keeps benchmark processes running side by side from writing the same
// file; Session's destructor and BM_OpenLongPolyline remove it.
const std::string kPath = "/tmp/cadhost_dxf_bench_" + std::to_string(::getpid()) + ".dxf";

// A drawing of N entities in the current document.
void drawLargeSite(int n) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < n; ++i) {
        // There are 500 columns 2 m apart and row i / 500, so 200,000 entities fill 400 rows: a
        // sheet 1 km by 800 m.
        const double x = 500000.0 + (i % 500) * 2.0, y = 3400000.0 + (i / 500) * 2.0;
        AcDbEntity* e = nullptr;
        // Cycling on i % 4 gives 50,000 of each kind: polylines, circles, texts and lines.
        switch (i % 4) {
            case 0: {
                auto* pl = new AcDbPolyline;
                for (unsigned k = 0; k < 10; ++k) pl->addVertexAt(k, AcGePoint2d(x + k * 0.2, y + (k % 3) * 0.1));
                pl->setElevation(100.0 + i % 37);
                e = pl;
                break;
            }
            // The circle's z is 100 + (i % 97) * 0.25, between 100 and 124.
            case 1: e = new AcDbCircle(AcGePoint3d(x, y, 100.0 + (i % 97) * 0.25), AcGeVector3d::kZAxis, 0.5); break;
            case 2: e = new AcDbText(AcGePoint3d(x + 0.8, y, 0), L"123.45", db->textstyle(), 1.5); break;
            default: e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1.5, y + 0.5, 0)); break;
        }
        space->appendAcDbEntity(e);
        e->close();
    }
    space->close();
}

// Starting the session and drawing the site happen in the constructor, before the timing loop, so
// neither is timed. The destructor ends the session and deletes the file.
struct Session {
    Session() {
        cadhost::startSession();
        drawLargeSite(kEntities);
    }
    ~Session() {
        cadhost::endSession();
        std::remove(kPath.c_str());
    }
};

void BM_SaveDxf(benchmark::State& state) {
    Session session;
    std::wstring error;
    // Every iteration writes over the same path.
    for (auto _ : state)
        if (!cadhost::saveDrawing(kPath, error)) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenDxf(benchmark::State& state) {
    Session session;
    std::wstring error;
    // Saving once before the loop means every iteration opens the same file. The result is not
    // checked; a failed save shows up as open failures.
    cadhost::saveDrawing(kPath, error);
    for (auto _ : state) {
        if (!cadhost::openDrawing(kPath, error)) state.SkipWithError("open failed");
        state.PauseTiming();
        // The newly opened document is taken to be the last in documents(). It is closed outside
        // the timing so that only opening is measured and documents do not pile up.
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
        // The DXF is written by hand: group 90 is the vertex count and 70 the flags, then one
        // 10/20 pair per vertex. For i = 9, x is "9.5" and y is "2.25".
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
    // The range and multiplier give n of 10,000, 40,000 and 160,000, over which Complexity() fits
    // the growth.
    state.SetComplexityN(n);
}
BENCHMARK(BM_OpenLongPolyline)->Unit(benchmark::kMillisecond)->RangeMultiplier(4)->Range(10000, 160000)->Complexity();

}  // namespace
