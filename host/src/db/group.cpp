/*
 * Keeps a group's member ids in the order appended and ties each member to the group through a
 * persistent reactor on the member. append and remove set and drop that mark at once,
 * addedToDatabase sets it for every member, and erasedChanged drops it on erase and sets it again
 * on unerase. The group's name is not stored on the group but looked up in the dictionary that
 * owns it.
 */
#include "db/group.h"

#include <algorithm>

#include "db/dictionary.h"
#include "setter.h"
#include "slot.h"

ACDB_DEFINE_MEMBERS(AcDbGroup, AcDbObject)

AcDbGroup::AcDbGroup(const ACHAR* description, bool selectable)
    : description_(description ? description : L""), selectable_(selectable) {}

namespace {
// The group's mark on a member, kept while the group is in the database and
// not erased.
void mark(AcDbObjectId member, AcDbObjectId group, bool on) {
    // Nothing is marked for a null member or while the group has no id, so members appended before
    // the group is in a database get their mark only from addedToDatabase.
    AcDbObject* obj = cadhost::objectOf(member);
    if (!obj || group.isNull()) return;
    if (on) obj->addPersistentReactor(group);
    else obj->removePersistentReactor(group);
}
}  // namespace

Acad::ErrorStatus AcDbGroup::getName(std::wstring& name) const {
    auto* dict = cadhost::objectOf<AcDbDictionary>(ownerId());
    return dict ? dict->nameAt(objectId(), name) : Acad::eNotInDatabase;
}

bool AcDbGroup::isAnonymous() const {
    std::wstring name;
    // Only a name starting with '*' counts as anonymous; a group outside any dictionary gets an
    // error from getName and so is never anonymous.
    return getName(name) == Acad::eOk && !name.empty() && name[0] == L'*';
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
    if (id.isNull()) return Acad::eNullObjectId;
    if (has(id)) return Acad::eDuplicateKey;
    // The database check applies only once the group is in a database; before that, members from
    // any database are accepted.
    if (database() && id.database() != database()) return Acad::eWrongDatabase;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    members_.push_back(id);
    mark(id, objectId(), true);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
    auto it = std::find(members_.begin(), members_.end(), id);
    if (it == members_.end()) return Acad::eKeyNotFound;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    members_.erase(it);
    mark(id, objectId(), false);
    return Acad::eOk;
}

bool AcDbGroup::has(AcDbObjectId id) const { return std::find(members_.begin(), members_.end(), id) != members_.end(); }

Acad::ErrorStatus AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
    ids.removeAll();
    // Erased members stay in members_ and are only left out of this result, so unerasing one
    // brings it back.
    for (AcDbObjectId id : members_)
        if (!id.isErased()) ids.append(id);
    return Acad::eOk;
}

void AcDbGroup::addedToDatabase() {
    for (AcDbObjectId id : members_) mark(id, objectId(), true);
}

void AcDbGroup::erasedChanged(bool erased) {
    for (AcDbObjectId id : members_) mark(id, objectId(), !erased);
}
