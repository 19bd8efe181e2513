/*
 * Answers the user-input calls from scripted answers. acedInitGet stores control bits and keywords
 * in pending, and the next input call takes and clears them, so they govern exactly one call.
 * Every call asks through ask, which logs the prompt, echoes it with the answer to the transcript,
 * and takes the next answer from nextAnswer. Numeric, point and keyword calls ask again after
 * invalid input. A matched keyword is remembered for acedGetInput. Entity picks turn a typed point
 * into an entity through Selector, and acdbRToS formats reals using the unit variables.
 */
#include "ed/userio.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/input.h"
#include "cadhost/prompts.h"
#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "db/blockreference.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/extents.h"
#include "db/slot.h"
#include "ed/cmdinput.h"
#include "ed/selection.h"
#include "ed/sysvartable.h"

namespace {

// global equals local when the keyword list gives no matching global names.
struct Keyword {
    std::wstring local;
    std::wstring global;
};

// What acedInitGet set for the next input call.
struct InputControl {
    int bits = 0;
    std::wstring list;
    std::vector<Keyword> keywords;
};

InputControl pending;
// Holds the global name of the last matched keyword, or the raw text accepted under RSG_OTHER.
// acedGetInput reads it.
std::wstring lastKeyword;
std::vector<cadhost::PromptRecord> prompts;

// Words are split on whitespace, and those after a lone "_" are global names. Names are paired by
// position only when the counts agree. For example, "Yes No _ Y N" gives (Yes, Y) and (No, N).
// "Yes No _ Y" drops the globals, and each local serves as its own global.
std::vector<Keyword> parseKeywords(const std::wstring& kwl) {
    std::wistringstream in(kwl);
    std::vector<std::wstring> local, global;
    bool inGlobal = false;
    for (std::wstring w; in >> w;) {
        if (w == L"_") inGlobal = true;
        else (inGlobal ? global : local).push_back(w);
    }
    std::vector<Keyword> out;
    for (size_t i = 0; i < local.size(); ++i)
        out.push_back({local[i], global.size() == local.size() ? global[i] : local[i]});
    return out;
}

std::wstring upper(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return s;
}

// A typed text matches a keyword, without regard to case, by its whole text,
// by its capital letters ("X" for "eXit"), or, when the capitals lead the
// keyword, by any longer beginning of it ("LTY" for "LType"). A leading "_"
// asks for the global name.
const Keyword* matchKeyword(std::wstring typed, const std::vector<Keyword>& keywords) {
    bool global = !typed.empty() && typed[0] == L'_';
    if (global) typed.erase(0, 1);
    typed = upper(typed);
    if (typed.empty()) return nullptr;
    // Keywords are tried in order, and the first match wins.
    for (const Keyword& k : keywords) {
        const std::wstring& name = global ? k.global : k.local;
        std::wstring capitals;
        for (wchar_t c : name)
            if (std::iswupper(static_cast<wint_t>(c))) capitals += c;
        const std::wstring u = upper(name);
        // "LType" has capitals "LT" leading, so "LT", "LTY" and "LTYPE" match, but "L" does not.
        // "eXit" has capitals that do not lead, so only "X" or "EXIT" match it.
        const bool capitalsLead = !capitals.empty() && name.compare(0, capitals.size(), capitals) == 0;
        if (u == typed || typed == capitals ||
            (capitalsLead && typed.size() > capitals.size() && u.compare(0, typed.size(), typed) == 0))
            return &k;
    }
    return nullptr;
}

// Resetting pending here means the settings are spent even when the call returns early.
InputControl takeControl() {
    InputControl c = std::move(pending);
    pending = {};
    return c;
}

void print(const std::wstring& s) { cadhost::transcriptWrite(s); }

// One answer to PROMPT, echoed after it as the command line shows it.
cadhost::Answer ask(const ACHAR* prompt, const InputControl& control) {
    const std::wstring p = prompt ? prompt : L"";
    // The prompt is logged with the bits and the keyword list it was asked under, before the
    // answer is read.
    prompts.push_back({p, control.bits, control.list});
    print(p);
    cadhost::Answer a = cadhost::nextAnswer();
    // Enter echoes nothing.
    if (a.kind == cadhost::Answer::Kind::Text) print(a.text);
    else if (a.kind == cadhost::Answer::Kind::Esc) print(L"*Cancel*");
    return a;
}

enum class Outcome { Value, Keyword, Refused };

// The shared dialogue of the numeric and point calls: PARSE turns a typed
// text into a value and returns an empty message, or returns why it refused.
template <typename Parse>
int readValue(const ACHAR* prompt, const std::wstring& requirement, Parse parse) {
    const InputControl control = takeControl();
    for (;;) {
        cadhost::Answer a = ask(prompt, control);
        if (a.kind == cadhost::Answer::Kind::Esc) return RTCAN;
        if (a.kind == cadhost::Answer::Kind::Enter) {
            // Without RSG_NONULL, Enter returns RTNONE; with it, the requirement is printed and
            // the question is asked again.
            if (!(control.bits & RSG_NONULL)) return RTNONE;
            print(L"\n" + requirement);
            continue;
        }
        std::wstring why;
        // The parser is tried before the keywords, so a text that parses as a value is never taken
        // as a keyword.
        if (parse(a.text, control.bits, why)) return RTNORM;
        if (const Keyword* k = matchKeyword(a.text, control.keywords)) {
            lastKeyword = k->global;
            return RTKWORD;
        }
        // Under RSG_OTHER, any text that is neither a value nor a keyword is returned as a
        // keyword.
        if (control.bits & RSG_OTHER) {
            lastKeyword = a.text;
            return RTKWORD;
        }
        // The parser's own reason wins. Otherwise, with keywords present, the message reads, for
        // example, "Requires numeric value or option keyword."
        print(L"\n" + (why.empty() ? requirement + (control.keywords.empty() ? L"" : L" or option keyword") + L"."
                                   : why));
    }
}

bool signAllowed(double v, int bits, std::wstring& why) {
    if ((bits & RSG_NOZERO) && v == 0) { why = L"Value must be nonzero."; return false; }
    // RSG_NONEG alone still lets zero through; only RSG_NOZERO refuses it.
    if ((bits & RSG_NONEG) && v < 0) { why = L"Value must be positive."; return false; }
    return true;
}

// Copies at most len-1 characters and always terminates. For example, with len 4, "Hello" becomes
// "Hel".
int copyOut(const std::wstring& s, ACHAR* out, size_t len) {
    if (!out || len == 0) return RTERROR;
    size_t n = std::min(s.size(), len - 1);
    std::wmemcpy(out, s.data(), n);
    out[n] = L'\0';
    return RTNORM;
}

// The fallback is used when there is no document, the name is unknown, or the variable is not a
// short.
short sysvarShort(const ACHAR* name, short fallback) {
    const cadhost::SysVarTable* vars = cadhost::currentSysVars();
    const cadhost::SysVarValue* value = vars ? vars->find(name) : nullptr;
    return value && value->type == RTSHORT ? value->integer : fallback;
}

}  // namespace

