/*
 * Reads text into values, prints values back, and evaluates forms for the embedded list language.
 * Reader walks the text once with a position and a depth counter, turning parens, quotes, strings,
 * numbers and symbols into LispValue trees; readLisp returns every top-level form or the first
 * error. eval takes each form apart by moving it: QUOTE and SETQ are handled inline, and other
 * calls evaluate their arguments first, then try a registered builtin and finally a module-defined
 * function through invokeLispFunction. Variables live in the current document's map under
 * upper-case names; evalLisp wraps eval with the dialog-error and resource-handle checks.
 */
#include "cadhost/lisp.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <map>

#include "ap/hostdocument.h"
#include "ap/sessionresets.h"
#include "base/wformat.h"
#include "ui/dialogrecords.h"
#include "cadhost/dialogs.h"
#include "cadhost/modules.h"
#include "db/adsname.h"

namespace cadhost {
namespace {

// ---- reader ----

class Reader {
public:
    // Holds a reference, not a copy, so the text must outlive the Reader; readLisp keeps it alive
    // for the whole read.
    explicit Reader(const std::wstring& text) : s_(text) {}

    // Reads forms until only blanks and comments remain, so text holding only comments succeeds
    // with no forms; on the first failure it returns ok false with the error and the incomplete
    // flag.
    LispReadResult readAll() {
        LispReadResult r;
        for (;;) {
            skipBlank();
            if (pos_ >= s_.size()) break;
            LispValue v;
            if (!readForm(v)) {
                r.incomplete = incomplete_;
                r.error = error_;
                return r;
            }
            r.forms.push_back(std::move(v));
        }
        r.ok = true;
        return r;
    }

private:
    // Records the message and returns false, so callers can write return fail(...); incomplete
    // marks text that ran out rather than text that is wrong.
    bool fail(const std::wstring& why, bool incomplete = false) {
        error_ = why;
        incomplete_ = incomplete;
        return false;
    }

    // Skips whitespace, ; line comments up to the newline, and ;| ... |; block comments; an
    // unclosed block comment swallows the rest of the text.
    void skipBlank() {
        while (pos_ < s_.size()) {
            wchar_t c = s_[pos_];
            if (std::iswspace(static_cast<wint_t>(c))) {
                ++pos_;
            } else if (c == L';') {
                if (pos_ + 1 < s_.size() && s_[pos_ + 1] == L'|') {  // ;| block comment |;
                    size_t end = s_.find(L"|;", pos_ + 2);
                    pos_ = end == std::wstring::npos ? s_.size() : end + 2;
                } else {
                    while (pos_ < s_.size() && s_[pos_] != L'\n') ++pos_;
                }
            } else {
                break;
            }
        }
    }

    // Characters that end an atom; a dot followed by one of these is the dotted-pair marker.
    static bool isDelimiter(wchar_t c) {
        return std::iswspace(static_cast<wint_t>(c)) || c == L'(' || c == L')' || c == L'\'' || c == L'"' ||
               c == L';';
    }

    // Level raises depth_ on entry and lowers it on every return path, so nesting past
    // kMaxLispDepth fails instead of recursing without bound.
    bool readForm(LispValue& out) {
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
        } level(depth_);
        if (depth_ > kMaxLispDepth) return fail(L"lists nested too deeply");
        skipBlank();
        if (pos_ >= s_.size()) return fail(L"unexpected end of text", true);
        wchar_t c = s_[pos_];
        if (c == L'(') {
            ++pos_;
            return readList(out);
        }
        if (c == L')') return fail(L"extra right paren");
        // 'x reads as (QUOTE x).
        if (c == L'\'') {
            ++pos_;
            LispValue quoted;
            if (!readForm(quoted)) return false;
            std::vector<LispValue> items(2);  // not from a list of constants, which would copy QUOTED
            items[0] = LispValue::symbol(L"QUOTE");
            items[1] = std::move(quoted);
            out = LispValue::list(std::move(items));
            return true;
        }
        if (c == L'"') {
            ++pos_;
            return readString(out);
        }
        return readAtom(out);
    }

