#pragma once
// SetMembers: the entities a selection set holds, in the set's order.
#include <vector>

#include "cadhost/lispvalue.h"
#include "db/adsname.h"
#include "ed/selset.h"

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
