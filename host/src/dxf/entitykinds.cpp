/*
 * Maps DXF entity names to entity kinds and back through one table, and classifies host entities
 * by trying casts in a fixed order. It also decides which group codes the host models for each
 * kind, and which codes an entity leaves unused. Group 70 flags are built from an entity's own
 * state, then ORed with the group 70 value kept from the file as read for that entity's slot. For
 * splines, the planar and linear bits come from the control or fit points. Symbol-table kinds sit
 * in a second static table that links each table name to its subclass marker, database member and
 * record factory.
 */
#include "dxf/entitykinds.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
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
#include "dxf/records.h"

namespace cadhost::dxf {
namespace {

struct Named {
    EntityKind kind;
    std::string_view name;
};
// Both lookups below scan this table in order and stop at the first match. Each kind and each name
// appears once, so the mapping goes both ways.
constexpr Named kEntityNames[] = {
    {EntityKind::Point, "POINT"},         {EntityKind::Line, "LINE"},         {EntityKind::Ray, "RAY"},
    {EntityKind::Circle, "CIRCLE"},       {EntityKind::Arc, "ARC"},           {EntityKind::Text, "TEXT"},
    {EntityKind::Attribute, "ATTRIB"},    {EntityKind::Insert, "INSERT"},     {EntityKind::LwPolyline, "LWPOLYLINE"},
    {EntityKind::Polyline, "POLYLINE"},   {EntityKind::Vertex, "VERTEX"},     {EntityKind::Spline, "SPLINE"},
    {EntityKind::Dimension, "DIMENSION"}, {EntityKind::Image, "IMAGE"},
};

}  // namespace

// A kind that has no entry gives an empty view.
std::string_view nameOf(EntityKind kind) {
    for (const Named& n : kEntityNames)
        if (n.kind == kind) return n.name;
    return {};
}

// The match is exact and case-sensitive, so "line" gives nullopt.
std::optional<EntityKind> entityKindNamed(std::string_view name) {
    for (const Named& n : kEntityNames)
        if (n.name == name) return n.kind;
    return std::nullopt;
}

// Two-dimensional and three-dimensional polylines share Polyline, and so do their vertices as
// Vertex; a class tested nowhere here gives nullopt.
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
    // The sign of z decides, then y, then x when those before are zero. For example, (0,-1,0) has
    // z equal to 0 and y below 0, so it is flipped to (0,1,0).
    const bool down = n.z < 0 || (n.z == 0 && (n.y < 0 || (n.y == 0 && n.x < 0)));
    const AcGeVector3d v = down ? -n : n;
    // Adding 0.0 turns a negative zero left by the negation into a positive zero, as in -(0,0,-1)
    // giving (-0,-0,1).
    return {v.x + 0.0, v.y + 0.0, v.z + 0.0};
}

// The bits of a spline's group 70 that its shape gives, as splineShapeOf.
int workedOutShapeOf(const AcDbSpline* s, AcGeVector3d& normal) {
    // The Z axis stays the normal for a spline that is not planar or has too few points.
    normal = AcGeVector3d::kZAxis;
    std::vector<AcGePoint3d> points;
    AcGePoint3d p;
    // Points whose lookup fails are skipped. Fit points are used only when no control point was
    // read.
    for (int i = 0; i < s->numControlPoints(); ++i)
        if (s->getControlPointAt(i, p) == Acad::eOk) points.push_back(p);
    for (int i = 0; points.empty() && i < s->numFitPoints(); ++i)
        if (s->getFitPointAt(i, p) == Acad::eOk) points.push_back(p);
    // Zero or one point counts as planar, with the Z axis as normal.
    if (points.size() < 2) return SplineFlags::kPlanar;
    AcGePlane plane;
    AcDb::Planarity planarity = AcDb::kNonPlanar;
    // The plane passes through the first point. Any result besides non-planar and planar falls to
    // the straight-line case below.
    planeThrough(points, points.front(), plane, planarity);
    if (planarity == AcDb::kNonPlanar) return 0;
    if (planarity == AcDb::kPlanar) {
        normal = upward(plane.normal());
        return SplineFlags::kPlanar;
    }
    // A straight spline lies in many planes: the level one when it is level.
    AcGeVector3d span;
    // SPAN becomes the vector from the first point to the farthest one.
    for (const AcGePoint3d& q : points)
        if ((q - points.front()).length() > span.length()) span = q - points.front();
    // A span whose z is no more than 1e-12 of its length counts as level and keeps the Z axis. For
    // (0,0,0) and (1,0,0) the normal stays Z; a span that rises takes the plane's upward normal.
    if (std::fabs(span.z) > 1e-12 * span.length()) normal = upward(plane.normal());
    return SplineFlags::kPlanar | SplineFlags::kLinear;
}

}  // namespace

