#pragma once
// One application's extended data written onto an object, the application
// registered on the way.
#include "db/object.h"

// Writes CHAIN (the values, without the 1001 item) as APPLICATION's extended
// data on ENTITY, replacing what that application held; the application is
// registered in the working database when it is missing. 45 when ENTITY is
// not open for write, 3 without an application name, otherwise the status of
// the write. CHAIN stays the caller's.
int SetAppXData(AcDbObject* entity, const ACHAR* application, resbuf* chain);
