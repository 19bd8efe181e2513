#pragma once
// The library's use of the operating system: file finding and copying, ANSI
// text, and the reasons of failed system calls as the command line shows them.
#include <string>

#include "base/cstringarray.h"
#include "win/winbase.h"

// Fills PATHS with the full path of every file (not folder) PATTERN finds, in
// the finder's order, written with backslashes; the count. An empty pattern finds nothing. The last
// error tells why a search found nothing.
int FindMatchingFiles(const CString& pattern, CStringArray& paths);

// Copies the files SOURCE names (a folder: the files directly inside it) to
// the folder DESTINATION, or to the file DESTINATION when only one file is
// found; an existing target is replaced. Every failure is printed, prefixed by
// CALLER. True when every file found was copied.
bool CopyFilesTo(const ACHAR* caller, CString source, CString destination);

// TEXT in the system's ANSI code page, without its terminator.
bool WideToAnsi(const wchar_t* text, std::string& out);

// Prints "\n<caller>: <what>: <reason of ERROR>" (in Chinese).
void ReportSystemFailure(const ACHAR* caller, const CString& what, DWORD error);
