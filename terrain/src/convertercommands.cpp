/*
 * Gathers the entities a converter command works on and keeps the layer flags around the command.
 * SelectForConversion prints its message, builds an OR filter over the given DXF types, selects
 * through SelectSetPacker and hands back the ids. LayerStates::Save records each layer's off,
 * frozen and locked flags from the working database's layer table. Restore writes those flags
 * back, so it only puts back what the last Save on the same object saw.
 */
#include "convertercommands.h"

#include <memory>

#include "db/database.h"
#include "db/symboltables.h"
#include "ed/print.h"
#include "lispargs.h"
#include "selectsetpacker.h"
#include "terrainstatus.h"

int SelectForConversion(const ACHAR* message, std::initializer_list<const ACHAR*> types, AcDbObjectIdArray& ids) {
    acutPrintf(L"%s", message);
    // The chain is (-4 . "<OR"), one group-0 link per type, then (-4 . "OR>"); two types give four
    // links.
    resbuf* head = acutBuildList(-4, L"<OR", 0);
    resbuf* tail = head;
    for (const ACHAR* type : types) {
        tail->rbnext = acutBuildList(RTDXF0, type, 0);
        tail = tail->rbnext;
    }
    tail->rbnext = acutBuildList(-4, L"OR>", 0);
    RbListGuardian filter(head);
    SelectSetPacker packer;
    if (packer.Select(filter.head) != SelectOk) return kCancelled;
    AcDbObjectIdArray selected;
    if (packer.GetObjectIds(selected) < 1) return kCancelled;
    // Only a successful selection replaces ids; on kCancelled the caller's array is left as it
    // was.
    ids = selected;
    return 0;
}

void LayerStates::Save() {
    m_states.clear();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
    AcDbLayerTableIterator* raw = nullptr;
    table->newIterator(raw, true, true);
    std::unique_ptr<AcDbLayerTableIterator> it(raw);
    for (; it && !it->done(); it->step(true, true)) {
        AcDbLayerTableRecord* layer = nullptr;
        if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) continue;
        m_states.push_back({layer->objectId(), layer->isOff(), layer->isFrozen(), layer->isLocked()});
        layer->close();
    }
    // The iterator is released before the table it walks is closed.
    it.reset();
    table->close();
}

void LayerStates::Restore() const {
    for (const State& s : m_states) {
        AcDbLayerTableRecord* layer = nullptr;
        // A layer that no longer opens for write is skipped; the others are still restored.
        if (acdbOpenObject(layer, s.id, AcDb::kForWrite) != Acad::eOk) continue;
        layer->setIsOff(s.off);
        layer->setIsFrozen(s.frozen);
        layer->setIsLocked(s.locked);
        layer->close();
    }
}
