/*
 * Collects command-line output in one in-memory string, or, while echo is on, writes it as UTF-8
 * to standard output instead, so echoed text is never kept in the transcript.
 */
#include <cstdio>

#include "base/wformat.h"
#include "cadhost/transcript.h"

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
