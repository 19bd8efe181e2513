#pragma once
// SelectSetPacker: owns one selection set, selects into it and turns it into
// object ids; the set is freed when the owner goes.
#include "base/cstring.h"
#include "db/objectid.h"
#include "ge/arrays.h"
#include "ge/point3d.h"
#include "lisp/resbuf.h"

enum SelectStatus { SelectOk = 0, SelectNone = 1, SelectCancelled = 2, SelectRejected = 3 };

// The module's mode strings: false (the default) for the toolkit's; true for
// the function library's, which always asks with the caller's prompt pair
// (":$" after the single-selection part).
void SetSelectionModeAsksPrompts(bool asks);

class SelectSetPacker {
public:
    SelectSetPacker() = default;
    virtual ~SelectSetPacker();
    SelectSetPacker(const SelectSetPacker&) = delete;
    SelectSetPacker& operator=(const SelectSetPacker&) = delete;

    // Frees the set and owns a new empty one: SelectOk, or SelectCancelled.
    int Clear();
    // The user selects, with the mode string of the flags.
    int Select(const resbuf* filter);
    // A crossing window, moving the view to it while selecting.
    int SelectCrossing(const AcGePoint3d& p1, const AcGePoint3d& p2, const resbuf* filter);
    int SelectCrossingPolygon(const AcGePoint3dArray& points, const resbuf* filter);
    int SelectFence(const AcGePoint3dArray& points, const resbuf* filter);
    // Appends the set's ids; answers the array's whole length.
    int GetObjectIds(AcDbObjectIdArray& ids) const;
    CString ModeString();

    ads_name set = {0, 0};
    int status = SelectCancelled;
    bool allowDuplicates = false;
    bool singleSelection = false;
    bool rejectLocked = false;
    CString mode;

private:
    void FreeSet();
    int Map(int result);
    int SelectAlongPoints(const ACHAR* method, const AcGePoint3dArray& points, const resbuf* filter);
};
