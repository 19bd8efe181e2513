#pragma once
// The objects of a database by handle, in 8 bytes an object.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "base/adesk.h"

namespace cadhost {

struct ObjectSlot;

// An open-addressing table (linear probing) of entity-name numbers (an
// object's place in the database's slots) with the high half of their
// handle's hash, which gives an entry's place: a handle is looked up in the
// table, and only a probable match reads the slot.
class HandleIndex {
public:
    explicit HandleIndex(std::deque<ObjectSlot>& slots) : slots_(&slots) {}
    HandleIndex(const HandleIndex&) = delete;
    HandleIndex& operator=(const HandleIndex&) = delete;

    // The object of HANDLE, or null.
    ObjectSlot* find(Adesk::UInt64 handle) const;
    bool contains(Adesk::UInt64 handle) const { return find(handle) != nullptr; }
    // SLOT under its handle, which no other object has.
    void insert(const ObjectSlot& slot);
    // Takes the object of HANDLE out, if any.
    void erase(Adesk::UInt64 handle);

private:
    struct Entry {
        std::uint32_t name = 0;  // the slot's entity-name number; 0: empty
        std::uint32_t tag = 0;   // the high half of its handle's hash
    };
    static std::uint32_t tagOf(Adesk::UInt64 handle) {
        return static_cast<std::uint32_t>((handle * 0x9E3779B97F4A7C15ull) >> 32);
    }
    // Where the search for an entry of TAG starts: a table has at most 2^32 entries.
    std::size_t home(std::uint32_t tag) const { return static_cast<std::size_t>(tag >> (32 - bits_)); }
    std::size_t indexOf(Adesk::UInt64 handle) const;  // the entry of HANDLE, or the table's size
    void place(Entry entry);
    void grow();

    std::deque<ObjectSlot>* slots_;
    std::vector<Entry> table_;
    std::size_t size_ = 0;
    int bits_ = 0;  // the table has 2^bits_ entries
};

}  // namespace cadhost
