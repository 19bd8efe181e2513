/*
 * Parses and prints 64-bit object handles as hexadecimal text, and answers an object id's
 * questions through the slot it points at. A null slot reads as not erased, with no database and a
 * default handle. Ids order nulls first, then by their database's serial, then by slot name.
 */
#include "db/objectid.h"

#include "db/database.h"
#include "slot.h"

const AcDbObjectId AcDbObjectId::kNull;

AcDbHandle::AcDbHandle(const ACHAR* hex) {
    if (!hex || !*hex) return;
    Adesk::UInt64 v = 0;
    int digits = 0;
    for (const ACHAR* p = hex; *p; ++p, ++digits) {
        int d;
        if (*p >= L'0' && *p <= L'9') d = *p - L'0';
        else if (*p >= L'a' && *p <= L'f') d = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'F') d = *p - L'A' + 10;
        else return;
        // A seventeenth digit would not fit in 64 bits; too many digits or any non-hex character
        // returns before value_ is set.
        if (digits == 16) return;
        v = v * 16 + static_cast<Adesk::UInt64>(d);
    }
    value_ = v;
}

bool AcDbHandle::getIntoAsciiBuffer(ACHAR* buf, size_t bufLength) const {
    ACHAR digits[17];
    size_t n = 0;
    Adesk::UInt64 v = value_;
    do {
        digits[n++] = L"0123456789ABCDEF"[v % 16];
        v /= 16;
    } while (v);
    // Digits come least significant first: 0x1A yields 'A' then '1', written reversed as "1A",
    // which needs a buffer of 3 with the terminator. Zero prints as "0".
    if (!buf || bufLength < n + 1) return false;
    for (size_t i = 0; i < n; ++i) buf[i] = digits[n - 1 - i];
    buf[n] = 0;
    return true;
}

bool AcDbObjectId::isErased() const { return slot_ && slot_->erased; }
AcDbDatabase* AcDbObjectId::database() const { return slot_ ? slot_->db : nullptr; }
AcDbHandle AcDbObjectId::handle() const { return slot_ ? slot_->handle : AcDbHandle(); }
bool AcDbObjectId::operator<(const AcDbObjectId& o) const {
    if (!slot_ || !o.slot_) return !slot_ && o.slot_;
    const Adesk::LongPtr db = slot_->db->impl().serial, otherDb = o.slot_->db->impl().serial;
    return db != otherDb ? db < otherDb : slot_->name < o.slot_->name;
}
