#pragma once
// The host's AutoLISP: reading text into values, evaluating forms and
// printing results as AutoLISP does.
#include <functional>
#include <string>
#include <vector>

#include "cadhost/lispvalue.h"

namespace cadhost {

struct LispReadResult {
    bool ok = false;
    bool incomplete = false;   // the text ended inside a list or string
    std::vector<LispValue> forms;
    std::wstring error;
};
LispReadResult readLisp(const std::wstring& text);

std::wstring printLisp(const LispValue& v);

struct LispEvalResult {
    bool ok = false;
    LispValue value;
    bool isVoid = false;       // the function answered with acedRetVoid
    std::wstring error;
};
// The form is taken apart as it is evaluated.
LispEvalResult evalLisp(LispValue form);
// Reads and evaluates every form of TEXT; the result is the last form's.
LispEvalResult evalLispText(std::wstring text);

// A function the host itself provides (entlast, handent, ssget...): it gets the
// evaluated arguments and answers a value, or false with a message.
using LispBuiltin = std::function<bool(const std::vector<LispValue>& args, LispValue& result, std::wstring& error)>;
void registerLispBuiltin(const std::wstring& name, LispBuiltin fn);

// Variables of the current document.
void setLispVariable(const std::wstring& name, const LispValue& value);
LispValue lispVariable(const std::wstring& name);

}  // namespace cadhost
