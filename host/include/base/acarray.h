/*
 * Gives the platform's growable array over a std::vector: int indices are cast to size_t, the
 * logical length is the vector's size and the physical length its capacity, mutators return *this
 * so calls can be chained, and searches answer -1 on a miss.
 */
#pragma once
// AcArray<T>: the platform's growable array, over std::vector.
#include <algorithm>
#include <vector>

template <typename T>
class AcArray {
public:
    AcArray() = default;
    // Only reserves room, so the array stays empty; a negative count is taken as 0.
    explicit AcArray(int physicalLength) { items_.reserve(physicalLength > 0 ? physicalLength : 0); }
    AcArray(std::initializer_list<T> init) : items_(init) {}

    int length() const { return static_cast<int>(items_.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(items_.capacity()); }
    bool isEmpty() const { return items_.empty(); }

    // operator[] does no bounds check, while at() throws std::out_of_range; first() and last()
    // need a non-empty array.
    T& operator[](int i) { return items_[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
    T& at(int i) { return items_.at(static_cast<size_t>(i)); }
    const T& at(int i) const { return items_.at(static_cast<size_t>(i)); }
    T& first() { return items_.front(); }
    const T& first() const { return items_.front(); }
    T& last() { return items_.back(); }
    const T& last() const { return items_.back(); }

    // Answers the index of the new item, which is the old length.
    int append(const T& v) { items_.push_back(v); return length() - 1; }
    AcArray& append(const AcArray& other) { items_.insert(items_.end(), other.items_.begin(), other.items_.end()); return *this; }
    AcArray& insertAt(int i, const T& v) { items_.insert(items_.begin() + i, v); return *this; }
    AcArray& removeAt(int i) { items_.erase(items_.begin() + i); return *this; }
    // Both ends are included: removeSubArray(1, 3) on five items removes indices 1, 2 and 3,
    // leaving two.
    AcArray& removeSubArray(int from, int to) { items_.erase(items_.begin() + from, items_.begin() + to + 1); return *this; }
    AcArray& removeLast() { items_.pop_back(); return *this; }
    AcArray& removeAll() { items_.clear(); return *this; }
    AcArray& setAt(int i, const T& v) { items_[static_cast<size_t>(i)] = v; return *this; }
    // Growing adds value-initialised items; a negative length empties the array.
    AcArray& setLogicalLength(int n) { items_.resize(static_cast<size_t>(n > 0 ? n : 0)); return *this; }
    // A vector's reserve never shrinks, so asking for less than the current capacity changes
    // nothing.
    AcArray& setPhysicalLength(int n) { items_.reserve(static_cast<size_t>(n > 0 ? n : 0)); return *this; }
    AcArray& reverse() { std::reverse(items_.begin(), items_.end()); return *this; }
    AcArray& swap(int i, int j) { std::swap(items_[i], items_[j]); return *this; }

    bool contains(const T& v, int start = 0) const { return findFrom(v, start) >= 0; }
    int find(const T& v) const { return findFrom(v, 0); }
    // Linear scan with operator== from START, a negative start being taken as 0; a start at or
    // past the end finds nothing.
    int findFrom(const T& v, int start) const {
        for (int i = start < 0 ? 0 : start; i < length(); ++i)
            if (items_[static_cast<size_t>(i)] == v) return i;
        return -1;
    }
    // INDEX is set to -1 on a miss.
    bool find(const T& v, int& index, int start = 0) const { index = findFrom(v, start); return index >= 0; }
    // Removes only the first match at or after START.
    bool remove(const T& v, int start = 0) { int i = findFrom(v, start); if (i < 0) return false; removeAt(i); return true; }

    // The pointer is invalidated when the array grows past its capacity.
    T* asArrayPtr() { return items_.data(); }
    const T* asArrayPtr() const { return items_.data(); }

    bool operator==(const AcArray& o) const { return items_ == o.items_; }
    bool operator!=(const AcArray& o) const { return items_ != o.items_; }

    // Standard iteration, so arrays work with the standard algorithms.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};
