/*
 * Loads a line string from an entity. When the entity lies in a plane other than world XY, each
 * vertex is placed at the plane's elevation, mapped to world coordinates and flattened to its x
 * and y.
 */
#include "planview.h"

#include "dbroutines.h"
#include "linestring.h"

Acad::ErrorStatus SetFromEntityInPlan(GxLineString& line, const AcDbEntity* entity) {
    const Acad::ErrorStatus es = line.SetFromEntity(entity);
    const std::optional<PolylinePlane> plane = GetPolylinePlane(entity);
    if (es != Acad::eOk || !plane || plane->normal.isEqualTo(AcGeVector3d::kZAxis)) return es;
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(plane->normal);
    // Seen from above, a plane whose normal points down reverses the sense of every arc, so the
    // bulges change sign.
    const double turn = plane->normal.z < 0.0 ? -1.0 : 1.0;
    const int n = line.VertexCount();
    AcGePoint2dArray plan(n);
    AcGeDoubleArray bulges(n);
    for (int i = 0; i < n; ++i) {
        const AcGePoint2d own = line.Vertices()[i];
        const AcGePoint3d world = AcGePoint3d(own.x, own.y, plane->elevation).transformBy(toWorld);
        plan.append(AcGePoint2d(world.x, world.y));
        bulges.append(line.GetBulgeAt(i) * turn);
    }
    const bool closed = line.IsClosed();
    // The closed flag and the bulges are read before SetPoints and applied again after it.
    line.SetPoints(plan.asArrayPtr(), plan.asArrayPtr() + n);
    line.SetClosed(closed);
    for (int i = 0; i < n; ++i) line.SetBulgeAt(i, bulges[i]);
    return es;
}
