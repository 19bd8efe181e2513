#include "db/proxy.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <charconv>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

#include "blockparts.h"
#include "db/blockreference.h"
#include "db/line.h"
#include "dimensionblocks.h"
#include "ge/matrix3d.h"
#include "keptlines.h"
#include "planargeometry.h"

ACDB_DEFINE_MEMBERS(AcDbProxyObject, AcDbObject)
ACDB_DEFINE_MEMBERS(AcDbProxyEntity, AcDbEntity)

namespace {

using cadhost::DxfGroup;
using cadhost::DxfGroups;

// The number a group holds; false when it holds none (or no finite one).
bool numberOf(const DxfGroup& group, double& v) {
    char* end = nullptr;
    v = std::strtod(group.value.c_str(), &end);
    return end != group.value.c_str() && std::isfinite(v);
}

// The point or vector whose x is the group at I (its y and z those of the
// codes 10 and 20 above, before TO; no z: 0 and HASZ false); false when they
// are no numbers.
bool pointAt(const DxfGroups& groups, size_t i, size_t to, AcGePoint3d& p, bool& hasZ) {
    const int code = groups[i].code;
    double xyz[3] = {0, 0, 0};
    hasZ = false;
    for (unsigned k = 0; k < 3; ++k) {
        const size_t at = i + k;
        const bool present = at < to && groups[at].code == code + 10 * static_cast<int>(k);
        if (k == 2 && !present) break;
        if (!present || !numberOf(groups[at], xyz[k])) return false;
        hasZ = k == 2;
    }
    p.set(xyz[0], xyz[1], xyz[2]);
    return true;
}

// The points of the groups before TO, by the code of their x (10 to 18), in
// file order; a coordinate that is no number leaves its point out.
std::multimap<int, AcGePoint3d> groupPoints(const DxfGroups& groups, size_t to) {
    std::multimap<int, AcGePoint3d> points;
    for (size_t i = 0; i < to; ++i) {
        AcGePoint3d p;
        bool hasZ = false;
        if (groups[i].code >= 10 && groups[i].code <= 18 && pointAt(groups, i, to, p, hasZ))
            points.emplace(groups[i].code, p);
    }
    return points;
}

double groupReal(const cadhost::DxfGroups& groups, int code, double otherwise) {
    for (const cadhost::DxfGroup& g : groups)
        if (g.code == code) {
            const double v = std::strtod(g.value.c_str(), nullptr);
            return std::isfinite(v) ? v : otherwise;
        }
    return otherwise;
}

// The normal of the own plane (group 210) of the record in the groups
// FROM..TO, z when it has none that gives a direction.
AcGeVector3d groupNormal(const DxfGroups& groups, size_t from, size_t to) {
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    for (size_t i = from; i + 2 < to; ++i)
        if (groups[i].code == 210 && groups[i + 1].code == 220 && groups[i + 2].code == 230) {
            const AcGeVector3d n(std::strtod(groups[i].value.c_str(), nullptr),
                                 std::strtod(groups[i + 1].value.c_str(), nullptr),
                                 std::strtod(groups[i + 2].value.c_str(), nullptr));
            if (std::isfinite(n.length()) && !n.isZeroLength()) normal = n;
        }
    return normal;
}

// The codes of the x of the points that outline each kind (the other 1x
// groups of these kinds are vectors); kinds not named have no extents (an
// XLINE or RAY reaches on without end).
const std::map<std::string, std::vector<int>>& outlinePoints() {
    static const std::map<std::string, std::vector<int>> codes = {
        {"MTEXT", {10}},           {"TOLERANCE", {10}},         {"SHAPE", {10}},
        {"LEADER", {10}},          {"MLINE", {10, 11}},
        {"SOLID", {10, 11, 12, 13}}, {"TRACE", {10, 11, 12, 13}}, {"3DFACE", {10, 11, 12, 13}},
        {"HATCH", {10, 11}},       {"DIMENSION", {10, 11, 13, 14, 15, 16}}, {"ATTDEF", {10}},
    };
    return codes;
}

// What a group of a kept entity is under a transformation. Points and
// vectors are named by the code of their x; a point or vector of the own
// plane is kept in the coordinates about the normal (group 210).
enum class Role {
    worldPoint,   // a place, in world coordinates
    planePoint,   // a place, in the own plane's coordinates
    elevation,    // a hatch's first point: only its z, the plane's height
    worldVector,  // a direction with a length, in world coordinates
    unitVector,   // a direction of length 1, in world coordinates
    planeVector,  // a direction with a length, in the own plane's coordinates
    length,       // a size in the own plane (a height, a radius, a spacing)
    zLength,      // a size across the own plane (a reference's z scale)
    degrees,      // an angle in the own plane from its x axis
    clockwiseDegrees,  // one of a clockwise hatch arc, kept turned against the plane
};

// What each kind takes: a displacement only; a transformation that scales
// its own plane alike in every direction (its sizes and angles follow); or
// any that keeps its plane a plane (it has points and directions only).
enum class Takes { displacement, similarity, affine };

struct KindGroups {
    std::map<int, Role> roles;  // by the code of the group (of a point's x)
    Takes takes;
    // Groups written when the transformation needs them and the record
    // has none, with the value a reader assumes then (the normal, a
    // reference's rotation and scale factors, a text's rotation).
    std::vector<DxfGroup> defaults;
};

const std::vector<DxfGroup> kNormal = {{210, "0.0"}, {220, "0.0"}, {230, "1.0"}};

std::vector<DxfGroup> withNormal(std::vector<DxfGroup> groups) {
    groups.insert(groups.begin(), kNormal.begin(), kNormal.end());
    return groups;
}

const std::map<std::string, KindGroups>& kindGroups() {
    using enum Role;
    static const KindGroups text = {
        {{10, planePoint}, {11, planePoint}, {40, length}, {50, degrees}}, Takes::similarity, withNormal({{50, "0.0"}})};
    static const std::map<std::string, KindGroups> kinds = {
        // Its rotation (50) is in degrees, as drawing programs write it; its
        // direction (11), where it has one, rules.
        {"MTEXT",
         {{{10, worldPoint}, {11, worldVector}, {40, length}, {41, length}, {42, length}, {43, length}, {50, degrees}},
          Takes::similarity,
          withNormal({{50, "0.0"}})}},
        {"TOLERANCE", {{{10, worldPoint}, {11, worldVector}}, Takes::similarity, kNormal}},
        {"XLINE", {{{10, worldPoint}, {11, unitVector}}, Takes::affine, {}}},
        {"RAY", {{{10, worldPoint}, {11, unitVector}}, Takes::affine, {}}},
        {"LEADER", {{{10, worldPoint}}, Takes::displacement, {}}},
        {"MLINE", {{{10, worldPoint}, {11, worldPoint}}, Takes::displacement, {}}},
        {"3DFACE", {{{10, worldPoint}, {11, worldPoint}, {12, worldPoint}, {13, worldPoint}}, Takes::affine, {}}},
        {"ELLIPSE", {{{10, worldPoint}, {11, worldVector}}, Takes::similarity, kNormal}},
        {"IMAGE", {{{10, worldPoint}, {11, worldVector}, {12, worldVector}}, Takes::affine, {}}},
        {"WIPEOUT", {{{10, worldPoint}, {11, worldVector}, {12, worldVector}}, Takes::affine, {}}},
        {"SHAPE", {{{10, planePoint}, {40, length}, {50, degrees}}, Takes::similarity, withNormal({{50, "0.0"}})}},
        {"SOLID",
         {{{10, planePoint}, {11, planePoint}, {12, planePoint}, {13, planePoint}}, Takes::affine, kNormal}},
        {"TRACE",
         {{{10, planePoint}, {11, planePoint}, {12, planePoint}, {13, planePoint}}, Takes::affine, kNormal}},
        // Its 12 is where its block is inserted: the block's entities move
        // with the dimension and 12 stays, so that a reader that places the
        // block by 12 and one that ignores 12 both draw it moved once.
        {"DIMENSION",
         {{{10, worldPoint}, {11, planePoint}, {13, worldPoint}, {14, worldPoint}, {15, worldPoint},
           {16, planePoint}},
          Takes::displacement,
          {}}},
        // Its groups' roles depend on where they stand (hatchRoles); these
        // are those of the points its extents are taken from.
        {"HATCH", {{{10, planePoint}, {11, planePoint}}, Takes::similarity, kNormal}},
        {"ATTDEF", text},
        {"ATTRIB", text},
        // An arrayed reference: its spacings are in its own plane.
        {"INSERT",
         {{{10, planePoint}, {41, length}, {42, length}, {43, zLength}, {44, length}, {45, length}, {50, degrees}},
          Takes::similarity,
          withNormal({{50, "0.0"}, {41, "1.0"}, {42, "1.0"}, {43, "1.0"}})}},
    };
    return kinds;
}

// The roles of a hatch's groups: the first point is the elevation; the
// boundary's vertices, edges' ends, arcs' and ellipses' centres, splines'
// control and fit points and the seed points are points of the own plane;
// an ellipse edge's major axis (11) and a spline edge's end tangents (12, 13)
// are vectors; an arc edge's radius and angles follow. The pattern is kept
// as read.
std::vector<std::optional<Role>> hatchRoles(const DxfGroups& groups, size_t from, size_t to) {
    std::vector<std::optional<Role>> roles(to - from);
    bool elevation = true, edges = false;
    int edgeType = 0;
    for (size_t i = from; i < to; ++i) {
        const DxfGroup& g = groups[i];
        std::optional<Role>& role = roles[i - from];
        if (g.code == 10 && elevation) {
            role = Role::elevation;
            elevation = false;
        } else if (g.code == 92) {
            edges = (std::atoi(g.value.c_str()) & 2) == 0;
            edgeType = 0;
        } else if (g.code == 72 && edges) {
            edgeType = std::atoi(g.value.c_str());
        } else if (g.code == 75) {  // the paths are done
            edges = false;
        } else if (g.code == 10 || g.code == 11) {
            role = edges && edgeType == 3 && g.code == 11 ? Role::planeVector : Role::planePoint;
        } else if (g.code == 12 || g.code == 13) {
            role = Role::planeVector;
        } else if (edges && edgeType == 2 && g.code == 40) {
            role = Role::length;
        } else if (edges && edgeType == 2 && g.code == 73) {
            // The sense follows the edge's angles.
            const bool clockwise = std::atoi(g.value.c_str()) == 0;
            for (size_t k = i; k-- > from && groups[k].code != 72;)
                if (groups[k].code == 50 || groups[k].code == 51)
                    roles[k - from] = clockwise ? Role::clockwiseDegrees : Role::degrees;
        } else if (edges && edgeType == 2 && (g.code == 50 || g.code == 51)) {
            role = Role::degrees;  // counter-clockwise unless its 73 says otherwise
        }
    }
    return roles;
}

// The roles of the groups FROM..TO of a record of KIND, by position.
std::vector<std::optional<Role>> groupRoles(const KindGroups& kind, const std::string& name, const DxfGroups& groups,
                                            size_t from, size_t to) {
    if (name == "HATCH") return hatchRoles(groups, from, to);
    std::vector<std::optional<Role>> roles(to - from);
    for (size_t i = from; i < to; ++i)
        if (const auto role = kind.roles.find(groups[i].code); role != kind.roles.end()) roles[i - from] = role->second;
    return roles;
}

std::string realText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, static_cast<size_t>(r.ptr - buf));
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

