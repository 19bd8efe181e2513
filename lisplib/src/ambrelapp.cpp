/*
 * Builds the AutoLISP name table for the function library and extends its start-up. CAmbrelApp's
 * constructor hands the table to LispFunctionApp. On the init message the base class runs first,
 * then the toolkit variants are chosen and the image enabler is loaded.
 */
#include "ambrelapp.h"

#include "functions.h"
#include "imageenabler.h"
#include "librarybuild.h"

// The size is fixed at kAmbrelFunctionCount (32): an extra entry fails to compile, while a missing
// one leaves a zero-filled entry at the end.
const LispFunctionEntry AmbrelFunctionTable[kAmbrelFunctionCount] = {
    {L"Utl_ReleaseSS", Utl_ReleaseSS},
    {L"Utl_Sort", Utl_Sort},
    {L"Sys_SearchPath", Sys_SearchPath},
    {L"UI_OptionMigrate", UI_OptionMigrate},
    {L"UI_FindInvalidElevate", UI_FindInvalidElevate},
    {L"Cur_ListPolyLine", Cur_ListPolyLine},
    {L"Cur_getSplitCurves", Cur_getSplitCurves},
    {L"Cur_PolyToLW", Cur_PolyToLW},
    {L"Cur_SPlineToLW", Cur_SPlineToLW},
    {L"Cur_isClockwise", Cur_isClockwise},
    {L"Cur_RarefyLwPL", Cur_RarefyLwPL},
    {L"Cur_ReverseTowards", Cur_ReverseTowards},
    {L"Cur_TRDWG", Cur_TRDWG},
    {L"Cur_GetDistAtPoint", Cur_GetDistAtPoint},
    {L"Cur_GetClosestPointTo", Cur_GetClosestPointTo},
    {L"Cur_isInsideCurve", Cur_isInsideCurve},
    {L"Cur_Intersection", Cur_Intersection},
    {L"Cur_Factor", Cur_Factor},
    {L"Cur_SortPtOnCurve", Cur_SortPtOnCurve},
    {L"Ent_InsertRasterImage", Ent_InsertRasterImage},
    {L"Str_Split", Str_Split},
    {L"Str_Replace", Str_Replace},
    {L"Geo_PositionByCurve", Geo_PositionByCurve},
    {L"Geo_AreaWithPoints", Geo_AreaWithPoints},
    {L"Geo_Centroid", Geo_Centroid},
    {L"Geo_Meshing", Geo_Meshing},
    {L"Geo_IntersectionPlane", Geo_IntersectionPlane},
    {L"simDos_attrib", simDos_attrib},
    {L"simDos_username", simDos_username},
    {L"simDos_clipboard", simDos_clipboard},
    {L"simDos_copy", simDos_copy},
    {L"simDos_listbox", simDos_listbox},
};

AcRx::AppRetCode CAmbrelApp::On_kInitAppMsg(void* appId) {
    // The base class's answer is returned whatever the two later steps do.
    const AcRx::AppRetCode result = LispFunctionApp::On_kInitAppMsg(appId);
    UseLibraryToolkitVariants();
    LoadImageEnabler();
    return result;
}
