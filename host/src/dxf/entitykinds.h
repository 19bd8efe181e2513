#pragma once
// The kinds of entities and symbol tables the host models, as DXF files name
// them, and the flags of group 70 as entities carry them: one description
// that the reader, the writer and the selection filter share.
#include <array>
#include <optional>
#include <string_view>

#include "db/objectid.h"

class AcDbEntity;
class AcDbSpline;
class AcDbSymbolTableRecord;
class AcGeVector3d;

namespace cadhost {
struct DatabaseImpl;
}

namespace cadhost::dxf {

// POLYLINE stands for 2-D and 3-D polylines, VERTEX for their vertices.
enum class EntityKind { Point, Line, Ray, Circle, Arc, Text, Attribute, Insert, LwPolyline, Polyline, Vertex, Spline,
                        Dimension, Image };

// The name of a kind, group 0 of its records: "LINE", "LWPOLYLINE"...
std::string_view nameOf(EntityKind kind);
// The kind records named NAME hold; nullopt for one the host does not model.
std::optional<EntityKind> entityKindNamed(std::string_view name);
// The kind of ENTITY; nullopt for one kept without being understood.
std::optional<EntityKind> entityKindOf(const AcDbEntity* entity);

// The bits of group 70 of polylines (LWPOLYLINE knows only closed and
// linetype generation), of their vertices, of splines, attributes and images.
struct PolylineFlags {
    static constexpr int kClosed = 1, kCurveFit = 2, kSplineFit = 4, k3d = 8, kMesh = 16, kPolyfaceMesh = 64,
                         kLinetypeGeneration = 128;
};
struct VertexFlags {
    static constexpr int kCurveFitExtra = 1, kTangent = 2, kSplineFit = 8, kSplineControl = 16, k3dPolyline = 32;
};
struct SplineFlags {
    static constexpr int kClosed = 1, kPeriodic = 2, kRational = 4, kPlanar = 8, kLinear = 16;
    // How the parameters of fit points are spaced (by the chord when neither).
    static constexpr int kSqrtChord = 64, kUniform = 128;
    // The flags the host makes from a spline's data, or keeps with it (planar
    // and linear); a file's other flags are kept as groups.
    static constexpr int kMade = kClosed | kPeriodic | kRational | kPlanar | kLinear;
};
struct AttributeFlags {
    static constexpr int kInvisible = 1;
};
struct ImageFlags {
    static constexpr int kShown = 1, kShownUnaligned = 2;
};

// Group 70 of ENTITY as its record holds it, with the bits its file gave
// that the host does not make (kept as read); nullopt for a kind without one.
std::optional<int> flagsOf(const AcDbEntity* entity);
// Group 70 of ENTITY as programs see it in the drawing (selection filters):
// as its record holds it, but a spline's planar and linear bits worked out
// from its shape, whatever its file said.
std::optional<int> seenFlagsOf(const AcDbEntity* entity);

// Whether the host models group CODE of an entity of KIND: its handle, owner,
// subclass markers and application groups count as modelled. The groups it
// does not model are kept as read and written back. Group 70 of a spline, an
// attribute, an image, a polyline and a vertex is modelled in part: the bits
// the host does not make are kept.
bool isModelledGroup(EntityKind kind, int code);
// Whether group CODE, which E's kind models, is one E does not use, kept as
// read: a polyline's smoothing type (75) when it is not spline-fit, a 2-D
// vertex's tangent (50) without its tangent flag.
bool isUnusedGroup(const AcDbEntity* e, int code);
// Whether group CODE belongs to what every entity has (subclass AcDbEntity):
// layer, colours, linetype, transparency, material, plot style...
bool isCommonGroup(int code);
// The proxy graphics an entity carries (92, 160, 310): a picture of its
// geometry that no change the host makes would redraw, left out.
bool isProxyGraphics(int code);

// The bits of a spline's group 70 that its shape gives (planar when its
// points lie in one plane, linear too when they lie on one line; as read
// while the spline keeps them, AcDbSpline::asRead), with the
// normal of its plane, group 210, for a planar one: pointing up, or else
// north, or else east. The points are the control points, or the fit points
// of a spline without them.
int splineShapeOf(const AcDbSpline* spline, AcGeVector3d& normal);

// A symbol table as files list it: its name, the subclass marker of its
// records, where the database keeps it and a new record of its kind.
struct TableKind {
    std::string_view name;
    std::string_view recordMarker;
    AcDbObjectId DatabaseImpl::*table;
    AcDbSymbolTableRecord* (*newRecord)();
};
// The tables in the order files list them.
const std::array<TableKind, 9>& tableKinds();
// The table named NAME; null for one the host does not model.
const TableKind* tableKindNamed(std::string_view name);

}  // namespace cadhost::dxf