    // Called after the opening paren. A dot is the pair marker only after at least one item and
    // before a delimiter, so (. a) fails as a misplaced dot while .5 reads as a number.
    bool readList(LispValue& out) {
        std::vector<LispValue> items;
        std::shared_ptr<LispValue> dotted;
        for (;;) {
            skipBlank();
            if (pos_ >= s_.size()) return fail(L"missing right paren", true);
            if (s_[pos_] == L')') {
                ++pos_;
                break;
            }
            if (s_[pos_] == L'.' && pos_ + 1 < s_.size() && isDelimiter(s_[pos_ + 1]) && !items.empty()) {
                ++pos_;
                LispValue tail;
                if (!readForm(tail)) return false;
                skipBlank();
                if (pos_ >= s_.size()) return fail(L"missing right paren", true);
                if (s_[pos_] != L')') return fail(L"bad dotted pair");
                ++pos_;
                if (tail.kind == LispValue::Kind::List) {  // (a . (b c)) is (a b c)
                    items.insert(items.end(), tail.items.begin(), tail.items.end());
                    dotted = tail.dottedTail;
                } else if (!tail.isNil()) {
                    dotted = std::make_shared<LispValue>(std::move(tail));
                }
                break;
            }
            LispValue v;
            if (!readForm(v)) return false;
            items.push_back(std::move(v));
        }
        out = LispValue::list(std::move(items));
        if (dotted) out.dottedTail = dotted;
        return true;
    }

    // Called after the opening quote. \n, \r, \t and \e become control characters; a backslash
    // before an octal digit takes up to three digits, so \101 becomes character 65; any other
    // escaped character, such as q in \q, stands for itself.
    bool readString(LispValue& out) {
        std::wstring text;
        while (pos_ < s_.size()) {
            wchar_t c = s_[pos_++];
            if (c == L'"') {
                out = LispValue::fromString(std::move(text));
                return true;
            }
            if (c != L'\\') {
                text += c;
                continue;
            }
            // A backslash as the last character leaves the string unterminated.
            if (pos_ >= s_.size()) break;
            wchar_t e = s_[pos_++];
            switch (e) {
                case L'n': text += L'\n'; break;
                case L'r': text += L'\r'; break;
                case L't': text += L'\t'; break;
                case L'e': text += L'\x1b'; break;
                default:
                    if (e >= L'0' && e <= L'7') {  // up to three octal digits
                        int value = e - L'0';
                        for (int k = 0; k < 2 && pos_ < s_.size() && s_[pos_] >= L'0' && s_[pos_] <= L'7'; ++k)
                            value = value * 8 + (s_[pos_++] - L'0');
                        text += static_cast<wchar_t>(value);
                    } else {
                        text += e;  // \\ and \" and anything else stand for themselves
                    }
            }
        }
        return fail(L"unterminated string", true);
    }

    // Tokens that are not numbers become upper-cased symbols, with NIL and T mapped to their own
    // kinds, so nil, Nil and NIL all read as nil.
    bool readAtom(LispValue& out) {
        size_t start = pos_;
        while (pos_ < s_.size() && !isDelimiter(s_[pos_])) ++pos_;
        std::wstring tok = s_.substr(start, pos_ - start);
        if (tok == L".") return fail(L"misplaced dot");
        if (parseNumber(tok, out)) {
            // A real that overflows, such as 1e400, is rejected rather than read as infinity.
            if (out.kind == LispValue::Kind::Real && !std::isfinite(out.real))
                return fail(L"number out of range: " + tok);
            return true;
        }
        LispValue sym = LispValue::symbol(tok);
        if (sym.text == L"NIL") out = LispValue::nil();
        else if (sym.text == L"T") out = LispValue::t();
        else out = std::move(sym);
        return true;
    }

