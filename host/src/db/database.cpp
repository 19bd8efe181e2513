/*
 * Holds each AcDbDatabase's objects in slots, found by handle through byHandle, and holds the
 * databases themselves in a process-wide registry keyed by serial. addObject makes a slot, numbers
 * it, gives it a handle unless a file is being read, records its owner and open-for-write state,
 * and links it to the object. completeDrawing creates missing tables, dictionaries and standard
 * records, leaving what it makes open for write; the constructor then closes all of it. The table
 * getters open their stored ids through acdbOpenObject.
 */
#include "db/database.h"

#include <map>
#include <memory>
#include <utility>

#include "ap/hostdocument.h"
#include "base/wformat.h"
#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/dictionary.h"
#include "db/symboltables.h"
#include "slot.h"

ACRX_DEFINE_MEMBERS(AcDbDatabase, AcRxObject)

namespace cadhost {
namespace {

// Serials start at 1 and are never reused, since next only grows. bySerial holds only databases
// not yet destroyed.
struct Registry {
    std::map<Adesk::LongPtr, AcDbDatabase*> bySerial;
    Adesk::LongPtr next = 1;
};
Registry& registry() {
    static Registry r;
    return r;
}

// What completeDrawing makes stays open for write; it fills a drawing that is
// being built, whose tables are open for write too.
template <class Table>
void ensureTable(AcDbDatabase& db, AcDbObjectId& table) {
    // An existing table id is kept. A new table is owned by no object and is left open for write.
    if (table.isNull()) table = addObject(db, new Table, AcDbObjectId(), true);
}

template <class Record>
AcDbObjectId ensureRecord(AcDbDatabase& db, AcDbObjectId table, const ACHAR* name, Record* (*make)() = [] { return new Record; }) {
    auto* t = objectOf<AcDbSymbolTable>(table);
    AcDbObjectId id;
    // A record already under NAME is returned with its data untouched. Otherwise MAKE builds a
    // record, which is given NAME and added to the table.
    if (t->getAt(name, id) == Acad::eOk) return id;
    Record* record = make();
    record->setName(name);
    t->add(id, record);
    return id;
}

}  // namespace

void ensureTables(AcDbDatabase& db) {
    DatabaseImpl& d = db.impl();
    ensureTable<AcDbBlockTable>(db, d.blockTable);
    ensureTable<AcDbLayerTable>(db, d.layerTable);
    ensureTable<AcDbTextStyleTable>(db, d.textStyleTable);
    ensureTable<AcDbLinetypeTable>(db, d.linetypeTable);
    ensureTable<AcDbViewTable>(db, d.viewTable);
    ensureTable<AcDbUCSTable>(db, d.ucsTable);
    ensureTable<AcDbViewportTable>(db, d.viewportTable);
    ensureTable<AcDbRegAppTable>(db, d.regAppTable);
    ensureTable<AcDbDimStyleTable>(db, d.dimStyleTable);
}

void completeDrawing(AcDbDatabase& db) {
    DatabaseImpl& d = db.impl();
    ensureTables(db);
    // The group dictionary is looked up as ACAD_GROUP in the named objects dictionary and added
    // there only when absent.
    if (d.namedObjects.isNull()) d.namedObjects = addObject(db, new AcDbDictionary, AcDbObjectId(), true);
    if (d.groups.isNull()) {
        auto* named = objectOf<AcDbDictionary>(d.namedObjects);
        if (named->getAt(L"ACAD_GROUP", d.groups) != Acad::eOk) named->setAt(L"ACAD_GROUP", new AcDbDictionary, d.groups);
    }

    // The linetypes come before layer 0, because a layer 0 without a linetype is given Continuous.
    // The current layer and text style are set only when unset.
    d.byBlock = ensureRecord<AcDbLinetypeTableRecord>(db, d.linetypeTable, L"ByBlock");
    d.byLayer = ensureRecord<AcDbLinetypeTableRecord>(db, d.linetypeTable, L"ByLayer");
    d.continuous = ensureRecord<AcDbLinetypeTableRecord>(db, d.linetypeTable, L"Continuous");
    const AcDbObjectId layer0 = ensureRecord<AcDbLayerTableRecord>(db, d.layerTable, L"0");
    if (objectOf<AcDbLayerTableRecord>(layer0)->linetypeObjectId().isNull())
        objectOf<AcDbLayerTableRecord>(layer0)->setLinetypeObjectId(d.continuous);
    if (d.clayer.isNull()) d.clayer = layer0;
    const AcDbObjectId standard = ensureRecord<AcDbTextStyleTableRecord>(db, d.textStyleTable, L"Standard", [] {
        auto* style = new AcDbTextStyleTableRecord;
        style->setFileName(L"txt");
        return style;
    });
    if (d.textstyle.isNull()) d.textstyle = standard;
    ensureRecord<AcDbRegAppTableRecord>(db, d.regAppTable, L"ACAD");
    ensureRecord<AcDbDimStyleTableRecord>(db, d.dimStyleTable, L"Standard");
    ensureRecord<AcDbViewportTableRecord>(db, d.viewportTable, L"*Active");
    d.modelSpace = ensureRecord<AcDbBlockTableRecord>(db, d.blockTable, ACDB_MODEL_SPACE);
    d.paperSpace = ensureRecord<AcDbBlockTableRecord>(db, d.blockTable, ACDB_PAPER_SPACE);
}

std::vector<ObjectSlot*> openSlots(const AcDbDatabase& db) {
    std::vector<ObjectSlot*> open;
    for (ObjectSlot& slot : db.impl().slots)
        if (slot.isOpen()) open.push_back(&slot);
    return open;
}

void closeAll(AcDbDatabase& db) {
    // An object opened more than once needs one close per opening, so each listed slot is closed
    // until it no longer reports open. A failed close stops that slot's loop rather than spinning.
    for (ObjectSlot* slot : openSlots(db))
        while (slot->isOpen() && slot->object->close() == Acad::eOk) {}
}

void setHandle(AcDbObjectId id, AcDbHandle h) {
    DatabaseImpl& d = id.database()->impl();
    // The handle index is keyed on the slot's handle, so the slot leaves it under the old handle
    // and goes back in under H.
    d.byHandle.erase(id.slot()->handle);
    id.slot()->handle = h;
    d.byHandle.insert(*id.slot());
}

std::vector<AcDbDatabase*> openDatabases() {
    std::vector<AcDbDatabase*> out;
    for (auto& entry : registry().bySerial) out.push_back(entry.second);
    return out;
}

AcDbDatabase* databaseBySerial(Adesk::LongPtr serial) {
    auto it = registry().bySerial.find(serial);
    return it == registry().bySerial.end() ? nullptr : it->second;
}

void noteWritten(ObjectSlot& slot) {
    DatabaseImpl& db = slot.db->impl();
    if (!db.trackChanges) return;
    ObjectSlot* entity = &slot;
    // A change is credited to the entity that shows it: a slot with no order reports its owner
    // instead. Nothing is noted when that owner is missing or unordered as well.
    if (entity->order == ObjectSlot::kNoOrder) {  // a vertex or attribute: its owner changed
        entity = entity->owner.isNull() ? nullptr : entity->owner.slot();
        if (!entity || entity->order == ObjectSlot::kNoOrder) return;
    }
    db.changed.push_back(entity);
}

Acad::ErrorStatus handleLeft(AcDbDatabase& db) {
    DatabaseImpl& d = db.impl();
    // This is never an error while reading. Once handles run out, the transcript message appears
    // only the first time, but every later add is still refused with eExcessiveItemCount.
    if (d.reading || !d.handlesUsedUp()) return Acad::eOk;
    if (!d.toldHandlesUsedUp) transcriptWrite(L"\n" + fromUtf8(kHandlesUsedUp) + L".");
    d.toldHandlesUsedUp = true;
    return Acad::eExcessiveItemCount;
}

AcDbObjectId addObject(AcDbDatabase& db, AcDbObject* obj, AcDbObjectId owner, bool leaveOpen) {
    DatabaseImpl& d = db.impl();
    ObjectSlot& slot = d.slots.emplace_back();
    slot.db = &db;
    // Slot numbers count from 1, since each is the container's size after the slot was added.
    slot.name = static_cast<Adesk::LongPtr>(d.slots.size());
    // While reading, the reader gives the handle and indexes the slot. Otherwise nextHandle hands
    // out handles in sequence, and handseed reports the next one.
    if (!d.reading) slot.handle = AcDbHandle(d.nextHandle++);
    slot.owner = owner;
    slot.object.reset(obj);
    slot.writer = leaveOpen;
    // The reader gives an object its handle, and indexes it then.
    if (!d.reading) d.byHandle.insert(slot);
    ObjectSlot::link(obj, &slot);
    ObjectSlot::added(obj);
    return AcDbObjectId(&slot);
}

}  // namespace cadhost

