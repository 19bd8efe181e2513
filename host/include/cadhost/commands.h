#pragma once
// Running commands by name, as typed on the command line.
#include <functional>
#include <string>
#include <vector>

namespace cadhost {
enum class CommandRun { Done, Unknown, Failed };
// Runs a registered command by its global or local name, with or without a
// leading "_", or one of the host's own commands. Failed when one of the
// host's own commands could not do what it was asked; commandFailure() says why.
CommandRun runCommand(const std::wstring& name);
const std::wstring& commandFailure();
// The host's own commands (NEW, CLOSE, ...).
void registerHostCommand(const std::wstring& name, std::function<void()> fn);
bool isCommandRegistered(const std::wstring& name);
// The group and flags the command that NAME reaches was registered with;
// false when no plug-in registered one.
bool commandRegistration(const std::wstring& name, std::wstring& group, int& flags);

// The commands programs sent with acedCommand or acedCmd, each as the
// command line would show it ("ZOOM C 10,20,0 50").
const std::vector<std::wstring>& sentCommands();
void clearSentCommands();

// Text programs asked to run after the current command
// (sendStringToExecute): moved to the front of the input queue.
void runPendingStrings();
}  // namespace cadhost
