// Cur_TRDWG trimming a drawing of 200,000 entities (the drawing of the DXF
// benchmark: contour-like polylines, circles, texts and lines on a 1 km by
// 800 m sheet far from the origin) by a clockwise rectangle over a tenth of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cadhost/lisp.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "ed/selset.h"
#include "largesite.h"
#include "session.h"

namespace {

constexpr int kEntities = 200000;

// The sheet and the boundary, x 500100..500400, y 3400100..3400367 (a
// tenth of the sheet's area), named B for AutoLISP.
void prepare() {
    bench::drawLargeSite(kEntities);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    bench::appendBoundary(space, {AcGePoint2d(500100, 3400100), AcGePoint2d(500100, 3400367),
                                  AcGePoint2d(500400, 3400367), AcGePoint2d(500400, 3400100)});
    space->close();
    cadhost::showView(500500, 3400400, 900, 1100);
}

// Times CALL on a fresh session drawn by DRAW, each iteration; the count of
// entities the trim answered goes to the counters.
template <typename Draw>
void TimeTrim(benchmark::State& state, const std::wstring& call, Draw draw) {
    size_t answered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench::startSessionWith(state, AMBREL_PATH, "function library")) return;
        draw();
        state.ResumeTiming();
        const cadhost::LispEvalResult r = cadhost::evalLispText(call);
        state.PauseTiming();
        if (r.value.kind != cadhost::LispValue::Kind::PickSet) state.SkipWithError("the trim answered no set");
        Adesk::Int32 n = 0;
        const ads_name set = {r.value.name[0], r.value.name[1]};
        acedSSLength(set, &n);
        answered = static_cast<size_t>(n);
        cadhost::clearTranscript();
        cadhost::endSession();
        state.ResumeTiming();
    }
    state.counters["entities answered"] = static_cast<double>(answered);
}

// Mode 4 trims in place; mode 6 copies the inside out.
void BM_TrimByBoundary(benchmark::State& state) {
    TimeTrim(state, L"(Cur_TRDWG B " + std::to_wstring(state.range(0)) + L")", prepare);
}
BENCHMARK(BM_TrimByBoundary)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(2);

// 40,000 lines of 4 m on a 1 km square far from the origin, and a
// clockwise boundary of VERTICES vertices winding round the square's
// centre (its radius swinging by 40 m), named B.
void prepareLongBoundary(int vertices) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    constexpr double x0 = 500000, y0 = 3400000;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            auto* line = new AcDbLine(AcGePoint3d(x0 + 5 * i, y0 + 5 * j, 0), AcGePoint3d(x0 + 5 * i + 4, y0 + 5 * j + 1, 0));
            space->appendAcDbEntity(line);
            line->close();
        }
    std::vector<AcGePoint2d> ring;
    for (int k = 0; k < vertices; ++k) {
        const double angle = -2 * std::numbers::pi * k / vertices;  // clockwise
        const double radius = 450 + 40 * std::sin(24 * std::numbers::pi * k / vertices);
        ring.push_back(AcGePoint2d(x0 + 500 + radius * std::cos(angle), y0 + 500 + radius * std::sin(angle)));
    }
    bench::appendBoundary(space, ring);
    space->close();
    cadhost::showView(x0 + 500, y0 + 500, 1100, 1100);
}

// Mode 4 over the 40,000 lines: the cost should hardly grow with the boundary.
void BM_TrimByLongBoundary(benchmark::State& state) {
    TimeTrim(state, L"(Cur_TRDWG B 4)", [&state] { prepareLongBoundary(static_cast<int>(state.range(0))); });
}
BENCHMARK(BM_TrimByLongBoundary)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