using cadhost::DatabaseImpl;

// The second argument is not used. A default drawing is built with everything open for write and
// is then closed in one pass by closeAll.
AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : impl_(std::make_unique<DatabaseImpl>()) {
    impl_->self = this;
    auto& r = cadhost::registry();
    impl_->serial = r.next++;
    r.bySerial[impl_->serial] = this;
    if (buildDefaultDrawing) {
        cadhost::completeDrawing(*this);
        cadhost::closeAll(*this);
    }
}

AcDbDatabase::~AcDbDatabase() {
    cadhost::registry().bySerial.erase(impl_->serial);
    // Objects go before their records, while every record is still there.
    for (auto& slot : impl_->slots) slot.saved.reset();
    for (auto& slot : impl_->slots) slot.object.reset();
}

namespace {
template <class T>
Acad::ErrorStatus openTable(T*& table, AcDbObjectId id, AcDb::OpenMode mode) {
    return acdbOpenObject(table, id, mode);
}
}  // namespace

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->blockTable, m); }
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->dimStyleTable, m); }
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->layerTable, m); }
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->linetypeTable, m); }
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->textStyleTable, m); }
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->regAppTable, m); }
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->ucsTable, m); }
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->viewTable, m); }
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& t, AcDb::OpenMode m) { return openTable(t, impl_->viewportTable, m); }

