#pragma once
// Line strings read from polylines as seen in plan. A line string read from
// a polyline holds the polyline's own coordinates; one stored mirrored
// (normal (0, 0, -1), as other programs often store it) has its x running
// against the world's and its arcs turning the other way.
#include "base/errorstatus.h"

class AcDbEntity;
class GxLineString;

// Reads ENTITY into LINE (its SetFromEntity), then, for a lightweight or 2-D
// polyline whose normal is not the world's z axis, puts each vertex where it
// lies in plan and turns the bulges round when the normal points down. (Of a
// polyline tilted out of plan the vertices are exact; its arcs, ellipses in
// plan, stay arcs; per-vertex data beyond the bulges, such as widths, starts
// afresh.) The reading's status.
Acad::ErrorStatus SetFromEntityInPlan(GxLineString& line, const AcDbEntity* entity);
