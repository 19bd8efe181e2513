#pragma once
// Voronoi subareas of a closed boundary around seed points: the routines
// behind the AutoLISP function ConvergeSubarea.
#include <vector>

#include "db/entity.h"
#include "db/polyline.h"
#include "ge/arrays.h"
#include "triangulateio.h"

// A Voronoi edge from a vertex beyond this in x or y to one within is drawn
// from the near one towards it: the far one's position is known too roughly.
constexpr double kFarVoronoiVertex = 2e10;

// Fills VORONOI (all zero) with the diagram of the seeds: from Triangle
// (without inserting vertices of its own), or for seeds on one line from the
// perpendicular bisectors of consecutive distinct seeds along the line.
void ComputeVoronoiDiagram(const AcGePoint3dArray& seeds, triangulateio& voronoi);
// One new line or ray (in no database) per edge of the diagram.
void VoronoiEdgesToEntities(const triangulateio& voronoi, std::vector<AcDbEntity*>& edges);
// Replaces every edge by the line of its part in the boundary's box (none
// when it misses the box), so that no far-reaching line enters the tracing.
void ClipVoronoiEdges(const AcDbEntity* boundary, std::vector<AcDbEntity*>& edges);
// Appends the edges to the current space (those appended go to IDS, those
// that could not be are deleted, the rest after a failure stay the caller's);
// the first failure's status.
int AppendVoronoiEdges(std::vector<AcDbEntity*>& edges, AcDbObjectIdArray& ids);
// Traces each seed's subarea with BOUNDARY within the boundary and the edges
// near the seed; SUBAREAS gets one id per seed, null where none was traced.
// A seed given again (the same x and y) is not traced again: it shares the
// subarea of its first occurrence.
void TraceSubareas(AcDbObjectId boundary, const AcDbObjectIdArray& edgeIds, const AcGePoint3dArray& seeds,
                   AcDbObjectIdArray& subareas);
// The whole division; true when the temporary edges were appended (and are
// now erased again).
bool BuildVoronoiSubareas(AcDbObjectId boundary, const AcGePoint3dArray& seeds, AcDbObjectIdArray& subareas);
