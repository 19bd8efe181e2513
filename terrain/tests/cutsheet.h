#pragma once
// A survey sheet far from the origin with a 12 m cut whose top and toe are
// 3-D break lines. The ground is planes (above the cut, its face, below it,
// each in three stretches where the cut's fall along its length changes)
// meeting along the break lines, so any triangulation that keeps the break
// lines as edges answers each point exactly; one that loses them cuts across
// the face.
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "db/circle.h"
#include "db/polyline3d.h"
#include "drawingsession.h"

namespace cutsheet {

// The sheet's own axes: u along the cut, v across it (the face is 0 <= v <= 12),
// turned 30 degrees from the world's and placed at survey coordinates.
inline const double kAngle = std::numbers::pi / 6;
inline const AcGePoint2d kOrigin(440000, 3382000);

inline AcGePoint2d world(double u, double v) {
    return {kOrigin.x + u * std::cos(kAngle) - v * std::sin(kAngle),
            kOrigin.y + u * std::sin(kAngle) + v * std::cos(kAngle)};
}

// The cut's top along its length: rising, then steeper, then falling.
inline double top(double u) {
    if (u <= 80) return 130 + 0.02 * u;
    if (u <= 120) return 131.6 + 0.1 * (u - 80);
    return 135.6 - 0.05 * (u - 120);
}

inline double ground(double u, double v) {
    if (v <= 0) return top(u) + 0.05 * v;
    if (v <= 12) return top(u) - v;
    return top(u) - 12 + 0.05 * (v - 12);
}

// The ground under a world point.
inline double groundAt(const AcGePoint3d& p) {
    const double dx = p.x - kOrigin.x, dy = p.y - kOrigin.y;
    return ground(dx * std::cos(kAngle) + dy * std::sin(kAngle), -dx * std::sin(kAngle) + dy * std::cos(kAngle));
}

}  // namespace cutsheet

// The sheet's spot heights and break lines, on the layer "DTM".
class CutSheet : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        addLayer(L"DTM");
        for (double u = 0; u <= 200; u += 10)
            for (double v : {-60.0, -48.0, -36.0, -24.0, -12.0, -5.0, 17.0, 24.0, 36.0, 48.0, 60.0, 72.0}) {
                const AcGePoint2d p = cutsheet::world(u, v);
                auto* spot = new AcDbCircle({p.x, p.y, cutsheet::ground(u, v)}, AcGeVector3d::kZAxis, 0.5);
                spot->setLayer(L"DTM");
                add(spot);
            }
        const std::initializer_list<double> along = {0.0, 35.0, 80.0, 120.0, 165.0, 200.0};
        for (double v : {0.0, 12.0}) addBreakLine(along, {v});  // the cut's top and toe
        for (double u : {80.0, 120.0}) addBreakLine({u}, {-60.0, 0.0, 12.0, 72.0});  // across, where the fall changes
    }

    // A 3-D break line through the ground at every (u, v) of US and VS.
    void addBreakLine(std::initializer_list<double> us, std::initializer_list<double> vs) {
        AcGePoint3dArray vertices;
        for (double u : us)
            for (double v : vs) {
                const AcGePoint2d p = cutsheet::world(u, v);
                vertices.append({p.x, p.y, cutsheet::ground(u, v)});
            }
        auto* breakLine = new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices);
        breakLine->setLayer(L"DTM");
        add(breakLine);
    }
};
