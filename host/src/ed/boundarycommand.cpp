// BOUNDARY: closed lightweight polylines around picked points, traced from
// the visible entities or from a boundary set chosen in the advanced options.
#include <algorithm>
#include <memory>
#include <optional>

#include "base/wformat.h"
#include "cadhost/transcript.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/extents.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/slot.h"
#include "ed/boundary.h"
#include "ed/hostcommand.h"
#include "ed/selection.h"

namespace cadhost {
namespace {

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// The boundary set chosen with the advanced options; none: everything visible.
using ChosenSet = std::optional<std::vector<AcDbObjectId>>;

// The advanced options; false when cancelled.
bool advancedOptions(CommandInput& in, ChosenSet& chosen) {
    for (;;) {
        const CmdToken t = in.next(L"\nEnter an option [Boundary set/Island detection/Object type]: ");
        if (t.kind == CmdToken::Kind::Cancel) return false;
        if (t.kind == CmdToken::Kind::Enter) return true;
        if (!t.isKeyword(L"B") && !t.isKeyword(L"BOUNDARY")) {
            transcriptWrite(L"\nInvalid option keyword.");  // island detection and object type are not offered
            continue;
        }
        const CmdToken c = in.next(L"\nSpecify candidate set for boundary [New/Everything] <Everything>: ");
        if (c.kind == CmdToken::Kind::Cancel) return false;
        if (c.isKeyword(L"N") || c.isKeyword(L"NEW")) {
            auto ids = selectInteractively(Selector(workingDb(), nullptr, false), in, SelectDialogue());
            if (!ids) return false;
            chosen = std::move(*ids);
        } else if (c.kind == CmdToken::Kind::Enter || c.isKeyword(L"E") || c.isKeyword(L"EVERYTHING")) {
            chosen.reset();
        } else {
            transcriptWrite(L"\nInvalid option keyword.");
        }
    }
}

bool overlaps(const Rect& r, const AcDbExtents& e) {
    return e.minPoint().x <= r.maxX && e.maxPoint().x >= r.minX && e.minPoint().y <= r.maxY &&
           e.maxPoint().y >= r.minY;
}

// The entities a trace may use: the chosen set, or every selectable entity
// that reaches into the view.
BoundarySet boundarySet(const ChosenSet& chosen, const Rect& view) {
    BoundarySet set;
    if (chosen) {
        // Sorted for lookup: one block, cheap to make for every point.
        auto members = std::make_shared<std::vector<AcDbObjectId>>(*chosen);
        std::sort(members->begin(), members->end());
        set.admit = [members](AcDbObjectId id) { return std::binary_search(members->begin(), members->end(), id); };
        for (AcDbObjectId id : *chosen)
            if (objectOf<AcDbRay>(id)) set.rays.push_back(id);
        return set;
    }
    auto selector = std::make_shared<Selector>(workingDb(), nullptr, false);
    set.admit = [selector, view](AcDbObjectId id) {
        AcDbExtents ext;
        return selector->accepts(id) && objectOf<AcDbEntity>(id)->getGeomExtents(ext) == Acad::eOk &&
               overlaps(view, ext);
    };
    for (AcDbObjectId id : selector->all(LayerScope::shown))
        if (objectOf<AcDbRay>(id)) set.rays.push_back(id);
    return set;
}

// Traces around P, adding what it finds to MADE.
void traceAt(const AcGePoint3d& p, const ChosenSet& chosen, std::vector<BoundaryLoop>& made) {
    const Rect view = viewRect();
    if (!(p.x >= view.minX && p.x <= view.maxX && p.y >= view.minY && p.y <= view.maxY)) {
        transcriptWrite(L"\nPoint is outside of the view.");
        return;
    }
    if (!chosen) transcriptWrite(L"\nSelecting everything visible...");
    transcriptWrite(L"\nAnalyzing the selected data...\nAnalyzing internal islands...");
    std::vector<BoundaryLoop> loops;
    const double reach = std::max(view.maxX - view.minX, view.maxY - view.minY) / 4;
    const TraceResult result = traceBoundary(*workingDb(), boundarySet(chosen, view), {p.x, p.y}, reach, loops);
    if (result != TraceResult::Found) {
        transcriptWrite(L"\nValid hatch boundary not found.");
        return;
    }
    made.insert(made.end(), loops.begin(), loops.end());
}

// Appends the loops to the current space as closed lightweight polylines on
// the current layer; how many were appended.
int appendLoops(const std::vector<BoundaryLoop>& loops) {
    AcDbDatabase* db = workingDb();
    AcDbBlockTableRecord* space = nullptr;
    if (loops.empty() || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) return 0;
    int made = 0;
    for (const BoundaryLoop& loop : loops) {
        auto pline = std::make_unique<AcDbPolyline>(static_cast<unsigned>(loop.points.size()));
        for (size_t i = 0; i < loop.points.size(); ++i)
            pline->addVertexAt(static_cast<unsigned>(i), loop.points[i], loop.bulges[i]);
        pline->setClosed(true);
        pline->setDatabaseDefaults(db);
        if (space->appendAcDbEntity(pline.get()) == Acad::eOk) {
            pline.release()->close();
            ++made;
        }
    }
    space->close();
    return made;
}

void boundary(CommandInput& in) {
    ChosenSet chosen;
    std::vector<BoundaryLoop> made;
    for (;;) {
        const CmdToken t = in.next(L"\nPick internal point or [Advanced options]: ");
        if (t.kind == CmdToken::Kind::Cancel) return;
        if (t.kind == CmdToken::Kind::Enter) break;
        if (t.isKeyword(L"A") || t.isKeyword(L"ADVANCED")) {
            if (!advancedOptions(in, chosen)) return;
        } else if (auto p = t.asPoint()) {
            traceAt(*p, chosen, made);
        } else {
            transcriptWrite(L"\nPoint or option keyword required.");
        }
    }
    const int count = appendLoops(made);
    transcriptWrite(wformat(L"\nBOUNDARY created %d polyline%ls", count, count == 1 ? L"" : L"s"));
}

}  // namespace

void registerBoundaryCommand() { registerHostCommandWithInput(L"BOUNDARY", boundary); }

}  // namespace cadhost
