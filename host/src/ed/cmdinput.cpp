/*
 * Turns the values a program passes to acedCmd into a queue of CmdToken and hands them out one per
 * prompt through CommandInput::next. Once the queue is empty, or after a PAUSE token, next asks
 * the answer queue instead. tokensFromChain takes the first chain value as the command name. It
 * gives every other value its own field plus a text form, built by numberText or pointText, that
 * the transcript echoes. asPoint and asReal accept a value passed as such or text typed at a
 * prompt, read through parseTypedNumber, and refuse anything not finite.
 */
#include "ed/cmdinput.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <sstream>

#include "base/wformat.h"
#include "cadhost/input.h"
#include "cadhost/transcript.h"
#include "ed/sysvartable.h"

namespace cadhost {

namespace {
// The shortest text that reads back as V: plain digits while they stay
// short, an exponent for the very large and the very small.
std::wstring numberText(double v) {
    // Fixed notation is used for zero and for magnitudes from 1e-6 up to 1e15, so 0.5 gives "0.5".
    // Outside that range to_chars picks the shorter form, so 1e20 gives "1e+20". Either way the
    // text is the shortest that reads back as the same double.
    char buf[64];
    const double size = std::fabs(v);
    const auto r = size == 0 || (size >= 1e-6 && size < 1e15)
                       ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                       : std::to_chars(buf, buf + sizeof buf, v);
    return std::wstring(buf, r.ptr);
}

std::wstring pointText(const AcGePoint3d& p) {
    return numberText(p.x) + L',' + numberText(p.y) + L',' + numberText(p.z);
}
}  // namespace

std::optional<double> parseTypedNumber(const std::wstring& text) {
    // The character check refuses "inf", "nan", hexadecimal and leading spaces before strtod sees
    // the text, since strtod itself would accept them.
    if (text.empty() || text.find_first_not_of(L"0123456789+-.eE") != std::wstring::npos) return std::nullopt;
    const std::string s = toUtf8(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be consumed. "1.2.3" and "1e" stop early and are refused, "+" converts
    // nothing, and "1e999" overflows to infinity and fails isfinite.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool CmdToken::isKeyword(const wchar_t* word) const {
    return kind == Kind::Text && upperName(text.c_str()) == upperName(word);
}

std::optional<AcGePoint3d> CmdToken::asPoint() const {
    if (kind == Kind::Point)
        return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z) ? std::optional(point)
                                                                                          : std::nullopt;
    if (kind != Kind::Text) return std::nullopt;
    std::wistringstream in(text);
    double c[3] = {0, 0, 0};
    int n = 0;
    for (std::wstring part; std::getline(in, part, L',');) {
        if (n == 3) return std::nullopt;
        part.erase(0, part.find_first_not_of(L' '));
        part.erase(part.find_last_not_of(L' ') + 1);
        auto v = parseTypedNumber(part);
        if (!v) return std::nullopt;
        c[n++] = *v;
    }
    // At least two parts are needed, so "5" is no point. "1,2" gives (1,2,0) because z keeps its
    // zero.
    if (n < 2) return std::nullopt;
    return AcGePoint3d(c[0], c[1], c[2]);
}

std::optional<double> CmdToken::asReal() const {
    if (kind == Kind::Real) return std::isfinite(real) ? std::optional(real) : std::nullopt;
    if (kind == Kind::Integer) return integer;
    if (kind == Kind::Text) return parseTypedNumber(text);
    return std::nullopt;
}

CmdToken CommandInput::next(const std::wstring& prompt) {
    transcriptWrite(prompt);
    if (!tokens_.empty()) {
        CmdToken t = tokens_.front();
        tokens_.pop_front();
        // A Text token holding a single backslash marks a PAUSE. It is consumed, and the user
        // answers this prompt instead.
        if (!(t.kind == CmdToken::Kind::Text && t.text == L"\\")) {  // PAUSE: the user answers
            transcriptWrite(t.text);
            return t;
        }
    }
    // A PAUSE, or a program that passed too few values: the user answers.
    Answer a = nextAnswer();
    // Starts as Cancel; an Enter answer echoes nothing.
    CmdToken t;
    switch (a.kind) {
        case Answer::Kind::Esc:
            transcriptWrite(L"*Cancel*");
            t.kind = CmdToken::Kind::Cancel;
            break;
        case Answer::Kind::Enter: t.kind = CmdToken::Kind::Enter; break;
        case Answer::Kind::Text:
            transcriptWrite(a.text);
            t.kind = CmdToken::Kind::Text;
            t.text = a.text;
            break;
    }
    return t;
}

bool tokensFromChain(const resbuf* rb, std::deque<CmdToken>& tokens, std::wstring& commandName) {
    bool first = true;
    for (; rb; rb = rb->rbnext) {
        CmdToken t;
        switch (rb->restype) {
            case RTSTR:
                // A null string counts as empty, and an empty string stands for pressing Enter.
                t.text = rb->resval.rstring ? rb->resval.rstring : L"";
                t.kind = t.text.empty() ? CmdToken::Kind::Enter : CmdToken::Kind::Text;
                break;
            case RTPOINT:
            case RT3DPOINT:
                t.kind = CmdToken::Kind::Point;
                t.point.set(rb->resval.rpoint[0], rb->resval.rpoint[1],
                            rb->restype == RT3DPOINT ? rb->resval.rpoint[2] : 0.0);
                t.text = pointText(t.point);
                break;
            case RTREAL:
            case RTANG:
                t.kind = CmdToken::Kind::Real;
                t.real = rb->resval.rreal;
                t.text = numberText(t.real);
                break;
            case RTSHORT:
            case RTLONG:
                t.kind = CmdToken::Kind::Integer;
                t.integer = rb->restype == RTSHORT ? rb->resval.rint : rb->resval.rlong;
                t.text = std::to_wstring(t.integer);
                break;
            case RTENAME:
            case RTPICKS:
                t.kind = rb->restype == RTENAME ? CmdToken::Kind::Entity : CmdToken::Kind::SelectionSet;
                t.name[0] = rb->resval.rlname[0];
                t.name[1] = rb->resval.rlname[1];
                t.text = rb->restype == RTENAME ? L"<Entity>" : L"<Selection set>";
                break;
            // RTNONE is skipped without becoming a token or the command name.
            case RTNONE:
                continue;
            default:
                return false;
        }
        if (first) {
            // The first kept value must be non-empty text. An empty string has already become
            // Enter, so it fails here too.
            if (t.kind != CmdToken::Kind::Text) return false;
            commandName = t.text;
            first = false;
            continue;
        }
        tokens.push_back(t);
    }
    // Also false for an empty chain or one holding only RTNONE.
    return !first;
}

}  // namespace cadhost
