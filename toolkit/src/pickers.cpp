/*
 * Prompts the user for keywords, integers, reals, points and entities through the editor's get
 * functions. Each Pick sets the input flags and keywords with acedInitGet just before its get
 * call, because those flags hold for one call only. It then maps the editor's result to PickValue,
 * PickNone, PickKeyword (after reading the keyword text) or PickCancel. Numeric pickers show their
 * default in the prompt only when it passes the range mode. Bounds of mode RangeMinMax are checked
 * after input through the validator that the constructor registers.
 */
#include "pickers.h"

#include <algorithm>
#include <cmath>

#include "db/adsname.h"
#include "db/entity.h"
#include "ed/print.h"
#include "ed/sysvars.h"
#include "ed/userio.h"

namespace {

constexpr size_t kKeywordBuffer = 512;

// The acedInitGet bits of a range mode.
int RangeBits(int mode) {
    // RangeMinMax has no input flag and gets 0; its bounds are checked after input by
    // CheckRangeOf.
    switch (mode) {
        case RangeNoNegative: return RSG_NONEG;
        case RangeNoZero: return RSG_NOZERO;
        case RangePositive: return RSG_NOZERO | RSG_NONEG;
        default: return 0;
    }
}

// A bound of the range message in the drawing's units and precision, or in
// decimals to four places when the drawing's settings give no text.
void RangeBoundText(double v, ACHAR (&text)[64]) {
    // Passing -1 for units and precision asks for the drawing's current linear units and
    // precision.
    if (acdbRToS(v, -1, -1, text, 64) != RTNORM) acdbRToS(v, 2, 4, text, 64);
}

// Prints the picker's message, or the standard range message.
template <typename T>
bool CheckRangeOf(int mode, T minValue, T maxValue, T v, const CString& message) {
    // Only RangeMinMax is checked here, because the editor enforces the other modes through
    // RangeBits. For example, with bounds 1 and 10, the value 11 fails and a message is printed.
    if (mode != RangeMinMax || (v >= minValue && v <= maxValue)) return true;
    if (!message.IsEmpty()) {
        acutPrintf(L"%s", message.GetString());
    } else {
        ACHAR lo[64] = L"", hi[64] = L"";
        RangeBoundText(static_cast<double>(minValue), lo);
        RangeBoundText(static_cast<double>(maxValue), hi);
        acutPrintf(L"\n输入值应介于 %s 到 %s 间", lo, hi);
    }
    return false;
}

// Whether a default passes the checks a typed value must pass: the sign the
// range mode asks for and, in mode 4, the range. A default that does not is
// not offered.
template <typename T>
bool DefaultInRange(int mode, T minValue, T maxValue, T v) {
    // Rejects NaN and infinite doubles, which would otherwise be shown as a default and returned
    // on Enter.
    if (!std::isfinite(static_cast<double>(v))) return false;
    switch (mode) {
        case RangeNoNegative: return v >= 0;
        case RangeNoZero: return v != 0;
        case RangePositive: return v > 0;
        case RangeMinMax: return v >= minValue && v <= maxValue;
        default: return true;
    }
}

// Whether the entity of ID is of one of the classes of FILTER (or derived
// from one); an empty filter takes every entity. An entity that cannot be
// opened is taken: its class is unknown, and the caller's own open fails.
bool OfFilteredClass(AcDbObjectId id, const AcArray<AcRxClass*>& filter) {
    if (filter.isEmpty()) return true;
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return true;
    const bool of = std::any_of(filter.begin(), filter.end(), [&](AcRxClass* c) { return e->isKindOf(c); });
    e->close();
    return of;
}

template <typename Picker, typename T>
bool CheckThroughPicker(void* object, T* value) {
    // Adapter in the form SetValidator takes: object is the picker registered with it, cast back
    // to its own type.
    return static_cast<Picker*>(object)->CheckRange(value);
}

}  // namespace

