// Random terrain sources, degenerate ones included (repeated and collinear
// points, huge, tiny and non-finite coordinates, segments whose ends are out
// of range or equal), through preparation, triangulation and every query of
// the model: nothing crashes, hangs or leaks, and the library's fatal errors
// come back as a refused triangulation.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "contour3d.h"
#include "coordinates.h"
#include "dem.h"
#include "dtmsource.h"
#include "linestring.h"
#include "ring.h"

namespace {

AcGePoint2d Point(FuzzedDataProvider& data, double originX, double originY) {
    const double x = fuzz::Coordinate(data, originX);
    return {x, fuzz::Coordinate(data, originY)};
}

double Elevation(FuzzedDataProvider& data) {
    return data.ConsumeBool() ? data.ConsumeFloatingPointInRange(-10.0, 10.0) : data.ConsumeFloatingPoint<double>();
}

void FillSource(FuzzedDataProvider& data, GxDemSource& source, double originX, double originY) {
    const int points = data.ConsumeIntegralInRange(0, 64);
    for (int i = 0; i < points; ++i) {
        if (data.ConsumeIntegralInRange(0, 7) == 0) {
            // A break line of a few vertices, perhaps closed.
            GxLineString line;
            const int vertices = data.ConsumeIntegralInRange(0, 5);
            for (int v = 0; v < vertices; ++v) line.InsertVertexAt(v, Point(data, originX, originY));
            line.SetClosed(data.ConsumeBool());
            const int first = source.AddPolyline(line);
            for (int v = 0; first >= 0 && v < vertices; ++v) source.pointattributelist[first + v] = Elevation(data);
            continue;
        }
        const int index = source.AddPoint(Point(data, originX, originY));
        if (index >= 0) source.pointattributelist[index] = Elevation(data);
    }
    // Loose segments: ends anywhere from just below 0 to just past the points.
    const int segments = data.ConsumeIntegralInRange(0, 8);
    for (int s = 0; s < segments; ++s) {
        const int first = data.ConsumeIntegralInRange(-2, source.numberofpoints + 1);
        const int second = data.ConsumeBool() ? first : data.ConsumeIntegralInRange(-2, source.numberofpoints + 1);
        source.InsertSegment(source.numberofsegments, first, second, data.ConsumeIntegralInRange(0, 2));
    }
}

void Query(FuzzedDataProvider& data, const GxDem& model, double originX, double originY) {
    const int queries = data.ConsumeIntegralInRange(0, 16);
    AcGePoint3dArray batch;
    for (int i = 0; i < queries; ++i) {
        const AcGePoint2d p = Point(data, originX, originY);
        double z = 0.0;
        model.ComputeElevationAt(p, z);
        batch.append({p.x, p.y, 0.0});
    }
    const int located = batch.length();
    model.ComputeElevations(batch);
    if (batch.length() > located) std::abort();

    AcArray<GxContour3d*> pieces;
    const int levels = data.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < levels; ++i) model.GetContoursAt(Elevation(data), pieces);
    if (JoinContourPieces(pieces) != pieces.length()) std::abort();
    for (GxContour3d* piece : pieces) delete piece;

    IRing<GxLineString> ring;
    if (model.GetBoundaryRing(ring) && ring.VertexCount() < 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    // Survey coordinates far from the origin, or plain ones around it.
    const bool survey = data.ConsumeBool();
    const double originX = survey ? fuzz::kOriginX : 0.0, originY = survey ? fuzz::kOriginY : 0.0;

    GxDemSource source;
    FillSource(data, source, originX, originY);
    if (!source.Prepare()) return 0;
    GxDem model;
    if (model.Triangulate(&source, "cpznQ") != (model.numberoftriangles > 0)) std::abort();
    Query(data, model, originX, originY);
    // A second triangulation into the same model replaces the first.
    if (data.ConsumeBool()) {
        source.Clear();
        FillSource(data, source, originX, originY);
        if (source.Prepare()) model.Triangulate(&source, "cpznQ");
        Query(data, model, originX, originY);
    }
    return 0;
}
