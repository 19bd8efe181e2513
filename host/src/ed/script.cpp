#include "cadhost/script.h"

#include <sstream>

#include "cadhost/commands.h"
#include "cadhost/documents.h"
#include "cadhost/input.h"
#include "cadhost/lisp.h"
#include "cadhost/transcript.h"

namespace cadhost {
namespace {

// Drops a ';' comment that stands outside a string, and surrounding blanks.
std::wstring cleanLine(const std::wstring& raw) {
    std::wstring line;
    bool inString = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        wchar_t c = raw[i];
        if (inString && c == L'\\' && i + 1 < raw.size()) {
            line += c;
            line += raw[++i];
            continue;
        }
        if (c == L'"') inString = !inString;
        if (c == L';' && !inString) break;
        line += c;
    }
    const wchar_t* blanks = L" \t\r\n";
    size_t b = line.find_first_not_of(blanks);
    if (b == std::wstring::npos) return {};
    return line.substr(b, line.find_last_not_of(blanks) - b + 1);
}

bool isCommentOnly(const std::wstring& raw) {
    size_t b = raw.find_first_not_of(L" \t\r");
    return b != std::wstring::npos && raw[b] == L';';
}

void queueScript(const std::wstring& text) {
    std::wistringstream in(text);
    std::wstring raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (isCommentOnly(raw)) continue;
        std::wstring line = cleanLine(raw);
        if (line.empty()) pushEnter(number);
        else if (line == L"<esc>" || line == L"<ESC>") pushEsc(number);
        else pushAnswer(line, number);
    }
}

ScriptResult stop(int line, const std::wstring& why) {
    clearInput();
    return {false, why, line};
}

}  // namespace

ScriptResult runScript(const std::wstring& text) {
    queueScript(text);
    for (runPendingStrings(); inputPending(); runPendingStrings()) {
        Answer a = nextAnswer();
        if (a.kind == Answer::Kind::Enter) continue;
        if (a.kind == Answer::Kind::Esc) {
            transcriptWrite(L"\nCommand: *Cancel*");
            continue;
        }
        if (a.text[0] == L'(' || a.text[0] == L'\'' || a.text[0] == L'!') {
            std::wstring form = a.text[0] == L'!' ? a.text.substr(1) : a.text;
            while (readLisp(form).incomplete && peekAnswer().kind == Answer::Kind::Text && inputPending())
                form += L"\n" + nextAnswer().text;
            transcriptWrite(L"\nCommand: " + (a.text[0] == L'!' ? L"!" + form : form));
            LispEvalResult r = evalLispText(form);
            if (!r.ok) {
                transcriptWrite(L"\n; error: " + r.error);
                return stop(a.line, r.error);
            }
            if (!r.isVoid) transcriptWrite(L"\n" + printLisp(r.value));
            continue;
        }
        transcriptWrite(L"\nCommand: " + a.text);
        if (runCommand(a.text) == CommandRun::Unknown) {
            transcriptWrite(L"\nUnknown command \"" + a.text + L"\".  Press F1 for help.");
            return stop(a.line, L"unknown command \"" + a.text + L"\"");
        }
    }
    return {};
}

}  // namespace cadhost
