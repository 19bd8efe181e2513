#pragma once
// The terrain plug-in's commands and AutoLISP functions.
#include "lisp/resbuf.h"

void Cmd_DBT();
void Cmd_CHGCD_T2();
void Cmd_CHGC_T2();
void Cmd_GETZ_T2();
void Cmd_SMenu_T2();

int ConvergeSubarea(resbuf* args);
int ContourInterpolate(resbuf* args);
int GetZ(resbuf* args);
int Geo_Meshing2(resbuf* args);
