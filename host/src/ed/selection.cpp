/*
 * Finds the entities a selection picks and runs the interactive dialogue that asks for them.
 * Selector narrows the database's spatial index to a rectangle through candidates and screens each
 * hit with accepts: current space, not erased, layer state and entity filter. Each selection mode
 * then tests geometry: window by extents; crossing, polygon and fence through meets against a
 * polyline boundary; pick by pickDistance within the aperture. Window, crossing, polygon and fence
 * clip their area to the current view first, while all, last and pick do not. selectInteractively
 * reads tokens, sends them to these modes and merges the results into an ordered, duplicate-free
 * list.
 */
#include "ed/selection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

#include "base/wformat.h"
#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "db/blockparts.h"
#include "db/database.h"
#include "db/entity.h"
#include "db/extents.h"
#include "db/keptlines.h"
#include "db/ownedparts.h"
#include "db/polyline.h"
#include "db/slot.h"
#include "db/symboltables.h"
#include "ed/selset.h"
#include "ed/spatialindex.h"
#include "ed/viewwindow.h"

namespace cadhost {

// Normalises two opposite corners given in any order and drops z: (5,1) and (2,4) give minX 2,
// minY 1, maxX 5, maxY 4.
Rect Rect::around(const AcGePoint3d& a, const AcGePoint3d& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The view's centre and size give the rectangle: a view 100 wide centred at x 50 spans x 0 to 100.
Rect viewRect() {
    const ViewChange v = currentView();
    return {v.centerX - v.width / 2, v.centerY - v.height / 2, v.centerX + v.width / 2, v.centerY + v.height / 2};
}

// Scales PICKBOX by the view height over the screen height (SCREENSIZE's second value): PICKBOX 3,
// view height 200 and screen height 600 give 1. A PICKBOX below 1 counts as 1. There is no
// aperture (0) without system variables or with a screen height that is not above zero, which also
// catches NaN.
double pickAperture() {
    const SysVarTable* vars = currentSysVars();
    if (!vars) return 0;
    const double screenHeight = vars->find(L"SCREENSIZE")->point[1];
    if (!(screenHeight > 0)) return 0;
    return std::max<short>(vars->find(L"PICKBOX")->integer, 1) * viewOf(*vars).height / screenHeight;
}

namespace {

// True when the extents lie wholly within the rectangle, edges included; only x and y are
// compared.
bool inside(const Rect& r, const AcDbExtents& e) {
    return e.minPoint().x >= r.minX && e.maxPoint().x <= r.maxX && e.minPoint().y >= r.minY &&
           e.maxPoint().y <= r.maxY;
}

// True when the extents and the rectangle share any point in plan; touching edges count.
bool overlaps(const Rect& r, const AcDbExtents& e) {
    return e.minPoint().x <= r.maxX && e.maxPoint().x >= r.minX && e.minPoint().y <= r.maxY &&
           e.maxPoint().y >= r.minY;
}

// The intersection of two rectangles. When they do not meet, a minimum ends up above its maximum,
// which isEmpty detects.
Rect clip(const Rect& a, const Rect& b) {
    return {std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX), std::min(a.maxY, b.maxY)};
}

bool isEmpty(const Rect& r) { return r.minX > r.maxX || r.minY > r.maxY; }

// Reads pts[0] unguarded, so PTS must not be empty; the callers check for at least two or three
// points first.
Rect boundsOf(const std::vector<AcGePoint2d>& pts) {
    Rect box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const auto& p : pts)
        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
    return box;
}

// A temporary lightweight polyline through the points, used only as an intersection operand;
// CLOSED adds the edge back to the first point.
std::unique_ptr<AcDbPolyline> outline(const std::vector<AcGePoint2d>& pts, bool closed) {
    auto pl = std::make_unique<AcDbPolyline>();
    for (size_t i = 0; i < pts.size(); ++i) pl->addVertexAt(static_cast<unsigned>(i), pts[i]);
    pl->setClosed(closed);
    return pl;
}

std::vector<AcGePoint2d> corners(const Rect& r) {
    return {{r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}};
}

// Even-odd ray casting: each edge that straddles p's height and lies to the right of p flips the
// state. j starts at the last vertex, so the closing edge is tested too. The straddle test ensures
// a.y differs from b.y before the division.
bool pointInPolygon(const AcGePoint2d& p, const std::vector<AcGePoint2d>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const AcGePoint2d& a = poly[i];
        const AcGePoint2d& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Whether the entity's drawn shape meets the region's boundary (or, for an
// open fence, the fence), seen from above: curves by their geometry in plan,
// whatever their heights or plane, block references and dimensions by their
// parts (an attribute definition, which a reference does not draw, left
// out), construction lines kept as read by their rays, texts and points as
// the filled boxes they cover in plan (a box meets a boundary that runs
// through it or has a corner in it).
bool meets(const AcDbEntity* e, const AcDbPolyline& boundary, const std::vector<AcGePoint2d>& region) {
    // Curves intersect the boundary as projected on the XY plane, so their height and plane do not
    // matter; a failed intersection counts as not meeting.
    if (AcDbCurve::cast(e)) {
        AcGePoint3dArray hits;
        return e->intersectWith(&boundary, AcDb::kOnBothOperands, AcGePlane::kXYPlane, hits) == Acad::eOk &&
               !hits.isEmpty();
    }
    // A kept construction line is tested by its rays, anything else by its exploded parts. A
    // failed explode leaves no parts, so the box test below applies instead.
    cadhost::OwnedParts parts = keptLineRays(*e);
    if (parts.empty() && cadhost::explodeOwned(*e, parts) != Acad::eOk) parts.clear();
    if (!parts.empty())
        return std::any_of(parts.begin(), parts.end(), [&](const auto& p) {
            // Recurses part by part, skipping parts a reference does not draw.
            return cadhost::drawnInReference(*p) && meets(p.get(), boundary, region);
        });
    // What is left, such as text or a point, counts as its filled plan box; an entity without
    // extents never meets.
    AcDbExtents ext;
    if (e->getGeomExtents(ext) != Acad::eOk) return false;
    const Rect r{ext.minPoint().x, ext.minPoint().y, ext.maxPoint().x, ext.maxPoint().y};
    const std::vector<AcGePoint2d> box = corners(r);
    // A boundary vertex inside the box means the boundary runs into it even if it never crosses
    // the box's outline, for example a short fence drawn wholly within a text.
    for (const AcGePoint2d& v : region)
        if (v.x >= r.minX && v.x <= r.maxX && v.y >= r.minY && v.y <= r.maxY) return true;
    AcGePoint3dArray hits;
    // Otherwise the box's outline must cross the boundary.
    return outline(box, true)->intersectWith(&boundary, AcDb::kOnBothOperands, hits) == Acad::eOk && !hits.isEmpty();
}

// A point of the entity, for telling inside from outside once it is known
// not to cross a boundary.
AcGePoint2d somePoint(const AcDbEntity* e) {
    // A kept construction line is represented by its first ray.
    const OwnedParts rays = keptLineRays(*e);
    if (!rays.empty()) e = rays.front().get();
    // A curve gives its start point; anything else falls back to the minimum corner of its
    // extents.
    if (auto* c = AcDbCurve::cast(e)) {
        AcGePoint3d p;
        if (c->getStartPoint(p) == Acad::eOk) return {p.x, p.y};
    }
    AcDbExtents ext;
    e->getGeomExtents(ext);
    return {ext.minPoint().x, ext.minPoint().y};
}

// anyState admits every layer, thawed rejects frozen layers, and shown also rejects layers that
// are off. A locked layer is rejected only when rejectLocked is set. An entity whose layer cannot
// be opened is allowed.
bool layerAllows(const AcDbEntity* e, LayerScope scope, bool rejectLocked) {
    const auto* layer = objectOf<AcDbLayerTableRecord>(e->layerId());
    if (!layer) return true;
    const bool seen = scope == LayerScope::anyState ||
                      (!layer->isFrozen() && (scope == LayerScope::thawed || !layer->isOff()));
    return seen && !(rejectLocked && layer->isLocked());
}

}  // namespace

Selector::Selector(AcDbDatabase* db, const EntityFilter* filter, bool rejectLocked)
    : db_(db), filter_(filter), rejectLocked_(rejectLocked) {}

// Selectable means the id opens as an entity, is not erased, has a place in the order, and is
// owned by the current space; the layer scope and any filter then decide. A null database rejects
// everything.
bool Selector::accepts(AcDbObjectId id, LayerScope scope) const {
    const AcDbEntity* e = objectOf<AcDbEntity>(id);
    if (!e || !db_ || id.slot()->erased || id.slot()->order == ObjectSlot::kNoOrder ||
        e->ownerId() != db_->currentSpaceId())
        return false;
    return layerAllows(e, scope, rejectLocked_) && (!filter_ || filter_->matches(e));
}

// The spatial index is created on the database on first use and kept for later selections. Every
// hit is screened by accepts with the shown scope, so callers only refine by geometry. An empty
// rectangle, such as a window clipped away entirely by the view, returns nothing.
std::vector<AcDbObjectId> Selector::candidates(const Rect& r) const {
    if (!db_ || isEmpty(r)) return {};
    DatabaseImpl& impl = db_->impl();
    if (!impl.selectionIndex) impl.selectionIndex = std::make_shared<SpatialIndex>();
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : impl.selectionIndex->query(*db_, PlanBox({r.minX, r.minY}, {r.maxX, r.maxY}), true))
        if (accepts(id)) out.push_back(id);
    return out;
}

// Window selects only entities whose whole extents lie in the visible part of R; an entity without
// extents is never window-selected.
std::vector<AcDbObjectId> Selector::window(const Rect& r) const {
    const Rect seen = clip(r, viewRect());
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : candidates(seen)) {
        AcDbExtents ext;
        if (objectOf<AcDbEntity>(id)->getGeomExtents(ext) == Acad::eOk && inside(seen, ext)) out.push_back(id);
    }
    return out;
}

