#pragma once
// LiveEntities: the entities of the working drawing that are not erased, in
// the order acdbEntNext walks them.
#include <vector>

#include "db/adsname.h"

inline std::vector<AcDbObjectId> LiveEntities() {
    std::vector<AcDbObjectId> ids;
    ads_name name = {0, 0};
    for (int rc = acdbEntNext(nullptr, name); rc == RTNORM; rc = acdbEntNext(name, name)) {
        AcDbObjectId id;
        if (acdbGetObjectId(id, name) == Acad::eOk) ids.push_back(id);
    }
    return ids;
}
