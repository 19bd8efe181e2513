#include "db/point.h"

#include "planargeometry.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbPoint, AcDbEntity)

CADHOST_SETTER(AcDbPoint, setPosition, const AcGePoint3d&, position_)
CADHOST_SETTER(AcDbPoint, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbPoint, setThickness, double, thickness_)

// ---- geometry ----

using cadhost::setPlanar;

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents(position_, position_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    position_ = xform * position_;
    const AcGeVector3d normal = cadhost::transformedNormal(xform, normal_);
    if (!normal.isZeroLength()) normal_ = normal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, position_, normal_);
    return Acad::eOk;
}