PickResult BasePicker::ReadInputKeyword() {
    ACHAR buf[kKeywordBuffer] = L"";
    // Called after a get call has returned RTKWORD; it fetches the typed keyword and reports
    // PickKeyword.
    acedGetInput(buf, kKeywordBuffer);
    inputKeyword = buf;
    return PickKeyword;
}

PickResult KeywordPicker::Pick() {
    // Without allowNone the editor refuses an empty Enter, so RTNONE comes back only when it is
    // allowed.
    acedInitGet(allowNone ? 0 : RSG_NONULL, keywords);
    CString text;
    text.Format(L"\n%s: ", prompt.GetString());
    ACHAR buf[kKeywordBuffer] = L"";
    const int rc = acedGetKword(text, buf, kKeywordBuffer);
    inputKeyword = buf;
    if (rc == RTNORM) return PickValue;
    return rc == RTNONE ? PickNone : PickCancel;
}

IntPicker::IntPicker(const ACHAR* promptText, int defaultVal, int mode)
    : TemplatePicker(promptText, nullptr), rangeMode(mode), hasDefault(true), defaultValue(defaultVal) {}

IntPicker::IntPicker(const ACHAR* promptText, int defaultVal, int minimum, int maximum)
    : TemplatePicker(promptText, nullptr),
      minValue(minimum),
      maxValue(maximum),
      rangeMode(RangeMinMax),
      hasDefault(true),
      defaultValue(defaultVal) {
    SetValidator(this, CheckThroughPicker<IntPicker, int>);
}

bool IntPicker::CheckRange(const int* v) { return CheckRangeOf(rangeMode, minValue, maxValue, *v, message); }

PickResult IntPicker::Pick() {
    // For example, mode RangePositive with default 0 fails DefaultInRange, so the prompt shows no
    // <0> and RSG_NONULL makes Enter invalid.
    const bool offered = hasDefault && DefaultInRange(rangeMode, minValue, maxValue, defaultValue);
    CString text;
    if (offered) text.Format(L"\n%s<%d>: ", prompt.GetString(), defaultValue);
    else text.Format(L"\n%s: ", prompt.GetString());
    const int bits = (offered ? 0 : RSG_NONULL) | RangeBits(rangeMode);
    // The loop asks again after a value the validator rejects; acedInitGet is repeated because its
    // flags hold for one get call.
    for (;;) {
        acedInitGet(bits, keywords);
        const int rc = acedGetInt(text, &value);
        if (rc == RTNORM) {
            if (Validate()) return PickValue;
            continue;
        }
        if (rc == RTKWORD) return ReadInputKeyword();
        // Enter is possible only when the default was offered, so defaultValue has already passed
        // the range check.
        if (rc == RTNONE) {
            value = defaultValue;
            return PickValue;
        }
        return PickCancel;
    }
}

DoublePicker::DoublePicker(const ACHAR* promptText, double defaultVal, int mode)
    : TemplatePicker(promptText, nullptr), rangeMode(mode), hasDefault(true), defaultValue(defaultVal) {
    SetValidator(this, CheckThroughPicker<DoublePicker, double>);
}

bool DoublePicker::CheckRange(const double* v) { return CheckRangeOf(rangeMode, minValue, maxValue, *v, message); }

PickResult DoublePicker::Pick() {
    const bool offered = hasDefault && DefaultInRange(rangeMode, minValue, maxValue, defaultValue);
    CString text;
    if (offered) {
        ACHAR def[64] = L"";
        // The default is shown in decimals to two places but returned in full, so 1.2345 shows as
        // <1.23> and Enter gives 1.2345.
        acdbRToS(defaultValue, 2, 2, def, 64);
        text.Format(L"\n%s<%s>: ", prompt.GetString(), def);
    } else {
        text.Format(L"\n%s: ", prompt.GetString());
    }
    acedInitGet((offered ? 0 : RSG_NONULL) | RangeBits(rangeMode), keywords);
    const int rc = acedGetReal(text, &value);
    // Here a value the validator rejects ends the pick as PickCancel instead of asking again.
    if (rc == RTNORM) return Validate() ? PickValue : PickCancel;
    if (rc == RTKWORD) return ReadInputKeyword();
    if (rc == RTNONE) {
        value = defaultValue;
        return PickValue;
    }
    return PickCancel;
}

