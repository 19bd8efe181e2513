// Functions whose work is still to come: each says so and answers nil.
#include "functions.h"
#include "lispfunctiontable.h"

int Utl_ReleaseSS(resbuf*) { return LispFunctionNotAvailableYet(L"Utl_ReleaseSS"); }
int Utl_Sort(resbuf*) { return LispFunctionNotAvailableYet(L"Utl_Sort"); }
int Str_Split(resbuf*) { return LispFunctionNotAvailableYet(L"Str_Split"); }
int Str_Replace(resbuf*) { return LispFunctionNotAvailableYet(L"Str_Replace"); }
int Geo_PositionByCurve(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_PositionByCurve"); }
int Geo_AreaWithPoints(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_AreaWithPoints"); }
int Geo_Centroid(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_Centroid"); }
int Geo_Meshing(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_Meshing"); }
int Geo_IntersectionPlane(resbuf*) { return LispFunctionNotAvailableYet(L"Geo_IntersectionPlane"); }
