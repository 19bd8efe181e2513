#include "cadhost/script.h"

#include <algorithm>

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
    std::wstring take() { return std::move(text_); }

private:
    std::wstring text_;
    int depth_ = 0;
    bool inString_ = false;
    bool inComment_ = false;
};

// A script's lines one after the other, ended by LF, CRLF or a lone CR. A
// byte order mark is no part of the first line.
class Lines {
public:
    explicit Lines(const std::wstring& text) : text_(text), pos_(text.compare(0, 1, L"\xFEFF") == 0 ? 1 : 0) {}
    bool next(std::wstring& line) {
        if (pos_ >= text_.size()) return false;
        const size_t end = std::min(text_.find_first_of(L"\r\n", pos_), text_.size());
        line.assign(text_, pos_, end - pos_);
        pos_ = end + (end + 1 < text_.size() && text_[end] == L'\r' && text_[end + 1] == L'\n' ? 2 : 1);
        ++number_;
        return true;
    }
    int number() const { return number_; }

private:
    const std::wstring& text_;
    size_t pos_;
    int number_ = 0;
};

// Queues the script's answers: a form spread over lines is one answer.
void queueScript(const std::wstring& text) {
    Lines lines(text);
    for (std::wstring raw; lines.next(raw);) {
        const int number = lines.number();
        if (isCommentOnly(raw)) continue;
        const std::wstring line = cleanLine(raw);
        if (startsForm(line)) {
            FormLines form;
            while (!form.add(raw) && lines.next(raw)) {}
            pushAnswer(form.take(), number);
        } else if (line.empty()) {
            pushEnter(number);
        } else if (line == L"<esc>" || line == L"<ESC>") {
            pushEsc(number);
        } else {
            pushAnswer(line, number);
        }
    }
}

// The first line that holds a NUL character, or 0.
int lineWithNul(const std::wstring& text) {
    if (text.find(L'\0') == std::wstring::npos) return 0;
    Lines lines(text);
    for (std::wstring line; lines.next(line);)
        if (line.find(L'\0') != std::wstring::npos) return lines.number();
    return 0;
}

ScriptResult stop(int line, const std::wstring& why) {
    clearInput();
    return {false, why, line};
}

}  // namespace

ScriptResult runScript(std::wstring text) {
    if (int line = lineWithNul(text)) return {false, L"the line holds a NUL character: the script is refused", line};
    queueScript(text);
    std::wstring().swap(text);  // every line is in the input queue now
    for (runPendingStrings(); inputPending(); runPendingStrings()) {
        Answer a = nextAnswer();
        if (a.kind == Answer::Kind::Enter) continue;
        if (a.kind == Answer::Kind::Esc) {
            transcriptWrite(L"\nCommand: *Cancel*");
            continue;
        }
        if (a.text[0] == L'(' || a.text[0] == L'\'' || a.text[0] == L'!') {
            transcriptWrite(L"\nCommand: ");
            transcriptWrite(a.text);
            if (a.text[0] == L'!') a.text.erase(0, 1);
            LispEvalResult r = evalLispText(std::move(a.text));
            if (!r.ok) {
                transcriptWrite(L"\n; error: " + r.error);
                return stop(a.line, r.error);
            }
            if (r.isVoid) continue;
            transcriptWrite(L"\n");
            transcriptWrite(printLisp(r.value));
            continue;
        }
        transcriptWrite(L"\nCommand: " + a.text);
        const CommandRun ran = runCommand(a.text);
        if (ran == CommandRun::Unknown) {
            transcriptWrite(L"\nUnknown command \"" + a.text + L"\".  Press F1 for help.");
            return stop(a.line, L"unknown command \"" + a.text + L"\"");
        }
        if (ran == CommandRun::Failed) return stop(a.line, a.text + L" failed: " + commandFailure());
    }
    return {};
}

}  // namespace cadhost
