#pragma once
// The host's own commands, run with their input.
#include <functional>
#include <string>

#include "ed/cmdinput.h"

namespace cadhost {
using HostCommand = std::function<void(CommandInput&)>;
void registerHostCommandWithInput(const std::wstring& name, HostCommand fn);
// Registers ZOOM, ERASE, MOVE and BOUNDARY.
void registerEditingCommands();
void registerBoundaryCommand();
// What sendStringToExecute asked for, run by runPendingStrings.
void queueStringToExecute(const std::wstring& text);
}  // namespace cadhost
