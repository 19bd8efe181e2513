/*
 * Declares the library's AutoLISP functions, which share one signature: the resbuf chain of a
 * call's arguments goes in and an int status comes out. Their names share a prefix for each
 * subject (Utl, Sys, UI, Cur, Ent, Str, Geo, simDos). Geo_Centroid, simDos_copy and
 * UI_FindInvalidElevate, for instance, set their answer through an acedRet call and return its
 * result.
 */
#pragma once
// The function library's AutoLISP functions, one per entry of its table.
#include "lisp/resbuf.h"

int Utl_ReleaseSS(resbuf* args);
int Utl_Sort(resbuf* args);
int Sys_SearchPath(resbuf* args);
int UI_OptionMigrate(resbuf* args);
int UI_FindInvalidElevate(resbuf* args);
int Cur_ListPolyLine(resbuf* args);
int Cur_getSplitCurves(resbuf* args);
int Cur_PolyToLW(resbuf* args);
int Cur_SPlineToLW(resbuf* args);
int Cur_isClockwise(resbuf* args);
int Cur_RarefyLwPL(resbuf* args);
int Cur_ReverseTowards(resbuf* args);
int Cur_TRDWG(resbuf* args);
int Cur_GetDistAtPoint(resbuf* args);
int Cur_GetClosestPointTo(resbuf* args);
int Cur_isInsideCurve(resbuf* args);
int Cur_Intersection(resbuf* args);
int Cur_Factor(resbuf* args);
int Cur_SortPtOnCurve(resbuf* args);
int Ent_InsertRasterImage(resbuf* args);
int Str_Split(resbuf* args);
int Str_Replace(resbuf* args);
int Geo_PositionByCurve(resbuf* args);
int Geo_AreaWithPoints(resbuf* args);
int Geo_Centroid(resbuf* args);
int Geo_Meshing(resbuf* args);
int Geo_IntersectionPlane(resbuf* args);
int simDos_attrib(resbuf* args);
int simDos_username(resbuf* args);
int simDos_clipboard(resbuf* args);
int simDos_copy(resbuf* args);
int simDos_listbox(resbuf* args);
