/*
 * Setter bodies for plain fields: CADHOST_SETTER checks the write-open state, returning its error,
 * then stores the value through cadhost::store.
 */
#pragma once
// Setters of plain data: check the open state, then store.
#include <string>

#include "base/adesk.h"

namespace cadhost {
template <class T, class V>
void store(T& field, const V& value) {
    field = value;
}
// A null ACHAR pointer stores an empty string instead of being assigned.
inline void store(std::wstring& field, const ACHAR* value) { field = value ? value : L""; }
}  // namespace cadhost

#define CADHOST_SETTER(CLASS, NAME, TYPE, FIELD)                    \
    Acad::ErrorStatus CLASS::NAME(TYPE value) {                     \
        if (Acad::ErrorStatus es = assertWriteEnabled()) return es; \
        cadhost::store(FIELD, value);                               \
        return Acad::eOk;                                           \
    }
