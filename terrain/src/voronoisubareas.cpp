// (ConvergeSubarea boundary groups): the boundary divided into the Voronoi
// cells of the seeds, each traced with BOUNDARY; every seed paired with the
// handle of its subarea polyline, group by group.
#include "voronoisubareas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <utility>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "boundarytrace.h"
#include "commands.h"
#include "db/adsname.h"
#include "db/database.h"
#include "db/extents.h"
#include "db/line.h"
#include "dbroutines.h"
#include "ed/selset.h"
#include "gridreach.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "selectsetpacker.h"
#include "triangulate.h"
#include "viewroutines.h"

namespace {

AcGePoint2d Plan(const AcGePoint3d& p) { return {p.x, p.y}; }

template <class T>
T* Allocate(size_t count) {
    return static_cast<T*>(std::malloc(std::max<size_t>(count, 1) * sizeof(T)));
}

// Seeds on one line: the bisectors between consecutive distinct seeds along
// it, each as two opposite infinite edges from the pair's midpoint.
void BisectorsAlong(const AcGePoint3dArray& seeds, const AcGePoint2d& from, const AcGeVector2d& axis,
                    triangulateio& voronoi) {
    std::vector<double> along;
    for (const AcGePoint3d& s : seeds) along.push_back((Plan(s) - from).dotProduct(axis));
    std::sort(along.begin(), along.end());
    const double length = along.back() - along.front();
    along.erase(std::unique(along.begin(), along.end(),
                            [&](double a, double b) { return b - a <= 1e-12 * length + 1e-10; }),
                along.end());
    const int pairs = static_cast<int>(along.size()) - 1;
    if (pairs < 1) return;
    voronoi.pointlist = Allocate<double>(2 * static_cast<size_t>(pairs));
    voronoi.edgelist = Allocate<int>(4 * static_cast<size_t>(pairs));
    voronoi.normlist = Allocate<double>(4 * static_cast<size_t>(pairs));
    if (!voronoi.pointlist || !voronoi.edgelist || !voronoi.normlist) {
        FreeTriangulateIo(voronoi);
        return;
    }
    const AcGeVector2d across(-axis.y, axis.x);
    for (int i = 0; i < pairs; ++i) {
        const AcGePoint2d mid = from + axis * ((along[i] + along[i + 1]) / 2);
        voronoi.pointlist[2 * i] = mid.x;
        voronoi.pointlist[2 * i + 1] = mid.y;
        for (int side = 0; side < 2; ++side) {
            const int e = 2 * i + side;
            voronoi.edgelist[2 * e] = i;
            voronoi.edgelist[2 * e + 1] = -1;
            voronoi.normlist[2 * e] = side ? -across.x : across.x;
            voronoi.normlist[2 * e + 1] = side ? -across.y : across.y;
        }
    }
    voronoi.numberofpoints = pairs;
    voronoi.numberofedges = 2 * pairs;
}

}  // namespace

void ComputeVoronoiDiagram(const AcGePoint3dArray& seeds, triangulateio& voronoi) {
    const int n = seeds.length();
    if (n < 2) return;
    // The farthest pair (near enough: the seed farthest from the first, then
    // the one farthest from that) sets the line the others are judged by.
    auto farthestFrom = [&](const AcGePoint3d& p) {
        int best = 0;
        for (int k = 1; k < n; ++k)
            if (Plan(seeds[k]).distanceTo(Plan(p)) > Plan(seeds[best]).distanceTo(Plan(p))) best = k;
        return best;
    };
    const int a = farthestFrom(seeds[0]);
    const int b = farthestFrom(seeds[a]);
    const AcGeVector2d span = Plan(seeds[b]) - Plan(seeds[a]);
    const double length = span.length();
    if (!(length > 0) || !std::isfinite(length)) return;  // one seed, many times
    const AcGeVector2d axis = span / length;
    bool onOneLine = true;
    for (int k = 0; k < n && onOneLine; ++k)
        onOneLine = std::fabs(axis.x * (seeds[k].y - seeds[a].y) - axis.y * (seeds[k].x - seeds[a].x)) <=
                    1e-9 * length;
    if (onOneLine) {
        BisectorsAlong(seeds, Plan(seeds[a]), axis, voronoi);
        return;
    }
    // Without Triangle's quality switch: it would insert vertices of its own,
    // and the cells around them would cut into the seeds' cells.
    triangulateio in{}, out{};
    in.pointlist = Allocate<double>(2 * static_cast<size_t>(n));
    if (!in.pointlist) return;
    in.numberofpoints = n;
    for (int k = 0; k < n; ++k) {
        in.pointlist[2 * k] = seeds[k].x;
        in.pointlist[2 * k + 1] = seeds[k].y;
    }
    RunTriangle("nzQv", in, out, &voronoi);
    FreeTriangulateIo(in);
    FreeTriangulateIo(out);
}