AcDbObjectId AcDbDatabase::blockTableId() const { return impl_->blockTable; }
AcDbObjectId AcDbDatabase::dimStyleTableId() const { return impl_->dimStyleTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return impl_->layerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return impl_->linetypeTable; }
AcDbObjectId AcDbDatabase::textStyleTableId() const { return impl_->textStyleTable; }
AcDbObjectId AcDbDatabase::regAppTableId() const { return impl_->regAppTable; }
AcDbObjectId AcDbDatabase::UCSTableId() const { return impl_->ucsTable; }
AcDbObjectId AcDbDatabase::viewTableId() const { return impl_->viewTable; }
AcDbObjectId AcDbDatabase::viewportTableId() const { return impl_->viewportTable; }

Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode) {
    return acdbOpenObject(dict, impl_->namedObjects, mode);
}
Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode) {
    return acdbOpenObject(dict, impl_->groups, mode);
}
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return impl_->namedObjects; }
AcDbObjectId AcDbDatabase::groupDictionaryId() const { return impl_->groups; }

AcDbObjectId AcDbDatabase::currentSpaceId() const { return impl_->modelSpace; }
AcDbObjectId AcDbDatabase::modelSpaceId() const { return impl_->modelSpace; }
AcDbObjectId AcDbDatabase::paperSpaceId() const { return impl_->paperSpace; }

AcDbObjectId AcDbDatabase::clayer() const { return impl_->clayer; }
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
    // Only a layer record, as objectOf sees it, that lives in this database may become current.
    // Anything else gives eInvalidInput and leaves the current layer unchanged.
    if (!cadhost::objectOf<AcDbLayerTableRecord>(id) || id.database() != this) return Acad::eInvalidInput;
    impl_->clayer = id;
    return Acad::eOk;
}
AcDbObjectId AcDbDatabase::textstyle() const { return impl_->textstyle; }
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
    if (!cadhost::objectOf<AcDbTextStyleTableRecord>(id) || id.database() != this) return Acad::eInvalidInput;
    impl_->textstyle = id;
    return Acad::eOk;
}
// The current linetype always answers ByLayer, whatever has been set.
AcDbObjectId AcDbDatabase::celtype() const { return impl_->byLayer; }
AcDbObjectId AcDbDatabase::continuousLinetype() const { return impl_->continuous; }

AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(impl_->nextHandle); }

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound, const AcDbHandle& h,
                                                Adesk::UInt32 xRefId) {
    // RETID is cleared first, so every failure leaves it null. Creating on a miss and xref lookups
    // are refused with eInvalidInput.
    retId.setNull();
    if (h.isNull()) return Acad::eNullHandle;
    if (createIfNotFound || xRefId != 0) return Acad::eInvalidInput;
    cadhost::ObjectSlot* slot = impl_->byHandle.find(h);
    if (!slot) return Acad::eUnknownHandle;
    retId = AcDbObjectId(slot);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
    id.setNull();
    if (!obj) return Acad::eNullObjectPointer;
    // An object that already has an id is refused. A new one goes in under the owner its link_
    // names, left open for write, and only while handles remain.
    if (!obj->objectId().isNull()) return Acad::eAlreadyInDb;
    if (Acad::ErrorStatus es = cadhost::handleLeft(*this)) return es;
    id = cadhost::addObject(*this, obj, obj->link_.ownerToBe, true);
    return Acad::eOk;
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
    cadhost::HostDocument* doc = cadhost::currentDocument();
    return doc ? doc->database() : nullptr;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
    static AcDbHostApplicationServices services;
    return &services;
}