// Writes P (its z only when the point has one) to the groups from I.
void setPointAt(DxfGroups& groups, size_t i, const AcGePoint3d& p, bool hasZ) {
    for (unsigned k = 0; k < (hasZ ? 3u : 2u); ++k) groups[i + k].value = realText(p[k]);
}

bool isFinite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The groups FROM..TO of a record of NAME moved by the displacement SHIFT:
// its points, a hatch's elevation in z only; directions and sizes stay.
Acad::ErrorStatus displaceRecord(const std::string& name, DxfGroups& groups, size_t from, size_t to,
                                 const AcGeVector3d& shift) {
    const auto kind = kindGroups().find(name);
    if (kind == kindGroups().end()) return Acad::eNotApplicable;
    const AcGeVector3d planeShift = AcGeMatrix3d::worldToPlane(groupNormal(groups, from, to)) * shift;
    const std::vector<std::optional<Role>> roles = groupRoles(kind->second, name, groups, from, to);
    for (size_t i = from; i < to; ++i) {
        const std::optional<Role> role = roles[i - from];
        if (role != Role::worldPoint && role != Role::planePoint && role != Role::elevation) continue;
        AcGePoint3d p;
        bool hasZ = false;
        if (!pointAt(groups, i, to, p, hasZ)) return Acad::eNotApplicable;
        const AcGeVector3d by = role == Role::worldPoint ? shift : planeShift;
        if (role == Role::elevation) p.z += by.z;
        else p += by;
        if (!isFinite(p)) return Acad::eNotApplicable;
        if (role == Role::elevation && hasZ) groups[i + 2].value = realText(p.z);
        else if (role != Role::elevation) setPointAt(groups, i, p, hasZ);
    }
    return Acad::eOk;
}

