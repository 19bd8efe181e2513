// Reading terrain entities into a terrain source: elevation points, contours
// (points only) and break lines (points joined by segments). Attribute 0 of
// every point is its elevation.
#include <cwchar>

#include "curvequeries.h"
#include "db/circle.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"
#include "dbroutines.h"
#include "demparser.h"
#include "dtmsource.h"
#include "ed/print.h"
#include "elevationlabel.h"
#include "guarded.h"
#include "linestring3d.h"

namespace {

void SetElevation(GxDtmSource& source, int point, double z) {
    if (source.numberofpointattributes > 0) source.pointattributelist[point * source.numberofpointattributes] = z;
}

// Appends the points, each with elevation Z: 0, or eOutOfMemory with nothing added.
int AddPoints(GxDtmSource& source, const AcGePoint2d* points, int count, double z) {
    if (count == 0) return Acad::eOk;
    const int first = source.InsertPoints(source.numberofpoints, points, count);
    if (first < 0) return Acad::eOutOfMemory;
    for (int i = 0; i < count; ++i) SetElevation(source, first + i, z);
    return Acad::eOk;
}

// Appends the samples' plan positions, each with elevation Z, as AddPoints.
int AddSamples(GxDtmSource& source, const AcGePoint3dArray& samples, double z) {
    AcGePoint2dArray plan;
    for (const AcGePoint3d& sample : samples) plan.append(AcGePoint2d(sample.x, sample.y));
    return AddPoints(source, plan.asArrayPtr(), plan.length(), z);
}

// True when the circle belongs to a group described "gcd": it is part of an
// elevation label, not a surveyed point.
bool IsLabelCircle(const AcDbCircle* circle) {
    AcArray<AcDbGroup*> groups;
    GetEntityGroups(circle, groups);
    bool label = false;
    for (AcDbGroup* group : groups) {
        label = label || std::wcscmp(group->description(), kLabelGroupDescription) == 0;
        group->close();
    }
    return label;
}

// A contour sampled every step that would give more points than this is
// left out: one stray vertex or control point far away would otherwise cost
// minutes and the memory of millions of terrain points.
constexpr double kMaxContourSamples = 20000;

// Samples the contour every STEP into SAMPLES: SampleCurve's status, or
// eInvalidInput when the contour is too long for its step, which is said on
// the command line.
int SampleContour(const AcDbCurve* contour, double step, AcGePoint3dArray& samples) {
    const double length = GetCurveLength(contour);
    if (length != kMissingLength && !(length / step < kMaxContourSamples)) {
        acutPrintf(L"\nA contour %.2f long is too long to sample every %.2f: it is left out.", length, step);
        return Acad::eInvalidInput;
    }
    return SampleCurve(contour, step, samples);
}

}  // namespace

int GxDemParser_KVT::ParseEntity(AcDbEntity* entity, GxDtmSource* source) {
    return ParseElevationPoint(entity, source) == Acad::eOk || ParseContour(entity, source) == Acad::eOk ||
                   ParsePolyline3d(entity, source) == Acad::eOk
               ? Acad::eOk
               : Acad::eNotThatKindOfClass;
}

int GxDemParser_KVT::ParseElevationPoint(AcDbEntity* entity, GxDtmSource* source) {
    return Guarded<int>(Acad::eOutOfMemory, [&]() -> int {
        const AcDbCircle* circle = AcDbCircle::cast(entity);
        if (!circle || IsLabelCircle(circle)) return Acad::eNotThatKindOfClass;
        const AcGePoint3d centre = circle->center();
        const AcGePoint2d plan(centre.x, centre.y);
        return AddPoints(*source, &plan, 1, centre.z);
    });
}

int GxDemParser_KVT::ParseContour(AcDbEntity* entity, GxDtmSource* source) {
    const int status = Guarded<int>(Acad::eOutOfMemory, [&]() -> int {
        const AcDbSpline* spline = AcDbSpline::cast(entity);
        if (!spline) return Acad::eNotThatKindOfClass;
        AcGePoint3dArray samples;
        if (const int sampled = SampleContour(spline, m_step, samples)) return sampled;
        if (samples.isEmpty()) return Acad::eOk;
        return AddSamples(*source, samples, samples.first().z);
    });
    return status == Acad::eOk ? status : ParsePolylineContour(entity, source);
}

int GxDemParser_KVT::ParsePolylineContour(AcDbEntity* entity, GxDtmSource* source) {
    return Guarded<int>(Acad::eOutOfMemory, [&]() -> int {
        double elevation = 0.0;
        if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) elevation = polyline->elevation();
        else if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entity)) elevation = polyline2d->elevation();
        else return Acad::eNotThatKindOfClass;
        AcGePoint3dArray samples;
        if (const int sampled = SampleContour(AcDbCurve::cast(entity), m_step, samples)) return sampled;
        return AddSamples(*source, samples, elevation);
    });
}

int GxDemParser_KVT::ParsePolyline3d(AcDbEntity* entity, GxDtmSource* source) {
    return Guarded<int>(Acad::eOutOfMemory, [&]() -> int {
        const AcDb3dPolyline* polyline = AcDb3dPolyline::cast(entity);
        if (!polyline) return Acad::eNotThatKindOfClass;
        GxLineString3d breakLine;  // refuses fewer than two vertices
        if (const Acad::ErrorStatus es = breakLine.SetFrom3dPolyline(polyline)) return es;
        const int first = source->AddPolyline(breakLine);
        if (first < 0) return Acad::eOutOfMemory;
        for (int i = 0; i < breakLine.VertexCount(); ++i) SetElevation(*source, first + i, breakLine.ZValues()[i]);
        return Acad::eOk;
    });
}
