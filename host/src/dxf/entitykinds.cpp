#include "dxf/entitykinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "db/blockreference.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/dimension.h"
#include "db/line.h"
#include "db/planargeometry.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/rasterimage.h"
#include "db/slot.h"
#include "db/spline.h"
#include "db/symboltables.h"
#include "db/text.h"

namespace cadhost::dxf {
namespace {

struct Named {
    EntityKind kind;
    std::string_view name;
};
constexpr Named kEntityNames[] = {
    {EntityKind::Point, "POINT"},         {EntityKind::Line, "LINE"},         {EntityKind::Ray, "RAY"},
    {EntityKind::Circle, "CIRCLE"},       {EntityKind::Arc, "ARC"},           {EntityKind::Text, "TEXT"},
    {EntityKind::Attribute, "ATTRIB"},    {EntityKind::Insert, "INSERT"},     {EntityKind::LwPolyline, "LWPOLYLINE"},
    {EntityKind::Polyline, "POLYLINE"},   {EntityKind::Vertex, "VERTEX"},     {EntityKind::Spline, "SPLINE"},
    {EntityKind::Dimension, "DIMENSION"}, {EntityKind::Image, "IMAGE"},
};

}  // namespace

std::string_view nameOf(EntityKind kind) {
    for (const Named& n : kEntityNames)
        if (n.kind == kind) return n.name;
    return {};
}

std::optional<EntityKind> entityKindNamed(std::string_view name) {
    for (const Named& n : kEntityNames)
        if (n.name == name) return n.kind;
    return std::nullopt;
}

std::optional<EntityKind> entityKindOf(const AcDbEntity* e) {
    // Most derived classes first.
    if (AcDbAttribute::cast(e)) return EntityKind::Attribute;
    if (AcDbText::cast(e)) return EntityKind::Text;
    if (AcDbPoint::cast(e)) return EntityKind::Point;
    if (AcDbLine::cast(e)) return EntityKind::Line;
    if (AcDbRay::cast(e)) return EntityKind::Ray;
    if (AcDbCircle::cast(e)) return EntityKind::Circle;
    if (AcDbArc::cast(e)) return EntityKind::Arc;
    if (AcDbBlockReference::cast(e)) return EntityKind::Insert;
    if (AcDbPolyline::cast(e)) return EntityKind::LwPolyline;
    if (AcDb2dPolyline::cast(e) || AcDb3dPolyline::cast(e)) return EntityKind::Polyline;
    if (AcDb2dVertex::cast(e) || AcDb3dPolylineVertex::cast(e)) return EntityKind::Vertex;
    if (AcDbSpline::cast(e)) return EntityKind::Spline;
    if (AcDbDimension::cast(e)) return EntityKind::Dimension;
    if (AcDbRasterImage::cast(e)) return EntityKind::Image;
    return std::nullopt;
}

namespace {

// The normal of a plane pointing up, or else north, or else east; no
// coordinate is a negative zero.
AcGeVector3d upward(const AcGeVector3d& n) {
    const bool down = n.z < 0 || (n.z == 0 && (n.y < 0 || (n.y == 0 && n.x < 0)));
    const AcGeVector3d v = down ? -n : n;
    return {v.x + 0.0, v.y + 0.0, v.z + 0.0};
}

}  // namespace

int splineShapeOf(const AcDbSpline* s, AcGeVector3d& normal) {
    normal = AcGeVector3d::kZAxis;
    std::vector<AcGePoint3d> points;
    AcGePoint3d p;
    for (int i = 0; i < s->numControlPoints(); ++i)
        if (s->getControlPointAt(i, p) == Acad::eOk) points.push_back(p);
    for (int i = 0; points.empty() && i < s->numFitPoints(); ++i)
        if (s->getFitPointAt(i, p) == Acad::eOk) points.push_back(p);
    if (points.size() < 2) return SplineFlags::kPlanar;
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    planeThrough(points, points.front(), plane, planarity);
    if (planarity == AcDb::kNonPlanar) return 0;
    if (planarity == AcDb::kPlanar) {
        normal = upward(plane.normal());
        return SplineFlags::kPlanar;
    }
    // A straight spline lies in many planes: the level one when it is level.
    AcGeVector3d span;
    for (const AcGePoint3d& q : points)
        if ((q - points.front()).length() > span.length()) span = q - points.front();
    if (std::fabs(span.z) > 1e-12 * span.length()) normal = upward(plane.normal());
    return SplineFlags::kPlanar | SplineFlags::kLinear;
}

std::optional<int> flagsOf(const AcDbEntity* e) {
    if (auto* p = AcDbPolyline::cast(e))
        return (p->isClosed() ? PolylineFlags::kClosed : 0) | (p->hasPlinegen() ? PolylineFlags::kLinetypeGeneration : 0);
    if (auto* p = AcDb2dPolyline::cast(e)) {
        const AcDb::Poly2dType type = p->polyType();
        return (p->isClosed() ? PolylineFlags::kClosed : 0) |
               (type == AcDb::k2dFitCurvePoly ? PolylineFlags::kCurveFit : 0) |
               (type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly ? PolylineFlags::kSplineFit : 0) |
               (p->isLinetypeGenerationOn() ? PolylineFlags::kLinetypeGeneration : 0);
    }
    if (auto* p = AcDb3dPolyline::cast(e))
        return PolylineFlags::k3d | (p->isClosed() ? PolylineFlags::kClosed : 0) |
               (p->polyType() != AcDb::k3dSimplePoly ? PolylineFlags::kSplineFit : 0);
    if (auto* v = AcDb2dVertex::cast(e)) {
        static const int byType[] = {0, VertexFlags::kSplineControl, VertexFlags::kSplineFit,
                                     VertexFlags::kCurveFitExtra};  // by AcDb::Vertex2dType
        return byType[v->vertexType()] | (v->isTangentUsed() ? VertexFlags::kTangent : 0);
    }
    if (auto* v = AcDb3dPolylineVertex::cast(e)) {
        static const int byType[] = {0, VertexFlags::kSplineControl, VertexFlags::kSplineFit};  // by AcDb::Vertex3dType
        return VertexFlags::k3dPolyline | byType[v->vertexType()];
    }
    if (auto* s = AcDbSpline::cast(e)) {
        AcGeVector3d normal;
        return (s->isClosed() ? SplineFlags::kClosed : 0) | (s->isPeriodic() ? SplineFlags::kPeriodic : 0) |
               (s->isRational() ? SplineFlags::kRational : 0) | splineShapeOf(s, normal);
    }
    if (auto* a = AcDbAttribute::cast(e)) return a->isInvisible() ? AttributeFlags::kInvisible : 0;
    if (AcDbRasterImage::cast(e)) return ImageFlags::kShown | ImageFlags::kShownUnaligned;
    return std::nullopt;
}

namespace {

template <class Record>
AcDbSymbolTableRecord* make() {
    return new Record;
}

}  // namespace

const std::array<TableKind, 9>& tableKinds() {
    static const std::array<TableKind, 9> kinds = {{
        {"VPORT", "AcDbViewportTableRecord", &DatabaseImpl::viewportTable, make<AcDbViewportTableRecord>},
        {"LTYPE", "AcDbLinetypeTableRecord", &DatabaseImpl::linetypeTable, make<AcDbLinetypeTableRecord>},
        {"LAYER", "AcDbLayerTableRecord", &DatabaseImpl::layerTable, make<AcDbLayerTableRecord>},
        {"STYLE", "AcDbTextStyleTableRecord", &DatabaseImpl::textStyleTable, make<AcDbTextStyleTableRecord>},
        {"VIEW", "AcDbViewTableRecord", &DatabaseImpl::viewTable, make<AcDbViewTableRecord>},
        {"UCS", "AcDbUCSTableRecord", &DatabaseImpl::ucsTable, make<AcDbUCSTableRecord>},
        {"APPID", "AcDbRegAppTableRecord", &DatabaseImpl::regAppTable, make<AcDbRegAppTableRecord>},
        {"DIMSTYLE", "AcDbDimStyleTableRecord", &DatabaseImpl::dimStyleTable, make<AcDbDimStyleTableRecord>},
        {"BLOCK_RECORD", "AcDbBlockTableRecord", &DatabaseImpl::blockTable, make<AcDbBlockTableRecord>},
    }};
    return kinds;
}

const TableKind* tableKindNamed(std::string_view name) {
    const auto& kinds = tableKinds();
    auto it = std::find_if(kinds.begin(), kinds.end(), [name](const TableKind& t) { return t.name == name; });
    return it == kinds.end() ? nullptr : &*it;
}

}  // namespace cadhost::dxf
