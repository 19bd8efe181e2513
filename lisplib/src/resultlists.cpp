/*
 * Turns the library's arrays into AutoLISP list chains through one template. BuildList starts with
 * RTLB, appends the item made by a per-type lambda for each element, and closes with RTLE. A
 * lambda that returns null leaves its element out.
 */
#include "resultlists.h"

#include "db/adsname.h"
#include "guarded.h"
#include "lispargs.h"

namespace {

// Builds RTLB, the items made by ADD for each value, RTLE.
template <class Values, class Make>
resbuf* BuildList(const Values& values, Make make) {
    return Guarded<resbuf*>(nullptr, [&]() -> resbuf* {
        RbListGuardian chain(acutNewRb(RTLB));
        resbuf* tail = chain.head;
        for (const auto& value : values)
            if (resbuf* item = make(value)) tail = tail->rbnext = item;
        // If no item was made, from an empty array or from one whose items were all left out, the
        // chain is RTLB, RTNIL, RTLE.
        if (tail == chain.head) tail = tail->rbnext = acutNewRb(RTNIL);
        tail->rbnext = acutNewRb(RTLE);
        resbuf* out = chain.head;
        // Clearing the guardian's head hands the chain to the caller. On any earlier exit the
        // guardian releases the partial chain.
        chain.head = nullptr;
        return out;
    });
}

}  // namespace

resbuf* IntArrayToRbList(const AcArray<int>& values) {
    return BuildList(values, [](int v) {
        resbuf* rb = acutNewRb(RTLONG);
        rb->resval.rlong = v;
        return rb;
    });
}

resbuf* DoubleArrayToRbList(const AcGeDoubleArray& values) {
    return BuildList(values, [](double v) {
        resbuf* rb = acutNewRb(RTREAL);
        rb->resval.rreal = v;
        return rb;
    });
}

resbuf* StringArrayToRbList(const AcArray<CString>& values) {
    return BuildList(values, [](const CString& v) {
        resbuf* rb = acutNewRb(RTSTR);
        rb->resval.rstring = acutNewString(v.GetString());
        return rb;
    });
}

resbuf* Point2dArrayToRbList(const AcGePoint2dArray& points) {
    return BuildList(points, [](const AcGePoint2d& p) {
        resbuf* rb = acutNewRb(RTPOINT);
        rb->resval.rpoint[0] = p.x;
        rb->resval.rpoint[1] = p.y;
        rb->resval.rpoint[2] = 0.0;
        return rb;
    });
}

resbuf* ObjectIdArrayToRbList(const AcDbObjectIdArray& ids) {
    return BuildList(ids, [](const AcDbObjectId& id) -> resbuf* {
        ads_name name = {0, 0};
        // A null id, or one without an entity name, is skipped, so the list can be shorter than
        // IDS.
        if (id.isNull() || acdbGetAdsName(name, id) != Acad::eOk) return nullptr;
        resbuf* rb = acutNewRb(RTENAME);
        rb->resval.rlname[0] = name[0];
        rb->resval.rlname[1] = name[1];
        return rb;
    });
}

// The same RTENAME list as ObjectIdArrayToRbList.
resbuf* ObjectIdArrayToRbSelection(const AcDbObjectIdArray& ids) { return ObjectIdArrayToRbList(ids); }
