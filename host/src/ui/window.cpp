/*
 * Gives CWnd its text, id, enabled state and font from the WindowState that wnd_ points at, with
 * neutral results when none is attached. It finds a dialog's controls through the dialog's run.
 * SendMessage is dispatched through the class's message map and then its base maps.
 */
#include <algorithm>
#include <cwctype>

#include "ui/hostwindow.h"
#include "ui/modeless.h"

const CRuntimeClass CWnd::classCWnd = {"CWnd", nullptr};

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    // The map has one terminating entry and no base map, so SendMessage's walk over the maps ends
    // here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

void CWnd::SetWindowText(const wchar_t* text) {
    if (wnd_) wnd_->text = text ? text : L"";
}

void CWnd::GetWindowText(CString& text) const { text = wnd_ ? CString(wnd_->text.c_str()) : CString(); }
int CWnd::GetDlgCtrlID() const { return wnd_ ? wnd_->id : 0; }

// Returns whether the window had been disabled; any nonzero ENABLE enables it.
BOOL CWnd::EnableWindow(BOOL enable) {
    if (!wnd_) return FALSE;
    const bool wasDisabled = !wnd_->enabled;
    wnd_->enabled = enable != FALSE;
    return wasDisabled;
}

// A control of a running dialog takes that dialog's focus, and a window outside any dialog takes
// the modeless focus. A control of a dialog that is not running changes nothing. The result is
// always null.
CWnd* CWnd::SetFocus() {
    if (wnd_ && wnd_->dialog && wnd_->dialog->run_) wnd_->dialog->run_->setFocus(wnd_);
    else if (!wnd_ || !wnd_->dialog) cadhost::setModelessFocus(this);
    return nullptr;
}

void CWnd::SetFont(CFont* font, BOOL) {
    if (!wnd_ || !font || !font->created()) return;
    wnd_->font = font->faceName().GetString();
    wnd_->fontObject = font;
}

CFont* CWnd::GetFont() const { return wnd_ ? wnd_->fontObject : nullptr; }

CWnd* CWnd::GetDlgItem(int id) const {
    auto* self = dynamic_cast<const CDialog*>(this);
    if (!self || !self->run_) return nullptr;
    cadhost::WindowState* w = self->run_->find(id);
    return w ? w->object() : nullptr;
}

void CWnd::SetDlgItemText(int id, const wchar_t* text) {
    if (CWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

// For WM_COMMAND, the high word of wParam is the notification code and the low word is the id:
// MAKEWPARAM(IDCANCEL, BN_CLICKED) gives code BN_CLICKED and id IDCANCEL. The first matching entry
// wins, searching the most derived map first. A pfnL handler's result is returned; any other
// handler gives 0.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFFu);
    const UINT id = static_cast<UINT>(wParam & 0xFFFFu);
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage; ++e) {
            if (e->nMessage != message) continue;
            if (message == WM_COMMAND && (e->nCode != code || (static_cast<UINT>(e->nID) & 0xFFFFu) != id)) continue;
            if (e->pfnL) return (this->*(e->pfnL))(wParam, lParam);
            (this->*(e->pfn))();
            return 0;
        }
    }
    // A dialog closed by its close box or Esc hears "cancel", as on the platform.
    if (message == WM_CLOSE && dynamic_cast<CDialog*>(this))
        return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    return 0;
}
