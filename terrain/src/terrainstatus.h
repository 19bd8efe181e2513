#pragma once
// The statuses of the terrain commands beside those the platform's calls return.
#include "base/errorstatus.h"

// The user cancelled the command (or a prompt of it).
constexpr int kCancelled = Acad::eUserBreak;
// No terrain model could be built from what was found.
constexpr int kNoModel = Acad::eNotApplicable;
// A conversion found nothing to convert.
constexpr int kNothingToConvert = 16;
