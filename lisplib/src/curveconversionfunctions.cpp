// The curve conversion functions: each adds new curves made from a curve of
// the drawing to the current space and never changes the source; every
// failure answers nil and leaves no new entity behind.
#include <algorithm>
#include <cmath>
#include <memory>

#include "bulge.h"
#include "curvefunctionsupport.h"
#include "curvequeries.h"
#include "curveroutines.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/spline.h"
#include "functions.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "owneditems.h"
#include "resultlists.h"
#include "simpolyline.h"

namespace {

// The split's parameters in ascending order, each once, within the curve.
AcGeDoubleArray SplitParams(const AcDbCurve* curve, const AcGeDoubleArray& given) {
    // When the curve's start or end parameter cannot be read, the result is empty, so no split
    // takes place.
    double start = 0.0, end = 0.0;
    AcGeDoubleArray out;
    if (curve->getStartParam(start) != Acad::eOk || curve->getEndParam(end) != Acad::eOk) return out;
    // Both ends count as inside, so a parameter equal to the start or the end is kept.
    for (double p : given)
        if (p >= start && p <= end) out.append(p);
    std::sort(out.begin(), out.end());
    // std::unique keeps the first of a run of near-equal values: with 1.0 and 1.0+1e-11, b-a is
    // 1e-11, which is at most 1e-10*2, so the second value is dropped. setLogicalLength then cuts
    // off the tail that std::unique left.
    out.setLogicalLength(static_cast<int>(
        std::unique(out.begin(), out.end(), [](double a, double b) { return b - a <= 1e-10 * (1.0 + std::fabs(b)); }) -
        out.begin()));
    return out;
}

// The split's last argument: a list of points or of parameters; two or three
// parameters reach a function as a point, and are read as parameters.
bool ReadSplitArgs(const resbuf* args, AcDbObjectId& id, AcGePoint3dArray& points, AcGeDoubleArray& params) {
    // Four shapes are tried in turn: a list of points or of reals, each with or without a short in
    // second place, which is read and discarded.
    short ignored = 0;
    if (RbUnpackArgs(args, {{RTENAME, &id}, {RbListPoints3d, &points}}) ||
        RbUnpackArgs(args, {{RTENAME, &id}, {RTSHORT, &ignored}, {RbListPoints3d, &points}}) ||
        RbUnpackArgs(args, {{RTENAME, &id}, {RbListReals, &params}}) ||
        RbUnpackArgs(args, {{RTENAME, &id}, {RTSHORT, &ignored}, {RbListReals, &params}}))
        return true;
    // None of the list shapes matched, so a last argument that arrived as a point is read as its
    // two or three numbers instead.
    const resbuf* last = args;
    while (last && last->rbnext) last = last->rbnext;
    if (!last || (last->restype != RTPOINT && last->restype != RT3DPOINT)) return false;
    AcGePoint3d asPoint;
    if (!RbUnpackArgs(args, {{RTENAME, &id}, {RT3DPOINT, &asPoint}}) &&
        !RbUnpackArgs(args, {{RTENAME, &id}, {RTSHORT, &ignored}, {RT3DPOINT, &asPoint}}))
        return false;
    params.removeAll();
    // RTPOINT yields two parameters and RT3DPOINT three; for example, (ename (0.5 1.5)) gives the
    // parameters 0.5 and 1.5.
    for (int k = 0; k < (last->restype == RTPOINT ? 2 : 3); ++k) params.append(asPoint[k]);
    return true;
}

// Thins the line string: every vertex but the first (and the last of an open
// one) goes when its segments continue each other within TOL.
void Rarefy(GxSimPolyLine& line, double tolerance) {
    AcGeTol tol;
    tol.setEqualPoint(tolerance);
    // Starts at 1 so the first vertex always stays. i only advances when nothing was removed, so
    // the vertex that slides into place i is tested against its new neighbours.
    for (int i = 1; i < line.VertexCount();) {
        // An open line keeps its last vertex; a closed one tests it like any other.
        if (i == line.VertexCount() - 1 && !line.IsClosed()) break;
        if (!line.RemoveVertexIfRedundant(i, 0, tol)) ++i;
    }
}

}  // namespace

int Cur_getSplitCurves(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        AcGePoint3dArray points;
        AcGeDoubleArray given;
        GxPointer<AcDbCurve> curve;
        if (!ReadSplitArgs(args, id, points, given) || !OpenForRead(id, curve)) return acedRetNil();
        // When points were given, their parameters are taken into the given values before the
        // range check and sorting.
        if (!points.isEmpty()) ShiftedParamsAtPoints(curve.get(), points, given);
        AcDbVoidPtrArray pieces;
        const AcGeDoubleArray params = SplitParams(curve.get(), given);
        // No parameters means no pieces, and a failed split clears the pieces; either way the
        // answer is nil.
        if (!params.isEmpty() && SplitCurveAtParams(curve.get(), params, pieces) != Acad::eOk) pieces.removeAll();
        // The source is closed before any piece is added to the drawing.
        curve.Reset();
        AcDbObjectIdArray added;
        int next = 0;
        for (; next < pieces.length(); ++next) {
            const AcDbObjectId pieceId = AddToDrawing(static_cast<AcDbEntity*>(pieces[next]));
            // AddToDrawing already deleted the piece that failed, so the loop stops there.
            if (pieceId.isNull()) break;
            added.append(pieceId);
        }
        // Starts after the failed piece, which is already gone; the rest were never added, so they
        // are deleted here.
        for (int k = next + 1; k < pieces.length(); ++k) delete static_cast<AcDbEntity*>(pieces[k]);
        RbListGuardian list(ObjectIdArrayToRbSelection(added));
        return list.head ? acedRetList(list.head) : acedRetNil();
    });
}

