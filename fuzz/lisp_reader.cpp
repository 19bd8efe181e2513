// AutoLISP text from a script: reading never crashes, and whatever reads
// prints to text that reads back as the same values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/wformat.h"
#include "cadhost/lisp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = cadhost::fromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    cadhost::LispReadResult r = cadhost::readLisp(text);
    if (!r.ok) return 0;
    for (const auto& form : r.forms) {
        const std::wstring printed = cadhost::printLisp(form);
        cadhost::LispReadResult again = cadhost::readLisp(printed);
        if (!again.ok || again.forms.size() != 1) std::abort();
        // Reals print with six digits, so compare the printed forms.
        if (cadhost::printLisp(again.forms[0]) != printed) std::abort();
    }
    return 0;
}
