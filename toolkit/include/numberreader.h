#pragma once
// Numbers read from text as the platform's C library reads them (wcstod,
// _wtof): decimal notation only, never hexadecimal, "inf" or "nan".
#include "base/adesk.h"

// The number at the start of TEXT: leading white space, an optional sign,
// digits with at most one decimal point (at least one digit), and an optional
// exponent (e, E, d or D, an optional sign, digits). Beyond the range of a
// double it is plus or minus HUGE_VAL, below it 0. Without a number the
// value is 0 and END (when given) is TEXT; otherwise END points after the
// number. A null TEXT reads as no number.
double ReadLeadingNumber(const ACHAR* text, const ACHAR** end = nullptr);
