#pragma once
// The database as tests see it: objects left open, misuse reported, faults
// injected, live selection sets.
#include <string>
#include <vector>

#include "base/errorstatus.h"
#include "db/objectid.h"

namespace cadhost {

// The objects of every database that are open for read or write.
std::vector<AcDbObjectId> openObjects();

// Misuse of an object (closing one that is not open, changing one that is
// not open for write): each is refused with a status and recorded here.
std::vector<std::wstring> takeMisuseReports();

// Every open of ID fails with ES until the faults are cleared.
void failOpen(AcDbObjectId id, Acad::ErrorStatus es);
// Every erase or unerase of ID fails with ES until the faults are cleared.
void failErase(AcDbObjectId id, Acad::ErrorStatus es);
// Every appendAcDbEntity after the next APPENDSBEFORE fails with ES until the
// faults are cleared.
void failAppend(Acad::ErrorStatus es, int appendsBefore = 0);
// Every dictionary setAt refuses with ES until the faults are cleared.
void failDictionarySetAt(Acad::ErrorStatus es);
void clearDatabaseFaults();

// Selection sets made and not yet freed.
int liveSelectionSetCount();

}  // namespace cadhost
