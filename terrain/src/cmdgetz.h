#pragma once
// GETZ_T2: elevations read off the drawing's terrain and written as labels.
#include "db/entity.h"
#include "db/objectid.h"
#include "demparser.h"
#include "ge/arrays.h"
#include "lisp/resbuf.h"

class Cmd_GetZ {
public:
    Cmd_GetZ();
    virtual ~Cmd_GetZ() = default;

    int Run();
    int AskScale();
    int AskTextHeight();
    int PickTerrainLayer();
    int Reset();
    // Labels the terrain elevation at each point that lies on the terrain.
    int LabelPoints(AcGePoint3dArray& points);
    // Each point's z becomes the terrain elevation under it; points off the
    // terrain are removed. 0, 2 (no model) or 3 (no ids).
    int ComputeElevations(const AcDbObjectIdArray& ids, AcGePoint3dArray& points);

    // Labels along lines (the keyword "b").
    int LabelAlongLines();
    int AskSampleDistance(double& distance);
    int LabelAlongStationLines();
    int LabelPolylineCrossings();

    double m_scaleFactor = 1.0;     // map scale / 1000, kept in USERR4
    CString m_terrainLayer;         // empty while none has been chosen
    double m_textHeight = 1.0;      // label height, kept in TEXTSIZE
    int m_searchRadius = 50;        // in label heights
    GxDemParser_KVT m_parser{5.0};

private:
    void PrintStatus() const;
    int LabelCurve(AcDbCurve* curve);
};

// Appends the entities that pass FILTER and cross CURVE (every piece of it
// searched), each once; 0.
int SelectLinesCrossingCurve(AcDbCurve* curve, AcDbObjectIdArray& ids, resbuf* filter);
