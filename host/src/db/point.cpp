/*
 * Holds a point entity's position, normal, thickness and rotation about the normal. Its extents
 * are the single position, and its plane passes through the position with its normal.
 */
#include "db/point.h"

#include <cmath>

#include "planargeometry.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbPoint, AcDbEntity)

CADHOST_SETTER(AcDbPoint, setPosition, const AcGePoint3d&, position_)
CADHOST_SETTER(AcDbPoint, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbPoint, setThickness, double, thickness_)
CADHOST_SETTER(AcDbPoint, setEcsRotation, double, ecsRotation_)

// ---- geometry ----

using cadhost::setPlanar;

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents(position_, position_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // The rotation's direction is taken in world coordinates before the change, so it can be
    // carried through XFORM and measured again in the new plane.
    const AcGeVector3d along =
        AcGeMatrix3d::planeToWorld(normal_) * AcGeVector3d(std::cos(ecsRotation_), std::sin(ecsRotation_), 0.0);
    position_ = xform * position_;
    const AcGeVector3d normal = cadhost::transformedNormal(xform, normal_);
    // When XFORM flattens the plane, the point still moves but keeps its normal and rotation.
    if (normal.isZeroLength()) return Acad::eOk;
    normal_ = normal;
    if (const AcGeVector3d turned = xform * along; !turned.isZeroLength())
        ecsRotation_ = cadhost::angleInPlane(normal_, turned);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, position_, normal_);
    return Acad::eOk;
}
