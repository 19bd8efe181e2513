#pragma once
// GETZ_T2: elevations read off the drawing's terrain and written as labels.
#include "db/entity.h"
#include "db/objectid.h"
#include "demparser.h"
#include "ge/arrays.h"
#include "lisp/resbuf.h"

class Cmd_GetZ {
public:
    // The label heights asked for and taken from "TEXTSIZE", in drawing
    // units: below, labels vanish and the search window around a point
    // collapses; above, one label covers a whole sheet.
    static constexpr double kMinTextHeight = 0.001;
    static constexpr double kMaxTextHeight = 10000.0;
    // The largest scale denominator offered from "USERR4" (1:1,000,000).
    static constexpr double kMaxScale = 1000000.0;
    static bool IsLabelHeight(double height);

    Cmd_GetZ();
    virtual ~Cmd_GetZ() = default;

    int Run();
    int AskScale();
    int AskTextHeight();
    int PickTerrainLayer();
    int Reset();
    // Labels the terrain elevation at each point that lies on the terrain.
    // Points without terrain around them, or off it, are said so on the
    // command line and give 0, so that the command asks its next question.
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
    // The drawing length of a distance in metres; a distance beyond the
    // doubles is the largest double.
    double DrawingLength(double metres) const;
    int LabelCurve(AcDbCurve* curve);
};

// Whether every point's elevation times FACTOR is a finite number, as a
// label's text and an answered elevation must be; prints why not.
bool ScaledElevationsFinite(const AcGePoint3dArray& points, double factor);

// Appends the entities that pass FILTER and cross CURVE (every piece of it
// searched), each once; 0.
int SelectLinesCrossingCurve(AcDbCurve* curve, AcDbObjectIdArray& ids, resbuf* filter);
