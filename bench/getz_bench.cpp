// GetZ as an AutoLISP program calls it, through the host and the terrain
// plug-in: 10^4 points on a terrain of 10^5 elevation points; contours drawn
// as fit-point splines or as polylines, read from a drawing file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "ap/docmanager.h"
#include "base/wformat.h"
#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/lisp.h"
#include "cadhost/session.h"
#include "cadhost/view.h"
#include "db/spline.h"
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

// Contours as GetZ reads them from a drawing file: COUNT contours of POINTS
// vertices each, as splines through the vertices as fit points or as
// lightweight polylines. The vertices run 0.5 m apart along rows of 1,000 (a
// wave of 1 m across them), rows 5 m apart far from the origin, a contour of
// more than one row turning back at the row's end; contour i at height 100 +
// 0.5 i. Each run opens the drawing (the host working out every entity's
// extents) and calls GetZ with 1,000 points over the rows.
constexpr int kRowPoints = 1000;
constexpr double kAlong = 0.5, kAcross = 5.0;

AcGePoint3d ContourVertex(int index, double z) {
    const int row = index / kRowPoints, column = index % kRowPoints;
    const double x = kAlong * (row % 2 ? kRowPoints - 1 - column : column);
    return {bench::kOriginX + x, bench::kOriginY + row * kAcross + std::sin(x / 7.0), z};
}

void DrawContours(int count, int points, bool splines) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const AcDbObjectId layer = bench::addTerrainLayer(db);
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    for (int c = 0; c < count; ++c) {
        const double z = 100.0 + 0.5 * c;
        AcDbCurve* contour = nullptr;
        if (splines) {
            AcGePoint3dArray fits;
            for (int i = 0; i < points; ++i) fits.append(ContourVertex(c * points + i, z));
            auto* spline = new AcDbSpline;
            spline->setFitData(fits, 3, 0.0, AcGeVector3d(), AcGeVector3d());
            contour = spline;
        } else {
            auto* polyline = new AcDbPolyline;
            for (int i = 0; i < points; ++i) {
                const AcGePoint3d p = ContourVertex(c * points + i, z);
                polyline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(p.x, p.y));
            }
            polyline->setElevation(z);
            contour = polyline;
        }
        contour->setLayer(layer);
        space->appendAcDbEntity(contour);
        contour->close();
    }
    space->close();
}

void BM_GetZOnContours(benchmark::State& state) {
    if (!bench::startSessionWith(state, TERRAVALE_PATH, "terrain plug-in")) return;
    const int count = static_cast<int>(state.range(0)), points = static_cast<int>(state.range(1));
    const double width = kAlong * (kRowPoints - 1), height = kAcross * ((count * points - 1) / kRowPoints) + 2.0;
    const double x0 = bench::kOriginX, y0 = bench::kOriginY - 1.0;
    DrawContours(count, points, state.range(2) != 0);
    cadhost::showView(x0 + width / 2, y0 + height / 2, width * 1.1, height * 1.1);
    const std::string drawing = "/tmp/cadhost_getz_contours_" + std::to_string(::getpid()) + ".dxf";
    std::wstring error;
    if (!cadhost::saveDrawing(drawing, error)) {
        state.SkipWithError("the drawing was not saved");
        cadhost::endSession();
        return;
    }
    std::mt19937_64 random(points);
    std::uniform_real_distribution<double> along(0.0, 1.0);
    std::wstring call = L"(GetZ '(";
    for (int i = 0; i < 1000; ++i)
        call += cadhost::wformat(L"(%.3f %.3f) ", x0 + width * along(random), y0 + height * along(random));
    call += cadhost::wformat(L") 0 '(%.3f %.3f 0.0) '(%.3f %.3f 0.0) \"TERRAIN\" 1.0)", x0, y0, x0 + width, y0 + height);
    using Clock = std::chrono::steady_clock;
    double openMs = 0.0, getzMs = 0.0;
    size_t answered = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!cadhost::openDrawing(drawing, error)) state.SkipWithError("the drawing did not open");
        const Clock::time_point opened = Clock::now();
        answered = cadhost::evalLispText(call).value.items.size();
        const Clock::time_point done = Clock::now();
        cadhost::closeDocument(acDocManager->curDocument());
        openMs += std::chrono::duration<double, std::milli>(opened - start).count();
        getzMs += std::chrono::duration<double, std::milli>(done - opened).count();
    }
    std::remove(drawing.c_str());
    const double runs = static_cast<double>(state.iterations());
    state.counters["open ms"] = openMs / runs;
    state.counters["GetZ ms"] = getzMs / runs;
    state.counters["points answered"] = static_cast<double>(answered);
    cadhost::endSession();
}
// Contours, vertices per contour, splines (1) or polylines (0).
BENCHMARK(BM_GetZOnContours)
    ->ArgNames({"contours", "vertices", "spline"})
    ->ArgsProduct({{1}, {2000, 20000, 100000}, {0, 1}})
    ->Args({100, 1000, 0})
    ->Args({100, 1000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
