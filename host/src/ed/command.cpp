/*
 * Keeps two registries of commands and runs them by name. One is a command stack of
 * AcRxFunctionPtr entries registered through the AcEdCommandStack interface. The other is a map of
 * host commands that read their prompts from a CommandInput. run tries the stack first and the
 * host map second, and turns a thrown exception, or for host commands a message left by
 * failCommand, into CommandRun::Failed. acedCmd and acedCommand record the command line in sent
 * and run it with the passed values as input. queueStringToExecute collects text that
 * runPendingStrings later splits into answers, and resetCommandTables empties all of this
 * file-wide state.
 */
#include <cstdarg>
#include <map>
#include <vector>

#include <sstream>

#include "ap/sessionresets.h"
#include "cadhost/input.h"
#include "cadhost/resbufs.h"
#include "ed/command.h"
#include "ed/hostcommand.h"
#include "ed/sysvars.h"
#include "ed/sysvartable.h"
#include "lisp/ownedchain.h"
#include "cadhost/commands.h"
#include "cadhost/transcript.h"
#include "rx/cmdstack.h"
#include "rx/services.h"

namespace cadhost {
namespace {

struct CommandEntry {
    std::wstring group, globalName, localName;  // as registered
    Adesk::Int32 flags = 0;
    AcRxFunctionPtr function = nullptr;
};

class HostCommandStack : public AcEdCommandStack {
public:
    Acad::ErrorStatus addCommand(const ACHAR* group, const ACHAR* globalName, const ACHAR* localName,
                                 Adesk::Int32 flags, AcRxFunctionPtr fn, AcEdUIContext*, int, HINSTANCE,
                                 AcEdCommand**) override {
        // Group, a non-empty global name and a function are required. A missing or empty local
        // name takes the global one.
        if (!group || !globalName || !*globalName || !fn) return Acad::eInvalidInput;
        CommandEntry e{group, globalName, localName && *localName ? localName : globalName, flags, fn};
        // Clashes are checked only within one group, without regard to case, on the global name or
        // the local name. Another group may reuse a name, and lookup then finds the later
        // registration.
        for (const auto& c : commands)
            if (upperName(c.group.c_str()) == upperName(group) &&
                (upperName(c.globalName.c_str()) == upperName(globalName) ||
                 upperName(c.localName.c_str()) == upperName(e.localName.c_str())))
                return Acad::eDuplicateKey;
        commands.push_back(std::move(e));
        return Acad::eOk;
    }

    Acad::ErrorStatus removeCmd(const ACHAR* group, const ACHAR* globalName) override {
        if (!group || !globalName) return Acad::eInvalidInput;
        // Removes the first entry of the group with that global name; addCommand lets no second
        // one in.
        for (auto it = commands.begin(); it != commands.end(); ++it)
            if (upperName(it->group.c_str()) == upperName(group) &&
                upperName(it->globalName.c_str()) == upperName(globalName)) {
                commands.erase(it);
                return Acad::eOk;
            }
        return Acad::eKeyNotFound;
    }

    Acad::ErrorStatus removeGroup(const ACHAR* group) override {
        if (!group) return Acad::eInvalidInput;
        auto before = commands.size();
        for (auto it = commands.begin(); it != commands.end();)
            it = upperName(it->group.c_str()) == upperName(group) ? commands.erase(it) : std::next(it);
        return before == commands.size() ? Acad::eKeyNotFound : Acad::eOk;
    }

    // Latest registration wins, as on the platform.
    const CommandEntry* lookup(const std::wstring& typed) const {
        std::wstring name = upperName(typed.c_str());
        // One leading underscore is dropped, so "_line" and "LINE" reach the same entry.
        if (!name.empty() && name[0] == L'_') name.erase(0, 1);
        for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
            if (upperName(it->globalName.c_str()) == name) return &*it;
            const std::wstring local = upperName(it->localName.c_str());
            // A local name written with a leading "_" ("_DBT") is reached with or without it.
            if (local == name || local == L"_" + name) return &*it;
        }
        return nullptr;
    }

