#pragma once
// The command-line transcript: everything printed, kept in memory for tests
// and echoed as UTF-8 to standard output when echo is on.
#include <string>

namespace cadhost {
void transcriptWrite(const std::wstring& text);
const std::wstring& transcript();
void clearTranscript();
void setTranscriptEcho(bool echo);
}  // namespace cadhost
