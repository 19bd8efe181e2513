#include "db/handleindex.h"

#include "db/slot.h"

namespace cadhost {
namespace {
// At most three entries in four are taken: a handle that no object has is
// told after a few entries of one or two cache lines.
constexpr std::size_t kLoadNumerator = 3, kLoadDenominator = 4;
constexpr int kFirstBits = 4;
}  // namespace

std::size_t HandleIndex::indexOf(Adesk::UInt64 handle) const {
    if (table_.empty()) return 0;
    const std::uint32_t tag = tagOf(handle);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = home(tag);; i = (i + 1) & mask) {
        const Entry& e = table_[i];
        if (e.name == 0) return table_.size();
        if (e.tag == tag && static_cast<Adesk::UInt64>((*slots_)[e.name - 1].handle) == handle) return i;
    }
}

ObjectSlot* HandleIndex::find(Adesk::UInt64 handle) const {
    const std::size_t i = indexOf(handle);
    return i < table_.size() ? &(*slots_)[table_[i].name - 1] : nullptr;
}

void HandleIndex::place(Entry entry) {
    const std::size_t mask = table_.size() - 1;
    std::size_t i = home(entry.tag);
    while (table_[i].name != 0) i = (i + 1) & mask;
    table_[i] = entry;
    ++size_;
}

void HandleIndex::insert(const ObjectSlot& slot) {
    if ((size_ + 1) * kLoadDenominator > table_.size() * kLoadNumerator) grow();
    // Entity-name numbers count the slots: 2^32 objects are far beyond any drawing.
    place(Entry{static_cast<std::uint32_t>(slot.name), tagOf(static_cast<Adesk::UInt64>(slot.handle))});
}

void HandleIndex::erase(Adesk::UInt64 handle) {
    std::size_t i = indexOf(handle);
    if (i >= table_.size()) return;
    // The entries after it that could stand in its place move back, so that
    // no search stops short of its handle.
    const std::size_t mask = table_.size() - 1;
    for (std::size_t j = (i + 1) & mask; table_[j].name != 0; j = (j + 1) & mask) {
        const std::size_t k = home(table_[j].tag);
        const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (stays) continue;
        table_[i] = table_[j];
        i = j;
    }
    table_[i] = Entry{};
    --size_;
}

void HandleIndex::grow() {
    std::vector<Entry> old(std::size_t(1) << (bits_ == 0 ? kFirstBits : bits_ + 1));
    old.swap(table_);
    bits_ = bits_ == 0 ? kFirstBits : bits_ + 1;
    size_ = 0;
    for (const Entry& e : old)
        if (e.name != 0) place(e);
}

}  // namespace cadhost