// A bounded entity whose extents miss the area is skipped cheaply, and one wholly inside is taken
// without a geometry test. The rest, including unbounded ones such as rays, go through meets
// against the rectangle's outline.
std::vector<AcDbObjectId> Selector::crossing(const Rect& r) const {
    const Rect seen = clip(r, viewRect());
    const auto boundary = outline(corners(seen), true);
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : candidates(seen)) {
        const AcDbEntity* e = objectOf<AcDbEntity>(id);
        AcDbExtents ext;
        const bool bounded = e->getGeomExtents(ext) == Acad::eOk;  // a ray has no extents
        if (bounded && !overlaps(seen, ext)) continue;
        if ((bounded && inside(seen, ext)) || meets(e, *boundary, corners(seen))) out.push_back(id);
    }
    return out;
}

// Fewer than three points make no polygon. An entity that crosses the boundary is taken only in
// crossing mode. One that does not cross lies wholly inside or wholly outside, so a single point
// of it decides.
std::vector<AcDbObjectId> Selector::polygon(const std::vector<AcGePoint2d>& pts, bool crossingMode) const {
    if (pts.size() < 3) return {};
    const auto boundary = outline(pts, true);
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : candidates(clip(boundsOf(pts), viewRect()))) {
        const AcDbEntity* e = objectOf<AcDbEntity>(id);
        const bool crosses = meets(e, *boundary, pts);
        if (crosses ? crossingMode : pointInPolygon(somePoint(e), pts)) out.push_back(id);
    }
    return out;
}

