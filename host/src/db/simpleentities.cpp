/*
 * Defines the class members of the point, line, ray, circle and arc entities, and their setters.
 * Each setter made by CADHOST_SETTER stores its value after the write-open check, while setRadius
 * first turns away radii that are not positive.
 */
#include "db/circle.h"
#include "db/line.h"
#include "db/point.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbPoint, AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDbLine, AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDbRay, AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDbCircle, AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDbArc, AcDbCurve)

CADHOST_SETTER(AcDbPoint, setPosition, const AcGePoint3d&, position_)
CADHOST_SETTER(AcDbPoint, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbPoint, setThickness, double, thickness_)

CADHOST_SETTER(AcDbLine, setStartPoint, const AcGePoint3d&, start_)
CADHOST_SETTER(AcDbLine, setEndPoint, const AcGePoint3d&, end_)
CADHOST_SETTER(AcDbLine, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbLine, setThickness, double, thickness_)

CADHOST_SETTER(AcDbRay, setBasePoint, const AcGePoint3d&, base_)
CADHOST_SETTER(AcDbRay, setUnitDir, const AcGeVector3d&, direction_)

CADHOST_SETTER(cadhost::CircularCurve, setCenter, const AcGePoint3d&, center_)
CADHOST_SETTER(cadhost::CircularCurve, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(cadhost::CircularCurve, setThickness, double, thickness_)

Acad::ErrorStatus cadhost::CircularCurve::setRadius(double radius) {
    // Written as a negated test so that NaN fails with zero and negatives; it runs before the
    // write-open check, so bad input gives eInvalidInput whatever the open state.
    if (!(radius > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    radius_ = radius;
    return Acad::eOk;
}

