#include "db/line.h"

#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbLine, AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDbRay, AcDbCurve)

CADHOST_SETTER(AcDbLine, setStartPoint, const AcGePoint3d&, start_)
CADHOST_SETTER(AcDbLine, setEndPoint, const AcGePoint3d&, end_)
CADHOST_SETTER(AcDbLine, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbLine, setThickness, double, thickness_)

CADHOST_SETTER(AcDbRay, setBasePoint, const AcGePoint3d&, base_)
CADHOST_SETTER(AcDbRay, setUnitDir, const AcGeVector3d&, direction_)

Acad::ErrorStatus AcDbRay::setSecondPoint(const AcGePoint3d& point) {
    if (point.isEqualTo(base_)) return Acad::eInvalidInput;
    return setUnitDir((point - base_).normal());
}
