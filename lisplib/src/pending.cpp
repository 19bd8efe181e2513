// Functions whose work is still to come: each says so and answers nil.
#include "functions.h"
#include "lispfunctiontable.h"

int Utl_ReleaseSS(resbuf*) { return LispFunctionNotAvailableYet(L"Utl_ReleaseSS"); }
int Utl_Sort(resbuf*) { return LispFunctionNotAvailableYet(L"Utl_Sort"); }
int Sys_SearchPath(resbuf*) { return LispFunctionNotAvailableYet(L"Sys_SearchPath"); }
int UI_OptionMigrate(resbuf*) { return LispFunctionNotAvailableYet(L"UI_OptionMigrate"); }
int UI_FindInvalidElevate(resbuf*) { return LispFunctionNotAvailableYet(L"UI_FindInvalidElevate"); }
int Cur_ListPolyLine(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_ListPolyLine"); }
int Cur_getSplitCurves(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_getSplitCurves"); }
int Cur_PolyToLW(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_PolyToLW"); }
int Cur_SPlineToLW(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_SPlineToLW"); }
int Cur_isClockwise(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_isClockwise"); }
int Cur_RarefyLwPL(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_RarefyLwPL"); }
int Cur_ReverseTowards(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_ReverseTowards"); }
int Cur_TRDWG(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_TRDWG"); }
int Cur_GetDistAtPoint(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_GetDistAtPoint"); }
int Cur_GetClosestPointTo(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_GetClosestPointTo"); }
int Cur_isInsideCurve(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_isInsideCurve"); }
int Cur_Intersection(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_Intersection"); }
int Cur_Factor(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_Factor"); }
int Cur_SortPtOnCurve(resbuf*) { return LispFunctionNotAvailableYet(L"Cur_SortPtOnCurve"); }
int Ent_InsertRasterImage(resbuf*) { return LispFunctionNotAvailableYet(L"Ent_InsertRasterImage"); }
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
int simDos_listbox(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_listbox"); }
