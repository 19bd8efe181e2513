/*
 * Holds the core of every database object. Objects are opened and closed by id, with reader and
 * writer counts kept on the object's slot. A write open can be undone through a clone saved on the
 * first change. Objects can be erased. Extended data is kept as shared sections, one per
 * application, and persistent reactors are stored as tagged slot addresses. Process-wide fault
 * injection lets opens, erases, appends and dictionary writes fail on demand, and wrong open or
 * close calls are recorded as misuse reports instead of stopping the program.
 */
#include "db/object.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <utility>

#include "ap/sessionresets.h"
#include "cadhost/database.h"
#include "cadhost/resbufs.h"
#include "db/entity.h"
#include "db/database.h"
#include "db/symboltables.h"
#include "lisp/ownedchain.h"
#include "slot.h"
#include "xdatalimits.h"

ACRX_DEFINE_MEMBERS(AcDbObject, AcRxObject)

namespace cadhost {
namespace {

// By record, not by id: the ids' order reads the record, which a closed
// drawing no longer has.
struct Faults {
    // Statuses to return when opening or erasing a given object, keyed by the object's slot.
    std::map<const ObjectSlot*, Acad::ErrorStatus> open;
    std::map<const ObjectSlot*, Acad::ErrorStatus> erase;
    // eOk means appends never fail; otherwise appends fail with this status once
    // appendsBeforeFailure appends have gone through.
    Acad::ErrorStatus append = Acad::eOk;
    int appendsBeforeFailure = 0;
    Acad::ErrorStatus dictionary = Acad::eOk;
};
Faults& faults() {
    static Faults f;
    return f;
}
std::vector<std::wstring>& misuse() {
    static std::vector<std::wstring> m;
    return m;
}

std::wstring describe(const AcDbObject* obj) {
    std::wstring text = obj->isA()->name();
    ACHAR handle[20] = L"";
    obj->objectHandle().getIntoAsciiBuffer(handle, 20);
    return text + L" " + handle;
}

// An entity on a locked layer refuses a write open.
bool onLockedLayer(const AcDbObject* obj) {
    const AcDbEntity* entity = AcDbEntity::cast(obj);
    // Only entities have a layer: other objects, and entities whose layer record is not found,
    // never count as locked.
    const AcDbLayerTableRecord* layer = entity ? objectOf<AcDbLayerTableRecord>(entity->layerId()) : nullptr;
    return layer && layer->isLocked();
}

}  // namespace

void reportMisuse(const std::wstring& what) { misuse().push_back(what); }
Acad::ErrorStatus injectedOpenFailure(AcDbObjectId id) {
    auto it = faults().open.find(id.slot());
    return it == faults().open.end() ? Acad::eOk : it->second;
}
Acad::ErrorStatus injectedEraseFailure(AcDbObjectId id) {
    auto it = faults().erase.find(id.slot());
    return it == faults().erase.end() ? Acad::eOk : it->second;
}
Acad::ErrorStatus injectedAppendFailure() {
    Faults& f = faults();
    // Example: failAppend(S, 2) lets the next two appends succeed; every later one returns S until
    // the faults are cleared, because the counter stays at zero.
    if (f.append == Acad::eOk) return Acad::eOk;
    if (f.appendsBeforeFailure > 0) {
        --f.appendsBeforeFailure;
        return Acad::eOk;
    }
    return f.append;
}
Acad::ErrorStatus injectedDictionaryFailure() { return faults().dictionary; }

void failOpen(AcDbObjectId id, Acad::ErrorStatus es) { faults().open[id.slot()] = es; }
void failErase(AcDbObjectId id, Acad::ErrorStatus es) { faults().erase[id.slot()] = es; }
void failAppend(Acad::ErrorStatus es, int appendsBefore) {
    faults().append = es;
    faults().appendsBeforeFailure = appendsBefore;
}
void failDictionarySetAt(Acad::ErrorStatus es) { faults().dictionary = es; }
void clearDatabaseFaults() { faults() = Faults(); }
// Hands over the collected reports and leaves the list empty.
std::vector<std::wstring> takeMisuseReports() { return std::exchange(misuse(), {}); }
// Clears both the injected faults and any misuse reports not yet taken.
void resetDatabaseRecords() {
    clearDatabaseFaults();
    misuse().clear();
}

std::wstring foldCase(const ACHAR* name) {
    std::wstring s = name ? name : L"";
    for (auto& c : s) {
        // ASCII letters are upper-cased directly, other characters below 0x80 are left as they
        // are, and only wider ones go through towupper.
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');  // the common case, quickly
        else if (c > 0x7f) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return s;
}

// Returns the object whatever its open or erased state; no open count changes.
AcDbObject* objectOf(AcDbObjectId id) { return id.isNull() ? nullptr : id.slot()->object.get(); }

Acad::ErrorStatus openObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased,
                             const AcRxClass* cls) {
    obj = nullptr;
    if (id.isNull()) return Acad::eNullObjectId;
    // An injected failure comes before every other check, even for an erased object or a wrong
    // class.
    if (Acad::ErrorStatus es = injectedOpenFailure(id)) return es;
    ObjectSlot& slot = *id.slot();
    AcDbObject* target = slot.object.get();
    // The checks run as class, erased, open for write, then readers and layer lock for a write
    // open; so a wrong class reports eNotThatKindOfClass even on an erased object.
    if (!target->isKindOf(cls)) return Acad::eNotThatKindOfClass;
    if (slot.erased && !openErased) return Acad::eWasErased;
    // A writer blocks both modes; readers may share the object but block a write open.
    if (slot.writer) return Acad::eWasOpenForWrite;
    if (mode == AcDb::kForWrite) {
        if (slot.readers > 0) return Acad::eWasOpenForRead;
        if (onLockedLayer(target)) return Acad::eOnLockedLayer;
        slot.writer = true;
    } else {
        ++slot.readers;
    }
    obj = target;
    return Acad::eOk;
}

}  // namespace cadhost