    // Accepts an optional sign, digits with an optional fraction, and an optional exponent, with
    // at least one mantissa digit: 12, -3., .5 and 1e3 match; ., +, 1e and 1x do not and become
    // symbols.
    static bool parseNumber(const std::wstring& tok, LispValue& out) {
        size_t i = 0, n = tok.size();
        if (i < n && (tok[i] == L'+' || tok[i] == L'-')) ++i;
        size_t digits = 0, fracDigits = 0;
        while (i < n && std::iswdigit(static_cast<wint_t>(tok[i]))) { ++i; ++digits; }
        bool isReal = false;
        if (i < n && tok[i] == L'.') {
            isReal = true;
            ++i;
            while (i < n && std::iswdigit(static_cast<wint_t>(tok[i]))) { ++i; ++fracDigits; }
        }
        if (digits + fracDigits == 0) return false;
        if (i < n && (tok[i] == L'e' || tok[i] == L'E')) {
            isReal = true;
            ++i;
            if (i < n && (tok[i] == L'+' || tok[i] == L'-')) ++i;
            size_t expDigits = 0;
            while (i < n && std::iswdigit(static_cast<wint_t>(tok[i]))) { ++i; ++expDigits; }
            if (expDigits == 0) return false;
        }
        if (i != n) return false;
        const std::string narrow = toUtf8(tok);
        // Integers in 32-bit range become Int; a wider one such as 3000000000 falls through and is
        // read as a Real.
        if (!isReal) {
            errno = 0;
            long long v = std::strtoll(narrow.c_str(), nullptr, 10);
            if (errno == 0 && v >= INT32_MIN && v <= INT32_MAX) {
                out = LispValue::fromInt(static_cast<Adesk::Int32>(v));
                return true;
            }
        }
        out = LispValue::fromReal(std::strtod(narrow.c_str(), nullptr));  // C locale: '.' is the decimal point
        return true;
    }