namespace cadhost {
const std::vector<PromptRecord>& promptLog() { return prompts; }
void clearPromptLog() { prompts.clear(); }
}  // namespace cadhost

int acedInitGet(int val, const ACHAR* kwl) {
    pending.bits = val;
    pending.list = kwl ? kwl : L"";
    pending.keywords = parseKeywords(pending.list);
    return RTNORM;
}

int acedGetInt(const ACHAR* prompt, int* result) {
    return readValue(prompt, L"Requires an integer value", [&](const std::wstring& t, int bits, std::wstring& why) {
        auto v = cadhost::parseTypedNumber(t);
        // The value must be whole and typed without ".", "e" or "E", so "3.0" and "1e2" are
        // refused even though their values are whole.
        if (!v || *v != std::floor(*v) || t.find_first_of(L".eE") != std::wstring::npos) return false;
        // For example, "40000" is refused with this range message instead of the general one.
        if (*v < -32768 || *v > 32767) {
            why = L"Requires an integer between -32768 and 32767.";
            return false;
        }
        if (!signAllowed(*v, bits, why)) return false;
        if (result) *result = static_cast<int>(*v);
        return true;
    });
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
    return readValue(prompt, L"Requires numeric value", [&](const std::wstring& t, int bits, std::wstring& why) {
        auto v = cadhost::parseTypedNumber(t);
        if (!v || !signAllowed(*v, bits, why)) return false;
        if (result) *result = *v;
        return true;
    });
}

