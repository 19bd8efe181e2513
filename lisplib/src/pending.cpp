// Functions whose work is still to come: each says so and answers nil.
#include "functions.h"
#include "lispfunctiontable.h"

int Utl_ReleaseSS(resbuf*) { return LispFunctionNotAvailableYet(L"Utl_ReleaseSS"); }
int Utl_Sort(resbuf*) { return LispFunctionNotAvailableYet(L"Utl_Sort"); }
int Sys_SearchPath(resbuf*) { return LispFunctionNotAvailableYet(L"Sys_SearchPath"); }
int Str_Split(resbuf*) { return LispFunctionNotAvailableYet(L"Str_Split"); }
int Str_Replace(resbuf*) { return LispFunctionNotAvailableYet(L"Str_Replace"); }
int Geo_PositionByCurve(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_PositionByCurve"); }
int Geo_AreaWithPoints(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_AreaWithPoints"); }
int Geo_Centroid(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_Centroid"); }
int Geo_Meshing(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_Meshing"); }
int Geo_IntersectionPlane(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_IntersectionPlane"); }
int simDos_attrib(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_attrib"); }
int simDos_username(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_username"); }
int simDos_clipboard(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_clipboard"); }
int simDos_copy(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_copy"); }
