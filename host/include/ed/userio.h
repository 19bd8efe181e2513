#pragma once
// Command-line input: every call takes its answer from the host's input queue
// and shows the prompt followed by the answer on the command line.
#include <cstddef>

#include "lisp/resbuf.h"

// Input control bits of acedInitGet.
enum {
    RSG_NONULL = 0x0001,  // no empty input
    RSG_NOZERO = 0x0002,  // no zero
    RSG_NONEG = 0x0004,   // no negative value
    RSG_NOLIM = 0x0008,   // no limits check
    RSG_DASH = 0x0020,    // dashed rubber band
    RSG_OTHER = 0x0080,   // any text comes back as a keyword
};

// Input control for the next input call only: RSG_ bits; the keyword list as
// "Yes No" (or "Yes No _ Yes No" with global names).
int acedInitGet(int val, const ACHAR* kwl);

int acedGetInt(const ACHAR* prompt, int* result);
int acedGetReal(const ACHAR* prompt, ads_real* result);
int acedGetPoint(const ads_point basePoint, const ACHAR* prompt, ads_point result);
int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufLen);
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufLen);
// Values of the system variable "errno" that an entity pick sets.
enum {
    OL_ENTSELPICK = 7,   // nothing lies at the picked point
    OL_ENTSELNULL = 52,  // Enter instead of a pick
};

// Picks one entity by a point within the pick aperture. RTERROR with the
// system variable "errno" OL_ENTSELPICK when nothing lies there,
// OL_ENTSELNULL on Enter.
int acedEntSel(const ACHAR* prompt, ads_name entity, ads_point point);
// The same, reaching into block references: the picked entity of the block,
// XFORM the reference's transformation (rows), REFSTK the chain of the
// references (the caller releases it). With PICKFLAG, POINT is the pick
// point and nothing is asked.
int acedNEntSelP(const ACHAR* prompt, ads_name entity, ads_point point, int pickflag, ads_matrix xform,
                 resbuf** refstk);

// The keyword (or arbitrary text) of the last input call that returned RTKWORD.
int acedGetInput(ACHAR* str, size_t bufLen);

// A real as text in the given units (-1: LUNITS) and precision (-1: LUPREC).
int acdbRToS(ads_real val, int unit, int prec, ACHAR* str, size_t bufLen);
