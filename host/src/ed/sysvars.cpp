/*
 * Keeps system variables per document, each table starting as a copy of one fixed set of defaults,
 * and serves them to programs through acedGetVar and acedSetVar. Names are upper-cased before
 * lookup, so matching ignores case. A read fails when the name is unknown, when there is no
 * current document, or when the name is in the process-wide unreadable set. Writes from programs
 * are refused for the read-only names, while setSysVarInternal lets the host write any known name.
 * Each write goes through store, which converts the value to the variable's fixed type or refuses
 * it.
 */
#include "ed/sysvars.h"

#include <cwctype>
#include <set>

#include "ap/hostdocument.h"
#include "cadhost/sysvars.h"

namespace cadhost {
namespace {

// Each builder sets the type tag together with the one field that tag selects.
SysVarValue real(double r) { SysVarValue v; v.type = RTREAL; v.real = r; return v; }
SysVarValue integer(short i) { SysVarValue v; v.type = RTSHORT; v.integer = i; return v; }
SysVarValue text(const wchar_t* s) { SysVarValue v; v.type = RTSTR; v.text = s; return v; }
SysVarValue point3(double x, double y, double z) {
    SysVarValue v;
    v.type = RT3DPOINT;
    v.point[0] = x; v.point[1] = y; v.point[2] = z;
    return v;
}
// A 2D point is stored like a 3D one with z 0 and then retagged, so readers can always copy three
// coordinates.
SysVarValue point2(double x, double y) {
    SysVarValue v = point3(x, y, 0.0);
    v.type = RTPOINT;
    return v;
}

// Built once on first use and copied whole into each new table, so later edits to one document
// never reach the defaults.
const std::map<std::wstring, SysVarValue>& defaults() {
    static const std::map<std::wstring, SysVarValue> d = {
        {L"ANGBASE", real(0.0)},       {L"ANGDIR", integer(0)},       {L"AUNITS", integer(0)},
        {L"AUPREC", integer(0)},       {L"BACKZ", real(0.0)},         {L"CECOLOR", text(L"BYLAYER")},
        {L"CLAYER", text(L"0")},       {L"CMDECHO", integer(1)},      {L"CVPORT", integer(2)},
        {L"DIMZIN", integer(0)},       {L"DWGNAME", text(L"")},       {L"ELEVATION", real(0.0)},
        {L"ERRNO", integer(0)},        {L"FRONTZ", real(0.0)},        {L"LASTPOINT", point3(0, 0, 0)},
        {L"LENSLENGTH", real(50.0)},   {L"LUNITS", integer(2)},       {L"LUPREC", integer(4)},
        {L"OSMODE", integer(0)},       {L"PDMODE", integer(0)},       {L"PDSIZE", real(0.0)},
        {L"PICKBOX", integer(3)},      {L"SCREENSIZE", point2(1600, 900)},
        {L"TARGET", point3(0, 0, 0)},  {L"TEXTSIZE", real(2.5)},      {L"TEXTSTYLE", text(L"Standard")},
        {L"THICKNESS", real(0.0)},     {L"TILEMODE", integer(1)},     {L"USERI1", integer(0)},
        {L"USERI2", integer(0)},       {L"USERI3", integer(0)},       {L"USERI4", integer(0)},
        {L"USERI5", integer(0)},       {L"USERR1", real(0.0)},        {L"USERR2", real(0.0)},
        {L"USERR3", real(0.0)},        {L"USERR4", real(0.0)},        {L"USERR5", real(0.0)},
        {L"USERS1", text(L"")},        {L"USERS2", text(L"")},        {L"USERS3", text(L"")},
        {L"USERS4", text(L"")},        {L"USERS5", text(L"")},        {L"VIEWCTR", point3(8.0, 4.5, 0)},
        {L"VIEWDIR", point3(0, 0, 1)}, {L"VIEWMODE", integer(0)},     {L"VIEWSIZE", real(9.0)},
        {L"VIEWTWIST", real(0.0)},     {L"WORLDUCS", integer(1)},
    };
    return d;
}

// One set shared by every document, holding upper-case names. Only acedGetVar consults it.
std::set<std::wstring>& unreadable() {
    static std::set<std::wstring> s;
    return s;
}

// The slot's type never changes, and the value is converted to it. A real slot accepts reals,
// angles, shorts and longs. A short slot accepts a short, or a long within -32768..32767, so 40000
// is refused. A refused value leaves the slot unchanged.
int store(SysVarValue& slot, const resbuf* value) {
    switch (slot.type) {
        case RTREAL:
            if (value->restype == RTREAL || value->restype == RTANG) slot.real = value->resval.rreal;
            else if (value->restype == RTSHORT) slot.real = value->resval.rint;
            else if (value->restype == RTLONG) slot.real = value->resval.rlong;
            else return RTERROR;
            return RTNORM;
        case RTSHORT:
            if (value->restype == RTSHORT) slot.integer = value->resval.rint;
            else if (value->restype == RTLONG && value->resval.rlong >= -32768 && value->resval.rlong <= 32767)
                slot.integer = static_cast<short>(value->resval.rlong);
            else return RTERROR;
            return RTNORM;
        case RTSTR:
            if (value->restype != RTSTR || !value->resval.rstring) return RTERROR;
            slot.text = value->resval.rstring;
            return RTNORM;
        case RTPOINT:
        case RT3DPOINT:
            if (value->restype != RTPOINT && value->restype != RT3DPOINT) return RTERROR;
            slot.point[0] = value->resval.rpoint[0];
            slot.point[1] = value->resval.rpoint[1];
            // z is kept only when both the slot and the value are 3D; otherwise it becomes 0.
            slot.point[2] = slot.type == RT3DPOINT && value->restype == RT3DPOINT ? value->resval.rpoint[2] : 0.0;
            return RTNORM;
        default:
            return RTERROR;
    }
}

}  // namespace

// A null name becomes the empty string, which names no variable.
std::wstring upperName(const ACHAR* name) {
    std::wstring s(name ? name : L"");
    for (auto& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return s;
}

// Only acedSetVar checks this list, so host code writing through setSysVarInternal can still
// change these names.
bool isReadOnlySysVar(const std::wstring& n) {
    static const std::set<std::wstring> ro = {L"BACKZ",    L"DWGNAME",    L"FRONTZ",  L"LENSLENGTH",
                                              L"SCREENSIZE", L"TARGET",   L"VIEWCTR", L"VIEWDIR",
                                              L"VIEWMODE", L"VIEWSIZE",   L"VIEWTWIST", L"WORLDUCS"};
    return ro.count(n) != 0;
}

SysVarTable::SysVarTable() : values_(defaults()) {}

const SysVarValue* SysVarTable::find(const std::wstring& n) const {
    auto it = values_.find(n);
    return it == values_.end() ? nullptr : &it->second;
}

SysVarValue* SysVarTable::find(const std::wstring& n) {
    auto it = values_.find(n);
    return it == values_.end() ? nullptr : &it->second;
}

SysVarTable* currentSysVars() {
    HostDocument* doc = currentDocument();
    return doc ? &doc->sysvars : nullptr;
}

// No document, a null value or an unknown name all give RTERROR before store is reached.
int setSysVarInternal(const ACHAR* name, const resbuf* value) {
    HostDocument* doc = currentDocument();
    SysVarValue* slot = doc && value ? doc->sysvars.find(upperName(name)) : nullptr;
    return slot ? store(*slot, value) : RTERROR;
}

void setSysVarUnreadable(const ACHAR* name, bool on) {
    if (on) unreadable().insert(upperName(name));
    else unreadable().erase(upperName(name));
}

void clearSysVarFaults() { unreadable().clear(); }

}  // namespace cadhost

// On any failure, result is left untouched.
int acedGetVar(const ACHAR* name, resbuf* result) {
    using namespace cadhost;
    HostDocument* doc = currentDocument();
    const std::wstring n = upperName(name);
    const SysVarValue* v = doc && result ? doc->sysvars.find(n) : nullptr;
    if (!v || unreadable().count(n)) return RTERROR;
    result->restype = v->type;
    switch (v->type) {
        case RTREAL: result->resval.rreal = v->real; break;
        case RTSHORT: result->resval.rint = v->integer; break;
        // The string is a fresh copy made by acutNewString, not the table's own buffer.
        case RTSTR: result->resval.rstring = acutNewString(v->text.c_str()); break;
        default:
            // Both point types copy three coordinates; a 2D point's z was stored as 0.
            for (int i = 0; i < 3; ++i) result->resval.rpoint[i] = v->point[i];
            break;
    }
    return RTNORM;
}

int acedSetVar(const ACHAR* name, const resbuf* value) {
    if (cadhost::isReadOnlySysVar(cadhost::upperName(name))) return RTERROR;
    return cadhost::setSysVarInternal(name, value);
}
