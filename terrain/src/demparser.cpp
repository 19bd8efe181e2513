// The terrain parser: its terrain layers, the selection filters of the
// terrain entities, reading them into a terrain source and building terrain
// models. The elevation labels it writes are in elevationlabel.cpp.
#include "demparser.h"

#include <algorithm>
#include <cwchar>

#include "base/cstringarray.h"
#include "curvequeries.h"
#include "db/circle.h"
#include "db/entity.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"
#include "db/symboltables.h"
#include "dbroutines.h"
#include "dem.h"
#include "dtmsource.h"
#include "ed/print.h"
#include "elevationlabel.h"
#include "guarded.h"
#include "layerpattern.h"
#include "linestring3d.h"
#include "pointconversion.h"
#include "selectsetpacker.h"
#include "terrainstatus.h"
#include "textroutines.h"

// ---- terrain layers ----

namespace {

const ACHAR kEveryLayer[] = L"*";

// True when every name of the comma list is a layer of the working database.
bool AllLayersExist(const CString& layers) {
    return Guarded(false, [&] {
        CStringArray pieces;
        SplitByComma(layers, pieces);
        AcArray<CString> names;
        for (int i = 0; i < pieces.GetSize(); ++i) names.append(pieces[i]);
        AcDbObjectIdArray ids;
        return GetSymbolIds(AcDbLayerTableRecord::desc(), names, ids) == Acad::eOk;
    });
}

}  // namespace

void GxDemParser_KVT::SetLayers(const CString& layers) {
    m_layers = !layers.IsEmpty() && AllLayersExist(layers) ? layers : CString(kEveryLayer);
}

CString GxDemParser_KVT::GetLayers() const { return m_layers; }

CString GxDemParser_KVT::GetPointLayers() const { return m_layers; }
CString GxDemParser_KVT::GetContourLayers() const { return m_layers; }
CString GxDemParser_KVT::GetPolyline3dLayers() const { return m_layers; }

// ---- selection filters ----

// Group 8 takes the terrain layers as a pattern that matches their names only.

namespace {

// HEAD with CHAIN linked after its end; null, with both released, when
// either is missing (an allocation failed).
resbuf* Append(resbuf* head, resbuf* chain) {
    if (!head || !chain) {
        acutRelRb(head);
        acutRelRb(chain);
        return nullptr;
    }
    resbuf* last = head;
    while (last->rbnext) last = last->rbnext;
    last->rbnext = chain;
    return head;
}

resbuf* Operator(const ACHAR* text) { return acutBuildList(-4, text, 0); }

}  // namespace

resbuf* GxDemParser_KVT::BuildFilter(int flags) const {
    resbuf* filter = Operator(L"<OR");
    if (flags & kGxElevationPoints) filter = Append(filter, GetPointFilter());
    if (flags & kGxContours) filter = Append(filter, GetContourFilter());
    if (flags & kGxBreakLines) filter = Append(filter, GetPolyline3dFilter());
    return Append(filter, Operator(L"OR>"));
}

resbuf* GxDemParser_KVT::GetPointFilter() const {
    return Guarded<resbuf*>(nullptr, [&] {
        const CString layers = LayerPattern(GetPointLayers());
        return acutBuildList(-4, L"<AND", 8, layers.GetString(), RTDXF0, L"CIRCLE", -4, L"AND>", 0);
    });
}

resbuf* GxDemParser_KVT::GetPolylineContourFilter() const {
    return Guarded<resbuf*>(nullptr, [&] {
        const CString layers = LayerPattern(GetContourLayers());
        return acutBuildList(-4, L"<AND", 8, layers.GetString(), RTDXF0, L"POLYLINE,LWPOLYLINE", -4, L"<NOT", 38,
                             0.0, -4, L"NOT>", -4, L"AND>", 0);
    });
}

resbuf* GxDemParser_KVT::GetContourFilter() const {
    return Guarded<resbuf*>(nullptr, [&] {
        const CString layers = LayerPattern(GetContourLayers());
        resbuf* splines = acutBuildList(-4, L"<AND", 8, layers.GetString(), RTDXF0, L"SPLINE", 70, 8, -4,
                                        L"AND>", 0);
        return Append(Append(Append(Operator(L"<OR"), GetPolylineContourFilter()), splines), Operator(L"OR>"));
    });
}

resbuf* GxDemParser_KVT::GetPolyline3dFilter() const {
    return Guarded<resbuf*>(nullptr, [&] {
        const CString layers = LayerPattern(GetPolyline3dLayers());
        return acutBuildList(-4, L"<AND", 8, layers.GetString(), RTDXF0, L"POLYLINE", 70, 8, -4, L"AND>", 0);
    });
}

// ---- reading terrain entities ----

// Elevation points, contours (points only) and break lines (points joined by
// segments) read into a terrain source. Attribute 0 of every point is its
// elevation.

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
// the command line. A spline is walked span by span, at the cost of a few
// integrals a span, so one of more spans than the toolkit makes points is
// left out before it is walked, however short.
int SampleContour(const AcDbCurve* contour, double step, AcGePoint3dArray& samples) {
    if (const AcDbSpline* spline = AcDbSpline::cast(contour)) {
        const int spans = spline->numControlPoints() - spline->degree();
        if (spans >= kMaxCurveSamples) {
            acutPrintf(L"\nA spline contour of %d spans has too many to walk: it is left out.", spans);
            return Acad::eInvalidInput;
        }
    }
    CurveSampler sampler(contour);
    const double length = sampler.Length();
    if (length != kMissingLength && !(length / step < kMaxContourSamples)) {
        acutPrintf(L"\nA contour %.2f long is too long to sample every %.2f: it is left out.", length, step);
        return Acad::eInvalidInput;
    }
    return sampler.Sample(step, samples);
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
        const std::optional<PolylinePlane> plane = GetPolylinePlane(entity);
        if (!plane) return Acad::eNotThatKindOfClass;
        AcGePoint3dArray samples;
        if (const int sampled = SampleContour(AcDbCurve::cast(entity), m_step, samples)) return sampled;
        return AddSamples(*source, samples, plane->Height());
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

// ---- building terrain models ----

int GxDemParser_KVT::BuildDem(const AcDbObjectIdArray& ids, GxDem& model) {
    return Guarded(kNoModel, [&] {
        GxDemSource source;
        for (const AcDbObjectId& id : ids) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
            ParseEntity(entity, &source);
            entity->close();
        }
        const bool prepared = source.Prepare();
        if (prepared && source.ConflictingRepeats() > 0)
            acutPrintf(L"\n%d terrain point(s) lie where another lies with a different elevation: the first given is used.",
                       source.ConflictingRepeats());
        if (!prepared || source.numberofpoints < 3) {
            model.Clear();
            return kNoModel;
        }
        return model.Triangulate(&source, "cpznQ") ? 0 : kNoModel;
    });
}

int GxDemParser_KVT::BuildDemInPolygon(const AcGePoint2dArray& polygon, GxDem& model, const resbuf* filter) {
    return Guarded(kNoModel, [&] {
        AcGePoint3dArray corners;
        Point2dArrayTo3d(polygon, 0.0, corners);
        resbuf* ownFilter = filter ? nullptr : BuildFilter(kGxAllTerrain);
        if (!filter && !ownFilter) return kNoModel;
        SelectSetPacker selection;
        const int selected = selection.SelectCrossingPolygon(corners, filter ? filter : ownFilter);
        acutRelRb(ownFilter);
        if (selected != SelectOk) return kNoModel;
        AcDbObjectIdArray ids;
        selection.GetObjectIds(ids);
        return BuildDem(ids, model);
    });
}
