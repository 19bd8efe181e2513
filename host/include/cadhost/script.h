#pragma once
// Scripts: a line is a command name, an AutoLISP form, or an answer to the
// prompt that is waiting; ';' starts a comment, an empty line is Enter and
// "<esc>" is Esc.
#include <string>

namespace cadhost {
struct ScriptResult {
    bool ok = true;
    std::wstring error;   // why the script stopped
    int line = 0;         // where it stopped
};
ScriptResult runScript(const std::wstring& text);
}  // namespace cadhost
