#pragma once
// Windows-like code page conversions. The ANSI code page (CP_ACP) is 936.
#include "win/winbase.h"

constexpr UINT CP_ACP = 0;

// LENGTH -1 converts up to and with the terminator. With OUT_SIZE 0 the size
// needed is answered; a character the code page lacks becomes '?' (the
// default character and its flag are not taken).
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, char* out, int outSize,
                        const char* defaultChar, BOOL* usedDefaultChar);
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, LPWSTR out, int outSize);
