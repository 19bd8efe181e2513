#pragma once
// Running commands by name, as typed on the command line.
#include <functional>
#include <string>

namespace cadhost {
enum class CommandRun { Done, Unknown };
// Runs a registered command by its global or local name, with or without a
// leading "_", or one of the host's own commands.
CommandRun runCommand(const std::wstring& name);
// The host's own commands (NEW, CLOSE, ...).
void registerHostCommand(const std::wstring& name, std::function<void()> fn);
bool isCommandRegistered(const std::wstring& name);
}  // namespace cadhost