    const std::wstring& s_;
    size_t pos_ = 0;
    // Current nesting of readForm calls, kept by Level.
    int depth_ = 0;
    std::wstring error_;
    // Copied into the result's incomplete flag on failure.
    bool incomplete_ = false;
};

// ---- printer ----

std::wstring printReal(double r) {
    // NaN and infinities print as fixed markers instead of the C library's spelling.
    if (std::isnan(r)) return L"-1.#IND";
    if (std::isinf(r)) return r > 0 ? L"1.#INF" : L"-1.#INF";
    char buf[64];
    // Six significant digits, then .0 is forced so the text reads back as a real: 2.0 prints as
    // 2.0 and 1e20 as 1.0e+20, while 3.25 is unchanged.
    std::snprintf(buf, sizeof buf, "%.6g", r);
    std::string s = buf;
    size_t e = s.find('e');
    if (s.find('.') == std::string::npos) {
        if (e == std::string::npos) s += ".0";
        else s.insert(e, ".0");
    }
    return fromUtf8(s);
}

std::wstring printString(const std::wstring& s) {
    std::wstring out = L"\"";
    // Only the quote and the backslash are escaped here; every other character goes to
    // appendShown.
    for (wchar_t c : s) {
        switch (c) {
            case L'"': out += L"\\\""; break;
            case L'\\': out += L"\\\\"; break;
            default: appendShown(out, c);
        }
    }
    return out + L"\"";
}

// ---- evaluator ----

std::map<std::wstring, LispBuiltin>& builtins() {
    // A function-local static, so the table exists before any registration regardless of static
    // initialisation order.
    static std::map<std::wstring, LispBuiltin> b;
    return b;
}

// Thrown inside eval and caught by evalLisp, which turns it into the result's error text.
struct EvalError {
    std::wstring message;
};

// Evaluation takes its form apart: a quoted value is handed on, not copied.
LispValue eval(LispValue form, bool& isVoid);

// Drops the argument's void flag; only the outermost eval in evalLisp reports void.
LispValue evalArg(LispValue form) {
    bool ignored = false;
    return eval(std::move(form), ignored);
}

// Values that lists built here may not nest deeper than the reader reads.
void checkDepth(const LispValue& list) {
    // Repeated (setq a (list a)) grows one level per call and fails once past kMaxLispDepth.
    if (lispDepth(list) > kMaxLispDepth) throw EvalError{L"lists nested too deeply"};
}

// Non-finite reals stop before they reach a program.
void checkFinite(const LispValue& v) {
    if (v.kind == LispValue::Kind::Real && !std::isfinite(v.real))
        throw EvalError{L"bad argument value: " + printLisp(v) + L" is not a finite number"};
    // Walks nested items and the dotted tail, so a NaN inside a point is caught too.
    for (const auto& item : v.items) checkFinite(item);
    if (v.dottedTail) checkFinite(*v.dottedTail);
}

// Symbols evaluate to their variable, nil when unset, and other atoms evaluate to themselves. A
// call must be a proper list with a symbol head; the list factory turns an empty vector into nil,
// so lists built through it have a first item here.
LispValue eval(LispValue form, bool& isVoid) {
    using K = LispValue::Kind;
    isVoid = false;
    if (form.kind == K::Symbol) return lispVariable(form.text);
    if (form.kind != K::List) return form;
    if (form.dottedTail) throw EvalError{L"bad function call: dotted form"};
    const LispValue& head = form.items.front();
    if (head.kind != K::Symbol) throw EvalError{L"bad function: " + printLisp(head)};
    const std::wstring name = head.text;
    std::vector<LispValue>& items = form.items;  // the function, then its arguments

    // The argument is returned unevaluated, moved out of the form rather than copied.
    if (name == L"QUOTE") {
        if (items.size() != 2) throw EvalError{L"bad argument count: QUOTE"};
        return std::move(items[1]);
    }
    // Takes symbol-value pairs, evaluating and assigning each before the next, so (setq a 1 b a)
    // sets b to 1, and returns the last value; an incomplete pair such as (setq a) or (setq a 1 b)
    // is reported as too few arguments.
    if (name == L"SETQ") {
        if (items.size() < 3 || items.size() % 2 != 1) throw EvalError{L"too few arguments: SETQ"};
        LispValue last;
        for (size_t i = 1; i < items.size(); i += 2) {
            if (items[i].kind != K::Symbol) throw EvalError{L"bad argument type: symbolp " + printLisp(items[i])};
            last = evalArg(std::move(items[i + 1]));
            setLispVariable(items[i].text, last);
        }
        return last;
    }

    std::vector<LispValue> args;
    args.reserve(items.size() - 1);
    // Arguments are evaluated left to right before the function is looked up, so an unknown
    // function still runs its arguments' side effects.
    for (size_t i = 1; i < items.size(); ++i) args.push_back(evalArg(std::move(items[i])));
    // Frees the emptied form now that its parts have been moved out.
    form = {};

    // LIST skips the finiteness check and the builtin table and checks only depth.
    if (name == L"LIST") {
        LispValue list = LispValue::list(std::move(args));
        checkDepth(list);
        return list;
    }

    // Every other call, builtin or module function, receives only finite reals.
    for (const auto& a : args) checkFinite(a);
    auto b = builtins().find(name);
    if (b != builtins().end()) {
        LispValue result;
        std::wstring error;
        // A builtin signals failure by returning false with its message in error.
        if (!b->second(args, result, error)) throw EvalError{error};
        return result;
    }

    Invocation inv;
    if (!invokeLispFunction(name, std::move(args), inv)) throw EvalError{L"no function definition: " + name};
    // malformed means the chain the module returned could not be read back into a value.
    if (inv.malformed) throw EvalError{L"malformed list returned by " + name};
    // Void gives nil but sets isVoid, which tells it apart from an explicit nil.
    switch (inv.answer) {
        case Invocation::Answer::Value: return std::move(inv.value);
        case Invocation::Answer::T: return LispValue::t();
        case Invocation::Answer::Void: isVoid = true; return LispValue::nil();
        case Invocation::Answer::Nil:
        case Invocation::Answer::None: return LispValue::nil();
    }
    return LispValue::nil();
}

}  // namespace