int acedGetPoint(const ads_point, const ACHAR* prompt, ads_point result) {
    // No reason is ever set here, so a refused text prints the requirement "Invalid point".
    return readValue(prompt, L"Invalid point", [&](const std::wstring& t, int, std::wstring&) {
        cadhost::CmdToken typed;
        typed.kind = cadhost::CmdToken::Kind::Text;
        typed.text = t;
        const auto p = typed.asPoint();
        if (p && result) {
            result[0] = p->x;
            result[1] = p->y;
            result[2] = p->z;
        }
        return p.has_value();
    });
}

int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufLen) {
    const InputControl control = takeControl();
    for (;;) {
        cadhost::Answer a = ask(prompt, control);
        if (a.kind == cadhost::Answer::Kind::Esc) return RTCAN;
        if (a.kind == cadhost::Answer::Kind::Enter) {
            // Without RSG_NONULL, Enter returns an empty string and RTNONE.
            if (!(control.bits & RSG_NONULL)) {
                copyOut(L"", result, bufLen);
                return RTNONE;
            }
            print(L"\nInvalid option keyword.");
            continue;
        }
        // With no keywords set, any typed text is accepted as it stands.
        if (control.keywords.empty()) return copyOut(a.text, result, bufLen);
        if (const Keyword* k = matchKeyword(a.text, control.keywords)) return copyOut(k->global, result, bufLen);
        print(L"\nInvalid option keyword.");
    }
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufLen) {
    const InputControl control = takeControl();
    cadhost::Answer a = ask(prompt, control);
    if (a.kind == cadhost::Answer::Kind::Esc) return RTCAN;
    std::wstring text = a.text;
    // For example, "ab cd" gives "ab". Enter gives an empty string with RTNORM.
    if (!cronly) text = text.substr(0, text.find(L' '));  // a space ends the input
    return copyOut(text, result, bufLen);
}

// Returns an empty string until a keyword has been matched or accepted.
int acedGetInput(ACHAR* str, size_t bufLen) { return copyOut(lastKeyword, str, bufLen); }

namespace {

// Does nothing when there is no document.
void setErrno(short value) {
    if (cadhost::SysVarTable* vars = cadhost::currentSysVars()) vars->find(L"ERRNO")->integer = value;
}

// The dialogue of an entity pick: a point, a keyword, Enter or Esc.
int pickPoint(const ACHAR* prompt, ads_point point) {
    // Enter sets ERRNO to OL_ENTSELNULL. A typed point is tried before the keywords.
    const InputControl control = takeControl();
    for (;;) {
        cadhost::Answer a = ask(prompt, control);
        if (a.kind == cadhost::Answer::Kind::Esc) return RTCAN;
        if (a.kind == cadhost::Answer::Kind::Enter) {
            setErrno(OL_ENTSELNULL);
            return RTERROR;
        }
        cadhost::CmdToken t;
        t.kind = cadhost::CmdToken::Kind::Text;
        t.text = a.text;
        if (auto p = t.asPoint()) {
            point[0] = p->x;
            point[1] = p->y;
            point[2] = p->z;
            return RTNORM;
        }
        if (const Keyword* k = matchKeyword(a.text, control.keywords)) {
            lastKeyword = k->global;
            return RTKWORD;
        }
        print(L"\nInvalid point.");
    }
}

std::optional<AcDbObjectId> entityAt(const ads_point point) {
    // No entity filter is used, and entities on locked layers are not refused.
    const cadhost::Selector selector(acdbHostApplicationServices()->workingDatabase(), nullptr, false);
    return selector.pick(AcGePoint3d(point[0], point[1], point[2]));
}

}  // namespace

int acedEntSel(const ACHAR* prompt, ads_name entity, ads_point point) {
    if (!entity || !point) return RTERROR;
    const int rc = pickPoint(prompt ? prompt : L"\nSelect object: ", point);
    if (rc != RTNORM) return rc;
    auto id = entityAt(point);
    if (!id || acdbGetAdsName(entity, *id) != Acad::eOk) {
        // A pick point that finds no entity sets ERRNO to OL_ENTSELPICK.
        setErrno(OL_ENTSELPICK);
        return RTERROR;
    }
    return RTNORM;
}