using cadhost::ObjectSlot;

// ---- persistent reactors ----
// A persistent reactor is kept as its id's record with the lowest bit set, so
// it cannot be taken for an object's address.

namespace {
// acdbPersistentReactorObjectId clears this bit again to recover the slot, which relies on slot
// records having even addresses.
void* encodeReactor(AcDbObjectId id) { return reinterpret_cast<void*>(id.asOldId() | 1); }
}  // namespace

bool acdbIsPersistentReactor(const void* reactor) { return (reinterpret_cast<Adesk::UIntPtr>(reactor) & 1) != 0; }

AcDbObjectId acdbPersistentReactorObjectId(const void* reactor) {
    // A pointer with the low bit clear is a transient reactor and yields a null id.
    if (!acdbIsPersistentReactor(reactor)) return AcDbObjectId();
    return AcDbObjectId(reinterpret_cast<ObjectSlot*>(reinterpret_cast<Adesk::UIntPtr>(reactor) & ~Adesk::UIntPtr(1)));
}

// ---- AcDbObject ----

AcDbObject::~AcDbObject() = default;

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(link_.slot); }
AcDbObjectId AcDbObject::ownerId() const { return link_.slot ? link_.slot->owner : AcDbObjectId(); }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
    // Before the object has a slot, the owner is only remembered in ownerToBe, with no write
    // check.
    if (!link_.slot) {
        link_.ownerToBe = owner;
        return Acad::eOk;
    }
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    link_.slot->owner = owner;
    return Acad::eOk;
}
AcDbDatabase* AcDbObject::database() const { return link_.slot ? link_.slot->db : nullptr; }
AcDbHandle AcDbObject::objectHandle() const { return link_.slot ? link_.slot->handle : AcDbHandle(); }

// An object with no slot counts as readable and writable, so objects outside a database can be
// built and changed without opening.
bool AcDbObject::isReadEnabled() const { return !link_.slot || link_.slot->isOpen(); }
bool AcDbObject::isWriteEnabled() const { return !link_.slot || link_.slot->writer; }
bool AcDbObject::isErased() const { return link_.slot && link_.slot->erased; }

