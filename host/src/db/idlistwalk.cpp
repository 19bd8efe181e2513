/*
 * A cursor over an id list that the caller passes to every call, so the list may change between
 * calls. position_ running past either end marks the walk as done, and erased ids are stepped over
 * when asked.
 */
#include "db/idlistwalk.h"

namespace cadhost {

void IdListWalk::start(const Ids& ids, bool atBeginning, bool skipDeleted) {
    // On an empty list walked backwards, position_ starts at -1 and the walk is already done.
    position_ = atBeginning ? 0 : static_cast<long>(ids.size()) - 1;
    skip(ids, atBeginning, skipDeleted);
}

void IdListWalk::step(const Ids& ids, bool forward, bool skipDeleted) {
    position_ += forward ? 1 : -1;
    skip(ids, forward, skipDeleted);
}

void IdListWalk::skip(const Ids& ids, bool forward, bool skipDeleted) {
    while (skipDeleted && !done(ids) && ids[static_cast<size_t>(position_)].isErased()) position_ += forward ? 1 : -1;
}

Acad::ErrorStatus IdListWalk::id(const Ids& ids, AcDbObjectId& out) const {
    if (done(ids)) return Acad::eIteratorDone;
    out = ids[static_cast<size_t>(position_)];
    return Acad::eOk;
}

Acad::ErrorStatus IdListWalk::seek(const Ids& ids, AcDbObjectId id) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) {
            position_ = static_cast<long>(i);
            return Acad::eOk;
        }
    return Acad::eInvalidInput;
}

}  // namespace cadhost
