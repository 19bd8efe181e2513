#include "ui/filedialog.h"

#include <algorithm>
#include <filesystem>

#include "cadhost/input.h"
#include "base/wformat.h"
#include "cadhost/transcript.h"
#include "sys/nativefiles.h"

CAcUiFileDialog::CAcUiFileDialog(BOOL, const wchar_t*, const wchar_t* fileName, DWORD flags, const wchar_t* filter,
                                 CWnd*)
    : fileName_(fileName ? fileName : L""), filter_(filter ? filter : L"") {
    m_ofn.Flags = flags;
}

namespace {

// A chosen name as a full path: absolute as typed, otherwise in the dialog's
// starting folder (the current folder when it has none).
std::wstring inFolder(const std::wstring& folder, const std::wstring& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path(cadhost::nativePath(name));  // either separator
    if (path.is_relative() && !folder.empty()) path = fs::path(cadhost::nativePath(folder)) / path;
    const fs::path full = fs::absolute(path, error);
    return cadhost::fromUtf8((error ? path : full).lexically_normal().string());
}

}  // namespace

INT_PTR CAcUiFileDialog::DoModal() {
    chosen_.clear();
    const bool multiple = (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
    cadhost::transcriptWrite(L"\n[Open] " + fileName_ + L"\n  files of type: " + filter_);
    // One file name a line; Enter opens them, Esc (or no more input) cancels.
    for (;;) {
        if (!cadhost::inputPending()) {
            cadhost::transcriptWrite(L"\n*Cancel*");
            chosen_.clear();
            return IDCANCEL;
        }
        const cadhost::Answer a = cadhost::nextAnswer();
        if (a.kind == cadhost::Answer::Kind::Esc) {
            cadhost::transcriptWrite(L"\n<esc>");
            chosen_.clear();
            return IDCANCEL;
        }
        if (a.kind == cadhost::Answer::Kind::Enter) break;
        cadhost::transcriptWrite(L"\n" + a.text);
        if (!multiple) chosen_.clear();
        chosen_.push_back(inFolder(fileName_, a.text));
    }
    cadhost::transcriptWrite(L"\n<enter>");
    if (chosen_.empty()) return IDCANCEL;
    // The names go to the caller's buffer as the platform writes them; names
    // that do not fit cancel the dialog.
    std::wstring names;
    for (const std::wstring& path : chosen_) names += path + L'\0';
    names += L'\0';
    if (!m_ofn.lpstrFile || names.size() > m_ofn.nMaxFile) {
        cadhost::transcriptWrite(L"\nThe file names do not fit the dialog's buffer.");
        chosen_.clear();
        return IDCANCEL;
    }
    std::copy(names.begin(), names.end(), m_ofn.lpstrFile);
    return IDOK;
}

POSITION CAcUiFileDialog::GetStartPosition() const {
    return chosen_.empty() ? nullptr : const_cast<std::wstring*>(chosen_.data());
}

CString CAcUiFileDialog::GetNextPathName(POSITION& pos) const {
    auto* at = static_cast<const std::wstring*>(pos);
    if (!at || chosen_.empty() || at < chosen_.data() || at >= chosen_.data() + chosen_.size()) {
        pos = nullptr;
        return CString();
    }
    CString path(at->c_str());
    pos = at + 1 < chosen_.data() + chosen_.size() ? const_cast<std::wstring*>(at + 1) : nullptr;
    return path;
}
