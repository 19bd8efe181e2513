#include "db/spline.h"

#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbSpline, AcDbCurve)

AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol,
                       double knotTol) {
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double controlPtTol, double knotTol) {
    if (degree < 1 || controlPoints.length() < degree + 1 || knots.length() != controlPoints.length() + degree + 1 ||
        (rational && weights.length() != controlPoints.length()))
        return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    degree_ = degree;
    rational_ = rational;
    closed_ = closed;
    periodic_ = periodic;
    controlPoints_ = controlPoints;
    knots_ = knots;
    weights_ = rational ? weights : AcGeDoubleArray();
    controlPtTol_ = controlPtTol;
    knotTol_ = knotTol;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                           AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const {
    if (controlPoints_.isEmpty()) return Acad::eNotApplicable;
    degree = degree_;
    rational = rational_;
    closed = closed_;
    periodic = periodic_;
    controlPoints = controlPoints_;
    knots = knots_;
    weights = weights_;
    controlPtTol = controlPtTol_;
    knotTol = knotTol_;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
    if (index < 0 || index >= controlPoints_.length()) return Acad::eInvalidIndex;
    point = controlPoints_[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setControlPointAt(int index, const AcGePoint3d& point) {
    if (index < 0 || index >= controlPoints_.length()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    controlPoints_[index] = point;
    return Acad::eOk;
}

double AcDbSpline::weightAt(int index) const {
    return rational_ && index >= 0 && index < weights_.length() ? weights_[index] : 1.0;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
    if (fitPoints.length() < 2 || degree < 1) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    fitPoints_ = fitPoints;
    degree_ = degree;
    fitTolerance_ = fitTolerance;
    startTangent_ = startTangent;
    endTangent_ = endTangent;
    closed_ = fitPoints.first().isEqualTo(fitPoints.last());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         bool& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const {
    if (fitPoints_.isEmpty()) return Acad::eNotApplicable;
    fitPoints = fitPoints_;
    degree = degree_;
    fitTolerance = fitTolerance_;
    tangentsExist = !startTangent_.isZeroLength() || !endTangent_.isZeroLength();
    startTangent = startTangent_;
    endTangent = endTangent_;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
    if (index < 0 || index >= fitPoints_.length()) return Acad::eInvalidIndex;
    point = fitPoints_[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitPointAt(int index, const AcGePoint3d& point) {
    if (index < 0 || index >= fitPoints_.length()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    fitPoints_[index] = point;
    return Acad::eOk;
}
