#include "db/handleindex.h"

#include "db/slot.h"

namespace cadhost {
namespace {
// At most three entries in four are taken: a handle that no object has is
// told after a few entries of one or two cache lines.
constexpr size_t kLoadNumerator = 3, kLoadDenominator = 4;
constexpr int kFirstBits = 4;
}  // namespace

size_t HandleIndex::indexOf(Adesk::UInt64 handle) const {
    if (table_.empty()) return 0;
    const std::uint64_t hash = hashOf(handle);
    const auto tag = static_cast<std::uint32_t>(hash);
    const size_t mask = table_.size() - 1;
    for (size_t i = home(hash);; i = (i + 1) & mask) {
        const Entry& e = table_[i];
        if (e.name == 0) return table_.size();
        if (e.tag == tag && static_cast<Adesk::UInt64>((*slots_)[e.name - 1].handle) == handle) return i;
    }
}

ObjectSlot* HandleIndex::find(Adesk::UInt64 handle) const {
    const size_t i = indexOf(handle);
    return i < table_.size() ? &(*slots_)[table_[i].name - 1] : nullptr;
}

void HandleIndex::place(const ObjectSlot& slot) {
    const std::uint64_t hash = hashOf(static_cast<Adesk::UInt64>(slot.handle));
    const size_t mask = table_.size() - 1;
    size_t i = home(hash);
    while (table_[i].name != 0) i = (i + 1) & mask;
    // Entity-name numbers count the slots: 2^32 objects are far beyond any drawing.
    table_[i] = Entry{static_cast<std::uint32_t>(slot.name), static_cast<std::uint32_t>(hash)};
    ++size_;
}

void HandleIndex::insert(const ObjectSlot& slot) {
    if ((size_ + 1) * kLoadDenominator > table_.size() * kLoadNumerator) {
        // The new table indexes every slot, SLOT among them.
        int bits = table_.empty() ? kFirstBits : 64 - shift_ + 1;
        while ((size_ + 1) * kLoadDenominator > (size_t(1) << bits) * kLoadNumerator) ++bits;
        return rebuild(bits);
    }
    place(slot);
}

void HandleIndex::erase(Adesk::UInt64 handle) {
    size_t i = indexOf(handle);
    if (i >= table_.size()) return;
    // The entries after it that could stand in its place move back, so that
    // no search stops short of its handle.
    const size_t mask = table_.size() - 1;
    for (size_t j = (i + 1) & mask; table_[j].name != 0; j = (j + 1) & mask) {
        const size_t k = home(hashOf(static_cast<Adesk::UInt64>((*slots_)[table_[j].name - 1].handle)));
        const bool between = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (between) continue;
        table_[i] = table_[j];
        i = j;
    }
    table_[i] = Entry{};
    --size_;
}

void HandleIndex::rebuild(int bits) {
    table_.assign(size_t(1) << bits, Entry{});
    shift_ = 64 - bits;
    size_ = 0;
    for (const ObjectSlot& slot : *slots_) place(slot);
}

}  // namespace cadhost
