#pragma once
// The database's AutoLISP functions of the host: handent and entlast.
namespace cadhost {
// Registers handent and entlast with the host's AutoLISP.
void registerDatabaseLispFunctions();
}  // namespace cadhost