PickResult PointPicker::Pick() {
    CString text;
    text.Format(L"\n%s: ", prompt.GetString());
    const int bits = (allowNone ? 0 : RSG_NONULL) | (noLimits ? RSG_NOLIM : 0) | (dashed ? RSG_DASH : 0);
    for (;;) {
        acedInitGet(bits, keywords);
        ads_point base = {basePoint.x, basePoint.y, basePoint.z};
        ads_point picked = {0, 0, 0};
        // With a base point, the editor draws a rubber band from it.
        const int rc = acedGetPoint(hasBasePoint ? base : nullptr, text, picked);
        if (rc == RTNORM) {
            // value holds the new point while the validator runs and is put back if the point is
            // rejected, so a rejected point never remains.
            AcGePoint3d previous = value;
            value.set(picked[0], picked[1], picked[2]);
            if (Validate()) {
                // An accepted point becomes LASTPOINT, so later relative input starts from it.
                SetLastPoint(value);
                return PickValue;
            }
            value = previous;
            continue;
        }
        if (rc == RTNONE) return PickNone;
        if (rc == RTKWORD) return ReadInputKeyword();
        return PickCancel;
    }
}

PickResult EntityPicker::Pick() {
    CString text;
    text.Format(L"\n%s: ", prompt.GetString());
    // Kept across retries: when ERRNO cannot be read, the previous value decides.
    short lastErrno = -1;  // none read yet in this pick
    for (;;) {
        acedInitGet(0, keywords);
        ads_name name = {0, 0};
        ads_point picked = {0, 0, 0};
        int rc = RTERROR;
        if (nested) {
            ads_matrix xform;
            resbuf* containers = nullptr;
            // The nested pick also returns the chain of containing blocks, which is not used and
            // is released at once.
            rc = acedNEntSelP(text, name, picked, 0, xform, &containers);
            acutRelRb(containers);
        } else {
            rc = acedEntSel(text, name, picked);
        }
        if (rc == RTNORM) {
            AcDbObjectId id;
            // A name without an object id is silently picked again.
            if (acdbGetObjectId(id, name) != Acad::eOk) continue;
            if (!OfFilteredClass(id, classFilter)) {
                if (!message.IsEmpty()) acutPrintf(L"\n%s", message.GetString());
                continue;
            }
            const AcDbObjectId previous = value;
            value = id;
            if (!Validate()) {
                value = previous;
                continue;
            }
            // pickPoint changes only when an entity is accepted.
            pickPoint.set(picked[0], picked[1], picked[2]);
            return PickValue;
        }
        // RTERROR covers both a miss and an empty Enter, and ERRNO tells them apart: OL_ENTSELNULL
        // ends the pick, OL_ENTSELPICK prints the message and asks again, and any other value asks
        // again.
        if (rc == RTERROR) {
            resbuf rb{};
            if (acedGetVar(L"ERRNO", &rb) == RTNORM) lastErrno = rb.resval.rint;
            if (lastErrno == OL_ENTSELNULL) return allowNone ? PickNone : PickCancel;
            if (lastErrno == OL_ENTSELPICK && !message.IsEmpty()) acutPrintf(L"\n%s", message.GetString());
            continue;
        }
        if (rc == RTKWORD) return ReadInputKeyword();
        return PickCancel;
    }
}

int SetLastPoint(const AcGePoint3d& point) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = point.x;
    rb.resval.rpoint[1] = point.y;
    rb.resval.rpoint[2] = point.z;
    // 0 on success and 3 when the variable could not be set.
    return acedSetVar(L"LASTPOINT", &rb) == RTNORM ? 0 : 3;
}
