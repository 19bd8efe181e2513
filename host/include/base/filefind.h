#pragma once
// MFC-like CFileFind over the Windows-like file finder.
#include "base/cstring.h"
#include "win/fileapi.h"

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search; the first entry is read with FindNextFile.
    BOOL FindFile(LPCWSTR pattern = L"*.*", DWORD unused = 0);
    // Steps to the next entry; FALSE when the entry stepped to is the last
    // one (it can still be read).
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const { return current_.cFileName; }
    // The folder of the pattern as a full path, and the entry's name.
    CString GetFilePath() const { return root_ + current_.cFileName; }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsDots() const;
    BOOL MatchesMask(DWORD mask) const { return (current_.dwFileAttributes & mask) != 0; }

private:
    HANDLE find_ = nullptr;
    bool more_ = false;
    CString root_;
    WIN32_FIND_DATAW current_{};
    WIN32_FIND_DATAW next_{};
};
