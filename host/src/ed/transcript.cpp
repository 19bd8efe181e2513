#include <cstdarg>
#include <cstdio>

#include "base/wformat.h"
#include "cadhost/transcript.h"
#include "ed/print.h"

namespace cadhost {
namespace {
std::wstring& text() {
    static std::wstring t;
    return t;
}
bool echo = false;
}  // namespace

void transcriptWrite(const std::wstring& s) {
    if (!echo) {
        text() += s;
        return;
    }
    const std::string u = toUtf8(s);
    std::fwrite(u.data(), 1, u.size(), stdout);
}

const std::wstring& transcript() { return text(); }
void clearTranscript() { text().clear(); }
void setTranscriptEcho(bool on) {
    echo = on;
    if (!on) std::fflush(stdout);
}
}  // namespace cadhost

int acutPrintf(const ACHAR* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring s = cadhost::wformatV(format, args);
    va_end(args);
    cadhost::transcriptWrite(s);
    return static_cast<int>(s.size());
}
