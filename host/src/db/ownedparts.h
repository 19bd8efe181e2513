#pragma once
// Entities made for a caller (exploded parts, copies, split pieces), owned
// by the host's own code until they are handed over.
#include <memory>
#include <vector>

#include "db/entity.h"
#include "lisp/ownedchain.h"

namespace cadhost {
using OwnedParts = std::vector<std::unique_ptr<AcDbEntity>>;

// ENTITY exploded, its parts added to PARTS; the explode's status.
inline Acad::ErrorStatus explodeOwned(const AcDbEntity& entity, OwnedParts& parts) {
    AcDbVoidPtrArray made;
    const Acad::ErrorStatus es = entity.explode(made);
    for (void* part : made) parts.emplace_back(static_cast<AcDbEntity*>(part));
    return es;
}

// SOURCE's extended data, every application's, on TARGET: what a part made
// from SOURCE carries.
inline void copyXData(const AcDbObject& source, AcDbObject& target) {
    const OwnedChain xdata(source.xData());
    if (xdata) target.setXData(xdata.get());
}

// PARTS handed over to the platform's array OUT: whoever holds OUT deletes them.
inline void handOver(OwnedParts& parts, AcDbVoidPtrArray& out) {
    for (auto& part : parts) out.append(part.release());
    parts.clear();
}
}  // namespace cadhost
