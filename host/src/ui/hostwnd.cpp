#include <algorithm>

#include "ui/hostwindow.h"
#include "ui/modeless.h"
#include "ui/windowmessages.h"

CHostWnd::CHostWnd() = default;

CHostWnd::~CHostWnd() {
    // A window still up when its object goes is taken down without messages
    // to the object, whose derived parts are gone already.
    if (auto* p = dynamic_cast<CHostWnd*>(parent_)) {
        auto& c = p->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    for (CHostWnd* child : children_) child->parent_ = nullptr;
    cadhost::forgetFocus(this);
    if (wnd_ == own_.get()) wnd_ = nullptr;
}

BOOL CHostWnd::hostCreate(const wchar_t* windowClass, const wchar_t* text, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id) {
    if (created_) return FALSE;
    own_ = std::make_unique<HostWindow>();
    own_->id = static_cast<int>(id);
    own_->windowClass = windowClass;
    own_->text = text ? text : L"";
    own_->style = style;
    wnd_ = own_.get();
    parent_ = parent;
    if (auto* p = dynamic_cast<CHostWnd*>(parent)) p->children_.push_back(this);
    created_ = true;
    visible_ = (style & WS_VISIBLE) != 0;
    CREATESTRUCT cs{text, style, CRect(rect.left, rect.top, rect.right, rect.bottom)};
    if (hostOnCreate(cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CHostWnd::DestroyWindow() {
    if (!created_) return FALSE;
    const std::vector<CHostWnd*> children = children_;
    for (CHostWnd* child : children) child->DestroyWindow();
    hostReleaseContents();
    if (const AFX_MSGMAP_ENTRY* e = hostEntry(WM_DESTROY, 0, 0)) {
        void (CWnd::*fn)() = nullptr;
        std::memcpy(&fn, &e->pfn, sizeof fn);
        (this->*fn)();
    }
    if (auto* p = dynamic_cast<CHostWnd*>(parent_)) {
        auto& c = p->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    parent_ = nullptr;
    cadhost::forgetFocus(this);
    created_ = false;
    visible_ = false;
    wnd_ = nullptr;
    own_.reset();
    return TRUE;
}

BOOL CHostWnd::ShowWindow(int show) {
    const bool was = visible_;
    visible_ = created_ && show != 0;
    return was;
}

int CHostWnd::OnCreate(LPCREATESTRUCT) { return 0; }

const AFX_MSGMAP_ENTRY* CHostWnd::hostEntry(UINT message, UINT code, int id) const {
    const UINT typed = HOST_TYPED_MESSAGE(message);
    const bool notification = message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage; ++e)
            if (e->nMessage == typed && (!notification || (e->nCode == code && (message != WM_NOTIFY || e->nID == id))))
                return e;
    return nullptr;
}

int CHostWnd::hostOnCreate(CREATESTRUCT& cs) {
    const AFX_MSGMAP_ENTRY* e = hostEntry(WM_CREATE, 0, 0);
    if (!e) return 0;
    int (CWnd::*fn)(LPCREATESTRUCT) = nullptr;
    std::memcpy(&fn, &e->pfn, sizeof fn);
    return (this->*fn)(&cs);
}

bool CHostWnd::hostNotify(NMHDR& hdr, LRESULT& result, bool reflected) {
    const AFX_MSGMAP_ENTRY* e =
        hostEntry(reflected ? WM_REFLECT_BASE + WM_NOTIFY : WM_NOTIFY, hdr.code, static_cast<int>(hdr.idFrom));
    if (!e) return false;
    void (CWnd::*fn)(NMHDR*, LRESULT*) = nullptr;
    std::memcpy(&fn, &e->pfn, sizeof fn);
    result = 0;
    (this->*fn)(&hdr, &result);
    return true;
}
