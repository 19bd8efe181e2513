// The library's small utilities: releasing a selection set, sorting lists of
// strings, numbers and points, and splitting and replacing text. Every wrong
// call answers nil.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ed/selset.h"
#include "functions.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "naturalorder.h"
#include "pointorder.h"
#include "resultlists.h"

namespace {

// Sorts VALUES ascending by LESS when FLAGS has bit 2, else descending (B
// before A when LESS(A, B)); with bit 4, drops every value SAME as the last
// one kept. The merge sort stays within the array whatever LESS answers,
// also for orders with a tolerance, which are not strict weak orders.
template <class T, class Less, class Same>
void SortValues(AcArray<T>& values, short flags, Less less, Same same) {
    if (flags & 2) std::stable_sort(values.begin(), values.end(), less);
    else std::stable_sort(values.begin(), values.end(), [&less](const T& a, const T& b) { return less(b, a); });
    if (flags & 4)
        values.setLogicalLength(static_cast<int>(std::unique(values.begin(), values.end(), same) - values.begin()));
}

resbuf* SortStringList(AcArray<CString>& values, short flags) {
    SortValues(values, flags, NaturalLess, [](const CString& a, const CString& b) { return a == b; });
    return StringArrayToRbList(values);
}

resbuf* SortIntList(AcArray<int>& values, short flags) {
    SortValues(values, flags, std::less<int>(), std::equal_to<int>());
    return IntArrayToRbList(values);
}

resbuf* SortRealList(AcGeDoubleArray& values, short flags) {
    SortValues(values, flags, std::less<double>(), std::equal_to<double>());
    return DoubleArrayToRbList(values);
}

resbuf* SortPoint3dList(AcGePoint3dArray& points, short flags) {
    const auto less = [](const AcGePoint3d& a, const AcGePoint3d& b) { return TolerantPointLess(a, b); };
    SortValues(points, flags, less, [](const AcGePoint3d& kept, const AcGePoint3d& p) { return kept.isEqualTo(p); });
    return Point3dArrayToRbList(points);
}

resbuf* SortPoint2dList(AcGePoint2dArray& points, short flags) {
    const auto less = [](const AcGePoint2d& a, const AcGePoint2d& b) { return TolerantPointLess(a, b); };
    SortValues(points, flags, less, [](const AcGePoint2d& kept, const AcGePoint2d& p) { return kept.isEqualTo(p); });
    return Point2dArrayToRbList(points);
}

// The sorted list of whichever kind of list ARGS holds, or null. A list of
// two or three reals reaches a function as a point and is sorted as reals.
resbuf* SortedList(const resbuf* args) {
    short flags = 0;
    AcArray<CString> strings;
    AcArray<int> ints;
    AcGeDoubleArray reals;
    AcGePoint3dArray points3d;
    AcGePoint2dArray points2d;
    AcGePoint3d point;
    if (RbUnpackArgs(args, {{RbListStrings, &strings}, {RTSHORT, &flags}})) return SortStringList(strings, flags);
    if (RbUnpackArgs(args, {{RbListInts, &ints}, {RTSHORT, &flags}})) return SortIntList(ints, flags);
    if (RbUnpackArgs(args, {{RbListReals, &reals}, {RTSHORT, &flags}})) return SortRealList(reals, flags);
    if (RbUnpackArgs(args, {{RbListPoints3d, &points3d}, {RTSHORT, &flags}})) return SortPoint3dList(points3d, flags);
    if (RbUnpackArgs(args, {{RbListPoints2d, &points2d}, {RTSHORT, &flags}})) return SortPoint2dList(points2d, flags);
    if (RbUnpackArgs(args, {{RT3DPOINT, &point}, {RTSHORT, &flags}})) {
        for (int k = 0; k < (args->restype == RTPOINT ? 2 : 3); ++k) reals.append(point[k]);
        return SortRealList(reals, flags);
    }
    return nullptr;
}

}  // namespace

int Utl_ReleaseSS(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        if (!args || args->restype != RTPICKS || args->rbnext) return acedRetNil();
        return acedSSFree(args->resval.rlname) == RTNORM ? acedRetT() : acedRetNil();
    });
}

int Utl_Sort(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        RbListGuardian list(SortedList(args));
        return list.head ? acedRetList(list.head) : acedRetNil();
    });
}

int Str_Split(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        CString text, delimiter;
        if (!RbUnpackArgs(args, {{RTSTR, &text}, {RTSTR, &delimiter}}) || delimiter.IsEmpty()) return acedRetNil();
        const std::wstring s = text.GetString();
        const std::wstring d = delimiter.GetString();
        // The pieces between delimiters and after the last one; empty pieces are skipped.
        AcArray<CString> pieces;
        for (size_t start = 0; start < s.size();) {
            size_t found = s.find(d, start);
            if (found == std::wstring::npos) found = s.size();
            if (found > start) pieces.append(CString(s.substr(start, found - start).c_str()));
            start = found == s.size() ? found : found + d.size();
        }
        if (pieces.isEmpty()) return acedRetNil();
        RbListGuardian list(StringArrayToRbList(pieces));
        return list.head ? acedRetList(list.head) : acedRetNil();
    });
}

int Str_Replace(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        CString text, from, to;
        if (!RbUnpackArgs(args, {{RTSTR, &text}, {RTSTR, &from}, {RTSTR, &to}})) return acedRetNil();
        std::wstring s = text.GetString();
        const std::wstring f = from.GetString();
        const std::wstring t = to.GetString();
        if (!f.empty()) {
            std::wstring out;
            size_t start = 0;
            for (size_t found = s.find(f); found != std::wstring::npos; found = s.find(f, start)) {
                out.append(s, start, found - start).append(t);
                start = found + f.size();
            }
            s = out.append(s, start, std::wstring::npos);
        }
        return acedRetStr(s.c_str());
    });
}
