#include "db/proxy.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <vector>

#include "db/line.h"
#include "dimensionblocks.h"
#include "ge/matrix3d.h"
#include "keptlines.h"
#include "planargeometry.h"

ACDB_DEFINE_MEMBERS(AcDbProxyObject, AcDbObject)
ACDB_DEFINE_MEMBERS(AcDbProxyEntity, AcDbEntity)

namespace {

// The points of the groups, by the code of their x (10 to 18), in file
// order; a coordinate that is no number leaves its point out.
std::multimap<int, AcGePoint3d> groupPoints(const cadhost::DxfGroups& groups) {
    std::multimap<int, AcGePoint3d> points;
    for (size_t i = 0; i < groups.size(); ++i) {
        const int code = groups[i].code;
        if (code < 10 || code > 18) continue;
        double xyz[3] = {0, 0, 0};
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            const size_t at = i + static_cast<size_t>(k);
            if (k == 2 && (at >= groups.size() || groups[at].code != code + 20)) break;  // no z: 0
            if (at >= groups.size() || groups[at].code != code + 10 * k) {
                ok = false;
                break;
            }
            char* end = nullptr;
            xyz[k] = std::strtod(groups[at].value.c_str(), &end);
            ok = ok && end != groups[at].value.c_str() && std::isfinite(xyz[k]);
        }
        if (ok) points.emplace(code, AcGePoint3d(xyz[0], xyz[1], xyz[2]));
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

// The normal of the kind's own plane (group 210), z when it has none that
// gives a direction.
AcGeVector3d groupNormal(const cadhost::DxfGroups& groups) {
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    for (size_t i = 0; i + 2 < groups.size(); ++i)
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

// Where a kind's points are kept: the codes of the x of its points in world
// coordinates and of those in its own plane's coordinates (about its normal,
// group 210). The other 1x groups of these kinds are directions or sizes. A
// DIMENSION's 12 is where its block is inserted: the block's entities move
// with the dimension and 12 stays, so that a reader that places the block by
// 12 and one that ignores 12 both draw it moved once.
struct PointCodes {
    std::set<int> world, inPlane;
};

const std::map<std::string, PointCodes>& movablePoints() {
    static const std::map<std::string, PointCodes> codes = {
        {"MTEXT", {{10}, {}}},          {"TOLERANCE", {{10}, {}}},         {"XLINE", {{10}, {}}},
        {"RAY", {{10}, {}}},            {"LEADER", {{10}, {}}},            {"MLINE", {{10, 11}, {}}},
        {"3DFACE", {{10, 11, 12, 13}, {}}}, {"ELLIPSE", {{10}, {}}},       {"IMAGE", {{10}, {}}},
        {"WIPEOUT", {{10}, {}}},        {"SHAPE", {{}, {10}}},             {"SOLID", {{}, {10, 11, 12, 13}}},
        {"TRACE", {{}, {10, 11, 12, 13}}}, {"DIMENSION", {{10, 13, 14, 15}, {11, 16}}},
        {"HATCH", {{}, {10, 11}}},      {"ATTDEF", {{}, {10, 11}}},
    };
    return codes;
}

// The hatch's 11 groups that are directions: an ellipse edge's major axis.
// Its 12 and 13 groups (a spline edge's end tangents) are never points.
std::vector<bool> hatchDirections(const cadhost::DxfGroups& groups) {
    std::vector<bool> direction(groups.size(), false);
    bool edges = false;  // within the edges of a boundary path (not a polyline path)
    int edgeType = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const cadhost::DxfGroup& g = groups[i];
        if (g.code == 92) {
            edges = (std::atoi(g.value.c_str()) & 2) == 0;
            edgeType = 0;
        } else if (g.code == 72 && edges) {
            edgeType = std::atoi(g.value.c_str());
        } else if (g.code == 75) {  // the paths are done
            edges = false;
        } else if (g.code == 11 || g.code == 21 || g.code == 31) {
            direction[i] = edges && edgeType == 3;
        } else if (g.code >= 12 && g.code <= 33 && g.code % 10 >= 2 && g.code % 10 <= 3) {
            direction[i] = true;
        }
    }
    return direction;
}

std::string realText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, static_cast<size_t>(r.ptr - buf));
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

Acad::ErrorStatus AcDbProxyEntity::transformBy(const AcGeMatrix3d& xform) {
    if (!cadhost::isDisplacement(xform)) return Acad::eNotApplicable;
    const auto kind = movablePoints().find(dxfName_);
    if (kind == movablePoints().end()) return Acad::eNotApplicable;
    const AcGeVector3d shift(xform(0, 3), xform(1, 3), xform(2, 3));
    const AcGeVector3d planeShift = AcGeMatrix3d::worldToPlane(groupNormal(groups_)) * shift;
    const std::vector<bool> direction =
        dxfName_ == "HATCH" ? hatchDirections(groups_) : std::vector<bool>(groups_.size(), false);
    cadhost::DxfGroups moved = groups_;
    bool hatchElevation = dxfName_ == "HATCH";  // its first point: only its z, the elevation, is a place
    for (size_t i = 0; i < moved.size(); ++i) {
        const int code = moved[i].code;
        const int axis = code / 10 - 1, x = code - 10 * axis;  // 10..38: axis 0..2 of the point of x code X
        if (code < 10 || code > 38 || x > 18 || direction[i]) continue;
        const bool world = kind->second.world.count(x) > 0, inPlane = kind->second.inPlane.count(x) > 0;
        if (!world && !inPlane) continue;
        if (hatchElevation && x == 10) {
            if (axis == 2) hatchElevation = false;
            if (axis != 2) continue;
        }
        char* end = nullptr;
        const double v = std::strtod(moved[i].value.c_str(), &end);
        if (end == moved[i].value.c_str() || !std::isfinite(v)) return Acad::eNotApplicable;
        const double now = v + (world ? shift : planeShift)[static_cast<unsigned>(axis)];
        if (!std::isfinite(now)) return Acad::eNotApplicable;
        moved[i].value = realText(now);
    }
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    groups_ = std::move(moved);
    return cadhost::isKeptDimension(*this) ? cadhost::transformDimensionBlock(*this, xform) : Acad::eOk;
}

namespace cadhost {

OwnedParts keptLineRays(const AcDbEntity& entity) {
    const auto* kept = AcDbProxyEntity::cast(&entity);
    if (!kept || (kept->originalDxfName() != "XLINE" && kept->originalDxfName() != "RAY")) return {};
    const std::multimap<int, AcGePoint3d> points = groupPoints(kept->groups());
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
// kinds above (those kept in the own plane placed by the normal).
Acad::ErrorStatus AcDbProxyEntity::getGeomExtents(AcDbExtents& extents) const {
    const std::multimap<int, AcGePoint3d> points = groupPoints(groups_);
    auto first = [&](int code) { return points.find(code); };
    const AcGeVector3d normal = groupNormal(groups_);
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
        const auto own = movablePoints().find(dxfName_);
        auto inPlane = [&](int code) { return own != movablePoints().end() && own->second.inPlane.count(code) > 0; };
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
