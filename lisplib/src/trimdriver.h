#pragma once
// The trim driver: sorts the entities near a boundary polyline through the
// trimming handlers, then adds, copies and erases entities as the trim flags
// say. Statuses are Acad::ErrorStatus values as integers.
#include "db/polyline.h"
#include "ge/arrays.h"

// What a trim added (entities and groups) and erased. Unless kept, it is
// taken back when it goes (the additions erased, last first, the erased
// unerased), so that a trim that fails or throws part-way, or a caller that
// fails after it, leaves the drawing as it was.
class TrimChanges {
public:
    TrimChanges() = default;
    TrimChanges(const TrimChanges&) = delete;
    TrimChanges& operator=(const TrimChanges&) = delete;
    ~TrimChanges();
    void Keep() { kept_ = true; }

    AcDbObjectIdArray added, erased;

private:
    bool kept_ = false;
};

// Trims the drawing's current space by BOUNDARY (closed, open for read) with
// the TrimFlags in FLAGS, appending the ids it gives back to OUT and what it
// changes to CHANGES. 3 when the selection fails. Nothing is added before
// every entity to be erased has opened for write.
int TrimByBoundary(const AcDbPolyline* boundary, int flags, AcDbObjectIdArray& out, TrimChanges& changes);
