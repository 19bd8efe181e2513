#pragma once
// Drawing files: DXF drawings opened as documents and documents saved.
#include <string>

namespace cadhost {
// Opens the DXF drawing at PATH as a new current document and prints what
// it kept without understanding. False with ERROR naming the file and the
// line for a file that cannot be read.
bool openDrawing(const std::string& path, std::wstring& error);
// Saves the current document's drawing to PATH as R2000 DXF, through a
// temporary file beside it that replaces PATH only when complete.
bool saveDrawing(const std::string& path, std::wstring& error);
}  // namespace cadhost
