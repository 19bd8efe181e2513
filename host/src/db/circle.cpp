#include "db/circle.h"

#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbCircle, AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDbArc, AcDbCurve)

CADHOST_SETTER(AcDbCircle, setCenter, const AcGePoint3d&, center_)
CADHOST_SETTER(AcDbCircle, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbCircle, setThickness, double, thickness_)

Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
    if (!(radius > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    radius_ = radius;
    return Acad::eOk;
}

CADHOST_SETTER(AcDbArc, setCenter, const AcGePoint3d&, center_)
CADHOST_SETTER(AcDbArc, setStartAngle, double, startAngle_)
CADHOST_SETTER(AcDbArc, setEndAngle, double, endAngle_)
CADHOST_SETTER(AcDbArc, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbArc, setThickness, double, thickness_)

Acad::ErrorStatus AcDbArc::setRadius(double radius) {
    if (!(radius > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    radius_ = radius;
    return Acad::eOk;
}
