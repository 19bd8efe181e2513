// BOUNDARY around a point in a drawing of 20,000 lines, ConvergeSubarea
// dividing a boundary among 1,000 and 6,000 seeds (one BOUNDARY trace per seed), and
// Geo_Meshing2's grid over a ring of 2,000 vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/lisp.h"
#include "cadhost/session.h"
#include "cadhost/view.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "ed/command.h"
#include "session.h"

namespace {

constexpr double kX = 500000, kY = 3400000;

void Append(AcDbBlockTableRecord* space, AcDbEntity* e) {
    space->appendAcDbEntity(e);
    e->close();
}

// A block plan far from the origin: 100 x 100 cells of 10 m, every cell side
// a line of its own (20,200 lines), the whole plan in view.
void BM_BoundaryIn20000Lines(benchmark::State& state) {
    cadhost::startSession();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    for (int i = 0; i <= 100; ++i)
        for (int j = 0; j < 100; ++j) {
            Append(space, new AcDbLine({kX + 10 * j, kY + 10 * i, 0}, {kX + 10 * (j + 1), kY + 10 * i, 0}));
            Append(space, new AcDbLine({kX + 10 * i, kY + 10 * j, 0}, {kX + 10 * i, kY + 10 * (j + 1), 0}));
        }
    space->close();
    cadhost::showView(kX + 500, kY + 500, 1000, 1000);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> cell(0, 99);
    for (auto _ : state) {
        const ads_point p = {kX + 10 * cell(rng) + 5, kY + 10 * cell(rng) + 5, 0};
        acedCommand(RTSTR, L"BOUNDARY", RTPOINT, p, RTSTR, L"", RTNONE);
    }
    cadhost::endSession();
}
BENCHMARK(BM_BoundaryIn20000Lines)->Unit(benchmark::kMillisecond);

void BM_ConvergeSubarea(benchmark::State& state) {
    if (!bench::startSessionWith(state, TERRAVALE_PATH, "terrain plug-in")) return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    bench::appendBoundary(space, {{kX, kY}, {kX + 1000, kY}, {kX + 1000, kY + 1000}, {kX, kY + 1000}});
    space->close();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> at(1, 999);
    std::wstring seeds;
    for (int k = 0; k < state.range(0); ++k) seeds += cadhost::wformat(L"(%.3f %.3f) ", kX + at(rng), kY + at(rng));
    const std::wstring form = L"(ConvergeSubarea b '((" + seeds + L")))";
    for (auto _ : state) {
        const cadhost::LispEvalResult r = cadhost::evalLispText(form);
        if (!r.ok || r.value.isNil()) state.SkipWithError("no subareas");
    }
    cadhost::endSession();
}
BENCHMARK(BM_ConvergeSubarea)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

// A grid of 2.1 m (about 226,000 cells) over a wavy ring of 2,000 vertices,
// about 1 km across, far from the origin.
void BM_Meshing2OverA2000VertexRing(benchmark::State& state) {
    if (!bench::startSessionWith(state, TERRAVALE_PATH, "terrain plug-in")) return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    std::vector<AcGePoint2d> ring;
    for (unsigned i = 0; i < 2000; ++i) {
        const double a = 2 * std::numbers::pi * i / 2000, r = 500 + 5 * std::sin(40 * a);
        ring.push_back(AcGePoint2d(kX + 500 + r * std::cos(a), kY + 500 + r * std::sin(a)));
    }
    bench::appendBoundary(space, ring);
    space->close();
    for (auto _ : state) {
        const cadhost::LispEvalResult r = cadhost::evalLispText(L"(Geo_Meshing2 b \"\" 0.0 0.2 2.1)");
        if (!r.ok || r.value.isNil()) state.SkipWithError("no grid");
    }
    cadhost::endSession();
}
BENCHMARK(BM_Meshing2OverA2000VertexRing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
