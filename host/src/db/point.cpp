#include "db/point.h"

#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbPoint, AcDbEntity)

CADHOST_SETTER(AcDbPoint, setPosition, const AcGePoint3d&, position_)
CADHOST_SETTER(AcDbPoint, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbPoint, setThickness, double, thickness_)
