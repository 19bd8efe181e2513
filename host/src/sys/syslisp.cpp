// AutoLISP for scripts: getenv and setenv, and the host's own
// (cadhost-clipboard) and (cadhost-set-clipboard TEXT).
#include "cadhost/lisp.h"
#include "cadhost/system.h"
#include "sys/syssession.h"

namespace cadhost {
namespace {

// Checks that ARGS are COUNT strings.
bool strings(const std::vector<LispValue>& args, size_t count, std::wstring& error) {
    // The count is checked before the types, so "(getenv 1 2)" reports too many arguments.
    if (args.size() != count) {
        error = args.size() < count ? L"too few arguments" : L"too many arguments";
        return false;
    }
    for (const LispValue& arg : args)
        if (arg.kind != LispValue::Kind::String) {
            // The first argument that is not a string is printed in the message.
            error = L"bad argument type: stringp " + printLisp(arg);
            return false;
        }
    return true;
}

// (getenv NAME): the value, or nil for an unknown name.
bool getenv(const std::vector<LispValue>& args, LispValue& result, std::wstring& error) {
    if (!strings(args, 1, error)) return false;
    const std::optional<std::wstring> value = environmentValue(args[0].text);
    // An unknown name gives nil rather than an error.
    result = value ? LispValue::fromString(*value) : LispValue::nil();
    return true;
}

// (setenv NAME VALUE): VALUE.
bool setenv(const std::vector<LispValue>& args, LispValue& result, std::wstring& error) {
    if (!strings(args, 2, error)) return false;
    // An empty name is refused, but an empty value is accepted.
    if (args[0].text.empty()) {
        error = L"bad argument value: empty name";
        return false;
    }
    setEnvironmentValue(args[0].text, args[1].text);
    // The result is VALUE itself, as the call received it.
    result = args[1];
    return true;
}

bool showClipboard(const std::vector<LispValue>& args, LispValue& result, std::wstring& error) {
    // Takes no arguments. Gives nil when clipboardText has no text.
    if (!strings(args, 0, error)) return false;
    const std::optional<std::wstring> text = clipboardText();
    result = text ? LispValue::fromString(*text) : LispValue::nil();
    return true;
}

bool setClipboard(const std::vector<LispValue>& args, LispValue& result, std::wstring& error) {
    if (!strings(args, 1, error)) return false;
    // The result is the text that was set.
    setClipboardText(args[0].text);
    result = args[0];
    return true;
}

}  // namespace

// Makes the four functions callable from scripts under these names.
void registerSystemLispFunctions() {
    registerLispBuiltin(L"getenv", getenv);
    registerLispBuiltin(L"setenv", setenv);
    registerLispBuiltin(L"cadhost-clipboard", showClipboard);
    registerLispBuiltin(L"cadhost-set-clipboard", setClipboard);
}

}  // namespace cadhost