void VoronoiEdgesToEntities(const triangulateio& voronoi, std::vector<AcDbEntity*>& edges) {
    if (!voronoi.edgelist || !voronoi.pointlist) return;
    auto vertex = [&](int v) { return AcGePoint3d(voronoi.pointlist[2 * v], voronoi.pointlist[2 * v + 1], 0); };
    auto far = [](const AcGePoint3d& p) { return std::fabs(p.x) > kFarVoronoiVertex || std::fabs(p.y) > kFarVoronoiVertex; };
    auto ray = [](const AcGePoint3d& base, const AcGeVector3d& dir) {
        auto* r = new AcDbRay;
        r->setBasePoint(base);
        r->setUnitDir(dir);
        return r;
    };
    for (int e = 0; e < voronoi.numberofedges; ++e) {
        const int v1 = voronoi.edgelist[2 * e], v2 = voronoi.edgelist[2 * e + 1];
        if (v1 < 0 || v1 >= voronoi.numberofpoints || v2 < -1 || v2 >= voronoi.numberofpoints) continue;
        const AcGePoint3d p1 = vertex(v1);
        if (v2 == -1) {
            if (!voronoi.normlist) continue;
            const AcGeVector3d dir(voronoi.normlist[2 * e], voronoi.normlist[2 * e + 1], 0);
            if (!dir.isZeroLength()) edges.push_back(ray(p1, dir));
            continue;
        }
        const AcGePoint3d p2 = vertex(v2);
        if (far(p1) && !far(p2)) edges.push_back(ray(p2, (p1 - p2).normal()));
        else if (far(p2) && !far(p1)) edges.push_back(ray(p1, (p2 - p1).normal()));
        else if (!p1.isEqualTo(p2)) edges.push_back(new AcDbLine(p1, p2));
    }
}

namespace {

// The part of FROM + t ALONG, t from 0 to UNTIL, that lies in BOX, or none.
AcDbLine* PartInBox(const AcGePoint3d& from, const AcGeVector3d& along, double until, const AcDbExtents& box) {
    double lo = 0, hi = until;
    for (int axis = 0; axis < 2; ++axis) {
        const double start = from[axis], step = along[axis];
        const double min = box.minPoint()[axis], max = box.maxPoint()[axis];
        if (step == 0) {
            if (start < min || start > max) return nullptr;
            continue;
        }
        const double t1 = (min - start) / step, t2 = (max - start) / step;
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
    }
    if (!(lo < hi)) return nullptr;
    auto at = [&](double t) { return t == 0 ? from : from + along * t; };
    return new AcDbLine(at(lo), at(hi));
}

}  // namespace

void ClipVoronoiEdges(const AcDbEntity* boundary, std::vector<AcDbEntity*>& edges) {
    std::vector<AcDbEntity*> clipped;
    AcDbExtents box;
    const bool boxed = boundary->getGeomExtents(box) == Acad::eOk;
    for (AcDbEntity* edge : edges) {
        AcDbLine* part = nullptr;
        if (!boxed) {
            // No box: no part of any edge is kept.
        } else if (const auto* ray = AcDbRay::cast(edge)) {
            part = PartInBox(ray->basePoint(), ray->unitDir(), std::numeric_limits<double>::infinity(), box);
        } else if (const auto* line = AcDbLine::cast(edge)) {
            // Measured from the end nearer the box, which the farther one cannot blur.
            const AcGePoint3d centre = box.minPoint() + (box.maxPoint() - box.minPoint()) / 2;
            const bool startNearer = line->startPoint().distanceTo(centre) <= line->endPoint().distanceTo(centre);
            const AcGePoint3d from = startNearer ? line->startPoint() : line->endPoint();
            const AcGePoint3d to = startNearer ? line->endPoint() : line->startPoint();
            part = PartInBox(from, to - from, 1, box);
        }
        if (part) clipped.push_back(part);
    }
    for (AcDbEntity* edge : edges) delete edge;
    edges.swap(clipped);
}

int AppendVoronoiEdges(std::vector<AcDbEntity*>& edges, AcDbObjectIdArray& ids) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (AcDbEntity*& edge : edges) {
        const int status = AddToCurrentSpace(edge, db);
        if (status != Acad::eOk) {
            delete edge;
            edge = nullptr;
            return status;
        }
        ids.append(edge->objectId());
        edge->close();
        edge = nullptr;
    }
    return Acad::eOk;
}

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using IndexPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;

