// Cur_TRDWG trimming a drawing of 200,000 entities (the drawing of the DXF
// benchmark: contour-like polylines, circles, texts and lines on a 1 km by
// 800 m sheet far from the origin) by a clockwise rectangle over a tenth of it.
#include <benchmark/benchmark.h>

#include <string>

#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/text.h"
#include "ed/selset.h"

namespace {

constexpr int kEntities = 200000;

void drawLargeSite(AcDbBlockTableRecord* space, AcDbDatabase* db) {
    for (int i = 0; i < kEntities; ++i) {
        const double x = 500000.0 + (i % 500) * 2.0, y = 3400000.0 + (i / 500) * 2.0;
        AcDbEntity* e = nullptr;
        switch (i % 4) {
            case 0: {
                auto* pl = new AcDbPolyline;
                for (unsigned k = 0; k < 10; ++k) pl->addVertexAt(k, AcGePoint2d(x + k * 0.2, y + (k % 3) * 0.1));
                pl->setElevation(100.0 + i % 37);
                e = pl;
                break;
            }
            case 1: e = new AcDbCircle(AcGePoint3d(x, y, 100.0 + (i % 97) * 0.25), AcGeVector3d::kZAxis, 0.5); break;
            case 2: e = new AcDbText(AcGePoint3d(x + 0.8, y, 0), L"123.45", db->textstyle(), 1.5); break;
            default: e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1.5, y + 0.5, 0)); break;
        }
        space->appendAcDbEntity(e);
        e->close();
    }
}

// The sheet and the boundary, x 500100..500400, y 3400100..3400367 (a
// tenth of the sheet's area), named B for AutoLISP.
void prepare() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    drawLargeSite(space, db);
    auto* boundary = new AcDbPolyline;
    for (const AcGePoint2d& p : {AcGePoint2d(500100, 3400100), AcGePoint2d(500100, 3400367),
                                 AcGePoint2d(500400, 3400367), AcGePoint2d(500400, 3400100)})
        boundary->addVertexAt(boundary->numVerts(), p);
    boundary->setClosed(true);
    AcDbObjectId id;
    space->appendAcDbEntity(id, boundary);
    boundary->close();
    space->close();
    ads_name name = {0, 0};
    acdbGetAdsName(name, id);
    cadhost::LispValue v;
    v.kind = cadhost::LispValue::Kind::Ename;
    v.name[0] = name[0];
    v.name[1] = name[1];
    cadhost::setLispVariable(L"B", v);
    cadhost::showView(500500, 3400400, 900, 1100);
}

// Mode 4 trims in place; mode 6 copies the inside out.
void BM_TrimByBoundary(benchmark::State& state) {
    const std::wstring call = L"(Cur_TRDWG B " + std::to_wstring(state.range(0)) + L")";
    size_t answered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cadhost::startSession();
        std::wstring error;
        if (!cadhost::loadModule(AMBREL_PATH, error)) {
            state.SkipWithError("the function library did not load");
            cadhost::endSession();
            return;
        }
        prepare();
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
BENCHMARK(BM_TrimByBoundary)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
