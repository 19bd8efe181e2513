#pragma once
// Small routines on texts: formatting, comma lists, UTF-8, the module's folder
// and telling numbers apart.
#include <string>

#include "base/cstring.h"
#include "base/cstringarray.h"

// A new text formatted with the platform's wide printf rules.
CString FormatCString(const ACHAR* format, ...);
// Appends every non-empty comma-separated piece of TEXT (spaces kept) to
// PIECES; answers the array's size afterwards.
int SplitByComma(const CString& text, CStringArray& pieces);
// TEXT in UTF-8 (the system's file names, XML) as a CString, and back; bytes
// or characters that are no valid text are left out.
CString Utf8ToCString(const std::string& text);
std::string CStringToUtf8(const CString& text);
// The folder of the module file that holds this code, with its trailing
// separator.
CString GetModuleDirectory();
// The folder part of PATH up to and including its last separator ('/' or
// '\\'); a path without one gives "\\".
CString ModuleDirectoryOf(const CString& path);
// 1 a whole number, 2 a decimal number, 0 no number: an optional leading sign,
// then digits and points only, with at least one digit.
int GetNumericKind(const CString& text);
// TEXT from a drawing or a file (a layer name, a label, a menu text) as the
// command line may show it: control characters written as escapes ("\n",
// "\e", "\033"), as AutoLISP prints strings, so that no such text can move
// the cursor, colour the terminal or forge a line of its own.
CString ShownText(const ACHAR* text);
