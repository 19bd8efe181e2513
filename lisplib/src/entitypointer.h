#pragma once
// GxPointer<T> and GxEntityPointer<T>: own one drawing object that was either
// opened from the drawing (closed when released) or made in memory (deleted
// when released).
#include "db/blocktablerecord.h"

template <class T>
class GxPointer {
public:
    explicit GxPointer(T* owned = nullptr) : object(owned) {}
    virtual ~GxPointer() { Release(); }
    GxPointer(const GxPointer&) = delete;
    GxPointer& operator=(const GxPointer&) = delete;

    // Releases the object held and holds OWNED instead.
    void Reset(T* owned = nullptr) {
        Release();
        object = owned;
    }
    T* get() const { return object; }
    T* operator->() const { return object; }

    T* object;

private:
    void Release() {
        if (!object) return;
        if (object->objectId().isNull()) delete object;
        else object->close();
        object = nullptr;
    }
};

template <class T>
class GxEntityPointer : public GxPointer<T> {
public:
    using GxPointer<T>::GxPointer;
    // Appends the object to RECORD (open for write); 222 without a record.
    // Once appended the object is closed, not deleted, when released.
    virtual int AppendToRecord(AcDbBlockTableRecord* record, AcDbObjectId& newId) {
        if (!record) return 222;
        return record->appendAcDbEntity(newId, this->object);
    }
};
