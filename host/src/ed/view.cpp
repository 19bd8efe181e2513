/*
 * Keeps the current drawing's view in its VIEWCTR and VIEWSIZE system variables and answers the
 * view and coordinate calls built on that. Every stored view passes through apply, which fits the
 * requested rectangle to the screen's shape and appends the result to a process-wide change log.
 * showView also pushes the view it replaces onto a per-document history of at most ten entries,
 * which showPreviousView pops. Coordinate conversion supports only plan views with a world UCS, so
 * the systems differ from each other by the TARGET offset at most.
 */
#include "ed/view.h"

#include <cmath>
#include <deque>
#include <map>

#include "ap/hostdocument.h"
#include "cadhost/view.h"
#include "db/symboltables.h"
#include "ed/viewwindow.h"

namespace cadhost {
namespace {

// Every view apply stored, in order and across all documents, including those restored by
// showPreviousView; it is emptied only by clearViewLog.
std::vector<ViewChange> changes;
// Earlier views per drawing, for ZOOM Previous.
std::map<const AcApDocument*, std::deque<ViewChange>>& history() {
    // Entries are made on first lookup through operator[], keyed by document pointer, and are
    // never erased here.
    static std::map<const AcApDocument*, std::deque<ViewChange>> h;
    return h;
}

// Stores the view in the system variables without touching the history.
bool apply(double x, double y, double height, double width) {
    SysVarTable* vars = currentSysVars();
    double aspect = 0;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(height) || !std::isfinite(width) || !vars ||
        !screenAspect(*vars, aspect))
        return false;
    height = std::fabs(height);
    width = std::fabs(width);
    // Only both sizes being zero is refused; one zero size is fine because the other one decides
    // through the max below.
    if (height <= 0 && width <= 0) return false;
    // The view grows to cover both requested sizes at the screen's shape: aspect 2, height 3,
    // width 10 gives height 5; height 6, width 4 keeps height 6, which is 12 wide.
    height = std::max(height, width / aspect);
    SysVarValue* center = vars->find(L"VIEWCTR");
    center->point[0] = x;
    center->point[1] = y;
    center->point[2] = 0.0;
    vars->find(L"VIEWSIZE")->real = height;
    // The logged width comes from the fitted height, not the requested width.
    changes.push_back({x, y, height, height * aspect});
    return true;
}

}  // namespace

bool screenAspect(const SysVarTable& vars, double& aspect) {
    const double* screen = vars.find(L"SCREENSIZE")->point;
    // Negated comparisons so that a NaN size also fails.
    if (!(screen[0] > 0) || !(screen[1] > 0)) return false;
    aspect = screen[0] / screen[1];
    return true;
}

ViewChange viewOf(const SysVarTable& vars) {
    ViewChange v;
    v.centerX = vars.find(L"VIEWCTR")->point[0];
    v.centerY = vars.find(L"VIEWCTR")->point[1];
    v.height = vars.find(L"VIEWSIZE")->real;
    // screenAspect leaves aspect untouched on failure, so a screen without size gives a square
    // view.
    double aspect = 1;
    screenAspect(vars, aspect);
    v.width = v.height * aspect;
    return v;
}

const std::vector<ViewChange>& viewLog() { return changes; }
void clearViewLog() { changes.clear(); }

ViewChange currentView() {
    const SysVarTable* vars = currentSysVars();
    // Without system variables the result is a default-constructed ViewChange.
    return vars ? viewOf(*vars) : ViewChange();
}

bool showView(double x, double y, double height, double width) {
    // Taken before apply so the history gets the view being left; a refused view leaves the
    // history untouched.
    const ViewChange before = currentView();
    if (!apply(x, y, height, width)) return false;
    auto& h = history()[currentDocument()];
    h.push_back(before);
    // Only the ten newest earlier views are kept; the oldest is dropped.
    if (h.size() > 10) h.pop_front();
    return true;
}

bool showPreviousView() {
    auto& h = history()[currentDocument()];
    if (h.empty()) return false;
    const ViewChange v = h.back();
    // Popped before applying, so a refused entry is still used up; apply itself never pushes, so
    // repeated calls walk further back.
    h.pop_back();
    return apply(v.centerX, v.centerY, v.height, v.width);
}

}  // namespace cadhost

Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport*) {
    if (!view) return Acad::eNullObjectPointer;
    // Plan view, world UCS: display coordinates are world coordinates measured
    // from the target.
    const AcGePoint3d target = view->target();
    // Centre (2, 3) with target (10, 0) shows the view centred at world (12, 3).
    return cadhost::showView(view->centerPoint().x + target.x, view->centerPoint().y + target.y, view->height(),
                             view->width())
               ? Acad::eOk
               : Acad::eInvalidInput;
}

namespace {

// The offset of a coordinate system from the world, or false for one the
// host does not have (it has plan views with a world UCS only).
bool originOf(const resbuf* cs, double origin[3]) {
    // Zeroed first so every path, failing ones included, leaves a defined origin.
    origin[0] = origin[1] = origin[2] = 0.0;
    if (!cs) return false;
    if (cs->restype == RT3DPOINT) {  // an object system: only the world-aligned one
        // Accepts any extrusion straight up the Z axis, whatever its length.
        return cs->resval.rpoint[0] == 0 && cs->resval.rpoint[1] == 0 && cs->resval.rpoint[2] > 0;
    }
    // Codes arrive as RTSHORT or RTLONG; any other type becomes -1 and is rejected. Codes 0 and 1
    // share the world origin here.
    int code = cs->restype == RTSHORT ? cs->resval.rint : cs->restype == RTLONG ? cs->resval.rlong : -1;
    if (code == 0 || code == 1) return true;
    if (code == 2 || code == 3) {
        // Without system variables, codes 2 and 3 keep the zero origin.
        if (const cadhost::SysVarTable* vars = cadhost::currentSysVars())
            for (int i = 0; i < 3; ++i) origin[i] = vars->find(L"TARGET")->point[i];
        return true;
    }
    return false;
}

}  // namespace

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
    double a[3], b[3];
    if (!pt || !result || !originOf(from, a) || !originOf(to, b)) return RTERROR;
    // Displacements are not shifted. From code 2 with TARGET (5, 0, 0) to code 0, point (1, 1, 0)
    // becomes (6, 1, 0).
    for (int i = 0; i < 3; ++i) result[i] = disp ? pt[i] : pt[i] + a[i] - b[i];
    return RTNORM;
}

bool acdbUcs2Wcs(const ads_point p, ads_point q, bool) {
    // The UCS is always the world here, so the point is copied unchanged.
    for (int i = 0; i < 3; ++i) q[i] = p[i];
    return true;
}

bool acdbWcs2Ucs(const ads_point p, ads_point q, bool) {
    for (int i = 0; i < 3; ++i) q[i] = p[i];
    return true;
}
