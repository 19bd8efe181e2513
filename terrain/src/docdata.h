#pragma once
// The terrain plug-in's settings for one drawing.
#include "ap/docmanager.h"

struct CDocData {};

// One record per open drawing, made on first use, dropped when it closes.
AcApDataManager<CDocData>& DocVars();
