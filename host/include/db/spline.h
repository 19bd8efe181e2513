#pragma once
// AcDbSpline: a NURBS curve, with the fit data it was made from when it was
// made from fit points. A spline made from fit points has its NURBS data once
// the geometry kernel has interpolated them.
#include <memory>
#include <optional>
#include <utility>

#include "db/entity.h"
#include "ge/nurbcurve3d.h"
#include "ge/arrays.h"

class AcDbSpline : public AcDbCurve {
public:
    ACDB_DECLARE_MEMBERS(AcDbSpline)
    AcDbSpline() = default;
    AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
               const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol = 0.0,
               double knotTol = 0.0);

    int degree() const { return degree_; }
    bool isRational() const { return rational_; }
    bool isPeriodic() const { return periodic_; }
    bool isNull() const { return controlPoints_.isEmpty() && fitPoints_.isEmpty(); }

    // eInvalidInput unless there are at least degree + 1 control points,
    // control points + degree + 1 knots, and one weight per control point for
    // a rational spline.
    Acad::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                   const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                   const AcGeDoubleArray& weights, double controlPtTol = 0.0, double knotTol = 0.0);
    Acad::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                   AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots, AcGeDoubleArray& weights,
                                   double& controlPtTol, double& knotTol) const;
    int numControlPoints() const { return controlPoints_.length(); }
    Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
    // eInvalidIndex for a control point that does not exist.
    Acad::ErrorStatus setControlPointAt(int index, const AcGePoint3d& point);
    int numKnots() const { return knots_.length(); }
    double weightAt(int index) const;

    bool hasFitData() const { return !fitPoints_.isEmpty(); }
    // Sets the fit data and makes the NURBS data the cubic through the fit
    // points that CAD programs make of them, whatever DEGREE (which the fit
    // data keep): along the tangents given, or else along estimated ones;
    // none when they give no curve. Set NURBS data after fit data to keep
    // both as read. Closed when the first and last fit points coincide.
    Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                 const AcGeVector3d& startTangent, const AcGeVector3d& endTangent);
    // The host's own, for the drawing reader: closed as CLOSED says, the fit
    // points' parameters spaced as KNOTPARAM says. A closed curve whose last
    // fit point is not its first runs on back to the first.
    Acad::ErrorStatus setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                 const AcGeVector3d& startTangent, const AcGeVector3d& endTangent, bool closed,
                                 AcGe::KnotParameterization knotParam = AcGe::kChord);
    // eNotApplicable without fit data.
    Acad::ErrorStatus getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                 bool& tangentsExist, AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;
    int numFitPoints() const { return fitPoints_.length(); }
    Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
    // eInvalidIndex for a fit point that does not exist. The NURBS data
    // follow, as with setFitData.
    Acad::ErrorStatus setFitPointAt(int index, const AcGePoint3d& point);
    double fitTolerance() const { return fitTolerance_; }

    // Closed: the flag given with the NURBS data or the fit data last set.
    bool isClosed() const override { return closed_; }

    // The host's own, for the drawing reader and writer: what a drawing file
    // gave the spline, kept until the host changes its geometry (its NURBS
    // data, fit data, or a transformation): its planar and linear flags (bits
    // 8 and 16 of group 70, as read whatever its shape), and whether it is
    // written with its fit data only, as it was read.
    struct AsRead {
        int shapeFlags = 0;
        bool fitDataOnly = false;
    };
    void keepAsRead(const AsRead& asRead) { asRead_ = asRead; }
    const std::optional<AsRead>& asRead() const { return asRead_; }

    // Worked out once while the NURBS data stay the same.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getGeomPath(cadhost::CurvePath& path) const override;

protected:
    // A closed spline's piece may run on over its start.
    AcDbCurve* pieceBetween(double from, double to) const override;

private:
    // The NURBS data of the cubic through the fit points; none when they give
    // no curve.
    void fitNurbs();

    int degree_ = 3;
    int fitDegree_ = 3;
    bool rational_ = false;
    bool closed_ = false;
    bool periodic_ = false;
    AcGePoint3dArray controlPoints_;
    AcGeDoubleArray knots_;
    AcGeDoubleArray weights_;
    double controlPtTol_ = 0.0;
    double knotTol_ = 0.0;
    AcGePoint3dArray fitPoints_;
    double fitTolerance_ = 0.0;
    AcGeVector3d startTangent_;
    AcGeVector3d endTangent_;
    AcGe::KnotParameterization knotParam_ = AcGe::kChord;
    std::optional<AsRead> asRead_;

    // The curve of the NURBS data, and its extents once asked for, kept
    // between queries while the data it was made from stays the same; the
    // curve's arc-length table is made by the first query that asks for a
    // length, on the curve or on a copy of it.
    struct Geometry {
        int degree = 0;
        bool rational = false;
        AcGePoint3dArray controlPoints;
        AcGeDoubleArray knots;
        AcGeDoubleArray weights;
        std::shared_ptr<const AcGeNurbCurve3d> curve;
        mutable std::optional<std::pair<Acad::ErrorStatus, AcDbExtents>> extents = {};
    };
    mutable std::shared_ptr<const Geometry> geometry_;
    std::shared_ptr<const AcGeNurbCurve3d> geometry() const;
};
