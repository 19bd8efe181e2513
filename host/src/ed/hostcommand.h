#pragma once
// The host's own commands, run with their input.
#include <functional>
#include <string>

#include "ed/cmdinput.h"

namespace cadhost {
using HostCommand = std::function<void(CommandInput&)>;
void registerHostCommandWithInput(const std::wstring& name, HostCommand fn);
// Registers ZOOM, ERASE and MOVE.
void registerEditingCommands();
// What sendStringToExecute asked for, run by runPendingStrings.
void queueStringToExecute(const std::wstring& text);
}  // namespace cadhost