// The fence is an open polyline and needs at least two points; an entity is taken when the
// polyline meets its shape.
std::vector<AcDbObjectId> Selector::fence(const std::vector<AcGePoint2d>& pts) const {
    if (pts.size() < 2) return {};
    const auto line = outline(pts, false);
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : candidates(clip(boundsOf(pts), viewRect())))
        if (meets(objectOf<AcDbEntity>(id), *line, pts)) out.push_back(id);
    return out;
}

// Walks entityOrder directly, ignoring the view and the spatial index, so results come in that
// order.
std::vector<AcDbObjectId> Selector::all(LayerScope scope) const {
    std::vector<AcDbObjectId> out;
    if (!db_) return out;
    for (ObjectSlot* slot : db_->impl().entityOrder)
        if (accepts(AcDbObjectId(slot), scope)) out.emplace_back(slot);
    return out;
}

// Searches entityOrder from the end for the first entity selectable on shown layers.
std::optional<AcDbObjectId> Selector::last() const {
    if (!db_) return std::nullopt;
    const auto& order = db_->impl().entityOrder;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (accepts(AcDbObjectId(*it))) return AcDbObjectId(*it);
    return std::nullopt;
}

std::optional<double> pickDistance(const AcDbEntity* e, const AcGePoint3d& p) {
    if (!e) return std::nullopt;
    // A kept construction line measures by its nearest ray.
    if (const OwnedParts rays = keptLineRays(*e); !rays.empty()) {
        std::optional<double> nearest;
        for (const auto& ray : rays)
            if (const std::optional<double> d = pickDistance(ray.get(), p); d && (!nearest || *d < *nearest)) nearest = d;
        return nearest;
    }
    AcGePoint3d near;
    // Seen from above: the nearest point in plan, whatever the curve's height.
    if (auto* c = AcDbCurve::cast(e); c && c->getClosestPointTo(p, AcGeVector3d::kZAxis, near) == Acad::eOk)
        return std::hypot(near.x - p.x, near.y - p.y);
    AcDbExtents ext;
    if (e->getGeomExtents(ext) != Acad::eOk) return std::nullopt;
    // Each axis gives 0 within the box's span, otherwise the gap to the nearer edge. For a box x
    // 0..10 and a point at x 13 with y inside, dx is 3, dy is 0 and the distance is 3.
    const double dx = std::max({ext.minPoint().x - p.x, 0.0, p.x - ext.maxPoint().x});
    const double dy = std::max({ext.minPoint().y - p.y, 0.0, p.y - ext.maxPoint().y});
    return std::hypot(dx, dy);
}

