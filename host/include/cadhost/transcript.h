#pragma once
// The command-line transcript: everything printed, kept in memory for tests
// or, when echo is on, written as UTF-8 to standard output instead.
#include <string>

namespace cadhost {
void transcriptWrite(const std::wstring& text);
const std::wstring& transcript();
void clearTranscript();
void setTranscriptEcho(bool echo);
}  // namespace cadhost
