#pragma once
// AcDbObject: everything a database holds. The open and close model:
// - an object in a database is used between an open (acdbOpenObject) and its
//   close; any number of readers or one writer at a time;
// - close commits; cancel takes back what was changed since the write open;
// - an object in no database is always write-enabled and its creator deletes
//   it; once added to a database, the database owns it.
#include "base/errorstatus.h"
#include "db/dbenums.h"
#include "db/objectid.h"
#include "lisp/resbuf.h"
#include "rx/rxobject.h"

#include <memory>
#include <vector>

class AcDbObject;
namespace cadhost {
// The drawing reader's setXData: the data is kept as the file holds it, also
// beyond the platform's limits or with applications that are not registered.
// eOk, or the status setXData would have refused it with.
Acad::ErrorStatus keepXDataAsRead(AcDbObject& object, const resbuf* chain);
}  // namespace cadhost

class AcDbObject : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbObject)
    ~AcDbObject() override;

    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const;
    // The owner: taken at once in a database, else when the object is added.
    Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
    AcDbDatabase* database() const;
    AcDbHandle objectHandle() const;
    void getAcDbHandle(AcDbHandle& handle) const { handle = objectHandle(); }

    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isErased() const;

    Acad::ErrorStatus close();
    Acad::ErrorStatus cancel();
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus erase(bool erasing = true);

    // A deep copy in no database: data and extended data, no id, no reactors.
    AcRxObject* clone() const override = 0;

    // A copy of the extended data of one application (its 1001 item first), or
    // of all applications when APPNAME is null; null when there is none.
    resbuf* xData(const ACHAR* appName = nullptr) const;
    // Replaces the sections of the applications the chain names; a section with
    // nothing after its 1001 item removes that application's data. Every
    // application must be registered in the database (the working database
    // for an object in none) (eRegappIdNotFound), no text item may exceed 255
    // bytes (eStringTooLong) and the object's data after the change no more
    // than 16383 bytes (eXdataSizeExceeded); a refused chain changes nothing.
    Acad::ErrorStatus setXData(const resbuf* xdata);

    // Persistent reactors are objects (a group for its members), kept by id.
    void addPersistentReactor(AcDbObjectId reactorId);
    Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactorId);
    // Persistent reactors appear as acdbIsPersistentReactor entries.
    const AcDbVoidPtrArray* reactors() const;

protected:
    AcDbObject() = default;
    AcDbObject(const AcDbObject&) = default;
    AcDbObject& operator=(const AcDbObject&) = default;

    // Every change starts here: eNotOpenForWrite unless write-enabled. The
    // first change after a write open keeps the state for cancel.
    Acad::ErrorStatus assertWriteEnabled();
    // Copies another object's data of the same class into this one (cancel).
    virtual void assignData(const AcDbObject& other) = 0;
    // The object has just got its id: sub-objects follow it into the database.
    virtual void addedToDatabase() {}
    // The object was erased or unerased.
    virtual void erasedChanged(bool erased) {}

private:
    friend struct cadhost::ObjectSlot;
    friend class AcDbDatabase;
    friend Acad::ErrorStatus cadhost::keepXDataAsRead(AcDbObject& object, const resbuf* chain);
    // The object's sections with those of CHAIN put in.
    std::vector<std::shared_ptr<const resbuf>> xdataWith(const resbuf* chain) const;
    // Holds SECTIONS as the object's extended data (none when empty).
    void keepXData(std::vector<std::shared_ptr<const resbuf>> sections);
    // The link to the database record; never copied with the data.
    struct SlotLink {
        cadhost::ObjectSlot* slot = nullptr;
        AcDbObjectId ownerToBe;  // set before the object is in a database
        SlotLink() = default;
        SlotLink(const SlotLink&) {}
        SlotLink& operator=(const SlotLink&) { return *this; }
    };
    SlotLink link_;
    // One chain per application, each starting with its 1001 item; neither
    // the list nor its chains are changed in place, so copies may share them.
    // Null while there is none, which is most of the time.
    std::shared_ptr<const std::vector<std::shared_ptr<const resbuf>>> xdata_;
};

// In a concrete class body: its runtime class, clone and data copy.
#define ACDB_DECLARE_MEMBERS(CLASS)          \
    ACRX_DECLARE_MEMBERS(CLASS)              \
    AcRxObject* clone() const override;      \
                                             \
protected:                                   \
    void assignData(const AcDbObject& other) override; \
                                             \
public:

#define ACDB_DEFINE_MEMBERS(CLASS, PARENT)                                              \
    ACRX_DEFINE_MEMBERS(CLASS, PARENT)                                                  \
    AcRxObject* CLASS::clone() const { return new CLASS(*this); }                       \
    void CLASS::assignData(const AcDbObject& other) { *this = static_cast<const CLASS&>(other); }

bool acdbIsPersistentReactor(const void* reactor);
AcDbObjectId acdbPersistentReactorObjectId(const void* reactor);

// Opens the object of ID. Fails with eNullObjectId, eWasErased (unless
// OPENERASED), eWasOpenForRead/eWasOpenForWrite, eOnLockedLayer (an entity
// on a locked layer, for write), or a failure injected by a test.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);

namespace cadhost {
// The class-checked open behind acdbOpenObject<T>: eNotThatKindOfClass when
// the object is not a CLS.
Acad::ErrorStatus openObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                             const AcRxClass* cls);
}  // namespace cadhost

template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    AcDbObject* raw = nullptr;
    Acad::ErrorStatus es = cadhost::openObject(raw, id, mode, openErased, T::desc());
    obj = static_cast<T*>(raw);
    return es;
}
