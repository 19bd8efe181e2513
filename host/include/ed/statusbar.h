#pragma once
// The status bar's progress meter, shown for long work.
#include "base/adesk.h"

// Shows LABEL and a meter running from MINPOS to MAXPOS; 0, or -1 when the
// range is empty or reversed.
int acedSetStatusBarProgressMeter(const ACHAR* label, int minPos, int maxPos);
// Moves the meter to POS (kept within its range); 0, or -1 without a meter.
int acedSetStatusBarProgressMeterPos(int pos);
// Takes the meter away and shows the status bar as it was.
void acedRestoreStatusBar();
