#pragma once
// Command-line input: every call takes its answer from the host's input queue
// and shows the prompt followed by the answer on the command line.
#include <cstddef>

#include "lisp/resbuf.h"

// Input control for the next input call only: bits 1 no empty input, 2 no
// zero, 4 no negative value, 8 no limits check, 32 dashed rubber band; the
// keyword list as "Yes No" (or "Yes No _ Yes No" with global names).
int acedInitGet(int val, const ACHAR* kwl);

int acedGetInt(const ACHAR* prompt, int* result);
int acedGetReal(const ACHAR* prompt, ads_real* result);
int acedGetPoint(const ads_point basePoint, const ACHAR* prompt, ads_point result);
int acedGetKword(const ACHAR* prompt, ACHAR* result, size_t bufLen);
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, size_t bufLen);
// Picks one entity by a point within the pick aperture. RTERROR with the
// system variable "errno" 7 when nothing lies there, 52 on Enter.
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
