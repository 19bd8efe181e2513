#pragma once
// The objects of a database by handle, in 8 bytes an object.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "base/adesk.h"

namespace cadhost {

struct ObjectSlot;

// An open-addressing table of entity-name numbers (an object's place in the
// database's slots) with a part of their handle's hash: a handle is looked up
// in the table, and only a probable match reads the slot. Every slot of the
// database is indexed under its handle.
class HandleIndex {
public:
    explicit HandleIndex(std::deque<ObjectSlot>& slots) : slots_(&slots) {}
    HandleIndex(const HandleIndex&) = delete;
    HandleIndex& operator=(const HandleIndex&) = delete;

    // The object of HANDLE, or null.
    ObjectSlot* find(Adesk::UInt64 handle) const;
    bool contains(Adesk::UInt64 handle) const { return find(handle) != nullptr; }
    // SLOT, the last of the slots or one taken out by erase, under its
    // handle, which no other object has.
    void insert(const ObjectSlot& slot);
    // Takes the object of HANDLE out, if any.
    void erase(Adesk::UInt64 handle);

private:
    struct Entry {
        std::uint32_t name = 0;  // the slot's entity-name number; 0: empty
        std::uint32_t tag = 0;   // the low bits of its handle's hash
    };
    static std::uint64_t hashOf(Adesk::UInt64 handle) { return handle * 0x9E3779B97F4A7C15ull; }
    std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
    std::size_t indexOf(Adesk::UInt64 handle) const;  // the entry of HANDLE, or the table's size
    void place(const ObjectSlot& slot);
    // A table of 2^BITS entries holding every slot of the database.
    void rebuild(int bits);

    std::deque<ObjectSlot>* slots_;
    std::vector<Entry> table_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace cadhost
