/*
 * Manages the blocks that DIMENSIONs kept as proxy entities are drawn with, named by their group
 * 2. The set of blocks already claimed is built lazily from every kept dimension in the database
 * on the first claim. After that, a dimension appended with a block another dimension uses gets
 * its own copy under a new *D name, which is also recorded in madeDimensionBlocks. Only those made
 * blocks follow their dimension when it is erased or unerased, and transformDimensionBlock moves a
 * dimension's block entities with it.
 */
#include "dimensionblocks.h"

#include <algorithm>
#include <vector>

#include "base/wformat.h"
#include "blockparts.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/symboltables.h"
#include "slot.h"

namespace cadhost {

namespace {

// The group naming the block a dimension is drawn with, or null.
const DxfGroup* blockNameGroup(const AcDbProxyEntity& dimension) {
    // Only the entity's own groups are searched, and the first group with code 2 is the one used.
    for (size_t i = 0; i < dimension.ownGroups(); ++i)
        if (dimension.groups()[i].code == 2) return &dimension.groups()[i];
    return nullptr;
}

// A new anonymous block holding copies of BLOCK's entities; its name.
Acad::ErrorStatus copyBlock(AcDbDatabase& db, AcDbObjectId block, std::wstring& name) {
    const auto* source = objectOf<AcDbBlockTableRecord>(block);
    if (!source) return Acad::eNotApplicable;
    AcDbVoidPtrArray parts;
    // The parts are copied untransformed; the caller owns them until each one is appended or
    // deleted below.
    if (Acad::ErrorStatus es = copyBlockEntities(nullptr, block, AcGeMatrix3d::kIdentity, parts)) return es;
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus es = db.getBlockTable(table, AcDb::kForWrite);
    if (es == Acad::eOk) {
        // The number comes from a counter kept by the database that keeps rising, so if *D0 is
        // taken, the next try is *D1.
        do name = L"*D" + std::to_wstring(db.impl().nextDimensionBlock++);
        while (table->has(name.c_str()));
        auto* record = new AcDbBlockTableRecord;
        record->setName(name.c_str());
        record->setOrigin(source->origin());
        AcDbObjectId id;
        es = table->add(id, record);
        table->close();
        if (es != Acad::eOk) {
            delete record;
        } else {
            // After the first failure, the remaining parts are deleted instead of appended. Each
            // slot is nulled so that the loop at the end deletes only parts that were never handed
            // over.
            for (void*& part : parts) {
                if (es == Acad::eOk) es = record->appendAcDbEntity(static_cast<AcDbEntity*>(part));
                if (es == Acad::eOk) static_cast<AcDbEntity*>(part)->close();
                else delete static_cast<AcDbEntity*>(part);
                part = nullptr;
            }
            record->close();
        }
    }
    // This deletes the parts left over when the table could not be opened or the record could not
    // be added; deleting a nulled slot does nothing.
    for (void* part : parts) delete static_cast<AcDbEntity*>(part);
    return es;
}

}  // namespace

bool isKeptDimension(const AcDbEntity& entity) {
    const auto* proxy = AcDbProxyEntity::cast(&entity);
    return proxy && proxy->originalDxfName() == "DIMENSION";
}

Acad::ErrorStatus transformDimensionBlock(const AcDbProxyEntity& dimension, const AcGeMatrix3d& xform) {
    const DxfGroup* name = blockNameGroup(dimension);
    if (!name || !dimension.database()) return Acad::eOk;
    const AcDbObjectId blockId = blockNamed(*dimension.database(), name->value);
    const auto* block = objectOf<AcDbBlockTableRecord>(blockId);
    if (!block) return Acad::eOk;
    // The blocks whose entities are being moved, outermost first: a dimension
    // in a dimension's block moves its own block along, but not a block
    // already moving (one drawn inside itself), nor one nested deeper than
    // blocks are drawn.
    static thread_local std::vector<AcDbObjectId> moving;
    // The guard stops recursion through a block drawn inside itself and stops once the nesting
    // limit is reached.
    if (moving.size() >= kMaxBlockNesting || std::find(moving.begin(), moving.end(), blockId) != moving.end())
        return Acad::eOk;
    moving.push_back(blockId);
    // Its destructor pops the id on every return path, including the early return when no iterator
    // can be made.
    struct Done {
        ~Done() { moving.pop_back(); }
    } done;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (Acad::ErrorStatus es = block->newIterator(it)) return es;
    Acad::ErrorStatus first = Acad::eOk;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        AcDbEntity* entity = nullptr;
        Acad::ErrorStatus es = acdbOpenObject(entity, id, AcDb::kForWrite);
        if (es == Acad::eOk) {
            es = entity->transformBy(xform);
            entity->close();
        }
        // Only the first error is kept, but the remaining entities are still transformed.
        if (first == Acad::eOk) first = es;
    }
    delete it;
    return first;
}

Acad::ErrorStatus claimDimensionBlock(AcDbDatabase& db, AcDbProxyEntity& dimension) {
    DatabaseImpl& impl = db.impl();
    const DxfGroup* name = blockNameGroup(dimension);
    // While the database is being read, nothing is claimed or copied.
    if (!name || impl.reading) return Acad::eOk;
    if (!impl.dimensionBlocks) {
        impl.dimensionBlocks.emplace();
        for (const ObjectSlot& slot : impl.slots)
            if (const auto* other = AcDbProxyEntity::cast(slot.object.get()); other && isKeptDimension(*other))
                if (const DxfGroup* otherName = blockNameGroup(*other))
                    impl.dimensionBlocks->insert(blockNamed(db, otherName->value));
    }
    const AcDbObjectId block = blockNamed(db, name->value);
    // insert returns true when no other dimension has taken the block yet, so this dimension keeps
    // it as it is. A false result means the block is shared, and a copy is made.
    if (block.isNull() || impl.dimensionBlocks->insert(block).second) return Acad::eOk;
    std::wstring own;
    Acad::ErrorStatus es = copyBlock(db, block, own);
    if (es == Acad::eOk) es = handleLeft(db);  // the dimension needs one after its block
    // The copy's id is looked up even on failure, so that a half-made block can be taken back.
    const AcDbObjectId made = own.empty() ? AcDbObjectId() : blockNamed(db, toUtf8(own));
    if (es == Acad::eOk) es = dimension.setDimensionBlockName(toUtf8(own));
    if (es != Acad::eOk) {
        // Taken back: a block half made, or made for a dimension not appended.
        if (!made.isNull()) made.slot()->erased = true;
        return es;
    }
    impl.dimensionBlocks->insert(made);
    impl.madeDimensionBlocks.insert(made);
    return Acad::eOk;
}

void dimensionErasedChanged(const AcDbProxyEntity& dimension, bool erased) {
    const DxfGroup* name = blockNameGroup(dimension);
    AcDbDatabase* db = dimension.database();
    if (!name || !db) return;
    const AcDbObjectId block = blockNamed(*db, name->value, true);
    // This acts only on blocks that claimDimensionBlock made, never on a block read with the
    // drawing, which other dimensions may share.
    if (!block.isNull() && db->impl().madeDimensionBlocks.count(block)) block.slot()->erased = erased;
}

}  // namespace cadhost