// The groups FROM..TO of a record of NAME transformed by XFORM, which is no
// displacement: points and directions follow, sizes and angles too where the
// transformation scales the own plane alike (refused otherwise, for kinds
// that have them, with eCannotScaleNonUniformly); groups the record lacks
// and the transformation needs (the normal, a rotation) are added after
// its first point, and TO moves on by as many.
Acad::ErrorStatus transformRecord(const std::string& name, DxfGroups& groups, size_t from, size_t& to,
                                  const AcGeMatrix3d& xform) {
    const auto found = kindGroups().find(name);
    if (found == kindGroups().end() || found->second.takes == Takes::displacement) return Acad::eNotApplicable;
    const KindGroups& kind = found->second;
    const AcGeVector3d normal = groupNormal(groups, from, to);
    const AcGeVector3d newNormal = cadhost::transformedNormal(xform, normal);
    if (newNormal.isZeroLength()) return Acad::eNotApplicable;
    double scale = 0.0;
    if (kind.takes == Takes::similarity && !cadhost::isUniformInPlane(xform, normal, scale))
        return Acad::eCannotScaleNonUniformly;
    // Across the plane: a reference's z axis must stay square to its plane.
    const AcGeVector3d across = xform * normal.normal();
    const double acrossScale = across.dotProduct(newNormal);
    const bool zLength = std::any_of(kind.roles.begin(), kind.roles.end(),
                                     [](const auto& r) { return r.second == Role::zLength; });
    if (zLength && (across - newNormal * acrossScale).length() > 1e-10 * across.length())
        return Acad::eCannotScaleNonUniformly;
    // A point of the own plane written without its z (a solid's, in 2-D)
    // gets one: the transformation need not leave it 0. (A hatch's points
    // all lie at its elevation.)
    for (size_t i = from; name != "HATCH" && i + 1 < to; ++i) {
        const auto role = kind.roles.find(groups[i].code);
        const int code = groups[i].code;
        if (role != kind.roles.end() && role->second == Role::planePoint && groups[i + 1].code == code + 10 &&
            (i + 2 >= to || groups[i + 2].code != code + 20)) {
            groups.insert(groups.begin() + static_cast<long>(i + 2), DxfGroup{code + 20, "0.0"});
            ++to;
        }
    }
    // The groups needed, after the first point (in the subclass that holds it).
    auto first = std::find_if(groups.begin() + static_cast<long>(from), groups.begin() + static_cast<long>(to),
                              [](const DxfGroup& g) { return g.code == 10; });
    while (first != groups.begin() + static_cast<long>(to) && first->code >= 10 && first->code <= 30 &&
           first->code % 10 == 0)
        ++first;
    for (const DxfGroup& needed : kind.defaults)
        if (std::none_of(groups.begin() + static_cast<long>(from), groups.begin() + static_cast<long>(to),
                         [&](const DxfGroup& g) { return g.code == needed.code; })) {
            first = groups.insert(first, needed) + 1;
            ++to;
        }
    const std::vector<std::optional<Role>> roles = groupRoles(kind, name, groups, from, to);
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal), toOwn = AcGeMatrix3d::worldToPlane(newNormal);
    auto inPlane = [&](const AcGePoint3d& own) { return toOwn * (xform * (toWorld * own)); };
    auto inPlaneVector = [&](const AcGeVector3d& own) { return toOwn * (xform * (toWorld * own)); };
    // The turn of every angle of the own plane (a similarity keeps the sense).
    const AcGeVector3d xAxis = inPlaneVector(AcGeVector3d::kXAxis);
    const double turn = std::atan2(xAxis.y, xAxis.x);
    double elevation = 0.0;  // of a hatch's points that have no z
    for (size_t i = from; i < to; ++i)
        if (roles[i - from] == Role::elevation) {
            AcGePoint3d p;
            bool hasZ = false;
            if (pointAt(groups, i, to, p, hasZ)) elevation = p.z;
        }
    for (size_t i = from; i < to; ++i) {
        const std::optional<Role> role = roles[i - from];
        if (!role) continue;
        double v = 0.0;
        if (!numberOf(groups[i], v)) return Acad::eNotApplicable;
        std::optional<double> now;
        switch (*role) {
            case Role::length: now = v * scale; break;
            case Role::zLength: now = v * acrossScale; break;
            case Role::degrees: now = v + turn * 180.0 / std::numbers::pi; break;
            case Role::clockwiseDegrees: now = v - turn * 180.0 / std::numbers::pi; break;
            default: break;
        }
        if (now) {
            if (!std::isfinite(*now)) return Acad::eNotApplicable;
            groups[i].value = realText(*now);
            continue;
        }
        AcGePoint3d p;
        bool hasZ = false;
        if (!pointAt(groups, i, to, p, hasZ)) return Acad::eNotApplicable;
        if (!hasZ && (role == Role::planePoint)) p.z = elevation;
        AcGePoint3d q;
        switch (*role) {
            case Role::worldPoint: q = xform * p; break;
            case Role::planePoint: q = inPlane(p); break;
            case Role::elevation: q = AcGePoint3d(p.x, p.y, inPlane(AcGePoint3d(0, 0, p.z)).z); break;
            case Role::worldVector: q = AcGePoint3d::kOrigin + xform * p.asVector(); break;
            case Role::unitVector: {
                const AcGeVector3d d = xform * p.asVector();
                if (d.isZeroLength()) return Acad::eNotApplicable;
                q = AcGePoint3d::kOrigin + d.normal();
                break;
            }
            default: q = AcGePoint3d::kOrigin + inPlaneVector(p.asVector()); break;  // planeVector
        }
        if (!isFinite(q)) return Acad::eNotApplicable;
        setPointAt(groups, i, q, hasZ);
    }
    for (size_t i = from; i + 2 < to; ++i)
        if (groups[i].code == 210 && groups[i + 1].code == 220 && groups[i + 2].code == 230)
            setPointAt(groups, i, AcGePoint3d::kOrigin + newNormal, true);
    return Acad::eOk;
}

