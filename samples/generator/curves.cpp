// curves_generator: draws the sample curve sheet, one curve of every kind the
// curve functions take, and saves it as a DXF drawing.
//
//   curves_generator OUT.dxf
//
// From left to right: a line, an arc, a circle, a lightweight polyline with a
// half circle, widths, elevation 5 and linetype generation, a 2-D polyline
// with a bulge, a 3-D polyline and a spline; below them a closed square and a
// closed spline, and a short line that reaches the circle only when it is
// extended. The output is the same on every run.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "base/wformat.h"
#include "cadhost/drawings.h"
#include "cadhost/session.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"

namespace {

AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

void add(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db()->currentSpaceId(), AcDb::kForWrite);
    space->appendAcDbEntity(entity);
    entity->close();
    space->close();
}

AcGePoint3dArray points(std::initializer_list<AcGePoint3d> list) {
    AcGePoint3dArray out;
    for (const AcGePoint3d& p : list) out.append(p);
    return out;
}

AcGeDoubleArray values(std::initializer_list<double> list) {
    AcGeDoubleArray out;
    for (double v : list) out.append(v);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: curves_generator OUT.dxf\n", stderr);
        return 2;
    }
    cadhost::startSession();
    add(new AcDbLine({0, 0, 0}, {30, 40, 0}));
    add(new AcDbArc({100, 0, 0}, 20.0, 0.0, std::numbers::pi / 2));
    add(new AcDbCircle({200, 0, 0}, AcGeVector3d::kZAxis, 10.0));
    auto* lw = new AcDbPolyline;
    lw->addVertexAt(0, {0, 100}, 0.0, 1.0, 2.0);
    lw->addVertexAt(1, {40, 100}, 1.0, 2.0, 2.0);
    lw->addVertexAt(2, {40, 140}, 0.0, 2.0, 1.0);
    lw->addVertexAt(3, {80, 140}, 0.0, 1.0, 1.0);
    lw->setElevation(5.0);
    lw->setPlinegen(true);
    add(lw);
    const AcGeDoubleArray bulges = values({0.0, 0.5, 0.0});
    add(new AcDb2dPolyline(AcDb::k2dSimplePoly, points({{100, 100, 2}, {160, 100, 2}, {160, 180, 2}}), 2.0, false,
                           0.5, 0.5, &bulges));
    add(new AcDb3dPolyline(AcDb::k3dSimplePoly, points({{200, 100, 0}, {230, 140, 120}, {260, 100, 60}})));
    add(new AcDbSpline(2, false, false, false, points({{300, 0, 0}, {320, 40, 0}, {340, 0, 0}}),
                       values({0, 0, 0, 1, 1, 1}), AcGeDoubleArray()));
    auto* square = new AcDbPolyline;
    const AcGePoint2d corners[] = {{0, -100}, {50, -100}, {50, -50}, {0, -50}};
    for (unsigned i = 0; i < 4; ++i) square->addVertexAt(i, corners[i]);
    square->setClosed(true);
    add(square);
    add(new AcDbSpline(1, false, true, false,
                       points({{100, -100, 3}, {150, -100, 3}, {150, -50, 3}, {100, -50, 3}, {100, -100, 3}}),
                       values({0, 0, 1, 2, 3, 4, 4}), AcGeDoubleArray()));
    add(new AcDbLine({170, 0, 0}, {185, 0, 0}));

    std::wstring error;
    const bool ok = cadhost::saveDrawing(argv[1], error);
    cadhost::endSession();
    if (!ok) std::fprintf(stderr, "curves_generator: %s\n", acToUtf8(error).c_str());
    return ok ? 0 : 1;
}