Acad::ErrorStatus AcDbObject::assertWriteEnabled() {
    ObjectSlot* slot = link_.slot;
    if (!slot) return Acad::eOk;
    if (!slot->writer) {
        cadhost::reportMisuse(L"changing " + cadhost::describe(this) + L", which is not open for write");
        return Acad::eNotOpenForWrite;
    }
    // Only the first change of a write open saves a clone and the erased flag; later changes keep
    // that copy, so cancel returns to the state at opening.
    if (!slot->saved) {
        slot->saved.reset(static_cast<AcDbObject*>(clone()));
        slot->savedErased = slot->erased;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() {
    ObjectSlot* slot = link_.slot;
    if (!slot) return Acad::eNotInDatabase;
    if (slot->writer) {
        // Closing a write open drops the saved copy, which makes the changes final, then passes
        // the slot to noteWritten.
        slot->writer = false;
        slot->saved.reset();
        cadhost::noteWritten(*slot);
    } else if (slot->readers > 0) {
        --slot->readers;
    } else {
        // Closing an object that is not open is recorded as misuse and changes no count.
        cadhost::reportMisuse(L"closing " + cadhost::describe(this) + L", which is not open");
        return Acad::eNotOpenForRead;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::cancel() {
    ObjectSlot* slot = link_.slot;
    if (!slot) return Acad::eOk;
    // Cancelling a read open is just a close.
    if (!slot->writer) return close();
    if (slot->saved) {
        std::unique_ptr<AcDbObject> saved = std::move(slot->saved);
        // After the saved contents are restored, erasedChanged runs only if the erased flag
        // differs, so reactions to erasing (such as a group's member marks) follow the restored
        // state.
        ObjectSlot::restore(this, *saved);
        if (slot->erased != slot->savedErased) {
            slot->erased = slot->savedErased;
            erasedChanged(slot->erased);
        }
    }
    slot->writer = false;
    // noteWritten runs even when no change was made during the open.
    cadhost::noteWritten(*slot);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
    ObjectSlot* slot = link_.slot;
    if (!slot) return Acad::eOk;
    if (slot->writer) return Acad::eWasOpenForWrite;
    if (slot->readers == 0) {
        cadhost::reportMisuse(L"upgrading " + cadhost::describe(this) + L", which is not open");
        return Acad::eNotOpenForRead;
    }
    // Only a sole reader can become the writer; with several readers the upgrade is refused and
    // the read open remains.
    if (slot->readers > 1) return Acad::eHadMultipleReaders;
    if (cadhost::onLockedLayer(this)) return Acad::eOnLockedLayer;
    slot->readers = 0;
    slot->writer = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
    ObjectSlot* slot = link_.slot;
    if (!slot) return Acad::eNotInDatabase;
    // Because the write check comes before the flag test, erasing an already erased object still
    // saves a clone before returning eWasErased.
    if (Acad::ErrorStatus es = cadhost::injectedEraseFailure(objectId())) return es;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    if (slot->erased == erasing) return erasing ? Acad::eWasErased : Acad::eWasNotErased;
    slot->erased = erasing;
    erasedChanged(erasing);
    return Acad::eOk;
}

// ---- extended data ----

namespace {

std::wstring sectionApp(const resbuf* section) { return cadhost::foldCase(section->resval.rstring); }

bool registered(AcDbDatabase* db, const ACHAR* app) {
    AcDbRegAppTable* table = db ? cadhost::objectOf<AcDbRegAppTable>(db->regAppTableId()) : nullptr;
    return table && table->has(app);
}

}  // namespace

resbuf* AcDbObject::xData(const ACHAR* appName) const {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    const std::wstring wanted = cadhost::foldCase(appName);
    if (!xdata_) return nullptr;
    for (const auto& section : *xdata_) {
        // With a null app name every section is copied; otherwise names are compared after case
        // folding.
        if (appName && sectionApp(section.get()) != wanted) continue;
        *tail = cadhost::copyChain(section.get());
        while (*tail) tail = &(*tail)->rbnext;
    }
    return head;
}

// The sections after CHAIN replaced those of the applications it names: a
// section with nothing after its 1001 item removes that application's data.
std::vector<std::shared_ptr<const resbuf>> AcDbObject::xdataWith(const resbuf* chain) const {
    std::vector<std::shared_ptr<const resbuf>> sections;
    if (xdata_) sections = *xdata_;
    // Each section runs from a 1001 item to the next one; the callers shown check that CHAIN
    // starts with a 1001 item.
    for (const resbuf* start = chain; start;) {
        const resbuf* end = start->rbnext;
        while (end && end->restype != 1001) end = end->rbnext;
        // Copy this section alone.
        resbuf* copy = nullptr;
        resbuf** tail = &copy;
        for (const resbuf* rb = start; rb != end; rb = rb->rbnext) {
            *tail = cadhost::copyRb(rb);
            tail = &(*tail)->rbnext;
        }
        // Sections are held by shared pointers with ReleaseChain as the deleter, so a vector of
        // sections can be copied without copying chains.
        std::shared_ptr<const resbuf> section(copy, cadhost::ReleaseChain{});
        const std::wstring app = sectionApp(copy);
        auto it = std::find_if(sections.begin(), sections.end(), [&](const auto& s) { return sectionApp(s.get()) == app; });
        // Example: a chain of "1001 A, 1000 x, 1001 B" replaces A's section with the new one and
        // removes B's; an empty section for an application with no data adds nothing.
        const bool empty = copy->rbnext == nullptr;
        if (it != sections.end()) {
            if (empty) sections.erase(it);
            else *it = section;
        } else if (!empty) {
            sections.push_back(section);
        }
        start = end;
    }
    return sections;
}

void AcDbObject::keepXData(std::vector<std::shared_ptr<const resbuf>> sections) {
    // An empty list drops the container altogether.
    if (sections.empty()) xdata_.reset();
    else xdata_ = std::make_shared<const std::vector<std::shared_ptr<const resbuf>>>(std::move(sections));
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* chain) {
    if (!chain) return Acad::eOk;
    // The chain must begin with an application name.
    if (chain->restype != 1001) return Acad::eInvalidResBuf;
    // An object not yet in a database checks application names against the working database.
    AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        // Every item is checked before anything changes: a code outside 1000–1071 or an
        // unregistered application rejects the whole chain.
        if (rb->restype < 1000 || rb->restype > 1071) return Acad::eInvalidResBuf;
        if (rb->restype == 1001 && !registered(db, rb->resval.rstring)) return Acad::eRegappIdNotFound;
    }
    if (Acad::ErrorStatus es = cadhost::xdataTextStatus(chain)) return es;
    std::vector<std::shared_ptr<const resbuf>> sections = xdataWith(chain);
    if (Acad::ErrorStatus es = cadhost::xdataSizeStatus(sections)) return es;
    // The write check comes last, so a rejected chain leaves no saved clone behind.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    keepXData(std::move(sections));
    return Acad::eOk;
}

namespace cadhost {

// Unlike setXData, this keeps the data even when a check fails and returns the first failing
// status; codes are not range-checked and no write open is needed.
Acad::ErrorStatus keepXDataAsRead(AcDbObject& object, const resbuf* chain) {
    if (!chain || chain->restype != 1001) return Acad::eInvalidResBuf;
    AcDbDatabase* db = object.database();
    Acad::ErrorStatus status = Acad::eOk;
    for (const resbuf* rb = chain; rb && status == Acad::eOk; rb = rb->rbnext)
        if (rb->restype == 1001 && !registered(db, rb->resval.rstring)) status = Acad::eRegappIdNotFound;
    if (status == Acad::eOk) status = xdataTextStatus(chain);
    std::vector<std::shared_ptr<const resbuf>> sections = object.xdataWith(chain);
    if (status == Acad::eOk) status = xdataSizeStatus(sections);
    object.keepXData(std::move(sections));
    return status;
}

}  // namespace cadhost

// ---- reactors ----

void AcDbObject::addPersistentReactor(AcDbObjectId reactorId) {
    if (!link_.slot || reactorId.isNull()) return;
    // The list is made on first use, and a reactor already on it is not added twice.
    if (!link_.slot->reactors) link_.slot->reactors = std::make_unique<AcDbVoidPtrArray>();
    AcDbVoidPtrArray& list = *link_.slot->reactors;
    void* r = encodeReactor(reactorId);
    if (!list.contains(r)) list.append(r);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId reactorId) {
    if (!link_.slot || !link_.slot->reactors) return Acad::eKeyNotFound;
    return link_.slot->reactors->remove(encodeReactor(reactorId)) ? Acad::eOk : Acad::eKeyNotFound;
}

const AcDbVoidPtrArray* AcDbObject::reactors() const {
    static const AcDbVoidPtrArray none;
    // A static empty list stands in when there are none, so the result is never null.
    return link_.slot && link_.slot->reactors ? link_.slot->reactors.get() : &none;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
    return cadhost::openObject(obj, id, mode, openErased, AcDbObject::desc());
}

namespace cadhost {
std::vector<AcDbObjectId> openObjects() {
    std::vector<AcDbObjectId> out;
    for (AcDbDatabase* db : openDatabases())
        for (ObjectSlot* slot : openSlots(*db)) out.emplace_back(slot);
    return out;
}
}  // namespace cadhost
