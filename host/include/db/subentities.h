#pragma once
// The host's list of an entity's sub-entities (polyline vertices, block
// attributes). While the owner is in no database the list owns them; once
// the owner is in a database, so are they, owned by it. Copying the list (a
// clone of the owner) copies the sub-entities that are not erased; assigning
// it (cancel restoring the owner's data) changes nothing: the sub-entities are
// objects of their own, restored by their own cancel.
#include <vector>

#include "db/entity.h"

namespace cadhost {

// Sub-entity SUB (in no database) joins OWNER's database, owned by OWNER,
// open for write when LEAVEOPEN; ID, when given, receives its id.
Acad::ErrorStatus addSubentity(AcDbObject& owner, AcDbEntity* sub, AcDbObjectId* id, bool leaveOpen);
// Takes a sub-entity out of its owner: erased in a database, deleted in none.
void dropSubentity(AcDbEntity* sub);
// Opens ID as a sub-entity of OWNER: eInvalidInput when OWNER does not own it.
Acad::ErrorStatus openSubentity(const AcDbObject& owner, AcDbObject*& sub, AcDbObjectId id, AcDb::OpenMode mode,
                                bool openErased, const AcRxClass* cls);

template <class T>
class SubEntityList {
public:
    SubEntityList() = default;
    SubEntityList(const SubEntityList& other) {
        for (T* e : other.items_)
            if (!e->isErased()) items_.push_back(static_cast<T*>(e->clone()));
    }
    SubEntityList& operator=(const SubEntityList&) { return *this; }

    const std::vector<T*>& items() const { return items_; }
    std::vector<T*>& items() { return items_; }

    // The owner's destructor: deletes the sub-entities the list owns.
    void release(const AcDbObject& owner) {
        if (owner.objectId().isNull())
            for (T* e : items_) delete e;
        items_.clear();
    }
    // Appends ITEM (in no database) behind the others.
    Acad::ErrorStatus append(AcDbObject& owner, T* item, AcDbObjectId* id) {
        if (!item) return Acad::eNullObjectPointer;
        if (!item->objectId().isNull() || item == &owner) return Acad::eAlreadyInDb;
        if (!owner.objectId().isNull()) {
            Acad::ErrorStatus es = addSubentity(owner, item, id, true);
            if (es != Acad::eOk) return es;
        } else if (id) {
            id->setNull();
        }
        items_.push_back(item);
        return Acad::eOk;
    }
    // The owner has just joined a database: its sub-entities follow, closed.
    void addToDatabase(AcDbObject& owner) {
        for (T* e : items_) addSubentity(owner, e, nullptr, false);
    }
    Acad::ErrorStatus open(const AcDbObject& owner, T*& item, AcDbObjectId id, AcDb::OpenMode mode,
                           bool openErased) const {
        AcDbObject* raw = nullptr;
        Acad::ErrorStatus es = openSubentity(owner, raw, id, mode, openErased, T::desc());
        item = static_cast<T*>(raw);
        return es;
    }
    std::vector<AcDbEntity*> entities() const { return {items_.begin(), items_.end()}; }

private:
    std::vector<T*> items_;
};

}  // namespace cadhost
