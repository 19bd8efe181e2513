/*
 * acutPrintf formats its arguments into a wide string, writes it to the transcript and returns its
 * length in characters.
 */
#include "ed/print.h"

#include <cstdarg>

#include "base/wformat.h"
#include "cadhost/transcript.h"

int acutPrintf(const ACHAR* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring s = cadhost::wformatV(format, args);
    va_end(args);
    cadhost::transcriptWrite(s);
    return static_cast<int>(s.size());
}
