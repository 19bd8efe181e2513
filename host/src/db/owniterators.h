#pragma once
// The iterators the database hands out, owned by the host's own code.
#include <memory>

#include "db/blocktablerecord.h"
#include "db/symboltables.h"

namespace cadhost {
// A new iterator over RECORD's entities, from the first.
inline std::unique_ptr<AcDbBlockTableRecordIterator> newEntityIterator(const AcDbBlockTableRecord& record) {
    AcDbBlockTableRecordIterator* it = nullptr;
    record.newIterator(it);
    return std::unique_ptr<AcDbBlockTableRecordIterator>(it);
}
// A new iterator over TABLE's records, from the first.
inline std::unique_ptr<AcDbSymbolTableIterator> newRecordIterator(const AcDbSymbolTable& table) {
    AcDbSymbolTableIterator* it = nullptr;
    table.newIterator(it);
    return std::unique_ptr<AcDbSymbolTableIterator>(it);
}
}  // namespace cadhost
