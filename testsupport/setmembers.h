#pragma once
// SetMembers: the entities a selection set holds, in the set's order;
// SelectedThrough: the entities a selection through points finds.
#include <initializer_list>
#include <string>
#include <vector>

#include "cadhost/lispvalue.h"
#include "db/adsname.h"
#include "ed/selset.h"
#include "lisp/resbuf.h"

inline std::vector<AcDbObjectId> SetMembers(const ads_name set) {
    std::vector<AcDbObjectId> members;
    Adesk::Int32 length = 0;
    acedSSLength(set, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name name = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) members.push_back(id);
    }
    return members;
}

// The members of the set an AutoLISP answer names.
inline std::vector<AcDbObjectId> SetMembers(const cadhost::LispValue& answer) {
    const ads_name set = {answer.name[0], answer.name[1]};
    return SetMembers(set);
}

// The entities a selection of MODE through the plan of PTS finds: a window or
// crossing ("_W", "_C") between the first two points as corners, a polygon or
// fence ("WP", "CP", "_F") through all of them; none when it finds nothing.
template <class Point>
std::vector<AcDbObjectId> SelectedThrough(const ACHAR* mode, std::initializer_list<Point> pts) {
    resbuf* chain = nullptr;
    resbuf** tail = &chain;
    for (const Point& p : pts) {
        *tail = acutNewRb(RTPOINT);
        (*tail)->resval.rpoint[0] = p.x;
        (*tail)->resval.rpoint[1] = p.y;
        tail = &(*tail)->rbnext;
    }
    const std::wstring name(mode);
    const bool corners = name == L"_C" || name == L"_W" || name == L"C" || name == L"W";
    ads_name ss = {0, 0};
    const void* first = corners ? static_cast<const void*>(chain->resval.rpoint) : chain;
    const int rc = acedSSGet(mode, first, corners ? chain->rbnext->resval.rpoint : nullptr, nullptr, ss);
    acutRelRb(chain);
    if (rc != RTNORM) return {};
    std::vector<AcDbObjectId> found = SetMembers(ss);
    acedSSFree(ss);
    return found;
}
