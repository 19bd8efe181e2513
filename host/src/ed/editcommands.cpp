// The host's editing commands: ZOOM, ERASE and MOVE, typed or sent by a
// program.
#include <cmath>

#include "base/wformat.h"
#include "cadhost/lisp.h"
#include "cadhost/resbufs.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/database.h"
#include "db/entity.h"
#include "db/extents.h"
#include "ed/hostcommand.h"
#include "ed/selection.h"
#include "ed/selset.h"
#include "lisp/ownedchain.h"

namespace cadhost {
namespace {

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// The box of everything a selection could find, in or out of the view.
bool drawingExtents(AcDbExtents& all) {
    // Only entities on shown layers count. Those that fail to open or give no geometric extents
    // add nothing, and false means none contributed.
    const Selector everything(workingDb(), nullptr, false);
    for (AcDbObjectId id : everything.all(LayerScope::shown)) {
        AcDbEntity* e = nullptr;
        if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
        AcDbExtents ext;
        if (e->getGeomExtents(ext) == Acad::eOk) all.addExt(ext);
        e->close();
    }
    return !all.isEmpty();
}

void zoomWindow(const AcGePoint3d& a, const AcGePoint3d& b) {
    // The centre is the midpoint, and height and width are the absolute differences: corners (0,0)
    // and (10,4) give centre (5,2), height 4 and width 10. When showView refuses the window,
    // "*Invalid window*" is written.
    if (!showView((a.x + b.x) / 2, (a.y + b.y) / 2, std::fabs(a.y - b.y), std::fabs(a.x - b.x)))
        transcriptWrite(L"\n*Invalid window*");
}

}  // namespace

bool showExtents() {
    AcDbExtents ext;
    // Returns false, with the view unchanged, when nothing in the drawing has extents.
    if (!drawingExtents(ext)) return false;
    const AcGePoint3d low = ext.minPoint(), high = ext.maxPoint();
    // Extents that are a single point: the view of the size it has, there.
    if (low.x == high.x && low.y == high.y) showView(low.x, low.y, currentView().height, 0);
    else zoomWindow(low, high);
    return true;
}

namespace {

void zoom(CommandInput& in) {
    CmdToken t = in.next(L"\nSpecify corner of window, enter a scale factor (nX or nXP), or\n"
                         L"[All/Center/Extents/Previous/Window] <real time>: ");
    // Enter and Cancel both end ZOOM without changing the view.
    if (t.kind == CmdToken::Kind::Cancel || t.kind == CmdToken::Kind::Enter) return;
    // Taken before any change, so the Center default height and the nX factor both refer to the
    // view as it was.
    const ViewChange now = currentView();
    if (t.isKeyword(L"C") || t.isKeyword(L"CENTER")) {
        CmdToken c = in.next(L"\nSpecify center point: ");
        auto centre = c.asPoint();
        if (!centre) return;
        CmdToken h = in.next(wformat(L"\nEnter magnification or height <%.4f>: ", now.height));
        double height = now.height;
        if (h.kind == CmdToken::Kind::Cancel) return;
        if (h.kind != CmdToken::Kind::Enter) {
            std::wstring text = h.text;
            // A trailing X makes the value a magnification. With height 10, "2x" gives height 5,
            // while "2" gives height 2.
            const bool times = !text.empty() && (text.back() == L'x' || text.back() == L'X');
            if (times) text.pop_back();
            CmdToken number = h;
            // With the X stripped, the token is read as text. Otherwise a passed Real or Integer
            // keeps its kind, so asReal uses its value rather than its text.
            number.kind = h.kind == CmdToken::Kind::Text || times ? CmdToken::Kind::Text : h.kind;
            number.text = text;
            auto v = number.asReal();
            // Zero, negative and unreadable entries end ZOOM with a message and no change.
            if (!v || *v <= 0) {
                transcriptWrite(L"\nRequires a positive number.");
                return;
            }
            height = times ? now.height / *v : *v;
        }
        showView(centre->x, centre->y, height, 0);
    } else if (t.isKeyword(L"E") || t.isKeyword(L"EXTENTS") || t.isKeyword(L"A") || t.isKeyword(L"ALL")) {
        showExtents();
    } else if (t.isKeyword(L"P") || t.isKeyword(L"PREVIOUS")) {
        if (!showPreviousView()) transcriptWrite(L"\nNo previous view saved.");
    } else if (t.isKeyword(L"W") || t.isKeyword(L"WINDOW")) {
        auto a = in.next(L"\nSpecify first corner: ").asPoint();
        // The opposite corner is asked only when the first answer was a point.
        auto b = a ? in.next(L"\nSpecify opposite corner: ").asPoint() : std::nullopt;
        if (b) zoomWindow(*a, *b);
    } else if (auto a = t.asPoint()) {
        auto b = in.next(L"\nSpecify opposite corner: ").asPoint();
        if (b) zoomWindow(*a, *b);
    } else if (auto factor = t.asReal(); factor && *factor > 0) {
        showView(now.centerX, now.centerY, now.height / *factor, 0);
    } else {
        transcriptWrite(L"\nInvalid option keyword.");
    }
}

std::optional<std::vector<AcDbObjectId>> selectObjects(CommandInput& in) {
    const Selector selector(workingDb(), nullptr, false);
    // An empty result ends ERASE and MOVE with no change.
    return selectInteractively(selector, in, SelectDialogue());
}

// Opens each entity for write and hands it to CHANGE; entities on locked
// layers are counted and left alone.
template <typename F>
void changeEach(const std::vector<AcDbObjectId>& ids, F change) {
    int locked = 0;
    for (AcDbObjectId id : ids) {
        AcDbEntity* e = nullptr;
        const Acad::ErrorStatus es = acdbOpenObject(e, id, AcDb::kForWrite);
        // Only a locked layer is counted; any other failure to open skips the entity without a
        // word.
        if (es == Acad::eOnLockedLayer) ++locked;
        if (es != Acad::eOk) continue;
        change(e);
        e->close();
    }
    if (locked) transcriptWrite(wformat(L"\n%d were on a locked layer.", locked));
}

void erase(CommandInput& in) {
    auto ids = selectObjects(in);
    if (ids) changeEach(*ids, [](AcDbEntity* e) { e->erase(); });
}

void move(CommandInput& in) {
    auto ids = selectObjects(in);
    // An empty selection ends MOVE before any point is asked.
    if (!ids || ids->empty()) return;
    CmdToken b = in.next(L"\nSpecify base point or displacement: ");
    auto base = b.asPoint();
    if (!base) return;
    CmdToken s = in.next(L"\nSpecify second point or <use first point as displacement>: ");
    if (s.kind == CmdToken::Kind::Cancel) return;
    // Enter at the second prompt uses the base point as the displacement, so base 3,4 moves by
    // (3,4,0).
    AcGeVector3d shift = base->asVector();
    if (s.kind != CmdToken::Kind::Enter) {
        auto second = s.asPoint();
        if (!second) return;
        // Otherwise the displacement runs from base to second point: (1,1) to (4,5) moves by
        // (3,4,0).
        shift = *second - *base;
    }
    const AcGeMatrix3d m = AcGeMatrix3d::translation(shift);
    // Entities that cannot be moved are named, by kind and handle.
    std::wstring unmoved;
    int count = 0;
    changeEach(*ids, [&](AcDbEntity* e) {
        if (e->transformBy(m) == Acad::eOk) return;
        ++count;
        // Each failure appends the class name and the handle in hexadecimal, each after a space.
        unmoved += wformat(L" %ls %llX", e->isA()->name(), static_cast<unsigned long long>(e->objectId().handle()));
    });
    if (count) transcriptWrite(wformat(L"\n%d could not be moved:%ls", count, unmoved.c_str()));
}

// The filter list of (ssget ...): dotted pairs (code . value).
bool filterChain(const LispValue& list, OwnedChain& chain) {
    // Emptied first. On a false return, the chain keeps whatever was built before the refused
    // pair.
    chain.reset();
    resbuf* last = nullptr;
    for (const LispValue& pair : list.items) {
        // Each item must be a list whose head is an integer group code.
        if (pair.kind != LispValue::Kind::List || pair.items.empty() || pair.items[0].kind != LispValue::Kind::Int)
            return false;
        const int code = pair.items[0].integer;
        // A dotted pair gives its tail, (10 1.0 2.0 0.0) gives the list of the remaining items,
        // and (code) alone gives nil.
        const LispValue value = pair.dottedTail ? *pair.dottedTail
                                : pair.items.size() > 1 ? LispValue::list({pair.items.begin() + 1, pair.items.end()})
                                                        : LispValue::nil();
        // Group 0 is stored as RTDXF0, which EntityFilter::parse turns back into 0.
        resbuf* rb = acutNewRb(code == 0 ? RTDXF0 : code);
        // Linked before its value is checked, so the chain owns the buffer even when the pair is
        // then refused.
        if (last) last->rbnext = rb;
        else chain.reset(rb);
        last = rb;
        switch (valueKind(code)) {
            case RbValueKind::String:
            case RbValueKind::Handle:
                if (value.kind != LispValue::Kind::String) return false;
                rb->resval.rstring = acutNewString(value.text.c_str());
                break;
            case RbValueKind::Real:
                // An integer is accepted for a real group: (40 . 5) gives 5.0.
                if (value.kind == LispValue::Kind::Real) rb->resval.rreal = value.real;
                else if (value.kind == LispValue::Kind::Int) rb->resval.rreal = value.integer;
                else return false;
                break;
            case RbValueKind::Short:
                if (value.kind != LispValue::Kind::Int) return false;
                rb->resval.rint = static_cast<short>(value.integer);
                break;
            case RbValueKind::Long:
                if (value.kind != LispValue::Kind::Int) return false;
                rb->resval.rlong = value.integer;
                break;
            // A group code of any other value kind makes the whole filter fail.
            default: return false;
        }
    }
    return true;
}

bool lispSsget(const std::vector<LispValue>& args, LispValue& result, std::wstring& error) {
    std::wstring mode;
    std::vector<LispValue> rest = args;
    if (!rest.empty() && rest.front().kind == LispValue::Kind::String) {
        mode = rest.front().text;
        rest.erase(rest.begin());
    }
    // A trailing list of dotted pairs is the filter.
    OwnedChain filter;
    // Only a list whose first item is itself a non-point list counts as a filter. So (ssget "X"
    // '((0 . "CIRCLE"))) has a filter, while a lone point like (1 2) does not.
    if (!rest.empty() && rest.back().kind == LispValue::Kind::List && !rest.back().isPoint() &&
        !rest.back().items.empty() && rest.back().items[0].kind == LispValue::Kind::List &&
        !rest.back().items[0].isPoint()) {
        if (!filterChain(rest.back(), filter)) {
            error = L"bad ssget filter list";
            return false;
        }
        rest.pop_back();
    }
    ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
    OwnedChain chain;
    const void* a1 = nullptr;
    const void* a2 = nullptr;
    if (rest.size() == 1 && rest[0].kind == LispValue::Kind::List && !rest[0].isPoint()) {
        chain.reset(toArgumentChain(rest[0].items));  // a point list for WP, CP and F
        a1 = chain.get();
    } else {
        // At most two points are read; arguments after the second are not examined.
        for (size_t i = 0; i < rest.size() && i < 2; ++i) {
            if (!rest[i].isPoint()) {
                error = L"bad argument type: point " + printLisp(rest[i]);
                return false;
            }
            ads_real* p = i == 0 ? p1 : p2;
            // Coordinates are copied in order, so a point of two items leaves z at 0.
            for (size_t k = 0; k < rest[i].items.size(); ++k) p[k] = rest[i].items[k].real;
        }
        if (!rest.empty()) a1 = p1;
        if (rest.size() > 1) a2 = p2;
    }
    ads_name ss = {0, 0};
    // An empty mode is passed as nullptr.
    const int rc = acedSSGet(mode.empty() ? nullptr : mode.c_str(), a1, a2, filter.get(), ss);
    // Any result other than RTNORM gives nil and still returns true, so a selection that finds
    // nothing raises no Lisp error.
    result = LispValue::nil();
    if (rc == RTNORM) {
        result.kind = LispValue::Kind::PickSet;
        result.name[0] = ss[0];
        result.name[1] = ss[1];
    }
    return true;
}

}  // namespace

void registerEditingCommands() {
    registerHostCommandWithInput(L"ZOOM", zoom);
    registerHostCommandWithInput(L"ERASE", erase);
    registerHostCommandWithInput(L"MOVE", move);
    registerBoundaryCommand();
    registerLispBuiltin(L"ssget", lispSsget);
}

}  // namespace cadhost
