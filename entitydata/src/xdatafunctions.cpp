#include "xdatafunctions.h"

#include "appxdata.h"
#include "db/adsname.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"

namespace {

// The entity name and application name that begin both functions' arguments;
// REST is what follows them. False for anything else.
bool ReadEntityAndApplication(const resbuf* args, AcDbObjectId& id, const ACHAR*& application, const resbuf*& rest) {
    if (!args || args->restype != RTENAME || acdbGetObjectId(id, args->resval.rlname) != Acad::eOk) return false;
    const resbuf* name = args->rbnext;
    if (!name || name->restype != RTSTR || !name->resval.rstring) return false;
    application = name->resval.rstring;
    rest = name->rbnext;
    return true;
}

// The one extended-data item that stores an AutoLISP value, or null for a
// value of another kind. A 2-D point is stored at height 0.
resbuf* ValueItem(const resbuf& value) {
    switch (value.restype) {
        case RTREAL: return acutBuildList(1040, value.resval.rreal, 0);
        case RTPOINT: {
            const ads_point flat = {value.resval.rpoint[0], value.resval.rpoint[1], 0.0};
            return acutBuildList(1010, flat, 0);
        }
        case RT3DPOINT: return acutBuildList(1010, value.resval.rpoint, 0);
        case RTSHORT: return acutBuildList(1070, value.resval.rint, 0);
        case RTSTR: return value.resval.rstring ? acutBuildList(1000, value.resval.rstring, 0) : nullptr;
        case RTLONG: return acutBuildList(1071, value.resval.rlong, 0);
        default: return nullptr;
    }
}

// The AutoLISP value of one extended-data item, or null for a group code
// that gives none.
resbuf* LispValueOf(const resbuf& item) {
    resbuf* value = nullptr;
    if (item.restype >= 1060 && item.restype <= 1070) {
        value = acutNewRb(RTSHORT);
        value->resval.rint = item.resval.rint;
    } else if (item.restype == 1071) {
        value = acutNewRb(RTLONG);
        value->resval.rlong = item.resval.rlong;
    } else if (item.restype == 1040) {
        value = acutNewRb(RTREAL);
        value->resval.rreal = item.resval.rreal;
    } else if (item.restype == 1000) {
        value = acutNewRb(RTSTR);
        value->resval.rstring = acutNewString(item.resval.rstring ? item.resval.rstring : L"");
    } else if (item.restype == 1010) {
        value = acutNewRb(RT3DPOINT);
        for (int k = 0; k < 3; ++k) value->resval.rpoint[k] = item.resval.rpoint[k];
    }
    return value;
}

}  // namespace

resbuf* GetEntityXData(const AcDbEntity* entity, const ACHAR* application) {
    if (!entity) return nullptr;
    return entity->xData(application && *application ? application : nullptr);
}

int Ent_setXData(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        const ACHAR* application = nullptr;
        const resbuf* value = nullptr;
        if (!ReadEntityAndApplication(args, id, application, value) || !value || value->rbnext)
            return acedRetNil();
        RbListGuardian item(ValueItem(*value));
        if (!item.head) return acedRetNil();
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) return acedRetVoid();
        const int status = SetAppXData(entity, application, item.head);
        entity->close();
        return status == Acad::eOk ? acedRetT() : acedRetNil();
    });
}

int Ent_getXData(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId id;
        const ACHAR* application = nullptr;
        const resbuf* rest = nullptr;
        if (!ReadEntityAndApplication(args, id, application, rest) || rest) return acedRetNil();
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return acedRetVoid();
        RbListGuardian data(GetEntityXData(entity, application));
        entity->close();
        // One entry per application: its name and the first item of its
        // section, when that item gives an AutoLISP value. Each entry goes in
        // front of the ones before it: the application stored last comes first.
        RbListGuardian entries(nullptr);
        for (const resbuf* section = data.head; section;) {
            const resbuf* next = section->rbnext;
            while (next && next->restype != 1001) next = next->rbnext;
            if (section->restype == 1001 && section->rbnext != next) {
                RbListGuardian entry(acutNewRb(RTLB));
                resbuf* name = entry.head->rbnext = acutNewRb(RTSTR);
                name->resval.rstring = acutNewString(section->resval.rstring ? section->resval.rstring : L"");
                name->rbnext = LispValueOf(*section->rbnext);
                if (name->rbnext) {
                    resbuf* end = name->rbnext->rbnext = acutNewRb(RTLE);
                    end->rbnext = entries.head;
                    entries.head = entry.head;
                    entry.head = nullptr;
                }
            }
            section = next;
        }
        if (!entries.head) return acedRetNil();
        RbListGuardian answer(acutNewRb(RTLB));
        resbuf* tail = answer.head;
        tail->rbnext = entries.head;
        entries.head = nullptr;
        while (tail->rbnext) tail = tail->rbnext;
        tail->rbnext = acutNewRb(RTLE);
        return acedRetList(answer.head);
    });
}