// The temporary Reader borrows text only for this call.
LispReadResult readLisp(const std::wstring& text) { return Reader(text).readAll(); }

// Strings are re-escaped, reals always keep a decimal point, and symbols print as stored,
// upper-cased. Entity names print their database handle in hex, or 0 when the id lookup fails;
// selection sets print their first name word.
std::wstring printLisp(const LispValue& v) {
    using K = LispValue::Kind;
    switch (v.kind) {
        case K::Nil: return L"nil";
        case K::T: return L"T";
        case K::Int: return std::to_wstring(v.integer);
        case K::Real: return printReal(v.real);
        case K::String: return printString(v.text);
        case K::Symbol: return v.text;
        case K::Ename: {
            AcDbObjectId id;
            const unsigned long long handle = acdbGetObjectId(id, v.name) == Acad::eOk ? Adesk::UInt64(id.handle()) : 0;
            return wformat(L"<Entity name: %llx>", handle);
        }
        case K::PickSet: return wformat(L"<Selection set: %lx>", static_cast<unsigned long>(v.name[0]));
        case K::List: {
            std::wstring s = L"(";
            for (size_t i = 0; i < v.items.size(); ++i) {
                if (i) s += L' ';
                s += printLisp(v.items[i]);
            }
            if (v.dottedTail) s += L" . " + printLisp(*v.dottedTail);
            s += L')';
            return s;
        }
    }
    return L"nil";
}

// Records the resource-handle depth on entry and first discards any dialog error left from before,
// so it cannot fail this evaluation. The checks after the try run even when eval threw: handles
// pushed and left are popped in every case, but an unpopped handle turns only an otherwise
// successful result into a failure.
LispEvalResult evalLisp(LispValue form) {
    LispEvalResult r;
    const int resourceHandles = resourceHandleDepth();
    std::wstring dialogError;
    takeDialogError(dialogError);  // one left by a dialog run outside any evaluation
    try {
        r.value = eval(std::move(form), r.isVoid);
        r.ok = true;
    } catch (const EvalError& e) {
        r.error = e.message;
    } catch (const std::exception& e) {
        r.error = fromUtf8(e.what());
    }
    // A dialog driven by an unusable action, or a function that left a
    // resource handle pushed, fails the evaluation.
    if (takeDialogError(dialogError)) {
        r.ok = false;
        r.error = dialogError;
    }
    if (popResourceHandlesAbove(resourceHandles) > 0 && r.ok) {
        r.ok = false;
        r.error = L"a resource handle was pushed and not popped";
    }
    return r;
}

// A read error fails the whole text before anything runs; otherwise forms run in order, the first
// failure stops the rest, and the result is that of the last form run. Text with no forms yields
// ok with a default-built result.
LispEvalResult evalLispText(std::wstring text) {
    LispReadResult read = readLisp(text);
    std::wstring().swap(text);  // a long list is not held as text and values at once
    if (!read.ok) {
        LispEvalResult r;
        r.error = read.error;
        return r;
    }
    LispEvalResult last;
    last.ok = true;
    for (auto& form : read.forms) {
        last = evalLisp(std::move(form));
        if (!last.ok) break;
    }
    return last;
}

// Names are stored upper-cased, matching the symbols the reader produces, so registering car or
// CAR is the same.
void registerLispBuiltin(const std::wstring& name, LispBuiltin fn) { builtins()[upperName(name.c_str())] = std::move(fn); }
void resetLispBuiltins() { builtins().clear(); }

void setLispVariable(const std::wstring& name, const LispValue& value) {
    // With no current document the assignment does nothing.
    if (HostDocument* doc = currentDocument()) doc->variables[upperName(name.c_str())] = value;
}

// The name is looked up upper-cased; no document or an unset name gives nil.
LispValue lispVariable(const std::wstring& name) {
    HostDocument* doc = currentDocument();
    if (!doc) return LispValue::nil();
    auto it = doc->variables.find(upperName(name.c_str()));
    return it == doc->variables.end() ? LispValue::nil() : it->second;
}

}  // namespace cadhost
