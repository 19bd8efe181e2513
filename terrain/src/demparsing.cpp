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
        if (const int sampled = SampleCurve(spline, m_step, samples)) return sampled;
        if (samples.isEmpty()) return Acad::eOk;
        AcGePoint2dArray plan;
        for (const AcGePoint3d& sample : samples) plan.append(AcGePoint2d(sample.x, sample.y));
        return AddPoints(*source, plan.asArrayPtr(), plan.length(), samples.first().z);
    });
    return status == Acad::eOk ? status : ParsePolylineContour(entity, source);
}

int GxDemParser_KVT::ParsePolylineContour(AcDbEntity* entity, GxDtmSource* source) {
    return Guarded<int>(Acad::eOutOfMemory, [&]() -> int {
        double elevation = 0.0;
        if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) elevation = polyline->elevation();
        else if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entity)) elevation = polyline2d->elevation();
        else return Acad::eNotThatKindOfClass;
        AcGePoint2dArray samples;
        if (const int sampled = SampleCurve2d(AcDbCurve::cast(entity), m_step, samples)) return sampled;
        return AddPoints(*source, samples.asArrayPtr(), samples.length(), elevation);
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
