/*
 * Implements a block table record, the list of entity ids appended to a block or layout, and
 * iterators over that list. appendAcDbEntity refuses, in this order and before adding anything: a
 * null entity, a record outside a database, an entity already in one, a record not open for write,
 * a reference that would draw its own block, and failures of the checks after those. Appends to a
 * layout also enter the database's drawing order, which acdbEntNext walks.
 */
#include "db/blocktablerecord.h"

#include "blockparts.h"
#include "db/blockreference.h"
#include "db/database.h"
#include "dimensionblocks.h"
#include "setter.h"
#include "slot.h"

ACDB_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord)

CADHOST_SETTER(AcDbBlockTableRecord, setOrigin, const AcGePoint3d&, origin_)
CADHOST_SETTER(AcDbBlockTableRecord, setExplodable, bool, explodable_)

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
    AcDbObjectId id;
    return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
    // Cleared first, so a refused append leaves ID null.
    id.setNull();
    if (!entity) return Acad::eNullEntityPointer;
    if (!database()) return Acad::eNoDatabase;
    if (!entity->objectId().isNull()) return Acad::eAlreadyInDb;
    if (!isWriteEnabled()) {
        cadhost::reportMisuse(L"appending to a block record that is not open for write");
        return Acad::eNotOpenForWrite;
    }
    // Into a block (a layout is referenced by none); a drawing read keeps the
    // references it holds, which draw no block inside itself (blockparts.h).
    if (const auto* reference = AcDbBlockReference::cast(entity); reference && !isLayout() &&
        !database()->impl().reading && cadhost::blockDraws(reference->blockTableRecord(), objectId()))
        return Acad::eSelfReference;
    if (Acad::ErrorStatus es = cadhost::injectedAppendFailure()) return es;
    if (Acad::ErrorStatus es = cadhost::handleLeft(*database())) return es;
    if (auto* dimension = AcDbProxyEntity::cast(entity); dimension && cadhost::isKeptDimension(*dimension))
        if (Acad::ErrorStatus es = cadhost::claimDimensionBlock(*database(), *dimension)) return es;
    id = cadhost::addObject(*database(), entity, objectId(), true);
    entities_.ids.push_back(id);
    // Only appends to model and paper space get a place in the drawing order. An entity appended
    // when entityOrder already holds two slots gets order 2. An entity of any other block is not
    // added to the order.
    if (isLayout()) {
        auto& order = database()->impl().entityOrder;
        id.slot()->order = order.size();
        order.push_back(id.slot());
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& it, bool atBeginning,
                                                    bool skipDeleted) const {
    // The iterator reads this record's id list in place, and it is allocated here for the caller
    // to delete.
    it = new AcDbBlockTableRecordIterator(&entities_.ids, atBeginning, skipDeleted);
    return Acad::eOk;
}

bool AcDbBlockTableRecord::isLayout() const {
    const AcDbObjectId id = objectId();
    // A record outside a database has a null id and is never a layout.
    return !id.isNull() && (id == database()->modelSpaceId() || id == database()->paperSpaceId());
}

bool AcDbBlockTableRecord::isAnonymous() const {
    const ACHAR* name = nullptr;
    getName(name);
    // Layouts are excluded even when their names start with '*'.
    return name[0] == L'*' && !isLayout();
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const std::vector<AcDbObjectId>* ids, bool atBeginning,
                                                           bool skipDeleted)
    : ids_(ids) {
    start(atBeginning, skipDeleted);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const {
    // ENTITY is null on every failure, and an id error is returned before any open.
    entity = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus es = getEntityId(id);
    return es != Acad::eOk ? es : acdbOpenObject(entity, id, mode, openErased);
}

