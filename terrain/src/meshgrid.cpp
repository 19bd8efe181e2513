// (Geo_Meshing2 boundary layers reserved angle spacing [base]): a square grid
// over a closed boundary, its lines drawn clipped to the boundary, and every
// cell piece inside it with its centroid and corners on the terrain model.
#include <cmath>
#include <memory>
#include <numbers>

#include "commands.h"
#include "db/adsname.h"
#include "db/database.h"
#include "db/line.h"
#include "dbroutines.h"
#include "dem.h"
#include "demparser.h"
#include "ed/selset.h"
#include "gridreach.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "ring.h"

namespace {

// More grid cells than this are refused.
constexpr double kMaxMeshCells = 250000;
constexpr double kHalfPi = std::numbers::pi / 2;

using Ring = IRing<GxLineString>;

struct MeshRequest {
    AcDbObjectId boundary;
    CString layers;
    double angle = 0, spacing = 0;
    bool hasBase = false;
    AcGePoint3d base;
};

bool ReadRequest(const resbuf* args, MeshRequest& r) {
    double reserved = 0;
    if (RbUnpackArgs(args, {{RTENAME, &r.boundary}, {RTSTR, &r.layers}, {RTREAL, &reserved}, {RTREAL, &r.angle},
                            {RTREAL, &r.spacing}}))
        return true;
    r.hasBase = true;
    return RbUnpackArgs(args, {{RTENAME, &r.boundary}, {RTSTR, &r.layers}, {RTREAL, &reserved},
                               {RTREAL, &r.angle}, {RTREAL, &r.spacing}, {RT3DPOINT, &r.base}});
}

// Reads the boundary as a ring with a positive area that does not cross
// itself; false for anything else.
bool ReadBoundary(AcDbObjectId id, Ring& ring) {
    AcDbCurve* curve = nullptr;
    if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return false;
    const bool ok = curve->isClosed() && ring.SetFromEntity(curve) == Acad::eOk;
    curve->close();
    return ok && ring.GetArea() > 0 && !ring.IsSelfIntersecting(AcGeContext::gTol);
}

template <class T>
void DeleteAll(AcArray<T*>& items) {
    for (T* item : items) delete item;
    items.setLogicalLength(0);
}

// Draws the part of the line from A to B inside the ring as new lines.
void DrawClipped(const Ring& ring, const AcGePoint2d& a, const AcGePoint2d& b, AcDbObjectIdArray& lines) {
    GxLineString line;
    const AcGePoint2d ends[2] = {a, b};
    line.SetPoints(ends, ends + 2);
    AcArray<GxLineString*> inside, outside;
    if (ring.ClipLineString(line, inside, outside, AcGeContext::gTol) == Acad::eOk) {
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        for (GxLineString* piece : inside) {
            if (piece->VertexCount() < 2) continue;
            const AcGePoint2d p = piece->Vertices()[0], q = piece->Vertices()[1];
            auto* entity = new AcDbLine(AcGePoint3d(p.x, p.y, 0), AcGePoint3d(q.x, q.y, 0));
            if (AddToCurrentSpace(entity, db) == Acad::eOk) {
                lines.append(entity->objectId());
                entity->close();
            } else {
                delete entity;
            }
        }
    }
    DeleteAll(inside);
    DeleteAll(outside);
}

// The piece's centroid with its elevation (0 off the model), then its
// vertices that lie on the model with theirs.
resbuf* PieceOnModel(const Ring& piece, const GxDem& model) {
    AcGePoint2d centroid;
    double area = 0;
    if (!piece.GetCentroid(centroid, area)) centroid = piece.Vertices()[0];
    AcGePoint3dArray points;
    double z = 0;
    points.append(AcGePoint3d(centroid.x, centroid.y, model.ComputeElevationAt(centroid, z) ? z : 0.0));
    for (const AcGePoint2d& v : piece.Vertices())
        if (model.ComputeElevationAt(v, z)) points.append(AcGePoint3d(v.x, v.y, z));
    return Point3dArrayToRbList(points);
}

}  // namespace

