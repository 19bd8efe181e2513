#include "planview.h"

#include "db/polyline.h"
#include "db/polyline2d.h"
#include "linestring.h"

Acad::ErrorStatus SetFromEntityInPlan(GxLineString& line, const AcDbEntity* entity) {
    const Acad::ErrorStatus es = line.SetFromEntity(entity);
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double elevation = 0.0;
    if (const auto* polyline = AcDbPolyline::cast(entity)) {
        normal = polyline->normal().normal();
        elevation = polyline->elevation();
    } else if (const auto* polyline2d = AcDb2dPolyline::cast(entity)) {
        normal = polyline2d->normal().normal();
        elevation = polyline2d->elevation();
    }
    if (es != Acad::eOk || normal.isEqualTo(AcGeVector3d::kZAxis)) return es;
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
    const double turn = normal.z < 0.0 ? -1.0 : 1.0;
    const int n = line.VertexCount();
    AcGePoint2dArray plan(n);
    AcGeDoubleArray bulges(n);
    for (int i = 0; i < n; ++i) {
        const AcGePoint2d own = line.Vertices()[i];
        const AcGePoint3d world = AcGePoint3d(own.x, own.y, elevation).transformBy(toWorld);
        plan.append(AcGePoint2d(world.x, world.y));
        bulges.append(line.GetBulgeAt(i) * turn);
    }
    const bool closed = line.IsClosed();
    line.SetPoints(plan.asArrayPtr(), plan.asArrayPtr() + n);
    line.SetClosed(closed);
    for (int i = 0; i < n; ++i) line.SetBulgeAt(i, bulges[i]);
    return es;
}