// The plan box of an entity's extents; false when it has none.
bool PlanBox(AcDbObjectId id, IndexBox& box) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
    AcDbExtents extents;
    const bool found = entity->getGeomExtents(extents) == Acad::eOk;
    entity->close();
    if (found)
        box = IndexBox(IndexPoint(extents.minPoint().x, extents.minPoint().y),
                       IndexPoint(extents.maxPoint().x, extents.maxPoint().y));
    return found;
}

bool Within(const IndexBox& inner, const IndexBox& outer) {
    return outer.min_corner().get<0>() < inner.min_corner().get<0>() &&
           outer.min_corner().get<1>() < inner.min_corner().get<1>() &&
           inner.max_corner().get<0>() < outer.max_corner().get<0>() &&
           inner.max_corner().get<1>() < outer.max_corner().get<1>();
}

// How often the square around a seed is widened (four times each time)
// before its cell is traced among all the edges.
constexpr int kMostWidenings = 6;

// The temporary edges by their boxes, so that a seed's cell is traced among
// the edges near it, not all of them.
class EdgeIndex {
public:
    EdgeIndex(AcDbObjectId boundary, const AcDbObjectIdArray& edgeIds) : boundary(boundary) {
        std::vector<std::pair<IndexBox, AcDbObjectId>> entries;
        bg::assign_inverse(all);
        for (AcDbObjectId id : edgeIds) {
            IndexBox box;
            if (!PlanBox(id, box)) continue;
            entries.emplace_back(box, id);
            bg::expand(all, box);
        }
        IndexBox outline;
        if (PlanBox(boundary, outline)) bg::expand(all, outline);
        tree = bgi::rtree<std::pair<IndexBox, AcDbObjectId>, bgi::rstar<16>>(entries);
    }

    // Traces the cell around SEED among the edges that meet a square around
    // it, widening the square until the cell found lies inside it (then no
    // edge outside could cut it) or, after a few widenings, the square holds
    // every edge. The first polyline made, or the null id.
    AcDbObjectId Trace(const AcGePoint3d& seed, double half) const {
        double reach = 4 * half;
        for (int widenings = 0;; ++widenings, reach *= 4) {
            const IndexBox window(IndexPoint(seed.x - reach, seed.y - reach),
                                  IndexPoint(seed.x + reach, seed.y + reach));
            const bool everything = widenings == kMostWidenings || !(reach > 0) || !std::isfinite(reach) ||
                                    bg::covered_by(all, window);
            AcDbObjectIdArray made;
            if (TraceAmong(seed, half, everything ? all : window, made)) {
                IndexBox found;
                if (everything || (PlanBox(made[0], found) && Within(found, window))) return made[0];
            }
            for (AcDbObjectId& id : made) EraseEntity(id);
            if (everything) return AcDbObjectId();
        }
    }

private:
    // BOUNDARY around the seed from the boundary and the edges that meet
    // WINDOW, with the view on the seed's share of the area, and wider when
    // the first trace finds nothing.
    bool TraceAmong(const AcGePoint3d& seed, double half, const IndexBox& window, AcDbObjectIdArray& made) const {
        SelectSetPacker boundarySet;
        if (boundarySet.Clear() != SelectOk) return false;
        auto addToSet = [&](AcDbObjectId id) {
            ads_name name;
            if (acdbGetAdsName(name, id) == Acad::eOk) acedSSAdd(name, boundarySet.set, boundarySet.set);
        };
        for (auto it = tree.qbegin(bgi::intersects(window)); it != tree.qend(); ++it) addToSet(it->second);
        addToSet(boundary);
        const AcGePoint3d lo(seed.x - half, seed.y - half, 0), hi(seed.x + half, seed.y + half, 0);
        ZoomWindow(lo, hi, 0.6);
        if (TraceBoundary(Plan(seed), made, boundarySet.set)) return true;
        ZoomWindow(lo, hi, 2.5);
        return TraceBoundary(Plan(seed), made, boundarySet.set);
    }

    AcDbObjectId boundary;
    IndexBox all;
    bgi::rtree<std::pair<IndexBox, AcDbObjectId>, bgi::rstar<16>> tree;
};

}  // namespace

void TraceSubareas(AcDbObjectId boundary, const AcDbObjectIdArray& edgeIds, const AcGePoint3dArray& seeds,
                   AcDbObjectIdArray& subareas) {
    subareas.setLogicalLength(0);
    for (int k = 0; k < seeds.length(); ++k) subareas.append(AcDbObjectId());
    double area = 0;
    AcDbCurve* curve = nullptr;
    if (acdbOpenObject(curve, boundary, AcDb::kForRead) == Acad::eOk) {
        if (curve->getArea(area) != Acad::eOk) area = 0;
        curve->close();
    }
    const double half = 0.5 * std::sqrt(std::fabs(area) / seeds.length());
    const EdgeIndex index(boundary, edgeIds);
    // A seed given again shares the subarea traced for it the first time.
    std::map<std::pair<double, double>, int> traced;
    for (int k = 0; k < seeds.length(); ++k) {
        const auto [first, isNew] = traced.emplace(std::make_pair(seeds[k].x, seeds[k].y), k);
        subareas[k] = isNew ? index.Trace(seeds[k], half) : subareas[first->second];
    }
}

