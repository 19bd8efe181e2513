#pragma once
// The host's own commands, run with their input.
#include <functional>
#include <string>

#include "ed/cmdinput.h"

namespace cadhost {
using HostCommand = std::function<void(CommandInput&)>;
void registerHostCommandWithInput(const std::wstring& name, HostCommand fn);
// Called by a host command that could not do what it was asked: the run
// answers CommandRun::Failed with WHY.
void failCommand(const std::wstring& why);
// Registers ZOOM, ERASE, MOVE and BOUNDARY.
void registerEditingCommands();
void registerBoundaryCommand();
// What sendStringToExecute asked for, run by runPendingStrings.
void queueStringToExecute(const std::wstring& text);
}  // namespace cadhost
