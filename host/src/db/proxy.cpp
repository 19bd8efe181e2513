#include "db/proxy.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <vector>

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

// The codes of the x of the points that outline each kind (the other 1x
// groups of these kinds are vectors); kinds not named have no extents.
const std::map<std::string, std::vector<int>>& outlinePoints() {
    static const std::map<std::string, std::vector<int>> codes = {
        {"MTEXT", {10}},           {"TOLERANCE", {10}},         {"SHAPE", {10}},
        {"XLINE", {10}},           {"LEADER", {10}},            {"MLINE", {10, 11}},
        {"SOLID", {10, 11, 12, 13}}, {"TRACE", {10, 11, 12, 13}}, {"3DFACE", {10, 11, 12, 13}},
        {"HATCH", {10, 11}},       {"DIMENSION", {10, 11, 13, 14, 15, 16}},
    };
    return codes;
}

}  // namespace

// The box of the points the kind's groups give (plan, normal along z): an
// image's or wipeout's corners, an ellipse's whole outline, a hatch's
// boundary points, a dimension's defining points, the outline points of the
// kinds above.
Acad::ErrorStatus AcDbProxyEntity::getGeomExtents(AcDbExtents& extents) const {
    const std::multimap<int, AcGePoint3d> points = groupPoints(groups_);
    auto first = [&](int code) { return points.find(code); };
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
        const AcGeVector3d b = AcGeVector3d(-a.y, a.x, 0) * groupReal(groups_, 40, 1.0);
        const AcGeVector3d half(std::hypot(a.x, b.x), std::hypot(a.y, b.y), std::fabs(a.z));
        extents.addPoint(centre->second - half);
        extents.addPoint(centre->second + half);
    } else if (const auto kind = outlinePoints().find(dxfName_); kind != outlinePoints().end()) {
        bool skipFirst10 = dxfName_ == "HATCH";  // its first point is only the elevation
        for (const auto& [code, p] : points) {
            if (code == 10 && skipFirst10) {
                skipFirst10 = false;
                continue;
            }
            if (std::find(kind->second.begin(), kind->second.end(), code) != kind->second.end()) extents.addPoint(p);
        }
    }
    return extents.isEmpty() ? Acad::eInvalidExtents : Acad::eOk;
}
