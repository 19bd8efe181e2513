#pragma once
// Object ids and handles. A handle is the object's permanent name in its
// database, written as hexadecimal text; an id is the object's name for this
// session, fast to look up. An id stays usable while its database lives.
#include <cstddef>
#include <functional>

#include "base/acarray.h"
#include "base/adesk.h"

class AcDbDatabase;
class AcRxClass;
namespace cadhost {
struct ObjectSlot;
}

class AcDbHandle {
public:
    AcDbHandle() = default;
    AcDbHandle(Adesk::UInt64 value) : value_(value) {}
    // Hexadecimal text, upper or lower case; text that is not a hexadecimal
    // number of at most 16 digits gives the null handle.
    explicit AcDbHandle(const ACHAR* hex);

    bool isNull() const { return value_ == 0; }
    void setNull() { value_ = 0; }
    operator Adesk::UInt64() const { return value_; }
    AcDbHandle& operator++() { ++value_; return *this; }
    void increment() { ++value_; }

    // Upper-case hexadecimal without leading zeros; false when BUF is too short.
    bool getIntoAsciiBuffer(ACHAR* buf, size_t bufLength) const;

private:
    Adesk::UInt64 value_ = 0;
};

class AcDbObjectId {
public:
    AcDbObjectId() = default;
    static const AcDbObjectId kNull;

    bool isNull() const { return slot_ == nullptr; }
    void setNull() { slot_ = nullptr; }
    bool isValid() const { return slot_ != nullptr; }
    bool isErased() const;
    AcDbDatabase* database() const;
    AcDbHandle handle() const;
    Adesk::IntPtr asOldId() const { return reinterpret_cast<Adesk::IntPtr>(slot_); }

    bool operator==(const AcDbObjectId& o) const { return slot_ == o.slot_; }
    bool operator!=(const AcDbObjectId& o) const { return slot_ != o.slot_; }
    // By database, then in the order the objects entered it (the null id
    // first): the same order in every run and on every build.
    bool operator<(const AcDbObjectId& o) const;

    // The host's side: the database record behind the id.
    explicit AcDbObjectId(cadhost::ObjectSlot* slot) : slot_(slot) {}
    cadhost::ObjectSlot* slot() const { return slot_; }

private:
    cadhost::ObjectSlot* slot_ = nullptr;
};

using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcDbVoidPtrArray = AcArray<void*>;

namespace std {
template <>
struct hash<AcDbObjectId> {
    size_t operator()(const AcDbObjectId& id) const { return std::hash<const void*>()(id.slot()); }
};
}  // namespace std
