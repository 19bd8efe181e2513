// site_generator: draws the sample survey sheet through the host's database
// and saves it as a DXF drawing.
//
//   site_generator OUT.dxf
//
// Layer "TERRAIN": contour lines every metre (lightweight polylines at their
// elevation, some as 2-D polylines and planar splines), spot heights as
// circles with "%.2f" labels at every summit and pit and at scattered places,
// and a road edge as a 3-D polyline. Layer "ZH": station lines. The output is
// the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "base/wformat.h"
#include "cadhost/drawings.h"
#include "cadhost/session.h"
#include "cadhost/sysvars.h"
#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/circle.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"
#include "db/symboltables.h"
#include "db/text.h"
#include "ed/sysvars.h"
#include "lisp/resbuf.h"
#include "surface.h"

namespace {

// Every helper reaches the drawing through this, so layers, entities, groups and system variables
// all land in the host's working database.
AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

// Makes a layer with the given colour index and the continuous linetype, adds it to the layer
// table opened for write, closes the record and then the table, and returns the id entities use to
// name the layer.
AcDbObjectId addLayer(const ACHAR* name, Adesk::UInt16 color) {
    AcDbLayerTable* table = nullptr;
    db()->getLayerTable(table, AcDb::kForWrite);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    AcCmColor c;
    c.setColorIndex(color);
    layer->setColor(c);
    layer->setLinetypeObjectId(db()->continuousLinetype());
    AcDbObjectId id;
    table->add(id, layer);
    layer->close();
    table->close();
    return id;
}

// The layer is set before appending; the entity and current space are closed at once, so callers
// hold only the returned id and must reopen through it, as main does for the road, to change the
// entity later.
AcDbObjectId add(AcDbEntity* entity, AcDbObjectId layer) {
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db()->currentSpaceId(), AcDb::kForWrite);
    entity->setLayer(layer);
    AcDbObjectId id;
    space->appendAcDbEntity(id, entity);
    entity->close();
    space->close();
    return id;
}

// The group enters the group dictionary under NAME before any member is appended, so it is already
// in the database when append runs; members must be ids of entities added before.
void addGroup(const ACHAR* name, const ACHAR* description, const AcDbObjectIdArray& members) {
    AcDbDictionary* groups = nullptr;
    db()->getGroupDictionary(groups, AcDb::kForWrite);
    auto* group = new AcDbGroup(description);
    AcDbObjectId id;
    groups->setAt(name, group, id);
    for (AcDbObjectId member : members) group->append(member);
    group->close();
    groups->close();
}

// A zero-initialised resbuf leaves rbnext null, so exactly one typed value goes to the system
// variable.
void setReal(const ACHAR* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    cadhost::setSysVarInternal(name, &rb);
}

// Only x and y are filled; the zeroed buffer leaves z at 0.
void setPoint(const ACHAR* name, double x, double y) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    cadhost::setSysVarInternal(name, &rb);
}

// A fixed sequence of numbers in [0, 1): the same scatter on every run.
double nextUnit(unsigned long long& state) {
    // One step of a 64-bit linear congruential sequence; unsigned arithmetic wraps modulo 2^64,
    // which the step relies on.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Shifting out 11 bits leaves 53, and 2^53 is the divisor, so the quotient lies in [0, 1) with
    // no rounding up to 1.
    return static_cast<double>(state >> 11) / 9007199254740992.0;
}

void spotHeight(double x, double y, AcDbObjectId layer) {
    const double z = sample::Elevation(x, y);
    add(new AcDbCircle(AcGePoint3d(x, y, z), AcGeVector3d::kZAxis, 0.5), layer);
    char label[32];
    std::snprintf(label, sizeof label, "%.2f", z);
    add(new AcDbText(AcGePoint3d(x + 0.8, y - 0.5, 0.0), cadhost::fromUtf8(label).c_str(), db()->textstyle(), 1.5), layer);
}

// Elevation range of the sheet, sampled on a metre grid.
void elevationRange(double& low, double& high) {
    // Start values lie beyond any height the sheet reaches, so the first sample replaces both.
    low = 1e9;
    high = -1e9;
    // The <= tests include both borders: 401 by 301 samples on a 400 by 300 sheet.
    for (double x = 0; x <= sample::kWidth; x += 1.0)
        for (double y = 0; y <= sample::kHeight; y += 1.0) {
            const double z = sample::Elevation(sample::kOriginX + x, sample::kOriginY + y);
            low = std::min(low, z);
            high = std::max(high, z);
        }
}

