/*
 * Implements symbol table records and the tables that own them. A record holds its name and its
 * per-kind fields, each changed through a setter that first checks the record is open for write. A
 * table keeps its record ids in the order they were added, plus an index from case-folded name to
 * id. Renaming a record that sits in a table goes through that table's renameRecord, so the index
 * follows the new name. Iterators get a copy of the id list, and lookups by name pass over erased
 * records unless asked not to.
 */
#include "db/symboltables.h"

#include "db/blocktablerecord.h"
#include "slot.h"
#include "xdatalimits.h"

ACRX_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
ACRX_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)
ACDB_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord)
ACDB_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord)
ACDB_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord)
ACDB_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord)
ACDB_DEFINE_MEMBERS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord)
ACDB_DEFINE_MEMBERS(AcDbUCSTableRecord, AcDbSymbolTableRecord)
ACRX_DEFINE_MEMBERS(AcDbAbstractViewTableRecord, AcDbSymbolTableRecord)
ACDB_DEFINE_MEMBERS(AcDbViewTableRecord, AcDbAbstractViewTableRecord)
ACDB_DEFINE_MEMBERS(AcDbViewportTableRecord, AcDbAbstractViewTableRecord)
ACDB_DEFINE_MEMBERS(AcDbLayerTable, AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbTextStyleTable, AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbLinetypeTable, AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbRegAppTable, AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbDimStyleTable, AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbUCSTable, AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbViewTable, AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbViewportTable, AcDbSymbolTable)
ACDB_DEFINE_MEMBERS(AcDbBlockTable, AcDbSymbolTable)

using cadhost::foldCase;

#include "setter.h"

// ---- records ----

Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& name) const {
    // Hands back a new copy of the name made by acutNewString; the caller owns it and must free
    // it.
    name = acutNewString(name_.c_str());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const {
    // Points into name_ itself, so the pointer stays valid only until the name changes or the
    // record goes.
    name = name_.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name) {
    // Null and empty names are refused first. Only registered application records are also held to
    // the symbol name rules: 1 to 255 characters, with no control character and none of the listed
    // punctuation.
    if (!name || !*name) return Acad::eInvalidInput;
    if (isKindOf(AcDbRegAppTableRecord::desc()) && !cadhost::isValidSymbolName(name))
        return Acad::eInvalidSymbolTableName;
    // Checking write access after validation means bad input reports its own error even on a
    // record opened for read.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // A record that is not yet in a table just takes the name. Inside a table, the index is
    // updated first, and a clash returns early with name_ left unchanged.
    if (auto* table = cadhost::objectOf<AcDbSymbolTable>(ownerId()))
        if (Acad::ErrorStatus es = table->renameRecord(objectId(), name_, name)) return es;
    name_ = name;
    return Acad::eOk;
}

CADHOST_SETTER(AcDbLayerTableRecord, setIsOff, bool, off_)
CADHOST_SETTER(AcDbLayerTableRecord, setIsFrozen, bool, frozen_)
CADHOST_SETTER(AcDbLayerTableRecord, setIsLocked, bool, locked_)
CADHOST_SETTER(AcDbLayerTableRecord, setColor, const AcCmColor&, color_)
CADHOST_SETTER(AcDbLayerTableRecord, setLinetypeObjectId, AcDbObjectId, linetype_)
CADHOST_SETTER(AcDbLayerTableRecord, setLineWeight, AcDb::LineWeight, lineWeight_)
CADHOST_SETTER(AcDbTextStyleTableRecord, setTextSize, double, textSize_)
CADHOST_SETTER(AcDbTextStyleTableRecord, setXScale, double, xScale_)
CADHOST_SETTER(AcDbTextStyleTableRecord, setObliquingAngle, double, obliquingAngle_)
CADHOST_SETTER(AcDbTextStyleTableRecord, setFileName, const ACHAR*, fileName_)
CADHOST_SETTER(AcDbTextStyleTableRecord, setBigFontFileName, const ACHAR*, bigFont_)
CADHOST_SETTER(AcDbLinetypeTableRecord, setComments, const ACHAR*, comments_)
CADHOST_SETTER(AcDbUCSTableRecord, setOrigin, const AcGePoint3d&, origin_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setCenterPoint, const AcGePoint2d&, center_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setHeight, double, height_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setWidth, double, width_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setTarget, const AcGePoint3d&, target_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setViewDirection, const AcGeVector3d&, viewDirection_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setViewTwist, double, viewTwist_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setLensLength, double, lensLength_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setFrontClipDistance, double, frontClip_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setBackClipDistance, double, backClip_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setPerspectiveEnabled, bool, perspective_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setFrontClipEnabled, bool, frontClipOn_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setBackClipEnabled, bool, backClipOn_)
CADHOST_SETTER(AcDbAbstractViewTableRecord, setFrontClipAtEye, bool, frontClipAtEye_)
CADHOST_SETTER(AcDbViewTableRecord, setIsPaperspaceView, bool, paperspace_)

Acad::ErrorStatus AcDbUCSTableRecord::setAxes(const AcGeVector3d& xAxis, const AcGeVector3d& yAxis) {
    // Both axes are stored exactly as given; nothing here makes them orthogonal or unit length.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    xAxis_ = xAxis;
    yAxis_ = yAxis;
    return Acad::eOk;
}

// ---- iterator ----

AcDbSymbolTableIterator::AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted)
    : ids_(std::move(ids)) {
    // ids_ is a snapshot, so records added after the iterator was made are not visited.
    start(atBeginning, skipDeleted);
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                                     bool openErased) const {
    // Nulled first, so any failure leaves the caller with a null pointer.
    record = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus es = getRecordId(id);
    return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
}