int Geo_Meshing2(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        MeshRequest request;
        Ring ring;
        if (!ReadRequest(args, request) || !(request.angle >= 0 && request.angle < kHalfPi) ||
            !(request.spacing > 0) || !std::isfinite(request.spacing) || !ReadBoundary(request.boundary, ring))
            return acedRetNil();
        const double step = request.spacing;

        AcGePoint2d base(request.base.x, request.base.y);
        if (!request.hasBase) {
            double area = 0;
            if (!ring.GetCentroid(base, area)) base = ring.Vertices()[0];
        } else if (ring.PointContainment(base, AcGeContext::gTol) == -1) {
            return acedRetNil();
        }

        const AcGeVector2d u = AcGeVector2d(1, 0).rotateBy(request.angle).normal(AcGeContext::gTol);
        const AcGeVector2d v = AcGeVector2d(0, 1).rotateBy(request.angle).normal(AcGeContext::gTol);
        AcGePoint2d c[4];
        if (ring.GetOrientedBoundingBox(u, c) != Acad::eOk) return acedRetNil();

        // The grid's origin: whole steps back from the base point to the
        // box's lower left corner, so that a grid node lies on the base.
        const double k1 = std::ceil(std::fabs((base - c[0]).dotProduct(u)) / step);
        const double k2 = std::ceil(std::fabs((base - c[0]).dotProduct(v)) / step);
        const AcGePoint2d origin = base - u * (k1 * step) - v * (k2 * step);
        const double cellsU = std::ceil(origin.distanceTo(c[1]) / step);
        const double cellsV = std::ceil(origin.distanceTo(c[3]) / step);
        // Counted as reals first, so that no count overflows an integer.
        if (!(cellsU * cellsV <= kMaxMeshCells) || cellsU + cellsV == 1) return acedRetNil();
        const int nu = static_cast<int>(cellsU), nv = static_cast<int>(cellsV);
        const AcGePoint2d grid[4] = {origin, origin + u * (nu * step), origin + u * (nu * step) + v * (nv * step),
                                     origin + v * (nv * step)};
        if (!IsGridExact(grid, step, c)) return acedRetNil();

        AcDbObjectIdArray lines;
        for (int j = 0; j < nv; ++j) {
            const AcGePoint2d from = origin + v * (j * step);
            DrawClipped(ring, from, from + u * (nu * step), lines);
        }
        for (int i = 0; i < nu; ++i) {
            const AcGePoint2d from = origin + u * (i * step);
            DrawClipped(ring, from, from + v * (nv * step), lines);
        }

        ads_name set = {0, 0};
        if (acedSSAdd(nullptr, nullptr, set) != RTNORM) return acedRetNil();
        for (AcDbObjectId id : lines) {
            ads_name name;
            if (acdbGetAdsName(name, id) != Acad::eOk || acedSSAdd(name, set, set) != RTNORM) {
                acedSSFree(set);
                return acedRetNil();
            }
        }

        // The terrain around the boundary: its box widened by five steps.
        AcGePoint2dArray area;
        area.append(c[0] - (u + v) * (5 * step));
        area.append(c[1] + (u - v) * (5 * step));
        area.append(c[2] + (u + v) * (5 * step));
        area.append(c[3] + (v - u) * (5 * step));
        GxDemParser_KVT parser(5.0);
        parser.SetLayers(request.layers);
        GxDem model;
        {
            RbListGuardian filter(parser.BuildFilter(kGxAllTerrain));
            parser.BuildDemInPolygon(area, model, filter.head);  // no model: every point off it
        }

        RbListGuardian answer(acutNewRb(RTPICKS));
        if (!answer.head) {
            acedSSFree(set);
            return acedRetNil();
        }
        answer.head->resval.rlname[0] = set[0];
        answer.head->resval.rlname[1] = set[1];
        resbuf* tail = answer.head;
        auto append = [&](resbuf* chain) {
            if (!chain) return false;
            tail->rbnext = chain;
            while (tail->rbnext) tail = tail->rbnext;
            return true;
        };
        bool complete = append(acutNewRb(RTLB));
        for (int k = 0; k < nv && complete; ++k)
            for (int i = 0; i < nu && complete; ++i) {
                const AcGePoint2d p = origin + u * (i * step) + v * (k * step);
                const AcGePoint2d corners[4] = {p, p + u * step, p + u * step + v * step, p + v * step};
                Ring cell;
                cell.SetPoints(corners, corners + 4);
                AcArray<Ring*> pieces;
                if (ring.GetIntersectionRings(cell, pieces) == Acad::eOk)
                    for (Ring* piece : pieces)
                        if (complete && piece->VertexCount() > 0) complete = append(PieceOnModel(*piece, model));
                DeleteAll(pieces);
            }
        if (!complete || !append(acutNewRb(RTLE))) {
            acedSSFree(set);
            return acedRetNil();
        }
        return acedRetList(answer.head);
    });
}
