/*
 * Holds one editor selection set and fills it in several ways. Each Select call frees any set
 * already held, asks the editor for a new one, and maps the editor's result code into status.
 * Selections by window or by points first zoom so the points are on screen, then zoom back to the
 * view saved before. GetObjectIds reads the held set as object ids, and the set lives until the
 * next selection, a Clear, or destruction.
 */
#include "selectsetpacker.h"

#include "db/adsname.h"
#include "db/extents.h"
#include "ed/print.h"
#include "ed/selset.h"
#include "guarded.h"
#include "lispargs.h"
#include "viewroutines.h"

SelectSetPacker::~SelectSetPacker() { FreeSet(); }

void SelectSetPacker::FreeSet() {
    // A name of two zeros means no set is held. Zeroing the name after freeing makes a second
    // FreeSet do nothing.
    if (set[0] || set[1]) acedSSFree(set);
    set[0] = set[1] = 0;
}

int SelectSetPacker::Map(int result) {
    switch (result) {
        case RTNORM: status = SelectOk; break;
        case RTREJ: status = SelectRejected; break;
        case RTCAN: status = SelectCancelled; break;
        default:
            // Any code other than the three handled leaves the packer holding a fresh empty set
            // instead of whatever the editor returned.
            Clear();
            status = SelectNone;
    }
    return status;
}

int SelectSetPacker::Clear() {
    return Guarded(static_cast<int>(SelectCancelled), [&] {
        FreeSet();
        // Adding a null entity asks the editor for a new, empty selection set.
        status = acedSSAdd(nullptr, nullptr, set) == RTNORM ? SelectOk : SelectCancelled;
        return status;
    });
}

namespace {
// A single flag is shared by every packer. It is set through SetSelectionModeAsksPrompts and read
// each time a mode string is built.
bool modeAsksPrompts = false;
}  // namespace

void SetSelectionModeAsksPrompts(bool asks) { modeAsksPrompts = asks; }

CString SelectSetPacker::ModeString() {
    // The mode string is rebuilt on every call. A single selection that allows duplicates gives
    // "+L+.:S:D", and no flags give an empty string, which is passed to the editor as null.
    mode.Empty();
    if (singleSelection) mode += L"+L+.:S";
    if (modeAsksPrompts) mode += L":$";
    if (allowDuplicates) mode += L":D";
    if (rejectLocked) mode += L":L";
    return mode;
}

int SelectSetPacker::Select(const resbuf* filter) {
    return Guarded(static_cast<int>(SelectCancelled), [&] {
        FreeSet();
        ModeString();
        return Map(acedSSGet(mode.IsEmpty() ? nullptr : mode.GetString(), nullptr, nullptr, filter, set));
    });
}

int SelectSetPacker::SelectCrossing(const AcGePoint3d& p1, const AcGePoint3d& p2, const resbuf* filter) {
    return Guarded(static_cast<int>(SelectCancelled), [&] {
        FreeSet();
        AcDbExtents saved;
        // The view is saved and then widened to hold both points, because the editor's window
        // selections work on what is displayed. The view is restored after the call, whatever its
        // result.
        EnsureVisible(p1, p2, saved, 1.0);
        const ads_point a = {p1.x, p1.y, p1.z}, b = {p2.x, p2.y, p2.z};
        const int result = acedSSGet(L"_C", a, b, filter, set);
        ZoomExtents(saved, 1.0);
        return Map(result);
    });
}

int SelectSetPacker::SelectAlongPoints(const ACHAR* method, const AcGePoint3dArray& points, const resbuf* filter) {
    return Guarded(static_cast<int>(SelectCancelled), [&] {
        FreeSet();
        RbListGuardian chain(Point3dArrayToRbPoints(points));
        // An empty point list fails here without asking the editor.
        if (!chain.head) {
            status = SelectCancelled;
            return status;
        }
        AcDbExtents box;
        for (const AcGePoint3d& p : points) box.addPoint(p);
        AcDbExtents saved = box;
        // A factor below 1 leaves a margin: a box 100 units wide gets a view about 105 units wide.
        EnsureVisible(box.maxPoint(), box.minPoint(), saved, 0.95);
        const int result = acedSSGet(method, chain.head, nullptr, filter, set);
        ZoomExtents(saved, 1.0);
        return Map(result);
    });
}

int SelectSetPacker::SelectCrossingPolygon(const AcGePoint3dArray& points, const resbuf* filter) {
    return SelectAlongPoints(L"CP", points, filter);
}

int SelectSetPacker::SelectFence(const AcGePoint3dArray& points, const resbuf* filter) {
    return SelectAlongPoints(L"_F", points, filter);
}

int SelectSetPacker::GetObjectIds(AcDbObjectIdArray& ids) const {
    return Guarded(ids.length(), [&] {
        Adesk::Int32 n = 0;
        if (acedSSLength(set, &n) != RTNORM) n = 0;
        // Ids are appended after any already in the array, and the returned count includes them. A
        // set whose length cannot be read counts as empty, and an entity that cannot be converted
        // is reported and skipped.
        ids.setPhysicalLength(ids.length() + n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name e = {0, 0};
            AcDbObjectId id;
            acedSSName(set, i, e);
            const Acad::ErrorStatus es = acdbGetObjectId(id, e);
            if (es != Acad::eOk) acutPrintf(L"\nARX ERROR: %s", acadErrorStatusText(es));
            else ids.append(id);
        }
        return ids.length();
    });
}
