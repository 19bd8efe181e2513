/*
 * Keeps strings in a std::vector; Add appends and answers the new item's index, and GetAt and both
 * operator[] overloads are bounds-checked with at(), throwing std::out_of_range.
 */
#pragma once
// CStringArray: the class library's array of strings.
#include <vector>

#include "base/cstring.h"

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(items_.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return items_.empty(); }
    int Add(const CString& s) { items_.push_back(s); return GetSize() - 1; }
    const CString& GetAt(int i) const { return items_.at(static_cast<size_t>(i)); }
    CString& operator[](int i) { return items_.at(static_cast<size_t>(i)); }
    const CString& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    void RemoveAll() { items_.clear(); }

private:
    std::vector<CString> items_;
};