// ---- table ----

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErased) const {
    // The id is null on failure. Names are compared case-folded, so "Walls" and "WALLS" find the
    // same record.
    id.setNull();
    auto it = byName_.find(foldCase(name));
    if (it == byName_.end() || (it->second.isErased() && !getErased)) return Acad::eKeyNotFound;
    id = it->second;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                         bool openErased) const {
    record = nullptr;
    AcDbObjectId id;
    // openErased also serves as getErased for the lookup, so an erased record can only be found
    // when it may also be opened.
    Acad::ErrorStatus es = getAt(name, id, openErased);
    return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
    AcDbObjectId id;
    // Uses the default getErased, so the name of an erased record counts as free.
    return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
    // The slot's owner must be this table; an id that belongs to another table gives false.
    return !id.isNull() && !id.isErased() && id.slot()->owner == objectId();
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
    AcDbObjectId id;
    return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
    id.setNull();
    if (!record) return Acad::eNullObjectPointer;
    if (!database()) return Acad::eNoDatabase;
    // A record that already has an id is in some database and cannot be added a second time.
    if (!record->objectId().isNull()) return Acad::eAlreadyInDb;
    if (!record->isKindOf(recordClass())) return Acad::eWrongObjectType;
    const ACHAR* name = nullptr;
    record->getName(name);
    if (!*name) return Acad::eInvalidInput;
    // has() passes over erased records, so the name of an erased record can be reused; its index
    // entry is then replaced by the new id.
    if (has(name)) return Acad::eDuplicateRecordName;
    // All the checks above fail before anything changes, and handleLeft is consulted before
    // addObject, so on any error the table stays as it was.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    if (Acad::ErrorStatus es = cadhost::handleLeft(*database())) return es;
    // The record is registered with this table as its owner; records_ keeps the order of adding
    // and byName_ serves lookups.
    id = cadhost::addObject(*database(), record, objectId(), true);
    records_.push_back(id);
    byName_[foldCase(name)] = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& it, bool atBeginning,
                                               bool skipDeleted) const {
    // The caller owns the new iterator, which works on a copy of records_.
    it = new AcDbSymbolTableIterator(records_, atBeginning, skipDeleted);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::renameRecord(AcDbObjectId id, const std::wstring& oldName,
                                                const std::wstring& newName) {
    const std::wstring oldKey = foldCase(oldName.c_str()), newKey = foldCase(newName.c_str());
    // A rename that changes only case, such as "wall" to "Wall", keeps the same key; setName still
    // stores the new spelling.
    if (oldKey == newKey) return Acad::eOk;
    auto clash = byName_.find(newKey);
    // A clash with an erased record is allowed, and its index entry is overwritten.
    if (clash != byName_.end() && !clash->second.isErased()) return Acad::eDuplicateRecordName;
    byName_.erase(oldKey);
    byName_[newKey] = id;
    return Acad::eOk;
}
