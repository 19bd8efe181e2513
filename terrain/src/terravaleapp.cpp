/*
 * Defines the terrain plug-in's application object. It registers five commands and four AutoLISP
 * functions through tables handed to LispFunctionApp, and adds work on load and unload.
 */
#include "terravaleapp.h"

#include "commands.h"
#include "docdata.h"
#include "smenupalette.h"

const AcRxArxCommandEntry TerravaleCommandTable[5] = {
    {L"Terravale", L"DBT", L"_DBT", ACRX_CMD_TRANSPARENT, Cmd_DBT, nullptr, -1},
    {L"Terravale", L"CHGCD_T2", L"_CHGCD_T2", ACRX_CMD_TRANSPARENT, Cmd_CHGCD_T2, nullptr, -1},
    {L"Terravale", L"CHGC_T2", L"_CHGC_T2", ACRX_CMD_TRANSPARENT, Cmd_CHGC_T2, nullptr, -1},
    {L"Terravale", L"GETZ_T2", L"_GETZ_T2", ACRX_CMD_TRANSPARENT, Cmd_GETZ_T2, nullptr, -1},
    {L"Terravale", L"SMenu_T2", L"_SMenu_T2", ACRX_CMD_TRANSPARENT, Cmd_SMenu_T2, nullptr, -1},
};

const LispFunctionEntry TerravaleFunctionTable[4] = {
    {L"ConvergeSubarea", ConvergeSubarea},
    {L"ContourInterpolate", ContourInterpolate},
    {L"GetZ", GetZ},
    {L"Geo_Meshing2", Geo_Meshing2},
};

// The counts 4 and 5 must match the lengths of the two tables above.
CTerravaleApp::CTerravaleApp() : LispFunctionApp(TerravaleFunctionTable, 4, TerravaleCommandTable, 5) {
    DocVars();  // the settings store watches the document manager from module load on
}

AcRx::AppRetCode CTerravaleApp::On_kInitAppMsg(void* appId) {
    AcRx::AppRetCode result = LispFunctionApp::On_kInitAppMsg(appId);
    // The functions are defined after the base initialisation has run.
    DefineFunctions();
    return result;
}

AcRx::AppRetCode CTerravaleApp::On_kUnloadAppMsg(void* appId) {
    AcRx::AppRetCode result = LispFunctionApp::On_kUnloadAppMsg(appId);
    // The side menu is taken down here, so no palette window outlives the module.
    DestroySMenuPaletteSet();
    return result;
}
