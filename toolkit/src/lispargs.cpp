/*
 * Converts between LISP argument chains (resbuf lists) and toolkit values. A caller lists the
 * expected arguments as RbArg pairs, and RbUnpackArgs walks the chain once. For each pair it maps
 * the code to a value class with RbValueType, and unpack picks a reader that fills the typed
 * pointer the pair holds and moves the cursor on. Bracketed lists (RTLB … RTLE) go through
 * readList, and selection sets are turned into object ids and freed. The builders at the end make
 * chains the other way, releasing a partly built chain when a buffer cannot be allocated.
 */
#include "lispargs.h"

#include "db/adsname.h"
#include "db/database.h"
#include "ed/print.h"
#include "ed/selset.h"
#include "guarded.h"

namespace {

// A closed range of group codes and the value class they share; RbValueType scans kGroupTypes in
// order, and the first range holding a code wins.
struct GroupRange {
    int first, last, type;
};

// DXF group codes by value class; every other code maps to itself.
constexpr GroupRange kGroupTypes[] = {
    {0, 9, RTSTR},         {10, 17, RT3DPOINT},   {38, 59, RTREAL},      {60, 79, RTSHORT},
    {90, 99, RTLONG},      {100, 102, RTSTR},     {105, 105, RTSTR},     {110, 112, RTSTR},
    {140, 149, RTREAL},    {170, 179, RTSHORT},   {210, 219, RT3DPOINT}, {270, 299, RTSHORT},
    {300, 309, RTSTR},     {320, 329, RTSTR},     {330, 369, RTENAME},   {370, 389, RTSHORT},
    {390, 399, RTENAME},   {400, 409, RTSHORT},   {410, 419, RTSTR},     {999, 1003, RTSTR},
    {1005, 1009, RTSTR},   {1010, 1013, RT3DPOINT}, {1038, 1059, RTREAL}, {1060, 1070, RTSHORT},
    {1071, 1071, RTLONG},
};

// The value class of a buffer comes from its restype through the table, so a buffer of group code
// 62 is read as RTSHORT and one of code 1040 as RTREAL.
int typeOf(const resbuf* rb) { return RbValueType(rb->restype); }

// Whether the buffer holds text. The value class of a few group codes is text
// although their buffers hold something else (110-112 hold points), so a
// string is read only from a buffer that holds one.
bool holdsText(const resbuf* rb) {
    return typeOf(rb) == RTSTR && (rb->restype < 110 || rb->restype > 112) && rb->resval.rstring != nullptr;
}

// ---- one value ----

bool readReal(const resbuf* rb, double& out) {
    if (typeOf(rb) != RTREAL) return false;
    out = rb->resval.rreal;
    return true;
}

bool readPoint2d(const resbuf* rb, AcGePoint2d& out) {
    const int type = typeOf(rb);
    if (type != RTPOINT && type != RT3DPOINT) return false;
    // A 3D point is read as 2D by dropping its z.
    out.set(rb->resval.rpoint[0], rb->resval.rpoint[1]);
    return true;
}

bool readShort(const resbuf* rb, short& out) {
    if (typeOf(rb) != RTSHORT) return false;
    out = rb->resval.rint;
    return true;
}

bool readString(const resbuf* rb, CString& out) {
    if (typeOf(rb) != RTSTR || !holdsText(rb)) return false;
    out = rb->resval.rstring;
    return true;
}

bool readPoint3d(const resbuf* rb, AcGePoint3d& out) {
    const int type = typeOf(rb);
    if (type != RTPOINT && type != RT3DPOINT) return false;
    out.set(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
    return true;
}

bool readInt(const resbuf* rb, int& out) {
    const int type = typeOf(rb);
    // Both long and short integer buffers are accepted; a short widens to int.
    if (type == RTLONG) out = rb->resval.rlong;
    else if (type == RTSHORT) out = rb->resval.rint;
    else return false;
    return true;
}

// ---- lists ----

template <class T, class Convert>
bool readList(const resbuf* rb, AcArray<T>& out, const resbuf*& next, Convert convert) {
    // The chain must start with RTLB. On success next points past the matching RTLE. On a missing
    // RTLE or an item that convert rejects, out is left empty and next is untouched.
    if (!rb || rb->restype != RTLB) return false;
    out.removeAll();
    for (const resbuf* item = rb->rbnext; item; item = item->rbnext) {
        if (item->restype == RTLE) {
            next = item->rbnext;
            return true;
        }
        // An RTNIL straight after RTLB is skipped, so the (nil) form that Point3dArrayToRbList
        // writes for an empty array reads back as an empty list; an RTNIL after an item goes to
        // convert like any other buffer.
        if (item->restype == RTNIL && out.isEmpty()) continue;
        // Nesting is not tracked: the first RTLE met ends the list.
        T value{};
        if (!convert(item, value)) break;
        out.append(value);
    }
    out.removeAll();
    return false;
}

// ---- one argument of RbUnpackArgs; RB moves past what was read ----

template <class T>
T* target(const RbArg::Output& output) {
    // Null when the output holds a pointer of another type, so a code that does not match the
    // output's type makes unpack fail instead of writing through the wrong type.
    T* const* p = std::get_if<T*>(&output);
    return p ? *p : nullptr;
}

template <class T, class Convert>
bool unpackValue(const resbuf*& rb, const RbArg::Output& output, Convert convert) {
    T* out = target<T>(output);
    if (!out || !convert(rb, *out)) return false;
    // The cursor moves only after a successful read, so a failed argument leaves rb on the buffer
    // that failed.
    rb = rb->rbnext;
    return true;
}

template <class T, class Reader>
bool unpackList(const resbuf*& rb, const RbArg::Output& output, Reader reader) {
    T* out = target<T>(output);
    const resbuf* next = nullptr;
    if (!out || !reader(rb, *out, next)) return false;
    // A list argument moves the cursor past its RTLE, skipping all of its items at once.
    rb = next;
    return true;
}

bool unpackPicks(const resbuf*& rb, const RbArg::Output& output) {
    AcDbObjectIdArray* out = target<AcDbObjectIdArray>(output);
    if (!out) return false;
    // Anything but a selection set is read as a bracketed list of entity names or handle strings.
    if (typeOf(rb) != RTPICKS) return unpackList<AcDbObjectIdArray>(rb, output, RbListToObjectIdArray);
    // SelectionToObjectIds frees the selection set after reading it, and it appends to out without
    // clearing it first.
    SelectionToObjectIds(rb->resval.rlname, *out);
    rb = rb->rbnext;
    // Fails when out is still empty after reading, for example for an empty selection.
    return !out->isEmpty();
}

// code is already a value class from RbValueType. Each class fixes the pointer type the output
// must hold; for example, RTLONG needs an int* and accepts either a short or a long buffer.
bool unpack(int code, const resbuf*& rb, const RbArg::Output& output) {
    switch (code) {
        case RTREAL: return unpackValue<double>(rb, output, readReal);
        case RTPOINT: return unpackValue<AcGePoint2d>(rb, output, readPoint2d);
        case RTSHORT: return unpackValue<short>(rb, output, readShort);
        case RTSTR: return unpackValue<CString>(rb, output, readString);
        case RTENAME: return unpackValue<AcDbObjectId>(rb, output, RbToObjectId);
        case RTPICKS: return unpackPicks(rb, output);
        case RT3DPOINT: return unpackValue<AcGePoint3d>(rb, output, readPoint3d);
        case RTLONG: return unpackValue<int>(rb, output, readInt);
        case RbListReals: return unpackList<AcGeDoubleArray>(rb, output, RbListToDoubleArray);
        case RbListPoints2d: return unpackList<AcGePoint2dArray>(rb, output, RbListToPoint2dArray);
        case RbListShorts: return unpackList<AcArray<short>>(rb, output, RbListToShortArray);
        case RbListStrings: return unpackList<AcArray<CString>>(rb, output, RbListToStringArray);
        case RbListPoints3d: return unpackList<AcGePoint3dArray>(rb, output, RbListToPoint3dArray);
        case RbListInts: return unpackList<AcArray<int>>(rb, output, RbListToIntArray);
        default: return false;
    }
}

// Builds a chain buffer by buffer; a buffer that cannot be made spoils it.
class ChainBuilder {
public:
    void add(resbuf* rb) {
        // Once a buffer has been missing, every later buffer is released on arrival instead of
        // being linked, and take frees what was linked before.
        if (!ok_ || !rb) {
            acutRelRb(rb);
            ok_ = false;
            return;
        }
        *tail_ = rb;
        // tail_ always addresses the last rbnext, or head_ while the chain is empty, so each add
        // links in constant time.
        tail_ = &rb->rbnext;
    }
    // The chain, or null (nothing left behind) when a buffer was missing.
    resbuf* take() {
        // With no buffers added, the result is null even though nothing failed.
        if (ok_) return head_;
        acutRelRb(head_);
        return nullptr;
    }

private:
    resbuf* head_ = nullptr;
    resbuf** tail_ = &head_;
    bool ok_ = true;
};

resbuf* newPoint(const AcGePoint3d& p) {
    // Null when allocation fails; ChainBuilder::add then marks the chain as spoiled.
    resbuf* rb = acutNewRb(RT3DPOINT);
    if (rb) {
        rb->resval.rpoint[0] = p.x;
        rb->resval.rpoint[1] = p.y;
        rb->resval.rpoint[2] = p.z;
    }
    return rb;
}

}  // namespace

int RbValueType(int code) {
    // A linear scan over the 25 ranges. For example, 1040 falls in 1038-1059 and gives RTREAL, 62
    // falls in 60-79 and gives RTSHORT, and 1004 lies in no range and is returned as 1004.
    for (const GroupRange& range : kGroupTypes)
        if (code >= range.first && code <= range.last) return range.type;
    return code;
}

bool RbToObjectId(const resbuf* rb, AcDbObjectId& id) {
    if (!rb) return false;
    AcDbObjectId found;
    // An entity-name buffer is looked up directly, and a text buffer is taken as a handle in the
    // working database. id is written only on success, so on failure the caller's id keeps its old
    // value.
    switch (typeOf(rb)) {
        case RTENAME:
            if (acdbGetObjectId(found, rb->resval.rlname) != Acad::eOk) return false;
            break;
        case RTSTR: {
            if (!holdsText(rb)) return false;
            const AcDbHandle handle(rb->resval.rstring);
            AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
            // Fails for a null handle, when there is no working database, or when the handle names
            // no object there; the false argument keeps an unknown handle from getting a new id.
            if (handle.isNull() || !db || db->getAcDbObjectId(found, false, handle) != Acad::eOk) return false;
            break;
        }
        default: return false;
    }
    id = found;
    return true;
}

bool RbUnpackArgs(const resbuf* args, std::initializer_list<RbArg> pairs) {
    return Guarded(false, [&] {
        // An empty chain fails even when no arguments are expected.
        if (!args) return false;
        const resbuf* rb = args;
        for (const RbArg& pair : pairs)
            if (!rb || !unpack(RbValueType(pair.code), rb, pair.output)) return false;
        // True only when every pair was read and the chain is used up, so a leftover argument
        // fails just as a missing one does.
        return rb == nullptr;
    });
}

bool RbListToDoubleArray(const resbuf* rb, AcGeDoubleArray& out, const resbuf*& next) {
    return Guarded(false, [&] { return readList(rb, out, next, readReal); });
}
bool RbListToPoint2dArray(const resbuf* rb, AcGePoint2dArray& out, const resbuf*& next) {
    return Guarded(false, [&] { return readList(rb, out, next, readPoint2d); });
}
bool RbListToShortArray(const resbuf* rb, AcArray<short>& out, const resbuf*& next) {
    return Guarded(false, [&] { return readList(rb, out, next, readShort); });
}
bool RbListToStringArray(const resbuf* rb, AcArray<CString>& out, const resbuf*& next) {
    return Guarded(false, [&] { return readList(rb, out, next, readString); });
}
bool RbListToPoint3dArray(const resbuf* rb, AcGePoint3dArray& out, const resbuf*& next) {
    return Guarded(false, [&] { return readList(rb, out, next, readPoint3d); });
}
bool RbListToIntArray(const resbuf* rb, AcArray<int>& out, const resbuf*& next) {
    return Guarded(false, [&] { return readList(rb, out, next, readInt); });
}
bool RbListToObjectIdArray(const resbuf* rb, AcDbObjectIdArray& out, const resbuf*& next) {
    return Guarded(false, [&] { return readList(rb, out, next, RbToObjectId); });
}

int SelectionToObjectIds(const ads_name ss, AcDbObjectIdArray& ids) {
    // The value passed to Guarded as its fallback is the count ids had on entry.
    return Guarded(ids.length(), [&] {
        Adesk::Int32 length = 0;
        // A set whose length cannot be read is treated as empty, but it is still freed below.
        if (acedSSLength(ss, &length) != RTNORM) length = 0;
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name name = {0, 0};
            acedSSName(ss, i, name);
            AcDbObjectId id;
            const Acad::ErrorStatus es = acdbGetObjectId(id, name);
            // An entity whose id cannot be found is reported and skipped, so the count can be
            // lower than the set's length.
            if (es == Acad::eOk) ids.append(id);
            else acutPrintf(L"\nARX ERROR: %s", acadErrorStatusText(es));
        }
        acedSSFree(ss);
        // The whole length of ids, counting entries it held before the call.
        return ids.length();
    });
}

resbuf* Point3dArrayToRbList(const AcGePoint3dArray& points) {
    return Guarded<resbuf*>(nullptr, [&] {
        ChainBuilder chain;
        chain.add(acutNewRb(RTLB));
        // An empty array becomes (nil) between the brackets, which readList reads back as an empty
        // list. Two points give four buffers: RTLB, two points and RTLE.
        if (points.isEmpty()) chain.add(acutNewRb(RTNIL));
        for (const AcGePoint3d& p : points) chain.add(newPoint(p));
        chain.add(acutNewRb(RTLE));
        return chain.take();
    });
}

resbuf* Point3dArrayToRbPoints(const AcGePoint3dArray& points) {
    return Guarded<resbuf*>(nullptr, [&] {
        ChainBuilder chain;
        // Points are chained one buffer each without RTLB or RTLE; an empty array gives null.
        for (const AcGePoint3d& p : points) chain.add(newPoint(p));
        return chain.take();
    });
}
