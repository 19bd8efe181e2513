/*
 * Holds the properties common to all entities: layer and linetype as record ids, plus colour,
 * linetype scale, line weight and visibility. Every setter goes through change, which checks write
 * access and then applies the value to this entity and, if asked, to its subentities. Setters that
 * take a name resolve it in the entity's database, or else in the working database. Also covers
 * iteration over subentities and the helpers that add, drop and open subentities owned by an
 * object.
 */
#include "db/entity.h"

#include "db/database.h"
#include "db/subentities.h"
#include "db/symboltables.h"
#include "slot.h"

ACRX_DEFINE_MEMBERS(AcDbEntity, AcDbObject)
ACRX_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

namespace {

// An entity not yet in a database resolves names in the working database.
AcDbDatabase* lookupDatabase(const AcDbEntity& entity) {
    return entity.database() ? entity.database() : acdbHostApplicationServices()->workingDatabase();
}

// Returns a new string the caller owns. It is empty when the id is not a symbol table record.
ACHAR* recordName(AcDbObjectId id) {
    const auto* record = cadhost::objectOf<AcDbSymbolTableRecord>(id);
    const ACHAR* name = L"";
    if (record) record->getName(name);
    return acutNewString(name);
}

// The id of the record NAME in table TABLEID; eKeyNotFound without one.
Acad::ErrorStatus recordId(AcDbDatabase* db, AcDbObjectId tableId, const ACHAR* name, AcDbObjectId& id) {
    const auto* table = db ? cadhost::objectOf<AcDbSymbolTable>(tableId) : nullptr;
    // A null database yields eNoDatabase. An unknown name yields whatever status the table's getAt
    // returns.
    return table ? table->getAt(name, id) : Acad::eNoDatabase;
}

}  // namespace

template <class F>
Acad::ErrorStatus AcDbEntity::change(bool doSubents, F set) {
    // Subentities are changed without a write check of their own.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    set(*this);
    if (doSubents)
        for (AcDbEntity* sub : subentities()) set(*sub);
    return Acad::eOk;
}