// The box of an arrayed reference KEPT (an INSERT with rows and columns):
// the box of one of its insertions, as a reference of its block placed so
// draws it, spread over the offsets of its rows and columns, which are
// turned by its rotation in its own plane but not scaled.
Acad::ErrorStatus arrayExtents(const AcDbProxyEntity& kept, AcDbExtents& extents) {
    const DxfGroups& groups = kept.groups();
    const size_t to = kept.ownGroups();
    AcGePoint3d position;
    double scale[3] = {1.0, 1.0, 1.0}, rotation = 0.0, spacing[2] = {0.0, 0.0};
    int counts[2] = {1, 1};
    const DxfGroup* name = nullptr;
    for (size_t i = 0; i < to; ++i) {
        const DxfGroup& g = groups[i];
        double v = 0.0;
        bool hasZ = false;
        if (g.code == 2) name = &g;
        else if (g.code == 10 && !pointAt(groups, i, to, position, hasZ)) return Acad::eInvalidExtents;
        else if (g.code >= 41 && g.code <= 43 && numberOf(g, v)) scale[g.code - 41] = v;
        else if ((g.code == 44 || g.code == 45) && numberOf(g, v)) spacing[g.code - 44] = v;
        else if (g.code == 50 && numberOf(g, v)) rotation = v * std::numbers::pi / 180.0;
        else if (g.code == 70 || g.code == 71) counts[g.code - 70] = std::max(1, std::atoi(g.value.c_str()));
    }
    if (!name || !kept.database()) return Acad::eInvalidExtents;
    const AcGeVector3d normal = groupNormal(groups, 0, to);
    AcDbBlockReference one(cadhost::worldPointOf(position, normal), cadhost::blockNamed(*kept.database(), name->value));
    cadhost::BlockLevel::standFor(one, kept);
    if (one.setNormal(normal) != Acad::eOk || one.setRotation(rotation) != Acad::eOk ||
        one.setScaleFactors(AcGeScale3d(scale[0], scale[1], scale[2])) != Acad::eOk)
        return Acad::eInvalidExtents;
    AcDbExtents cell;
    if (Acad::ErrorStatus es = one.getGeomExtents(cell)) return es;
    const AcGeMatrix3d turned = AcGeMatrix3d::planeToWorld(normal) * AcGeMatrix3d::rotation(rotation, AcGeVector3d::kZAxis);
    const AcGeVector3d across = turned * AcGeVector3d(spacing[0] * (counts[0] - 1), 0, 0);
    const AcGeVector3d up = turned * AcGeVector3d(0, spacing[1] * (counts[1] - 1), 0);
    extents = AcDbExtents();
    for (const AcGeVector3d& offset : {AcGeVector3d(), across, up, across + up}) {
        extents.addPoint(cell.minPoint() + offset);
        extents.addPoint(cell.maxPoint() + offset);
    }
    return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbProxyEntity::transformBy(const AcGeMatrix3d& xform) {
    // Its own record, then those that belong to it (a reference's
    // attributes), each by its kind; a record of a kind without points (the
    // end of a sequence) stays.
    const bool displacement = cadhost::isDisplacement(xform);
    const AcGeVector3d shift(xform(0, 3), xform(1, 3), xform(2, 3));
    cadhost::DxfGroups moved = groups_;
    size_t own = ownGroups_;
    auto transform = [&](const std::string& name, size_t from, size_t& to) {
        return displacement ? displaceRecord(name, moved, from, to, shift) : transformRecord(name, moved, from, to, xform);
    };
    if (Acad::ErrorStatus es = transform(dxfName_, 0, own)) return es;
    for (size_t from = own; from < moved.size();) {
        size_t to = from + 1;
        while (to < moved.size() && moved[to].code != 0) ++to;
        if (moved[from].code == 0 && kindGroups().count(moved[from].value))
            if (Acad::ErrorStatus es = transform(moved[from].value, from, to)) return es;
        from = to;
    }
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    groups_ = std::move(moved);
    ownGroups_ = own;
    return cadhost::isKeptDimension(*this) ? cadhost::transformDimensionBlock(*this, xform) : Acad::eOk;
}

namespace cadhost {

OwnedParts keptLineRays(const AcDbEntity& entity) {
    const auto* kept = AcDbProxyEntity::cast(&entity);
    if (!kept || (kept->originalDxfName() != "XLINE" && kept->originalDxfName() != "RAY")) return {};
    const std::multimap<int, AcGePoint3d> points = groupPoints(kept->groups(), kept->ownGroups());
    const auto base = points.find(10), along = points.find(11);
    if (base == points.end() || along == points.end() || along->second.asVector().isZeroLength()) return {};
    const AcGeVector3d unit = along->second.asVector().normal();
    OwnedParts rays;
    for (const AcGeVector3d& dir : {unit, -unit}) {
        auto ray = std::make_unique<AcDbRay>();
        ray->setBasePoint(base->second);
        ray->setUnitDir(dir);
        rays.push_back(std::move(ray));
        if (kept->originalDxfName() == "RAY") break;
    }
    return rays;
}

}  // namespace cadhost

void AcDbProxyEntity::erasedChanged(bool erased) {
    if (cadhost::isKeptDimension(*this)) cadhost::dimensionErasedChanged(*this, erased);
}

Acad::ErrorStatus AcDbProxyEntity::setDimensionBlockName(const std::string& name) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    for (size_t i = 0; i < ownGroups_; ++i)
        if (groups_[i].code == 2) {
            groups_[i].value = name;
            return Acad::eOk;
        }
    return Acad::eNotApplicable;
}

