// (Geo_Meshing2 boundary layers reserved angle spacing [base]): a square grid
// over a closed boundary, its lines drawn clipped to the boundary, and every
// cell piece inside it with its centroid and corners on the terrain model.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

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
#include "planview.h"
#include "ge/matrix3d.h"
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
    const bool ok = curve->isClosed() && SetFromEntityInPlan(ring, curve) == Acad::eOk;
    curve->close();
    return ok && ring.GetArea() > 0 && !ring.IsSelfIntersecting(AcGeContext::gTol);
}

template <class T>
void DeleteAll(AcArray<T*>& items) {
    for (T* item : items) delete item;
    items.setLogicalLength(0);
}

// The piece's centroid with its elevation (0 off the model), then its
// vertices that lie on the model with theirs.
resbuf* PieceOnModel(const Ring& piece, const GxDem& model) {
    // Worked out with the first vertex at the origin, for precision far from it.
    const AcGePoint2d first = piece.Vertices()[0];
    Ring shifted(piece);
    shifted.TransformBy(AcGeMatrix3d::translation(AcGeVector3d(-first.x, -first.y, 0.0)));
    AcGePoint2d centroid = first;
    double area = 0;
    if (shifted.GetCentroid(centroid, area)) centroid = first + centroid.asVector();
    AcGePoint3dArray points;
    double z = 0;
    points.append(AcGePoint3d(centroid.x, centroid.y, model.ComputeElevationAt(centroid, z) ? z : 0.0));
    for (const AcGePoint2d& v : piece.Vertices())
        if (model.ComputeElevationAt(v, z)) points.append(AcGePoint3d(v.x, v.y, z));
    return Point3dArrayToRbList(points);
}

// The plan box of a line string's vertices.
struct Box {
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    explicit Box(const GxLineString& line) {
        for (const AcGePoint2d& p : line.Vertices()) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    bool Meets(const Box& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
};

// The boundary cut into bands one grid cell wide, each widened by a quarter
// cell on every side: band b holds the cells and the grid line of row (or
// column) b. A cell or a grid line is intersected with the few pieces of
// its band instead of the whole boundary, so that its cost does not grow
// with the boundary's length. The bands are cut by halving ranges of bands
// (each range a little wider than the ranges it is halved into, so no two
// cuts run along one line), which costs the boundary's length once per
// halving. Neither the cells' edges nor the grid lines meet a band's own
// edges: the pieces give what the whole boundary gives.
class GridBands {
public:
    // Bands of LENGTH cells along ALONG (a cell's side), COUNT of them
    // stacked across ACROSS, from ORIGIN.
    GridBands(const Ring& ring, const AcGePoint2d& origin, const AcGeVector2d& along, const AcGeVector2d& across,
              int length, int count)
        : origin(origin), along(along), across(across), length(length), bands(count) {
        std::vector<std::unique_ptr<Ring>> whole;
        whole.emplace_back(new Ring(ring));
        Halve(std::move(whole), 0, count);
    }

    // The pieces of the boundary inside CELL, a cell of band B, appended to PIECES.
    void Intersect(int b, const Ring& cell, AcArray<Ring*>& pieces) const {
        const Box box(cell);
        for (const Piece& piece : bands[b]) {
            if (!piece.box.Meets(box)) continue;
            AcArray<Ring*> found;
            if (piece.ring->GetIntersectionRings(cell, found) == Acad::eOk) pieces.append(found);
            else DeleteAll(found);
        }
    }

    // The parts inside the boundary of LINE, the grid line of band B, filed
    // as the whole boundary's clip files them (from the line's end back);
    // false, with nothing filed, when the clip fails.
    bool Clip(int b, const GxLineString& line, AcArray<GxLineString*>& inside) const {
        const Box box(line);
        AcArray<GxLineString*> found, outside;
        bool clipped = true;
        for (const Piece& piece : bands[b])
            if (clipped && piece.box.Meets(box))
                clipped = piece.ring->ClipLineString(line, found, outside, AcGeContext::gTol) == Acad::eOk;
        DeleteAll(outside);
        if (!clipped) {
            DeleteAll(found);
            return false;
        }
        const AcGePoint2d start = line.Vertices()[0];
        std::sort(found.begin(), found.end(), [&](const GxLineString* p, const GxLineString* q) {
            return start.distanceTo(p->Vertices()[0]) > start.distanceTo(q->Vertices()[0]);
        });
        inside.append(found);
        return true;
    }

private:
    struct Piece {
        std::unique_ptr<Ring> ring;
        Box box;
    };

    // PIECES, the boundary within the range of bands [LO, HI), cut into the
    // pieces of each band of the range.
    void Halve(std::vector<std::unique_ptr<Ring>> pieces, int lo, int hi) {
        if (hi - lo == 1) {
            for (std::unique_ptr<Ring>& piece : pieces) {
                const Box box(*piece);
                bands[lo].push_back({std::move(piece), box});
            }
            return;
        }
        const int mid = lo + (hi - lo) / 2;
        for (const auto& [from, to] : {std::pair(lo, mid), std::pair(mid, hi)}) {
            const Ring range = Range(from, to);
            std::vector<std::unique_ptr<Ring>> within;
            for (const std::unique_ptr<Ring>& piece : pieces) {
                AcArray<Ring*> found;
                if (piece->GetIntersectionRings(range, found) != Acad::eOk) DeleteAll(found);
                for (Ring* f : found) within.emplace_back(f);
            }
            Halve(std::move(within), from, to);
        }
    }

    // The ring around the bands [LO, HI) and a margin: a quarter cell for a
    // single band, more (below three quarters) for a wider range.
    Ring Range(int lo, int hi) const {
        const double margin = 0.25 + 0.5 * (1.0 - 1.0 / (hi - lo));
        const auto at = [&](double s, double t) { return origin + along * s + across * t; };
        const double s0 = -margin, s1 = length + margin, t0 = lo - margin, t1 = hi + margin;
        const AcGePoint2d corners[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
        Ring ring;
        ring.SetPoints(corners, corners + 4);
        return ring;
    }

    AcGePoint2d origin;
    AcGeVector2d along, across;
    int length;
    std::vector<std::vector<Piece>> bands;
};

// Draws the inside parts of LINE (filed by BANDS as band B's grid line) as new lines.
void DrawClipped(const GridBands& bands, int b, const AcGePoint2d& a, const AcGePoint2d& z,
                 AcDbObjectIdArray& lines) {
    GxLineString line;
    const AcGePoint2d ends[2] = {a, z};
    line.SetPoints(ends, ends + 2);
    AcArray<GxLineString*> inside;
    if (bands.Clip(b, line, inside)) {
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

        const GridBands rows(ring, origin, u * step, v * step, nu, nv);
        AcDbObjectIdArray lines;
        for (int j = 0; j < nv; ++j) {
            const AcGePoint2d from = origin + v * (j * step);
            DrawClipped(rows, j, from, from + u * (nu * step), lines);
        }
        {
            const GridBands columns(ring, origin, v * step, u * step, nv, nu);
            for (int i = 0; i < nu; ++i) {
                const AcGePoint2d from = origin + u * (i * step);
                DrawClipped(columns, i, from, from + v * (nv * step), lines);
            }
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
                rows.Intersect(k, cell, pieces);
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