ACHAR* AcDbEntity::layer() const { return recordName(layer_); }
ACHAR* AcDbEntity::linetype() const { return recordName(linetype_); }

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name, bool doSubents) {
    AcDbDatabase* db = lookupDatabase(*this);
    AcDbObjectId id;
    if (Acad::ErrorStatus es = recordId(db, db ? db->layerTableId() : AcDbObjectId(), name, id)) return es;
    return setLayer(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, bool doSubents) {
    if (!cadhost::objectOf<AcDbLayerTableRecord>(id)) return Acad::eInvalidInput;
    return change(doSubents, [id](AcDbEntity& e) { e.layer_ = id; });
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool doSubents) {
    return change(doSubents, [color](AcDbEntity& e) { e.color_ = color; });
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool doSubents) {
    // Indices 0 to 256 are accepted, so 257 and above are rejected.
    if (index > 256) return Acad::eInvalidInput;
    AcCmColor color;
    color.setColorIndex(index);
    return setColor(color, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* name, bool doSubents) {
    AcDbDatabase* db = lookupDatabase(*this);
    AcDbObjectId id;
    if (Acad::ErrorStatus es = recordId(db, db ? db->linetypeTableId() : AcDbObjectId(), name, id)) return es;
    return setLinetype(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, bool doSubents) {
    if (!cadhost::objectOf<AcDbLinetypeTableRecord>(id)) return Acad::eInvalidInput;
    return change(doSubents, [id](AcDbEntity& e) { e.linetype_ = id; });
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool doSubents) {
    // Written as a negation so that NaN is rejected along with zero and negative scales.
    if (!(scale > 0.0)) return Acad::eInvalidInput;
    return change(doSubents, [scale](AcDbEntity& e) { e.linetypeScale_ = scale; });
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight weight, bool doSubents) {
    return change(doSubents, [weight](AcDbEntity& e) { e.lineWeight_ = weight; });
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool doSubents) {
    return change(doSubents, [visibility](AcDbEntity& e) { e.visibility_ = visibility; });
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* other, bool doSubents) {
    if (!other) return Acad::eNullEntityPointer;
    const AcDbEntity& from = *other;
    // Only these six properties are copied, and from is read by reference at the time of the call.
    return change(doSubents, [&from](AcDbEntity& e) {
        e.layer_ = from.layer_;
        e.linetype_ = from.linetype_;
        e.color_ = from.color_;
        e.linetypeScale_ = from.linetypeScale_;
        e.lineWeight_ = from.lineWeight_;
        e.visibility_ = from.visibility_;
    });
}

Acad::ErrorStatus AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
    if (!db) db = acdbHostApplicationServices()->workingDatabase();
    if (!db) return Acad::eNoDatabase;
    // The colour goes back to a default AcCmColor, subentities are always included, and scale,
    // weight and visibility are left as they are.
    const AcDbObjectId layer = db->clayer(), linetype = db->celtype();
    return change(true, [layer, linetype](AcDbEntity& e) {
        e.layer_ = layer;
        e.linetype_ = linetype;
        e.color_ = AcCmColor();
    });
}

// This has no drawing effect and only reports whether the entity is open for read.
Acad::ErrorStatus AcDbEntity::highlight() {
    return isReadEnabled() ? Acad::eOk : Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbEntity::unhighlight() {
    return isReadEnabled() ? Acad::eOk : Acad::eNotOpenForRead;
}

void AcDbEntity::addedToDatabase() {
    drawnFrom_.reset();  // a part appended to a drawing is an entity of it
    // A null id, or one from another database, falls back to the new database's current layer, and
    // likewise for the linetype.
    if (layer_.isNull() || layer_.database() != database()) layer_ = database()->clayer();
    if (linetype_.isNull() || linetype_.database() != database()) linetype_ = database()->celtype();
}

// ---- sub-entity iteration ----

void AcDbObjectIterator::start(bool atEnd) {
    // Starting at the end of an empty list gives -1, and the first position is then moved past
    // erased entities in the direction of travel.
    position_ = atEnd ? static_cast<long>(entities_.size()) - 1 : 0;
    skipErased(atEnd);
}

void AcDbObjectIterator::step(bool backwards, bool skipDeleted) {
    position_ += backwards ? -1 : 1;
    if (skipDeleted) skipErased(backwards);
}

void AcDbObjectIterator::skipErased(bool backwards) {
    while (!done() && entities_[static_cast<size_t>(position_)]->isErased()) position_ += backwards ? -1 : 1;
}

AcDbEntity* AcDbObjectIterator::entity() const { return done() ? nullptr : entities_[static_cast<size_t>(position_)]; }
AcDbObjectId AcDbObjectIterator::objectId() const { return done() ? AcDbObjectId() : entity()->objectId(); }

// Seeking does not skip erased entities. If the id is not found, the position is left unchanged.
bool AcDbObjectIterator::seek(AcDbObjectId id) {
    for (size_t i = 0; i < entities_.size(); ++i)
        if (entities_[i]->objectId() == id) {
            position_ = static_cast<long>(i);
            return true;
        }
    return false;
}

namespace cadhost {

Acad::ErrorStatus addSubentity(AcDbObject& owner, AcDbEntity* sub, AcDbObjectId* id, bool leaveOpen) {
    // If handleLeft fails, sub is not added and stays with the caller.
    if (Acad::ErrorStatus es = handleLeft(*owner.database())) return es;
    AcDbObjectId added = addObject(*owner.database(), sub, owner.objectId(), leaveOpen);
    if (id) *id = added;
    return Acad::eOk;
}

// A subentity never added to a database is deleted; one that was added is only marked erased in
// its slot.
void dropSubentity(AcDbEntity* sub) {
    ObjectSlot* slot = ObjectSlot::of(sub);
    if (!slot) {
        delete sub;
        return;
    }
    slot->erased = true;
}

Acad::ErrorStatus openSubentity(const AcDbObject& owner, AcDbObject*& sub, AcDbObjectId id, AcDb::OpenMode mode,
                                bool openErased, const AcRxClass* cls) {
    sub = nullptr;
    // A non-null id must be owned by owner, so an owner without an id rejects every non-null id. A
    // null id is passed on to openObject.
    if (!id.isNull() && (owner.objectId().isNull() || id.slot()->owner != owner.objectId()))
        return Acad::eInvalidInput;
    return openObject(sub, id, mode, openErased, cls);
}

}  // namespace cadhost
