#pragma once
// Drawing files: DXF drawings opened as documents and documents saved.
#include <string>

namespace cadhost {
// Opens the DXF drawing at PATH as a new current document and prints what
// it kept without understanding. False with ERROR naming the file and the
// line for a file that cannot be read.
bool openDrawing(const std::string& path, std::wstring& error);
// Saves the current document's drawing to PATH as R2000 DXF, through a
// temporary file beside it that replaces PATH only when complete and synced.
// A symbolic link is written through; the file replaced keeps its mode, owner
// and group. A target that is not a regular file, is read-only or has other
// hard links is refused; ERROR names the file and the reason.
bool saveDrawing(const std::string& path, std::wstring& error);
}  // namespace cadhost