    std::vector<CommandEntry> commands;
};

HostCommandStack& stack() {
    static HostCommandStack s;
    return s;
}

std::map<std::wstring, HostCommand>& hostCommands() {
    static std::map<std::wstring, HostCommand> h;
    return h;
}

// Each command line acedCmd accepted, as sentCommands returns it.
std::vector<std::wstring> sent;
// Why the running command failed. It is cleared as each command starts and set by failCommand.
std::wstring failure;
// Text from queueStringToExecute waiting for runPendingStrings.
std::vector<std::wstring> pendingStrings;

// Runs a command with INPUT; Unknown when no command has the name.
CommandRun run(const std::wstring& typed, CommandInput& input) {
    std::wstring name = upperName(typed.c_str());
    // bare is the name uppercased without its leading underscore. It keys the host map, whose keys
    // are uppercased at registration, and it names the command in messages.
    std::wstring bare = !name.empty() && name[0] == L'_' ? name.substr(1) : name;
    if (const CommandEntry* c = stack().lookup(typed)) {
        AcRxFunctionPtr fn = c->function;  // the command may unregister itself while it runs
        failure.clear();
        try {
            // A stack command receives no input; only host commands read INPUT. Only a throw makes
            // a stack command Failed, so a failCommand message it leaves does not change the
            // result here.
            fn();
        } catch (...) {
            failure = L"an exception left the command " + bare;
            transcriptWrite(L"\n; error: " + failure);
            return CommandRun::Failed;
        }
        return CommandRun::Done;
    }
    auto h = hostCommands().find(bare);
    if (h == hostCommands().end()) return CommandRun::Unknown;
    failure.clear();
    try {
        h->second(input);
    } catch (...) {
        failure = L"an exception left the command " + bare;
        transcriptWrite(L"\n; error: " + failure);
        return CommandRun::Failed;
    }
    // A host command fails by throwing or by calling failCommand while it runs.
    return failure.empty() ? CommandRun::Done : CommandRun::Failed;
}

}  // namespace

AcEdCommandStack* hostCommandStack() { return &stack(); }

CommandRun runCommand(const std::wstring& typed) {
    // No passed values, so every prompt of the command goes to the answer queue.
    CommandInput fromUser;
    return run(typed, fromUser);
}

void registerHostCommandWithInput(const std::wstring& name, HostCommand fn) {
    // Registering the same name again replaces the earlier host command.
    hostCommands()[upperName(name.c_str())] = std::move(fn);
}

void registerHostCommand(const std::wstring& name, std::function<void()> fn) {
    registerHostCommandWithInput(name, [fn = std::move(fn)](CommandInput&) { fn(); });
}

void failCommand(const std::wstring& why) { failure = why; }
const std::wstring& commandFailure() { return failure; }

bool isCommandRegistered(const std::wstring& name) { return stack().lookup(name) != nullptr; }

bool commandRegistration(const std::wstring& name, std::wstring& group, int& flags) {
    const CommandEntry* c = stack().lookup(name);
    if (!c) return false;
    group = c->group;
    flags = c->flags;
    return true;
}

const std::vector<std::wstring>& sentCommands() { return sent; }
void clearSentCommands() { sent.clear(); }

void queueStringToExecute(const std::wstring& text) { pendingStrings.push_back(text); }

void resetCommandTables() {
    stack().commands.clear();
    hostCommands().clear();
    sent.clear();
    failure.clear();
    pendingStrings.clear();
}

void runPendingStrings() {
    std::vector<Answer> answers;
    for (const std::wstring& text : pendingStrings) {
        // As typed: a line that starts a form is one answer; elsewhere a space
        // or a line end is Enter.
        std::wistringstream lines(text);
        for (std::wstring line; std::getline(lines, line);) {
            // A line starting with "(" stays whole, spaces included, as one Text answer.
            if (!line.empty() && line[0] == L'(') {
                answers.push_back({Answer::Kind::Text, line, 0});
                continue;
            }
            std::wstring word;
            // The added space closes the last word. Every space closes a word, so "A  B" gives A,
            // Enter, B, and an empty line gives one Enter.
            for (wchar_t c : line + L" ") {
                if (c != L' ') {
                    word += c;
                    continue;
                }
                answers.push_back(word.empty() ? Answer{Answer::Kind::Enter, {}, 0} : Answer{Answer::Kind::Text, word, 0});
                word.clear();
            }
        }
    }
    pendingStrings.clear();
    // The answers from all pending strings go to pushAnswersFront in one batch, after the pending
    // list has been emptied.
    pushAnswersFront(answers);
}

}  // namespace cadhost

int acedCmd(const resbuf* rbp) {
    using namespace cadhost;
    std::deque<CmdToken> tokens;
    std::wstring name;
    if (!tokensFromChain(rbp, tokens, name)) return RTERROR;
    std::wstring shown = name;
    // Enter tokens show as "" so they stay visible; a chain of "ZOOM" and "" is recorded as ZOOM
    // "".
    for (const CmdToken& t : tokens) shown += L" " + (t.kind == CmdToken::Kind::Enter ? std::wstring(L"\"\"") : t.text);
    // Recorded before running, so an unknown or failing command still appears in sentCommands.
    sent.push_back(shown);
    CommandInput input(std::move(tokens));
    const CommandRun ran = run(name, input);
    if (ran == CommandRun::Unknown)
        transcriptWrite(L"\nUnknown command \"" + upperName(name.c_str()) + L"\".  Press F1 for help.");
    // Only Done gives RTNORM; Unknown and Failed both give RTERROR.
    return ran == CommandRun::Done ? RTNORM : RTERROR;
}

int acedCommand(int rtype, ...) {
    // The pairs are the ones acutBuildList takes: build the chain, then run it.
    va_list ap;
    va_start(ap, rtype);
    // OwnedChain holds the built chain until acedCmd has returned.
    const cadhost::OwnedChain chain(cadhost::buildListV(rtype, ap));
    va_end(ap);
    return acedCmd(chain.get());
}
