/*
 * Maps the Windows names to fixed-size or pointer types; TRUE and FALSE are defined only when
 * absent, and _T, _RXST and ACRX_T make wide literals.
 */
#pragma once
// The few Windows types the plug-ins' signatures use.
#include <cstdint>

using HINSTANCE = void*;
using HMODULE = void*;
using HWND = void*;
using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using LONG = std::int32_t;
using TCHAR = wchar_t;
using LPCTSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPWSTR = wchar_t*;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#define _T(x) L##x
#define _RXST(x) L##x
#define ACRX_T(x) L##x