// The best distance starts at the aperture, so nothing farther qualifies, and <= lets a later
// candidate at an equal distance win. A zero aperture still finds an entity the point lies exactly
// on.
std::optional<AcDbObjectId> Selector::pick(const AcGePoint3d& p) const {
    const double a = pickAperture();
    std::optional<AcDbObjectId> best;
    double bestDistance = a;
    for (AcDbObjectId id : candidates({p.x - a, p.y - a, p.x + a, p.y + a})) {
        const std::optional<double> d = pickDistance(objectOf<AcDbEntity>(id), p);
        if (d && *d <= bestDistance) {
            bestDistance = *d;
            best = id;
        }
    }
    return best;
}

// ---- the interactive dialogue ----

namespace {

// Collects plan points until Enter once at least MINIMUM are given; an earlier Enter is ignored. U
// or UNDO drops the last point, and Cancel abandons. FIRST is used only while no point is held.
std::optional<std::vector<AcGePoint2d>> readPoints(CommandInput& input, const std::wstring& first, size_t minimum) {
    std::vector<AcGePoint2d> pts;
    for (;;) {
        CmdToken t = input.next(pts.empty() ? first : L"\nSpecify endpoint of line or [Undo]: ");
        if (t.kind == CmdToken::Kind::Cancel) return std::nullopt;
        if (t.kind == CmdToken::Kind::Enter) {
            if (pts.size() >= minimum) return pts;
            continue;
        }
        if (t.isKeyword(L"U") || t.isKeyword(L"UNDO")) {
            if (!pts.empty()) pts.pop_back();
            continue;
        }
        if (auto p = t.asPoint()) pts.emplace_back(p->x, p->y);
        else transcriptWrite(L"\nInvalid point.");
    }
}

// Repeats the prompt until it gets a point or a Cancel.
std::optional<AcGePoint3d> readCorner(CommandInput& input, const std::wstring& prompt) {
    for (;;) {
        CmdToken t = input.next(prompt);
        if (t.kind == CmdToken::Kind::Cancel) return std::nullopt;
        if (auto p = t.asPoint()) return p;
        transcriptWrite(L"\nInvalid point.");
    }
}

// The entity a handle names, if it is selectable.
std::optional<AcDbObjectId> byHandle(AcDbDatabase* db, const std::wstring& text, const Selector& s) {
    // Only 1 to 16 hex digits are looked up as a handle; any other word falls through to the
    // invalid-selection message.
    if (!db || text.empty() || text.size() > 16 || text.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
        return std::nullopt;
    AcDbObjectId id;
    // A handle that does not resolve, or names an entity that is not selectable, gives nullopt.
    if (db->getAcDbObjectId(id, false, AcDbHandle(text.c_str())) != Acad::eOk || !s.accepts(id)) return std::nullopt;
    return id;
}

}  // namespace

// CHOSEN keeps the selection order and MEMBERS makes duplicate checks cheap. REMOVING switches
// between adding and taking away, and every mode's result goes through the same merge below.
std::optional<std::vector<AcDbObjectId>> selectInteractively(const Selector& s, CommandInput& input,
                                                            const SelectDialogue& dialogue) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    std::vector<AcDbObjectId> chosen;
    std::unordered_set<AcDbObjectId> members;
    bool removing = false;
    for (;;) {
        CmdToken t = input.next(removing ? dialogue.removePrompt : dialogue.selectPrompt);
        if (t.kind == CmdToken::Kind::Cancel) return std::nullopt;
        if (t.kind == CmdToken::Kind::Enter) return chosen;

        std::vector<AcDbObjectId> found;
        // An entity name or a whole selection set given as a token is screened by accepts like any
        // other find.
        if (t.kind == CmdToken::Kind::Entity || t.kind == CmdToken::Kind::SelectionSet) {
            std::vector<AcDbObjectId> named;
            if (t.kind == CmdToken::Kind::Entity) {
                AcDbObjectId id;
                if (acdbGetObjectId(id, t.name) == Acad::eOk) named.push_back(id);
            } else {
                Adesk::Int32 n = 0;
                acedSSLength(t.name, &n);
                for (Adesk::Int32 i = 0; i < n; ++i) {
                    ads_name e;
                    AcDbObjectId id;
                    if (acedSSName(t.name, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) named.push_back(id);
                }
            }
            for (AcDbObjectId id : named)
                if (s.accepts(id)) found.push_back(id);
        } else if (t.isKeyword(L"W") || t.isKeyword(L"WINDOW") || t.isKeyword(L"C") || t.isKeyword(L"CROSSING")) {
            const bool crossing = t.isKeyword(L"C") || t.isKeyword(L"CROSSING");
            auto a = readCorner(input, L"\nSpecify first corner: ");
            // Cancelling either corner cancels the whole dialogue.
            auto b = a ? readCorner(input, L"\nSpecify opposite corner: ") : std::nullopt;
            if (!b) return std::nullopt;
            found = crossing ? s.crossing(Rect::around(*a, *b)) : s.window(Rect::around(*a, *b));
        } else if (t.isKeyword(L"WP") || t.isKeyword(L"CP")) {
            auto pts = readPoints(input, L"\nFirst polygon point: ", 3);
            if (!pts) return std::nullopt;
            found = s.polygon(*pts, t.isKeyword(L"CP"));
        } else if (t.isKeyword(L"F") || t.isKeyword(L"FENCE")) {
            auto pts = readPoints(input, L"\nFirst fence point: ", 2);
            if (!pts) return std::nullopt;
            found = s.fence(*pts);
        } else if (t.isKeyword(L"ALL")) {
            // ALL takes entities on thawed layers, whether on or off, across the whole drawing.
            found = s.all(LayerScope::thawed);
        } else if (t.isKeyword(L"L") || t.isKeyword(L"LAST")) {
            if (auto id = s.last()) found.push_back(*id);
        } else if (t.isKeyword(L"R") || t.isKeyword(L"REMOVE")) {
            removing = true;
            continue;
        } else if (t.isKeyword(L"A") || t.isKeyword(L"ADD")) {
            removing = false;
            continue;
        } else if (auto p = t.asPoint()) {
            if (auto id = s.pick(*p)) {
                found.push_back(*id);
            } else {  // nothing there: the point is the first corner of a window
                auto b = readCorner(input, L"\nSpecify opposite corner: ");
                if (!b) return std::nullopt;
                const Rect r = Rect::around(*p, *b);
                found = b->x >= p->x ? s.window(r) : s.crossing(r);  // drawn leftwards: crossing
            }
        } else if (auto id = byHandle(db, t.text, s)) {
            found.push_back(*id);
        } else {
            transcriptWrite(
                L"\n*Invalid selection*\nExpects a point or Window/Last/Crossing/ALL/Fence/WPolygon/CPolygon/Add/Remove");
            continue;
        }

        // CHANGED counts only real changes: removing a non-member or re-adding a member does not
        // count, though found.size() still reports them.
        size_t changed = 0;
        for (AcDbObjectId id : found) {
            if (removing) {
                if (members.erase(id)) {
                    // MEMBERS and CHOSEN always hold the same ids, so this find always succeeds.
                    chosen.erase(std::find(chosen.begin(), chosen.end(), id));
                    ++changed;
                }
            } else if (members.insert(id).second) {
                chosen.push_back(id);
                ++changed;
            }
        }
        if (removing)
            transcriptWrite(wformat(L"\n%d found, %d removed, %d total", static_cast<int>(found.size()),
                                     static_cast<int>(changed), static_cast<int>(chosen.size())));
        else
            transcriptWrite(wformat(L"\n%d found, %d total", static_cast<int>(found.size()), static_cast<int>(chosen.size())));
        // In single mode, the first find that leaves anything chosen ends the dialogue; an empty
        // find keeps asking.
        if (dialogue.single && !chosen.empty()) return chosen;
    }
}

}  // namespace cadhost