// The box of the points the kind's groups give, in world coordinates: an
// image's or wipeout's corners, an ellipse's whole outline, a hatch's
// boundary points, a dimension's defining points, the outline points of the
// kinds above (those kept in the own plane placed by the normal), an arrayed
// reference's whole array.
Acad::ErrorStatus AcDbProxyEntity::getGeomExtents(AcDbExtents& extents) const {
    if (dxfName_ == "INSERT") return arrayExtents(*this, extents);
    const std::multimap<int, AcGePoint3d> points = groupPoints(groups_, ownGroups_);
    auto first = [&](int code) { return points.find(code); };
    const AcGeVector3d normal = groupNormal(groups_, 0, ownGroups_);
    extents = AcDbExtents();
    if (dxfName_ == "IMAGE" || dxfName_ == "WIPEOUT") {
        const auto corner = first(10), u = first(11), v = first(12), size = first(13);
        if (corner == points.end() || u == points.end() || v == points.end() || size == points.end())
            return Acad::eInvalidExtents;
        const AcGeVector3d across = u->second.asVector() * size->second.x, up = v->second.asVector() * size->second.y;
        for (const AcGePoint3d& p : {corner->second, corner->second + across, corner->second + up,
                                     corner->second + across + up})
            extents.addPoint(p);
    } else if (dxfName_ == "ELLIPSE") {
        const auto centre = first(10), major = first(11);
        if (centre == points.end() || major == points.end()) return Acad::eInvalidExtents;
        const AcGeVector3d a = major->second.asVector();
        const AcGeVector3d b = normal.normal().crossProduct(a) * groupReal(groups_, 40, 1.0);
        const AcGeVector3d half(std::hypot(a.x, b.x), std::hypot(a.y, b.y), std::hypot(a.z, b.z));
        extents.addPoint(centre->second - half);
        extents.addPoint(centre->second + half);
    } else if (const auto kind = outlinePoints().find(dxfName_); kind != outlinePoints().end()) {
        const auto own = kindGroups().find(dxfName_);
        auto inPlane = [&](int code) {
            return own != kindGroups().end() && own->second.roles.count(code) > 0 &&
                   own->second.roles.at(code) == Role::planePoint;
        };
        // A hatch's first point is only its elevation, the height in its plane of its boundary points.
        bool hatchElevation = dxfName_ == "HATCH";
        double elevation = 0.0;
        for (const auto& [code, p] : points) {
            if (code == 10 && hatchElevation) {
                hatchElevation = false;
                elevation = p.z;
                continue;
            }
            if (std::find(kind->second.begin(), kind->second.end(), code) != kind->second.end())
                extents.addPoint(inPlane(code) ? cadhost::worldPointOf(p + AcGeVector3d(0, 0, elevation), normal) : p);
        }
    }
    return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}