bool BuildVoronoiSubareas(AcDbObjectId boundary, const AcGePoint3dArray& seeds, AcDbObjectIdArray& subareas) {
    triangulateio voronoi{};
    ComputeVoronoiDiagram(seeds, voronoi);
    std::vector<AcDbEntity*> edges;
    VoronoiEdgesToEntities(voronoi, edges);
    FreeTriangulateIo(voronoi);
    if (edges.empty()) return false;

    AcDbEntity* outline = nullptr;
    int status = acdbOpenObject(outline, boundary, AcDb::kForRead);
    AcDbObjectIdArray ids;
    if (status == Acad::eOk) {
        ClipVoronoiEdges(outline, edges);
        outline->close();
        status = AppendVoronoiEdges(edges, ids);
    }
    for (AcDbEntity* edge : edges) delete edge;  // those not appended
    if (status == Acad::eOk) TraceSubareas(boundary, ids, seeds, subareas);
    for (AcDbObjectId& id : ids) EraseEntity(id);
    return status == Acad::eOk;
}

namespace {

// Reads (boundary groups): the boundary polyline, the seeds of all groups
// as (x, y, 0) and each group's last seed index.
bool ReadArguments(const resbuf* args, AcDbObjectId& boundary, AcGePoint3dArray& seeds, std::vector<int>& ends) {
    if (!args || !RbToObjectId(args, boundary)) return false;
    AcDbPolyline* pline = nullptr;
    if (acdbOpenObject(pline, boundary, AcDb::kForRead) != Acad::eOk) return false;
    pline->close();
    const resbuf* rb = args->rbnext;
    if (!rb || rb->restype != RTLB) return false;
    for (rb = rb->rbnext; rb && rb->restype != RTLE;) {
        AcGePoint2dArray points;
        const resbuf* next = nullptr;
        if (rb->restype != RTLB || !RbListToPoint2dArray(rb, points, next)) return false;
        for (const AcGePoint2d& p : points) {
            // No number for Triangle, or one its in-circle arithmetic would overflow.
            if (!(std::fabs(p.x) <= kMaxCoordinateReach && std::fabs(p.y) <= kMaxCoordinateReach)) return false;
            seeds.append(AcGePoint3d(p.x, p.y, 0));
        }
        ends.push_back(seeds.length() - 1);
        rb = next;
    }
    return rb && !rb->rbnext;  // the groups' closing, and nothing after it
}

}  // namespace

int ConvergeSubarea(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId boundary;
        AcGePoint3dArray seeds;
        std::vector<int> ends;
        if (!ReadArguments(args, boundary, seeds, ends) || seeds.length() < 2) return acedRetNil();
        AcDbObjectIdArray subareas;
        if (!BuildVoronoiSubareas(boundary, seeds, subareas)) return acedRetNil();

        // ((((x y 0) . "handle") ...) ...): one list per group, a pair per
        // seed; a seed without a subarea has nil for its handle.
        resbuf* head = nullptr;
        resbuf** tail = &head;
        bool complete = true;
        resbuf spare{};  // stands in for a buffer that could not be made
        auto add = [&](int type) -> resbuf& {
            resbuf* rb = complete ? acutNewRb(type) : nullptr;
            if (!rb) {
                complete = false;
                return spare;
            }
            *tail = rb;
            tail = &rb->rbnext;
            return *rb;
        };
        add(RTLB);
        int seed = 0;
        for (int end : ends) {
            add(RTLB);
            for (; seed <= end; ++seed) {
                add(RTLB);
                resbuf& point = add(RT3DPOINT);
                point.resval.rpoint[0] = seeds[seed].x;
                point.resval.rpoint[1] = seeds[seed].y;
                point.resval.rpoint[2] = 0;
                add(RTDOTE);
                ACHAR handle[256] = {};
                const AcDbObjectId id = subareas[seed];
                if (!id.isNull() && id.handle().getIntoAsciiBuffer(handle, 256)) {
                    resbuf& text = add(RTSTR);
                    if (complete) text.resval.rstring = acutNewString(handle);
                } else {
                    add(RTNIL);
                }
                add(RTLE);
            }
            add(RTLE);
        }
        add(RTLE);
        RbListGuardian result(head);
        return complete ? acedRetList(result.head) : acedRetNil();
    });
}
