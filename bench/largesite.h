#pragma once
// The drawings of the drawing benchmarks: the large sheet of contour-like
// polylines, spot-height circles with their labels and lines on a 1 km by
// 800 m sheet far from the origin; a survey's spot heights as circles.
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/symboltables.h"
#include "db/text.h"
#include "survey.h"

namespace bench {

// Adds N entities to the current space of the current document.
inline void drawLargeSite(int n) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < n; ++i) {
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
    space->close();
}
// A new layer TERRAIN in DB.
inline AcDbObjectId addTerrainLayer(AcDbDatabase* db) {
    AcDbLayerTable* layers = nullptr;
    db->getLayerTable(layers, AcDb::kForWrite);
    auto* terrain = new AcDbLayerTableRecord;
    terrain->setName(L"TERRAIN");
    AcDbObjectId layer;
    layers->add(layer, terrain);
    terrain->close();
    layers->close();
    return layer;
}
// The spot heights of SURVEY as circles on a new layer TERRAIN, in the
// current space of the current document.
inline void drawSpotHeights(const Survey& survey) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const AcDbObjectId layer = addTerrainLayer(db);
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    for (size_t i = 0; i < survey.z.size(); ++i) {
        auto* c = new AcDbCircle(AcGePoint3d(survey.xy[2 * i], survey.xy[2 * i + 1], survey.z[i]), AcGeVector3d::kZAxis,
                                 0.1);
        c->setLayer(layer);
        space->appendAcDbEntity(c);
        c->close();
    }
    space->close();
}

}  // namespace bench
