#pragma once
// Window messages, rectangles and the typed message-map lines of windows
// that are not dialogs (palettes, tree controls); headless.
#include <cstring>
#include <memory>
#include <vector>

#include "ui/dlgtemplate.h"
#include "ui/window.h"

#ifndef afx_msg
#define afx_msg
#endif

#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_SIZE 0x0005u
#define WM_NOTIFY 0x004Eu
#define WM_CHAR 0x0102u
#define WM_SYSCHAR 0x0106u
#define WM_REFLECT_BASE 0xBC00u

#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_DLGFRAME 0x00400000u

#define SIZE_RESTORED 0
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u

using COLORREF = DWORD;
#define RGB(r, g, b) (static_cast<COLORREF>((r) | ((g) << 8) | ((b) << 16)))

struct RECT {
    LONG left, top, right, bottom;
};
using LPRECT = RECT*;

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
};

struct CSize {
    LONG cx = 0, cy = 0;
};

struct CREATESTRUCT {
    const wchar_t* lpszName;
    DWORD style;
    CRect rect;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct NMHDR {
    CWnd* hwndFrom;  // the host passes the control's object
    UINT idFrom;
    UINT code;
};

// The host keeps each line's handler in the map's plain slot, under the
// message with the high bit set (so that CWnd::SendMessage never takes it),
// and calls it with the signature its message has.
#define CADHOST_TYPED_MESSAGE(msg) ((msg) | 0x80000000u)

namespace cadhost {
template <class F>
AFX_PMSG mapHandler(F f) {
    static_assert(sizeof(F) == sizeof(AFX_PMSG), "a member-function pointer");
    AFX_PMSG p;
    std::memcpy(&p, &f, sizeof p);
    return p;
}
}  // namespace cadhost

#define ON_WM_CREATE()                                                                                     \
    {CADHOST_TYPED_MESSAGE(WM_CREATE), 0, 0,                                                               \
     cadhost::mapHandler(static_cast<int (CWnd::*)(LPCREATESTRUCT)>(&ThisClass::OnCreate)), nullptr},
#define ON_WM_DESTROY()                                                                                    \
    {CADHOST_TYPED_MESSAGE(WM_DESTROY), 0, 0,                                                              \
     cadhost::mapHandler(static_cast<void (CWnd::*)()>(&ThisClass::OnDestroy)), nullptr},
#define ON_WM_SIZE()                                                                                       \
    {CADHOST_TYPED_MESSAGE(WM_SIZE), 0, 0,                                                                 \
     cadhost::mapHandler(static_cast<void (CWnd::*)(UINT, int, int)>(&ThisClass::OnSize)), nullptr},
#define ON_NOTIFY(code, id, fn)                                                                            \
    {CADHOST_TYPED_MESSAGE(WM_NOTIFY), static_cast<UINT>(code), id,                                        \
     cadhost::mapHandler(static_cast<void (CWnd::*)(NMHDR*, LRESULT*)>(&ThisClass::fn)), nullptr},
#define ON_NOTIFY_REFLECT(code, fn)                                                                        \
    {CADHOST_TYPED_MESSAGE(WM_REFLECT_BASE + WM_NOTIFY), static_cast<UINT>(code), 0,                       \
     cadhost::mapHandler(static_cast<void (CWnd::*)(NMHDR*, LRESULT*)>(&ThisClass::fn)), nullptr},

namespace cadhost {

// Windows that are not dialogs: created by the program, kept until it
// destroys them, their messages run through the typed map lines above. The
// host's own base of the class library's windows of that kind.
class HostWnd : public CWnd {
public:
    HostWnd();
    ~HostWnd() override;
    BOOL DestroyWindow();
    BOOL ShowWindow(int show);
    bool isCreated() const { return created_; }
    bool isVisible() const { return visible_; }
    const std::vector<HostWnd*>& hostChildren() const { return children_; }

    // The rectangle is kept in the parent's client coordinates; a change of
    // size sends WM_SIZE with the new client width and height.
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    BOOL MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    // AFTER (the z-order) is not kept: the host has no overlapping windows.
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
    void GetClientRect(LPRECT rect) const;
    // In screen coordinates: the parents' origins added up.
    void GetWindowRect(LPRECT rect) const;
    // The host draws nothing; it counts the requests.
    void Invalidate(BOOL = TRUE) { ++invalidated_; }
    int hostInvalidations() const { return invalidated_; }

    // Runs the window's handler of notification HDR (reflected: the
    // control's own); false when it has none.
    bool hostNotify(NMHDR& hdr, LRESULT& result, bool reflected);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy() {}
    afx_msg void OnSize(UINT, int, int) {}

protected:
    // Creates the window: the host's state, then WM_CREATE through the map.
    BOOL hostCreate(const wchar_t* windowClass, const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id);
    // What the window holds goes before WM_DESTROY (a tree deletes its items).
    virtual void hostReleaseContents() {}

    CWnd* parent_ = nullptr;
    std::vector<HostWnd*> children_;
    bool created_ = false;
    bool visible_ = false;
    CRect rect_;
    int invalidated_ = 0;

private:
    int hostOnCreate(CREATESTRUCT& cs);
    const AFX_MSGMAP_ENTRY* hostEntry(UINT message, UINT code, int id) const;
    std::unique_ptr<WindowState> own_;
};

}  // namespace cadhost
