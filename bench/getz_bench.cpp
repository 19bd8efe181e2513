// GetZ as an AutoLISP program calls it: 10^4 points on a terrain of 10^5
// elevation points, through the host and the terrain plug-in.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/wformat.h"
#include "cadhost/lisp.h"
#include "cadhost/session.h"
#include "cadhost/view.h"
#include "largesite.h"
#include "session.h"

namespace {

void BM_GetZ(benchmark::State& state) {
    if (!bench::startSessionWith(state, TERRAVALE_PATH, "terrain plug-in")) return;
    const int terrainPoints = static_cast<int>(state.range(0));
    const bench::Survey survey = bench::MakeSurvey(terrainPoints);
    bench::drawSpotHeights(survey);
    const double x0 = bench::kOriginX, y0 = bench::kOriginY, side = survey.side;
    cadhost::showView(x0 + side / 2, y0 + side / 2, side * 1.1, side * 1.1);
    std::wstring call = L"(GetZ '(";
    for (const AcGePoint3d& q : bench::MakeQueries(survey, static_cast<int>(state.range(1))))
        call += cadhost::wformat(L"(%.3f %.3f) ", q.x, q.y);
    call += cadhost::wformat(L") 0 '(%.3f %.3f 0.0) '(%.3f %.3f 0.0) \"TERRAIN\" 1.0)", x0, y0, x0 + side, y0 + side);
    size_t answered = 0;
    for (auto _ : state) {
        const cadhost::LispEvalResult r = cadhost::evalLispText(call);
        answered = r.value.items.size();
    }
    state.counters["points answered"] = static_cast<double>(answered);
    cadhost::endSession();
}
BENCHMARK(BM_GetZ)->Args({100000, 10000})->Unit(benchmark::kMillisecond);

}  // namespace
