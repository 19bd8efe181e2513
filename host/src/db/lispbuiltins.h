#pragma once
namespace cadhost {
// Registers handent and entlast with the host's AutoLISP.
void registerDatabaseLispFunctions();
}  // namespace cadhost
