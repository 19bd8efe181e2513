// CHGCD_T2 as a surveyor runs it: 10^5 point entities, each with its label
// beside it, converted to elevation circles that take their labels' values,
// through the host and the terrain plug-in. Then the degenerate drawings:
// labels all at one place (CHGCD_T2), and elevation points all in one column
// (CHGC_T2's duplicate search).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "base/wformat.h"
#include "cadhost/commands.h"
#include "cadhost/input.h"
#include "cadhost/session.h"
#include "cadhost/view.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/point.h"
#include "db/text.h"
#include "session.h"

namespace {

// Points on a jittered 10 m grid far from the origin, labels 1 m beside them.
void DrawSurvey(int count) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-2.0, 2.0), height(50.0, 150.0);
    const int side = static_cast<int>(std::sqrt(count)) + 1;
    for (int i = 0; i < count; ++i) {
        const double x = 500000.0 + (i % side) * 10.0 + jitter(random);
        const double y = 3400000.0 + (i / side) * 10.0 + jitter(random);
        auto* point = new AcDbPoint(AcGePoint3d(x, y, 0.0));
        space->appendAcDbEntity(point);
        point->close();
        auto* label = new AcDbText(AcGePoint3d(x + 1.0, y - 0.5, 0.0), cadhost::wformat(L"%.2f", height(random)).c_str(),
                                   AcDbObjectId::kNull, 1.5);
        space->appendAcDbEntity(label);
        label->close();
    }
    space->close();
}

// How many circles of model space carry an elevation (of RADIUS, when given).
double CountCircles(double radius = 0.0) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    int circles = 0;
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
        if (auto* c = AcDbCircle::cast(e); c && c->center().z > 0 && (radius == 0.0 || c->radius() == radius)) ++circles;
        e->close();
    }
    delete it;
    space->close();
    return circles;
}

// Times CHGCD_T2 over the whole drawing DRAW makes of the state's count,
// each iteration on a fresh session.
void TimeChgcd(benchmark::State& state, void (*draw)(int)) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench::startSessionWith(state, TERRAVALE_PATH, "terrain plug-in")) return;
        draw(count);
        for (const wchar_t* answer : {L"1000", L"0.5", L"1", L"ALL"}) cadhost::pushAnswer(answer);
        cadhost::pushEnter();
        state.ResumeTiming();
        cadhost::runCommand(L"CHGCD_T2");
        state.PauseTiming();
        state.counters["circles"] = CountCircles();
        cadhost::endSession();
        state.ResumeTiming();
    }
}

void BM_CHGCD(benchmark::State& state) { TimeChgcd(state, DrawSurvey); }
BENCHMARK(BM_CHGCD)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Labels imported without their positions: all at one place, the points on
// a 10 m grid around it.
void DrawStackedLabels(int count) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    const int side = static_cast<int>(std::sqrt(count)) + 1;
    for (int i = 0; i < count; ++i) {
        auto* point = new AcDbPoint(AcGePoint3d(500000.0 + (i % side) * 10.0, 3400000.0 + (i / side) * 10.0, 0.0));
        space->appendAcDbEntity(point);
        point->close();
        auto* label = new AcDbText(AcGePoint3d(500000.0, 3400000.0, 0.0),
                                   cadhost::wformat(L"%d.5", 50 + i % 100).c_str(), AcDbObjectId::kNull, 1.5);
        space->appendAcDbEntity(label);
        label->close();
    }
    space->close();
}

void BM_CHGCD_StackedLabels(benchmark::State& state) { TimeChgcd(state, DrawStackedLabels); }
BENCHMARK(BM_CHGCD_StackedLabels)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Elevation circles all at one x, 0.5 apart, with their elevations; CHGC_T2
// picks the first for the terrain layer and gives them all the radius 0.5.
void BM_CHGC_Column(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench::startSessionWith(state, TERRAVALE_PATH, "terrain plug-in")) return;
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        AcDbBlockTableRecord* space = nullptr;
        acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
        for (int i = 0; i < count; ++i) {
            auto* circle = new AcDbCircle(AcGePoint3d(500000.0, 3400000.0 + i * 0.5, 50.0 + i % 100),
                                          AcGeVector3d::kZAxis, 0.2);
            space->appendAcDbEntity(circle);
            circle->close();
        }
        space->close();
        cadhost::showView(500000.0, 3400000.0, 20.0, 20.0);
        // The pick, Enter (no more layers), Y, the scale, the radius, ALL, Enter.
        cadhost::pushAnswer(L"500000.2,3400000");
        cadhost::pushEnter();
        for (const wchar_t* answer : {L"Y", L"1000", L"0.5", L"ALL"}) cadhost::pushAnswer(answer);
        cadhost::pushEnter();
        state.ResumeTiming();
        cadhost::runCommand(L"CHGC_T2");
        state.PauseTiming();
        state.counters["circles"] = CountCircles(0.5);
        cadhost::endSession();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CHGC_Column)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
