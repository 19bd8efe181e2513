#include "cadhost/script.h"

#include <algorithm>
#include <vector>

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
    size_t b = raw.find_first_not_of(L" \t");
    return b != std::wstring::npos && raw[b] == L';';
}

bool startsForm(const std::wstring& line) {
    return !line.empty() && (line[0] == L'(' || line[0] == L'\'' || line[0] == L'!');
}

// An AutoLISP form spread over lines, taken line by line as AutoLISP reads
// it: strings, ';' comments to the end of the line and ';|' ... '|;' comments
// within or across lines. The comments are left out; lines are trimmed where
// they are outside a string.
class FormLines {
public:
    // Adds LINE to the form; true when the form's parentheses have closed.
    bool add(const std::wstring& line) {
        if (!text_.empty()) text_ += L'\n';
        const bool startsInString = inString_;
        const size_t start = text_.size();
        for (size_t i = 0; i < line.size(); ++i) {
            const wchar_t c = line[i];
            const bool last = i + 1 == line.size();
            if (inComment_) {
                if (c == L'|' && !last && line[i + 1] == L';') {
                    inComment_ = false;
                    ++i;
                }
            } else if (inString_) {
                text_ += c;
                if (c == L'\\' && !last) text_ += line[++i];
                else if (c == L'"') inString_ = false;
            } else if (c == L';' && !last && line[i + 1] == L'|') {
                inComment_ = true;
                text_ += L' ';
                ++i;
            } else if (c == L';') {
                break;
            } else {
                if (c == L'"') inString_ = true;
                else if (c == L'(') ++depth_;
                else if (c == L')') --depth_;
                text_ += c;
            }
        }
        const wchar_t* blanks = L" \t";
        if (!inString_) text_.erase(std::min(text_.size(), std::max(start, text_.find_last_not_of(blanks) + 1)));
        if (!startsInString) text_.erase(start, text_.find_first_not_of(blanks, start) - start);
        return depth_ <= 0 && !inString_ && !inComment_;
    }
    const std::wstring& text() const { return text_; }

private:
    std::wstring text_;
    int depth_ = 0;
    bool inString_ = false;
    bool inComment_ = false;
};

// The script's lines, ended by LF, CRLF or a lone CR.
std::vector<std::wstring> splitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
    }
    return lines;
}

// Queues the script's answers: a form spread over lines is one answer.
void queueScript(const std::vector<std::wstring>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (isCommentOnly(lines[i])) continue;
        std::wstring line = cleanLine(lines[i]);
        if (startsForm(line)) {
            FormLines form;
            while (!form.add(lines[i]) && i + 1 < lines.size()) ++i;
            pushAnswer(form.text(), number);
        } else if (line.empty()) {
            pushEnter(number);
        } else if (line == L"<esc>" || line == L"<ESC>") {
            pushEsc(number);
        } else {
            pushAnswer(line, number);
        }
    }
}

ScriptResult stop(int line, const std::wstring& why) {
    clearInput();
    return {false, why, line};
}

}  // namespace

ScriptResult runScript(const std::wstring& text) {
    // A byte order mark is no part of the first command.
    const std::vector<std::wstring> lines = splitLines(text.compare(0, 1, L"\xFEFF") == 0 ? text.substr(1) : text);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(L'\0') != std::wstring::npos)
            return {false, L"the line holds a NUL character: the script is refused", static_cast<int>(i) + 1};
    queueScript(lines);
    for (runPendingStrings(); inputPending(); runPendingStrings()) {
        Answer a = nextAnswer();
        if (a.kind == Answer::Kind::Enter) continue;
        if (a.kind == Answer::Kind::Esc) {
            transcriptWrite(L"\nCommand: *Cancel*");
            continue;
        }
        if (a.text[0] == L'(' || a.text[0] == L'\'' || a.text[0] == L'!') {
            const std::wstring form = a.text[0] == L'!' ? a.text.substr(1) : a.text;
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
