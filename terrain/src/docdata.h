#pragma once
// The terrain plug-in's settings for one drawing, and the two prompts that
// the converter commands ask first.
#include "ap/docmanager.h"
#include "base/cstring.h"

struct CDocData {
    CString m_terrainLayer;     // terrain layer GETZ_T2 picked; empty until then
    double m_textHeight = 1.0;  // label text height of GETZ_T2
    int m_scale = 0;            // map scale 1 : m_scale
    double m_pointRadius = 0.0; // radius of the elevation-point circles the converters write
};

// One record per open drawing, made on first use, dropped when it closes.
AcApDataManager<CDocData>& DocVars();

// The scale denominators accepted without a question.
extern const int CommonMapScales[10];

// Asks the map scale into data.m_scale: 0 stored, or kCancelled.
int AskMapScale(CDocData& data);
// Asks the elevation-point radius into data.m_pointRadius: 0 stored,
// kCancelled when cancelled or refused.
int AskPointRadius(CDocData& data);
