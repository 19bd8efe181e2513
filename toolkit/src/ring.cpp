#include "ring.h"

#include "db/circle.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"

bool ring_detail::IsClosedCurve(const AcDbEntity* entity) {
    if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) return polyline->isClosed();
    if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entity)) return polyline2d->isClosed();
    if (const AcDb3dPolyline* polyline3d = AcDb3dPolyline::cast(entity)) return polyline3d->isClosed();
    return AcDbCircle::cast(entity) != nullptr;
}
