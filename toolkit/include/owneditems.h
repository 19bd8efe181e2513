#pragma once
// Arrays of pointers to objects that the array's holder owns.
#include "base/acarray.h"

// Deletes every non-null item in order and empties the array (its storage is kept).
template <class T>
void DeleteOwnedItems(AcArray<T*>& items) {
    for (T* item : items) delete item;
    items.setLogicalLength(0);
}
