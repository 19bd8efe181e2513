#pragma once
// AcDbGroup: a named set of entities. Each member has the group among its
// persistent reactors once both are in the database, so an entity's groups are
// found from the entity.
#include <string>

#include "db/object.h"

class AcDbGroup : public AcDbObject {
public:
    ACDB_DECLARE_MEMBERS(AcDbGroup)
    AcDbGroup() = default;
    explicit AcDbGroup(const ACHAR* description, bool selectable = true);

    const ACHAR* description() const { return description_.c_str(); }
    bool isSelectable() const { return selectable_; }
    // The key in the group dictionary (null before the group is in one).
    Acad::ErrorStatus getName(std::wstring& name) const;
    bool isAnonymous() const;

    // Adds an entity; a group may take members before it is in the database.
    // eDuplicateKey for a member already in the group.
    Acad::ErrorStatus append(AcDbObjectId id);
    Acad::ErrorStatus remove(AcDbObjectId id);
    bool has(AcDbObjectId id) const;
    // The members that are not erased, in order (the array is replaced).
    Acad::ErrorStatus allEntityIds(AcDbObjectIdArray& ids) const;

protected:
    void addedToDatabase() override;
    void erasedChanged(bool erased) override;

private:
    std::wstring description_;
    bool selectable_ = true;
    std::vector<AcDbObjectId> members_;
};
