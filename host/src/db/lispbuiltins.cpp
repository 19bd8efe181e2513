// The AutoLISP functions of the drawing database: handent and entlast.
#include "lispbuiltins.h"

#include "cadhost/lisp.h"
#include "db/adsname.h"
#include "db/database.h"

namespace cadhost {
namespace {

LispValue entityName(const ads_name name) {
    LispValue v;
    v.kind = LispValue::Kind::Ename;
    v.name[0] = name[0];
    v.name[1] = name[1];
    return v;
}

// (handent "2A"): the entity name of the object with that handle in the
// working drawing, also when it is erased; nil for an unknown handle.
bool handent(const std::vector<LispValue>& args, LispValue& result, std::wstring& error) {
    if (args.size() != 1) {
        error = args.empty() ? L"too few arguments" : L"too many arguments";
        return false;
    }
    if (args[0].kind != LispValue::Kind::String) {
        error = L"bad argument type: stringp " + printLisp(args[0]);
        return false;
    }
    result = LispValue::nil();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbObjectId id;
    ads_name name;
    if (db && db->getAcDbObjectId(id, false, AcDbHandle(args[0].text.c_str())) == Acad::eOk &&
        acdbGetAdsName(name, id) == Acad::eOk)
        result = entityName(name);
    return true;
}

// (entlast): the last entity of the working drawing that is not erased, or nil.
bool entlast(const std::vector<LispValue>& args, LispValue& result, std::wstring& error) {
    if (!args.empty()) {
        error = L"too many arguments";
        return false;
    }
    ads_name name;
    result = acdbEntLast(name) == RTNORM ? entityName(name) : LispValue::nil();
    return true;
}

}  // namespace

void registerDatabaseLispFunctions() {
    registerLispBuiltin(L"handent", handent);
    registerLispBuiltin(L"entlast", entlast);
}

}  // namespace cadhost
