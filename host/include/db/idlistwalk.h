#pragma once
// A position in a list of object ids, walked forwards or backwards, passing
// over erased objects when asked: the common part of the database's
// iterators, which keep the list themselves.
#include <vector>

#include "base/errorstatus.h"
#include "db/objectid.h"

namespace cadhost {

class IdListWalk {
public:
    using Ids = std::vector<AcDbObjectId>;
    void start(const Ids& ids, bool atBeginning, bool skipDeleted);
    bool done(const Ids& ids) const { return position_ < 0 || position_ >= static_cast<long>(ids.size()); }
    void step(const Ids& ids, bool forward, bool skipDeleted);
    // eIteratorDone past either end.
    Acad::ErrorStatus id(const Ids& ids, AcDbObjectId& out) const;
    // eInvalidInput when the list does not hold ID.
    Acad::ErrorStatus seek(const Ids& ids, AcDbObjectId id);

private:
    void skip(const Ids& ids, bool forward, bool skipDeleted);
    long position_ = 0;
};

}  // namespace cadhost
