// Cur_getSplitCurves cutting one long polyline (a contour of n vertices with
// widths and arcs, at survey coordinates) at k parameters spread along it:
// the time of the call, pieces added to the drawing included, and the memory
// it takes at its peak over what the process held before it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "cadhost/lisp.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/polyline.h"
#include "session.h"

namespace {

// The value of a line of /proc/self/status ("VmRSS:", "VmHWM:"), in MB.
double StatusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
    return 0;
}

// Starts the peak over again at what the process holds now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A wavy open polyline of N vertices 2 m apart eastwards from (500000,
// 3400000), every tenth segment an arc, widths 0.5, named PL for AutoLISP.
void DrawContour(int n) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    auto* polyline = new AcDbPolyline(static_cast<unsigned>(n));
    for (int i = 0; i < n; ++i)
        polyline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(500000 + 2.0 * i, 3400000 + (i % 7) * 0.3),
                              i % 10 == 0 ? 0.2 : 0.0, 0.5, 0.5);
    polyline->setElevation(120.0);
    AcDbObjectId id;
    space->appendAcDbEntity(id, polyline);
    polyline->close();
    space->close();
    bench::nameForLisp(L"PL", id);
}

// The call cutting PL at K parameters evenly spread over its N - 1 segments,
// each inside a segment.
std::wstring SplitCall(int n, int k) {
    std::wstring call = L"(Cur_getSplitCurves PL '(";
    for (int j = 1; j <= k; ++j) call += std::to_wstring((n - 1) * (j - 0.5) / k) + L" ";
    return call + L"))";
}

// Arguments: vertices n, parameters k.
void BM_SplitLongPolyline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), k = static_cast<int>(state.range(1));
    const std::wstring call = SplitCall(n, k);
    size_t pieces = 0;
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench::startSessionWith(state, AMBREL_PATH, "function library")) return;
        DrawContour(n);
        const double before = StatusMb("VmRSS:");
        ResetPeak();
        state.ResumeTiming();
        const cadhost::LispEvalResult r = cadhost::evalLispText(call);
        state.PauseTiming();
        peakMb = StatusMb("VmHWM:") - before;
        pieces = r.value.items.size();
        if (pieces != static_cast<size_t>(k) + 1) state.SkipWithError("the split answered too few pieces");
        cadhost::clearTranscript();
        cadhost::endSession();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["peak_MB"] = peakMb;
}
BENCHMARK(BM_SplitLongPolyline)
    ->Args({2000, 500})
    ->Args({20000, 500})
    ->Args({20000, 5000})
    ->Args({100000, 5000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
