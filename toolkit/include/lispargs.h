#pragma once
// Reading AutoLISP argument chains into typed values, and building result
// chains from point arrays.
#include <initializer_list>
#include <variant>

#include "base/cstring.h"
#include "db/objectid.h"
#include "ge/arrays.h"
#include "lisp/resbuf.h"

// The list codes: the element's result type plus 10033.
enum RbListCode : int {
    RbListReals = RTREAL + 10033,      // 15034, AcGeDoubleArray
    RbListPoints2d = RTPOINT + 10033,  // 15035, AcGePoint2dArray
    RbListShorts = RTSHORT + 10033,    // 15036, AcArray<short>
    RbListStrings = RTSTR + 10033,     // 15038, AcArray<CString>
    RbListPoints3d = RT3DPOINT + 10033,  // 15042, AcGePoint3dArray
    RbListInts = RTLONG + 10033,       // 15043, AcArray<int>
};

// The value class of a DXF group code (a string, point, real, short, long or
// entity result type); every other code maps to itself.
int RbValueType(int code);

// One argument as an object id: an entity name, or a handle text looked up in
// the working database. False for anything else, a name without an object,
// handle 0 or an unknown handle.
bool RbToObjectId(const resbuf* rb, AcDbObjectId& id);

// One (code, output) pair of RbUnpackArgs; the output's type must be the one
// the code reads into.
struct RbArg {
    using Output = std::variant<double*, AcGePoint2d*, short*, CString*, AcDbObjectId*, AcDbObjectIdArray*,
                                AcGePoint3d*, int*, AcGeDoubleArray*, AcGePoint2dArray*, AcArray<short>*,
                                AcArray<CString>*, AcGePoint3dArray*, AcArray<int>*>;
    template <class T>
    RbArg(int c, T* out) : code(c), output(out) {}
    int code;
    Output output;
};

// Reads ARGS, one argument per pair in order (a list code reads a whole list
// as one argument). True when every pair was read and no argument is left;
// false for a null chain. Outputs read before a failure keep their values.
// A selection set read for RTPICKS is freed.
bool RbUnpackArgs(const resbuf* args, std::initializer_list<RbArg> pairs);

// The list readers: RB must be the list's RTLB. Leading nils are skipped;
// any item of another kind fails and empties the array. On success NEXT is
// the buffer after the list's RTLE.
bool RbListToDoubleArray(const resbuf* rb, AcGeDoubleArray& out, const resbuf*& next);
bool RbListToPoint2dArray(const resbuf* rb, AcGePoint2dArray& out, const resbuf*& next);
bool RbListToShortArray(const resbuf* rb, AcArray<short>& out, const resbuf*& next);
bool RbListToStringArray(const resbuf* rb, AcArray<CString>& out, const resbuf*& next);
bool RbListToPoint3dArray(const resbuf* rb, AcGePoint3dArray& out, const resbuf*& next);
bool RbListToIntArray(const resbuf* rb, AcArray<int>& out, const resbuf*& next);
// Items are entity names or handle texts, each read as RbToObjectId does.
bool RbListToObjectIdArray(const resbuf* rb, AcDbObjectIdArray& out, const resbuf*& next);

// Appends the object ids of the selection set's entities to IDS, reporting
// names without an id ("\nARX ERROR: %s"), frees the set, and returns the
// array's length.
int SelectionToObjectIds(const ads_name ss, AcDbObjectIdArray& ids);

// (p1 p2 ...) as RTLB, RT3DPOINT..., RTLE; an empty array gives RTLB, RTNIL,
// RTLE. The caller releases the chain.
resbuf* Point3dArrayToRbList(const AcGePoint3dArray& points);
// A plain chain of RT3DPOINT buffers, as selection polygons take them; null
// for an empty array or when a buffer cannot be made.
resbuf* Point3dArrayToRbPoints(const AcGePoint3dArray& points);

// Owns one result-buffer chain and releases it unless HEAD was set to null.
class RbListGuardian {
public:
    explicit RbListGuardian(resbuf* chain) : head(chain) {}
    virtual ~RbListGuardian() {
        if (head) acutRelRb(head);
    }
    RbListGuardian(const RbListGuardian&) = delete;
    RbListGuardian& operator=(const RbListGuardian&) = delete;

    resbuf* head;
};