int acedNEntSelP(const ACHAR* prompt, ads_name entity, ads_point point, int pickflag, ads_matrix xform,
                 resbuf** refstk) {
    if (!entity || !point) return RTERROR;
    if (refstk) *refstk = nullptr;
    // A nonzero pickflag uses the point the caller passed and asks nothing.
    if (!pickflag) {
        const int rc = pickPoint(prompt ? prompt : L"\nSelect object: ", point);
        if (rc != RTNORM) return rc;
    }
    auto id = entityAt(point);
    if (!id) {
        setErrno(OL_ENTSELPICK);
        return RTERROR;
    }
    // Default-constructed as the identity, so xform is the identity unless a block reference was
    // picked.
    AcGeMatrix3d toWorld;
    AcDbObjectId picked = *id;
    const auto* ref = cadhost::objectOf<AcDbBlockReference>(*id);
    const auto* block = ref ? cadhost::objectOf<AcDbBlockTableRecord>(ref->blockTableRecord()) : nullptr;
    if (block) {
        // The entity of the block nearest the point, in the block's own coordinates.
        toWorld = ref->blockTransform();
        AcGePoint3d local(point[0], point[1], point[2]);
        // The inverse maps the world pick point into the block's own coordinates, where its
        // entities are measured.
        local.transformBy(toWorld.inverse());
        double best = -1;
        AcDbBlockTableRecordIterator* it = nullptr;
        if (block->newIterator(it) == Acad::eOk) {
            for (; !it->done(); it->step()) {
                AcDbObjectId inner;
                it->getEntityId(inner);
                // Measured as the pick measures; the last drawn of equals, as on top.
                const std::optional<double> d = cadhost::pickDistance(cadhost::objectOf<AcDbEntity>(inner), local);
                // best below 0 means no entity has been measured yet. When none can be measured,
                // picked stays the reference itself.
                if (d && (best < 0 || *d <= best)) {
                    best = *d;
                    picked = inner;
                }
            }
            delete it;
        }
        if (refstk) {
            *refstk = acutNewRb(RTENAME);
            acdbGetAdsName((*refstk)->resval.rlname, *id);
        }
    }
    if (xform)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) xform[r][c] = toWorld(r, c);
    return acdbGetAdsName(entity, picked) == Acad::eOk ? RTNORM : RTERROR;
}

int acdbRToS(ads_real val, int unit, int prec, ACHAR* str, size_t bufLen) {
    // -1 takes LUNITS and LUPREC, falling back to decimal with 4 places when there is no document
    // or no short value.
    if (unit == -1) unit = sysvarShort(L"LUNITS", 2);
    if (prec == -1) prec = sysvarShort(L"LUPREC", 4);
    if (prec < 0 || prec > 8 || !std::isfinite(val)) return RTERROR;
    char buf[512];
    // Only scientific (1) and decimal (2) units are produced.
    if (unit == 1) {
        std::snprintf(buf, sizeof buf, "%.*E", prec, val);
    } else if (unit == 2) {
        std::snprintf(buf, sizeof buf, "%.*f", prec, val);
        std::string s = buf;
        // For example, -0.0001 at precision 2 prints "-0.00", which becomes "0.00".
        if (s.find_first_not_of("-0.") == std::string::npos) s = s.substr(s[0] == '-' ? 1 : 0);  // no "-0.00"
        const short dimzin = sysvarShort(L"DIMZIN", 0);
        // DIMZIN bit 8 drops trailing zeros and then a bare point: "1.2500" becomes "1.25" and
        // "3.0000" becomes "3".
        if ((dimzin & 8) && s.find('.') != std::string::npos) {
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
        }
        // DIMZIN bit 4 drops the leading zero: "0.5" becomes ".5" and "-0.5" becomes "-.5".
        if (dimzin & 4) {
            size_t at = s[0] == '-' ? 1 : 0;
            if (s.compare(at, 2, "0.") == 0) s.erase(at, 1);
        }
        // Copied back into buf so both unit branches share the one conversion below.
        std::snprintf(buf, sizeof buf, "%s", s.c_str());
    } else {
        return RTERROR;  // engineering, architectural and fractional units are not offered
    }
    return copyOut(acFromUtf8(buf), str, bufLen);
}
