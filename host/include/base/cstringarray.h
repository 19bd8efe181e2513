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
    void SetAt(int i, const CString& s) { items_.at(static_cast<size_t>(i)) = s; }
    CString& operator[](int i) { return items_.at(static_cast<size_t>(i)); }
    const CString& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    void RemoveAt(int i, int count = 1) { items_.erase(items_.begin() + i, items_.begin() + i + count); }
    void InsertAt(int i, const CString& s) { items_.insert(items_.begin() + i, s); }
    void RemoveAll() { items_.clear(); }
    void SetSize(int n) { items_.resize(static_cast<size_t>(n > 0 ? n : 0)); }

private:
    std::vector<CString> items_;
};
