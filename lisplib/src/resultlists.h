#pragma once
// Result lists for AutoLISP from the arrays the library's functions compute:
// each a new chain (RTLB, one item per element, RTLE; RTLB, RTNIL, RTLE when
// there is no item) that the caller releases.
#include "base/cstring.h"
#include "db/objectid.h"
#include "ge/arrays.h"
#include "lisp/resbuf.h"

resbuf* IntArrayToRbList(const AcArray<int>& values);         // RTLONG items
resbuf* DoubleArrayToRbList(const AcGeDoubleArray& values);    // RTREAL items
resbuf* StringArrayToRbList(const AcArray<CString>& values);   // RTSTR items
resbuf* Point2dArrayToRbList(const AcGePoint2dArray& points);  // RTPOINT items, z 0
// RTENAME items; an id without an entity name is left out.
resbuf* ObjectIdArrayToRbList(const AcDbObjectIdArray& ids);
// The same list: object ids always reach AutoLISP as entity names.
resbuf* ObjectIdArrayToRbSelection(const AcDbObjectIdArray& ids);