void contours(AcDbObjectId layer) {
    double low = 0, high = 0;
    elevationRange(low, high);
    int index = 0;
    for (double level = std::ceil(low); level <= high; level += 1.0)
        for (const sample::Polyline& line : sample::TraceContours(level, 4.0)) {
            // Lines of fewer than four crossings are dropped, which also leaves the spline branch
            // at least four control points, so n - 3 is at least 1.
            if (line.points.size() < 4) continue;
            AcGePoint3dArray points;
            for (const sample::Point& p : line.points) points.append(AcGePoint3d(p.x, p.y, level));
            // index counts kept lines across all levels: of every nine, the fifth becomes a 2-D
            // polyline and the eighth, if open, a spline; the rest, including closed eighths,
            // become lightweight polylines.
            const int kind = index++ % 9;
            if (kind == 4) {
                add(new AcDb2dPolyline(AcDb::k2dSimplePoly, points, level, line.closed), layer);
            } else if (kind == 7 && !line.closed) {
                // A cubic spline through the contour's points as control points.
                AcGeDoubleArray knots;
                const int n = points.length();
                // Clamped knots, n + 4 for degree 3: k - 3 clamped to [0, n - 3] repeats each end
                // value four times; n = 5 gives 0 0 0 0 1 2 2 2 2.
                for (int k = 0; k < n + 4; ++k) knots.append(std::clamp(k - 3, 0, n - 3));
                add(new AcDbSpline(3, false, false, false, points, knots, AcGeDoubleArray()), layer);
            } else {
                auto* pl = new AcDbPolyline;
                // Vertices are appended in traced order; z is dropped here and given once through
                // the elevation.
                for (const AcGePoint3d& p : points) pl->addVertexAt(pl->numVerts(), AcGePoint2d(p.x, p.y));
                pl->setClosed(line.closed);
                pl->setElevation(level);
                add(pl, layer);
            }
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: site_generator OUT.dxf\n", stderr);
        return 2;
    }
    cadhost::startSession();
    // Ids are kept to place each entity on its layer; TERRAIN also becomes the current layer.
    const AcDbObjectId terrain = addLayer(L"TERRAIN", 3);
    const AcDbObjectId stations = addLayer(L"ZH", 1);
    const AcDbObjectId notes = addLayer(L"图廓注记", 7);
    db()->setClayer(terrain);
    // Both names are registered as applications; the road's xdata below uses the first in its
    // group 1001.
    acdbRegApp(L"原图层");
    acdbRegApp(L"EP_Label");

    contours(terrain);

    for (const sample::Point& p : sample::Extrema()) spotHeight(p.x, p.y, terrain);
    // A fixed seed, so the same 60 scattered points come out on every run; x is drawn before y,
    // and swapping them changes the scatter.
    unsigned long long state = 20240611;
    for (int i = 0; i < 60; ++i) {
        // Each scattered point keeps 10 m clear of the sheet's border.
        const double x = sample::kOriginX + 10.0 + nextUnit(state) * (sample::kWidth - 20.0);
        const double y = sample::kOriginY + 10.0 + nextUnit(state) * (sample::kHeight - 20.0);
        spotHeight(x, y, terrain);
    }

    AcGePoint3dArray road;
    // Forty vertices, every 10 m from x = 5 to 395, along a sine 30 m either side of y = 40, each
    // at the ground elevation beneath it.
    for (double x = 5.0; x <= sample::kWidth - 5.0; x += 10.0) {
        const double px = sample::kOriginX + x;
        const double py = sample::kOriginY + 40.0 + 30.0 * std::sin(x / 80.0);
        road.append(AcGePoint3d(px, py, sample::Elevation(px, py)));
    }
    const AcDbObjectId roadId = add(new AcDb3dPolyline(AcDb::k3dSimplePoly, road), terrain);
    // add closed the road, so it is reopened by id to attach xdata; the built list is released
    // once set.
    AcDbEntity* roadEntity = nullptr;
    acdbOpenObject(roadEntity, roadId, AcDb::kForWrite);
    resbuf* origin = acutBuildList(1001, L"原图层", 1000, L"道路边线", 0);
    roadEntity->setXData(origin);
    acutRelRb(origin);
    roadEntity->close();

    const double stationsXY[][2] = {{30, 270}, {150, 285}, {260, 270}, {380, 260}, {360, 20}};
    AcDbObjectIdArray stationLines;
    // Five corners give four lines, each corner joined to the next.
    for (size_t i = 0; i + 1 < std::size(stationsXY); ++i) {
        const double x0 = sample::kOriginX + stationsXY[i][0], y0 = sample::kOriginY + stationsXY[i][1];
        const double x1 = sample::kOriginX + stationsXY[i + 1][0], y1 = sample::kOriginY + stationsXY[i + 1][1];
        // Both ends sit at ground elevation; the ids are gathered for the STATIONS group.
        stationLines.append(add(new AcDbLine(AcGePoint3d(x0, y0, sample::Elevation(x0, y0)),
                                             AcGePoint3d(x1, y1, sample::Elevation(x1, y1))),
                                stations));
    }
    addGroup(L"STATIONS", L"导线", stationLines);

    // Title centred-ish 10 above the sheet's top edge, 6 high, on the notes layer.
    add(new AcDbText(AcGePoint3d(sample::kOriginX + 150.0, sample::kOriginY + sample::kHeight + 10.0, 0.0),
                     L"某测区地形图 1:1000", db()->textstyle(), 6.0),
        notes);

    setReal(L"USERR4", 1.0);  // the map scale 1:1000, as scale / 1000: labels show metres
    // Matches the 1.5 height of the spot height labels.
    setReal(L"TEXTSIZE", 1.5);
    // Centres the view on the sheet, 1.2 times its height tall: 360 for 300, leaving a margin.
    setPoint(L"VIEWCTR", sample::kOriginX + sample::kWidth / 2, sample::kOriginY + sample::kHeight / 2);
    setReal(L"VIEWSIZE", sample::kHeight * 1.2);

    std::wstring error;
    const bool ok = cadhost::saveDrawing(argv[1], error);
    // The session ends whether or not the save worked; the error is printed only afterwards.
    cadhost::endSession();
    if (!ok) std::fprintf(stderr, "site_generator: %s\n", cadhost::toUtf8(error).c_str());
    return ok ? 0 : 1;
}