// The shape is always worked out so that NORMAL gets set. When the spline has as-read data, its
// read shape flags replace the computed ones.
int splineShapeOf(const AcDbSpline* s, AcGeVector3d& normal) {
    const int shape = workedOutShapeOf(s, normal);
    return s->asRead() ? s->asRead()->shapeFlags : shape;
}

namespace {

// Group 70 kept as read for ENTITY: the bits the host does not make.
std::optional<int> keptFlagsOf(const AcDbEntity* e) {
    // Kept records are keyed by object slot. An entity with no slot or no database has none.
    const ObjectSlot* slot = e->objectId().slot();
    if (!slot || !e->database()) return std::nullopt;
    const auto& records = e->database()->impl().kept.records;
    const auto kept = records.find(slot);
    if (kept == records.end()) return std::nullopt;
    for (const DxfGroup& g : kept->second) {
        if (startsEmbeddedText(g.code, g.value)) break;  // an attribute's text, with flags of its own
        if (g.code != 70) continue;
        int value = 0;
        // A leading '+' is skipped before parsing, so "+8" gives 8. If the parse fails, VALUE
        // stays 0 and 0 is returned.
        std::from_chars(g.value.data() + (g.value.rfind('+', 0) == 0 ? 1 : 0), g.value.data() + g.value.size(), value);
        return value;
    }
    return std::nullopt;
}

bool in(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool isCommonGroup(int code) {
    return in(code, {8, 6, 62, 370, 48, 60, 67, 92, 160, 284, 310, 347, 348, 390, 420, 430, 440});
}

// These three codes are also in the common list above.
bool isProxyGraphics(int code) { return code == 92 || code == 160 || code == 310; }

// Handle, owner, subclass, 102 groups and the common properties count for every kind. A Dimension
// models nothing beyond them.
bool isModelledGroup(EntityKind kind, int code) {
    if (in(code, {5, 330, 100, 102, 8, 6, 62, 370, 48, 60, 67})) return true;
    switch (kind) {
        case EntityKind::Point: return in(code, {10, 20, 30, 39, 210, 220, 230, 50});
        case EntityKind::Line: return in(code, {10, 20, 30, 11, 21, 31, 39, 210, 220, 230});
        case EntityKind::Ray: return in(code, {10, 20, 30, 11, 21, 31});
        case EntityKind::Circle: return in(code, {10, 20, 30, 40, 39, 210, 220, 230});
        case EntityKind::Arc: return in(code, {10, 20, 30, 40, 39, 210, 220, 230, 50, 51});
        case EntityKind::Text:
            return in(code, {1, 7, 39, 40, 41, 50, 51, 72, 73, 10, 20, 30, 11, 21, 31, 210, 220, 230});
        case EntityKind::Attribute:
            return in(code, {1, 7, 39, 40, 41, 50, 51, 72, 10, 20, 30, 11, 21, 31, 210, 220, 230, 2, 70, 74});
        case EntityKind::Insert: return in(code, {66, 2, 10, 20, 30, 41, 42, 43, 50, 210, 220, 230});
        case EntityKind::LwPolyline: return in(code, {90, 70, 43, 38, 39, 10, 20, 40, 41, 42, 210, 220, 230});
        case EntityKind::Polyline: return in(code, {66, 10, 20, 30, 39, 70, 40, 41, 75, 210, 220, 230});
        case EntityKind::Vertex: return in(code, {10, 20, 30, 40, 41, 42, 50, 70});
        case EntityKind::Spline:
            return in(code, {210, 220, 230, 70, 71, 72, 73, 74, 40, 41, 42, 43, 44, 10, 20, 30, 11, 21, 31, 12, 22, 32,
                             13, 23, 33});
        case EntityKind::Image:
            return in(code, {90, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 340, 70, 360});
        case EntityKind::Dimension: return false;
    }
    return false;
}

// For a spline, the stored planar and linear bits are dropped and replaced with those worked out
// from its points, even when the file gave other ones. Every other entity gets the same flags as
// flagsOf.
std::optional<int> seenFlagsOf(const AcDbEntity* e) {
    std::optional<int> flags = flagsOf(e);
    if (auto* s = AcDbSpline::cast(e); s && flags) {
        AcGeVector3d normal;
        flags = (*flags & ~(SplineFlags::kPlanar | SplineFlags::kLinear)) | workedOutShapeOf(s, normal);
    }
    return flags;
}

// Group 75 counts as unused for a 2D polyline unless it is quadratic or cubic spline-fit, and for
// a 3D polyline only when it is simple. Group 50 is unused for a 2D vertex whose tangent is off.
bool isUnusedGroup(const AcDbEntity* e, int code) {
    if (auto* p = AcDb2dPolyline::cast(e))
        return code == 75 && p->polyType() != AcDb::k2dQuadSplinePoly && p->polyType() != AcDb::k2dCubicSplinePoly;
    if (auto* p = AcDb3dPolyline::cast(e)) return code == 75 && p->polyType() == AcDb::k3dSimplePoly;
    if (auto* v = AcDb2dVertex::cast(e)) return code == 50 && !v->isTangentUsed();
    return false;
}

// Kinds other than those tested here give nullopt.
std::optional<int> flagsOf(const AcDbEntity* e) {
    if (auto* p = AcDbPolyline::cast(e))
        return (p->isClosed() ? PolylineFlags::kClosed : 0) | (p->hasPlinegen() ? PolylineFlags::kLinetypeGeneration : 0);
    if (auto* p = AcDb2dPolyline::cast(e)) {
        const AcDb::Poly2dType type = p->polyType();
        return (p->isClosed() ? PolylineFlags::kClosed : 0) |
               (type == AcDb::k2dFitCurvePoly ? PolylineFlags::kCurveFit : 0) |
               (type == AcDb::k2dQuadSplinePoly || type == AcDb::k2dCubicSplinePoly ? PolylineFlags::kSplineFit : 0) |
               (p->isLinetypeGenerationOn() ? PolylineFlags::kLinetypeGeneration : 0) | keptFlagsOf(e).value_or(0);
    }
    if (auto* p = AcDb3dPolyline::cast(e))
        return PolylineFlags::k3d | (p->isClosed() ? PolylineFlags::kClosed : 0) |
               (p->polyType() != AcDb::k3dSimplePoly ? PolylineFlags::kSplineFit : 0) | keptFlagsOf(e).value_or(0);
    if (auto* v = AcDb2dVertex::cast(e)) {
        // The array is indexed by the vertex type value, so the fourth type maps to the
        // curve-fit-extra bit.
        static const int byType[] = {0, VertexFlags::kSplineControl, VertexFlags::kSplineFit,
                                     VertexFlags::kCurveFitExtra};  // by AcDb::Vertex2dType
        return byType[v->vertexType()] | (v->isTangentUsed() ? VertexFlags::kTangent : 0) |
               keptFlagsOf(e).value_or(0);
    }
    if (auto* v = AcDb3dPolylineVertex::cast(e)) {
        static const int byType[] = {0, VertexFlags::kSplineControl, VertexFlags::kSplineFit};  // by AcDb::Vertex3dType
        return VertexFlags::k3dPolyline | byType[v->vertexType()] | keptFlagsOf(e).value_or(0);
    }
    if (auto* s = AcDbSpline::cast(e)) {
        AcGeVector3d normal;
        return (s->isClosed() ? SplineFlags::kClosed : 0) | (s->isPeriodic() ? SplineFlags::kPeriodic : 0) |
               (s->isRational() ? SplineFlags::kRational : 0) | splineShapeOf(s, normal) | keptFlagsOf(e).value_or(0);
    }
    if (auto* a = AcDbAttribute::cast(e))
        return (a->isInvisible() ? AttributeFlags::kInvisible : 0) | keptFlagsOf(e).value_or(0);
    // An image's display flags are kept whole.
    if (AcDbRasterImage::cast(e)) return keptFlagsOf(e).value_or(ImageFlags::kShown | ImageFlags::kShownUnaligned);
    return std::nullopt;
}

namespace {

// Each call returns a newly allocated record of the given type, which the table below uses as a
// factory.
template <class Record>
AcDbSymbolTableRecord* make() {
    return new Record;
}

}  // namespace

// The nine kinds are built once on first call, and the same array is returned after that.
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

// The search compares table names exactly and returns nullptr when none matches. Otherwise it
// points into the static array, which lives as long as the program.
const TableKind* tableKindNamed(std::string_view name) {
    const auto& kinds = tableKinds();
    auto it = std::find_if(kinds.begin(), kinds.end(), [name](const TableKind& t) { return t.name == name; });
    return it == kinds.end() ? nullptr : &*it;
}

}  // namespace cadhost::dxf
