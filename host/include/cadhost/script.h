#pragma once
// Scripts: a line is a command name, an AutoLISP form (which may go on over
// the following lines), or an answer to the prompt that is waiting; ';' starts
// a comment, an empty line is Enter and "<esc>" is Esc. Lines end with LF,
// CRLF or CR. A script stops at an unknown command, a failed command or a
// failed form; a script with a NUL character is refused.
#include <string>

namespace cadhost {
struct ScriptResult {
    bool ok = true;
    std::wstring error;   // why the script stopped
    int line = 0;         // where it stopped
};
ScriptResult runScript(std::wstring text);
}  // namespace cadhost
