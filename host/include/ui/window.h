#pragma once
// CWnd, message maps and run-time classes of the class library, headless.
#include <cstdint>

#include "base/cstring.h"
#include "base/wintypes.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;

#define WM_SETFONT 0x0030u
#define WM_CLOSE 0x0010u
#define WM_COMMAND 0x0111u
#define WM_KEYDOWN 0x0100u
#define VK_ESCAPE 0x1B
#define VK_RETURN 0x0D
#define IDOK 1
#define IDCANCEL 2
#define BN_CLICKED 0u
#define LBN_SELCHANGE 1u
#define LBN_DBLCLK 2u
#define LBN_SETFOCUS 4u
#define LBN_KILLFOCUS 5u
#define LB_ERR (-1)

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
};

#define DECLARE_DYNAMIC(cls)                 \
public:                                      \
    static const CRuntimeClass class##cls;   \
    const CRuntimeClass* GetRuntimeClass() const override;
#define IMPLEMENT_DYNAMIC(cls, base)                                    \
    const CRuntimeClass cls::class##cls = {#cls, &base::class##base};   \
    const CRuntimeClass* cls::GetRuntimeClass() const { return &cls::class##cls; }
#define RUNTIME_CLASS(cls) (&cls::class##cls)

class CWnd;
using AFX_PMSG = void (CWnd::*)();
using AFX_PMSGL = LRESULT (CWnd::*)(WPARAM, LPARAM);

// One message-map line: a command notification (WM_COMMAND with a code and a
// control id) or a window message, and its handler of either signature.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    int nID;
    AFX_PMSG pfn;
    AFX_PMSGL pfnL;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;  // ends with an entry of message 0
};

#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
        using ThisClass = theClass;                                                     \
        using TheBaseClass = baseClass;                                                 \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                                \
        {0, 0, 0, nullptr, nullptr}};                                                   \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};   \
        return &map;                                                                    \
    }

#define ON_COMMAND(id, fn) {WM_COMMAND, BN_CLICKED, id, static_cast<AFX_PMSG>(&ThisClass::fn), nullptr},
#define ON_BN_CLICKED(id, fn) ON_COMMAND(id, fn)
#define ON_LBN_DBLCLK(id, fn) {WM_COMMAND, LBN_DBLCLK, id, static_cast<AFX_PMSG>(&ThisClass::fn), nullptr},
#define ON_LBN_SETFOCUS(id, fn) {WM_COMMAND, LBN_SETFOCUS, id, static_cast<AFX_PMSG>(&ThisClass::fn), nullptr},
#define ON_LBN_SELCHANGE(id, fn) {WM_COMMAND, LBN_SELCHANGE, id, static_cast<AFX_PMSG>(&ThisClass::fn), nullptr},
#define ON_MESSAGE(msg, fn) {msg, 0, 0, nullptr, static_cast<AFX_PMSGL>(&ThisClass::fn)},
#define ON_MESSAGE_VOID(msg, fn) {msg, 0, 0, static_cast<AFX_PMSG>(&fn), nullptr},

class CFont;
namespace cadhost {
struct WindowState;  // the host's state of one window
class DialogRun;
}  // namespace cadhost

class CWnd {
public:
    static const CRuntimeClass classCWnd;
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCWnd; }

    void SetWindowText(const wchar_t* text);
    void GetWindowText(CString& text) const;
    int GetDlgCtrlID() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    CWnd* SetFocus();
    void SetFont(CFont* font, BOOL redraw = TRUE);
    // The font last set; null for the system font.
    CFont* GetFont() const;
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const wchar_t* text);
    // Runs MESSAGE through the window's message map (WM_COMMAND with the
    // notification code in the high word of wParam and the id in the low).
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }

    // The host's own: the state this object stands for (null when unbound).
    cadhost::WindowState* hostWindow() const { return wnd_; }
    void attachHostWindow(cadhost::WindowState* w) { wnd_ = w; }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

    cadhost::WindowState* wnd_ = nullptr;

    friend struct cadhost::WindowState;
    friend class cadhost::DialogRun;
};

#define MAKEWPARAM(lo, hi) (static_cast<WPARAM>((static_cast<std::uint32_t>(hi) << 16) | (static_cast<std::uint32_t>(lo) & 0xFFFFu)))
