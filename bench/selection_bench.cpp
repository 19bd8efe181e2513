// Crossing-window selection on a drawing of 200,000 entities: short contour
// pieces scattered over a survey sheet far from the origin.
#include <benchmark/benchmark.h>

#include <random>

#include "cadhost/session.h"
#include "cadhost/view.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "ed/selset.h"

namespace {

// Fills the working drawing with short random lines and six-vertex polylines over a 5000-unit
// square far from the origin, then times crossing-window selections of a given side at random
// spots in that square. The session must be started before FillDrawing runs. FillDrawing opens
// current space for write and closes it before setting the view over the square. The counter gives
// the mean number of entities found per timed selection.
constexpr double kX = 500000, kY = 3400000, kSide = 5000;

void FillDrawing(int count) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, kSide), step(-5, 5);
    for (int i = 0; i < count; ++i) {
        const double x = kX + at(rng), y = kY + at(rng);
        AcDbEntity* e = nullptr;
        // Odd i makes a line and even i a polyline, so the drawing is half of each. A polyline's
        // vertices step 2 units east, 10 in all, with y jittered by up to 5.
        if (i % 2) {
            e = new AcDbLine({x, y, 0}, {x + step(rng), y + step(rng), 0});
        } else {
            auto* pl = new AcDbPolyline;
            for (unsigned v = 0; v < 6; ++v) pl->addVertexAt(v, {x + v * 2.0, y + step(rng)});
            e = pl;
        }
        space->appendAcDbEntity(e);
        e->close();
    }
    space->close();
    cadhost::showView(kX + kSide / 2, kY + kSide / 2, kSide, kSide);
}

void BM_CrossingWindow(benchmark::State& state) {
    cadhost::startSession();
    FillDrawing(200000);
    std::mt19937 rng(11);
    // Corners stop 250 short of the far edge, so even the 250 window, the larger argument, stays
    // inside the filled square.
    std::uniform_real_distribution<double> at(0, kSide - 250);
    const double size = static_cast<double>(state.range(0));
    ads_name ss;
    acedSSGet(L"X", nullptr, nullptr, nullptr, ss);  // builds the index once
    acedSSFree(ss);
    size_t found = 0;
    for (auto _ : state) {
        const double x = kX + at(rng), y = kY + at(rng);
        const ads_point a = {x, y, 0}, b = {x + size, y + size, 0};
        if (acedSSGet(L"_C", a, b, nullptr, ss) == RTNORM) {
            Adesk::Int32 n = 0;
            acedSSLength(ss, &n);
            found += static_cast<size_t>(n);
            acedSSFree(ss);
        }
    }
    state.counters["found/selection"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
    cadhost::endSession();
}
BENCHMARK(BM_CrossingWindow)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
