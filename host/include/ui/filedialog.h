#pragma once
// The platform's file dialog (CAcUiFileDialog), headless: the files come
// from the input queue.
#include <string>
#include <vector>

#include "ui/window.h"

#define OFN_READONLY 0x1u
#define OFN_HIDEREADONLY 0x4u
#define OFN_ALLOWMULTISELECT 0x200u
#define OFN_FILEMUSTEXIST 0x1000u

using POSITION = void*;

struct OPENFILENAME {
    DWORD Flags = 0;
    wchar_t* lpstrFile = nullptr;  // the chosen files: "folder\0name\0name\0\0", or one path
    DWORD nMaxFile = 0;            // its size in characters
};

class CAcUiFileDialog : public CWnd {
public:
    CAcUiFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr,
                    const wchar_t* fileName = nullptr, DWORD flags = 0, const wchar_t* filter = nullptr,
                    CWnd* parent = nullptr);
    // IDOK when at least one file was chosen and the names fit m_ofn's buffer.
    virtual INT_PTR DoModal();
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    OPENFILENAME m_ofn;

private:
    std::wstring fileName_, filter_;
    std::vector<std::wstring> chosen_;
};