int Cur_PolyToLW(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        GxPointer<AcDb2dPolyline> source;
        if (!RbUnpackArgs(args, {{RTENAME, &id}}) || !OpenForRead(id, source)) return acedRetNil();
        AcDbPolyline* raw = nullptr;
        const int status = LwPolylineFrom2dPolyline(source.get(), raw);
        // The unique_ptr takes whatever came back, even on failure, so a half-made polyline is
        // still deleted.
        std::unique_ptr<AcDbPolyline> polyline(raw);
        source.Reset();
        if (status != Acad::eOk) return acedRetNil();
        // Ownership passes to RetNewEntity, which adds the polyline or deletes it.
        return RetNewEntity(polyline.release());
    });
}

int Cur_SPlineToLW(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        double tolerance = 0.0;
        GxPointer<AcDbSpline> spline;
        if (!RbUnpackArgs(args, {{RTENAME, &id}, {RTREAL, &tolerance}}) || !OpenForRead(id, spline))
            return acedRetNil();
        AcDbPolyline* raw = nullptr;
        // A negative tolerance is used by its size.
        const int status = SplineToLwPolyline(spline.get(), std::fabs(tolerance), raw);
        std::unique_ptr<AcDbPolyline> polyline(raw);
        spline.Reset();
        if (status != 0) return acedRetNil();
        return RetNewEntity(polyline.release());
    });
}

int Cur_ReverseTowards(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        GxPointer<AcDbPolyline> source;
        if (!RbUnpackArgs(args, {{RTENAME, &id}}) || !OpenForRead(id, source)) return acedRetNil();
        // The new entity is a copy, so the source itself stays unchanged.
        std::unique_ptr<AcDbPolyline> reversed(static_cast<AcDbPolyline*>(source->clone()));
        source.Reset();
        if (ReverseLwPolyline(reversed.get()) != Acad::eOk) return acedRetNil();
        return RetNewEntity(reversed.release());
    });
}

int Cur_RarefyLwPL(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        double tolerance = 0.0;
        GxPointer<AcDbCurve> source;
        if (!RbUnpackArgs(args, {{RTENAME, &id}, {RTREAL, &tolerance}}) || !OpenForRead(id, source))
            return acedRetNil();
        const auto* lw = AcDbPolyline::cast(source.get());
        const auto* polyline2d = AcDb2dPolyline::cast(source.get());
        // Only lightweight and 2D polylines are thinned; any other curve answers nil.
        if (!lw && !polyline2d) return acedRetNil();
        // Zero, negative or NaN tolerances all take this path, because !(tolerance > 0.0) is true
        // for each.
        if (!(tolerance > 0.0)) {
            // A thousandth of the length; a curve without a length has no such tolerance.
            const double length = GetCurveLength(source.get());
            if (length == kMissingLength || !(length > 0.0)) return acedRetNil();
            // A curve 250 units long gets a tolerance of 0.25.
            tolerance = length / 1000.0;
        }
        IBulge<GxSimPolyLine> line;
        if (line.SetFromEntity(source.get()) != Acad::eOk) return acedRetNil();
        Rarefy(line, tolerance);

        std::unique_ptr<AcDbEntity> made;
        Acad::ErrorStatus es = Acad::eOk;
        // The result is the same kind of polyline as the source.
        if (lw) {
            auto polyline = std::make_unique<AcDbPolyline>();
            es = line.WriteToLwPolyline(polyline.get());
            if (es == Acad::eOk) es = static_cast<Acad::ErrorStatus>(TakeOverPolylineSettings(polyline.get(), lw));
            made = std::move(polyline);
        } else {
            auto polyline = std::make_unique<AcDb2dPolyline>();
            es = static_cast<Acad::ErrorStatus>(WriteLineStringTo2dPolyline(line, polyline.get()));
            if (es == Acad::eOk)
                es = static_cast<Acad::ErrorStatus>(TakeOverPolylineSettings(polyline.get(), polyline2d));
            made = std::move(polyline);
        }
        // The source is closed only here, because lw and polyline2d point into it until its
        // settings have been taken over.
        source.Reset();
        if (es != Acad::eOk) return acedRetNil();
        return RetNewEntity(made.release());
    });
}
