/*
 * Gives HostWnd a window life without a platform window. hostCreate builds an owned WindowState,
 * links the object into a HostWnd parent's child list and calls any WM_CREATE handler in the
 * message map; DestroyWindow undoes this children first, after calling the WM_DESTROY handler.
 * hostEntry finds handlers by walking the message map and its base maps, and callers copy the
 * entry's stored pointer into the member-function type their message expects. rect_ holds the
 * position relative to the parent. SetWindowPos sends WM_SIZE only on a size change, and
 * GetWindowRect adds each HostWnd ancestor's offset.
 */
#include <algorithm>

#include "ui/hostwindow.h"
#include "ui/modeless.h"
#include "ui/windowmessages.h"

namespace cadhost {

HostWnd::HostWnd() = default;

HostWnd::~HostWnd() {
    // A window still up when its object goes is taken down without messages
    // to the object, whose derived parts are gone already.
    if (auto* p = dynamic_cast<HostWnd*>(parent_)) {
        auto& c = p->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    for (HostWnd* child : children_) child->parent_ = nullptr;
    cadhost::forgetFocus(this);
    // wnd_ is cleared only when it points at own_, just before own_ itself is destroyed; a pointer
    // to any other state is left as it was.
    if (wnd_ == own_.get()) wnd_ = nullptr;
}

BOOL HostWnd::hostCreate(const wchar_t* windowClass, const wchar_t* text, DWORD style, const RECT& rect,
                         CWnd* parent, UINT id) {
    // A second create on a live window fails and leaves its state unchanged.
    if (created_) return FALSE;
    own_ = std::make_unique<WindowState>();
    own_->id = static_cast<int>(id);
    own_->windowClass = windowClass;
    own_->text = text ? text : L"";
    own_->style = style;
    wnd_ = own_.get();
    parent_ = parent;
    // Only a HostWnd parent records the child; any other parent is kept in parent_ but never lists
    // it.
    if (auto* p = dynamic_cast<HostWnd*>(parent)) p->children_.push_back(this);
    created_ = true;
    visible_ = (style & WS_VISIBLE) != 0;
    rect_ = CRect(rect.left, rect.top, rect.right, rect.bottom);
    CREATESTRUCT cs{text, style, rect_};
    // A WM_CREATE handler answering -1 undoes the creation through DestroyWindow, which also
    // unlinks the window from its parent, and the create answers FALSE.
    if (hostOnCreate(cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL HostWnd::DestroyWindow() {
    if (!created_) return FALSE;
    // Iterates over a copy because each child's DestroyWindow erases that child from this
    // children_ vector.
    const std::vector<HostWnd*> children = children_;
    for (HostWnd* child : children) child->DestroyWindow();
    hostReleaseContents();
    if (const AFX_MSGMAP_ENTRY* e = hostEntry(WM_DESTROY, 0, 0)) {
        void (CWnd::*fn)() = nullptr;
        // The stored handler pointer is copied bit for bit into the signature WM_DESTROY handlers
        // have, so the map entry must hold a handler of exactly that type.
        std::memcpy(&fn, &e->pfn, sizeof fn);
        (this->*fn)();
    }
    if (auto* p = dynamic_cast<HostWnd*>(parent_)) {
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

BOOL HostWnd::ShowWindow(int show) {
    const bool was = visible_;
    visible_ = created_ && show != 0;
    return was;
}

int HostWnd::OnCreate(LPCREATESTRUCT) { return 0; }

BOOL HostWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
    return SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL HostWnd::MoveWindow(const RECT& rect, BOOL repaint) {
    return MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

BOOL HostWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
    if (!created_) return FALSE;
    const CRect was = rect_;
    if (!(flags & SWP_NOMOVE)) {
        rect_.left = x;
        rect_.top = y;
    }
    // Negative sizes become 0, and SWP_NOSIZE keeps the old size, so a plain move never sends
    // WM_SIZE. For example, 10,10,110,60 moved to 20,30 with SWP_NOSIZE becomes 20,30,120,80.
    const LONG width = (flags & SWP_NOSIZE) ? was.Width() : std::max(cx, 0);
    const LONG height = (flags & SWP_NOSIZE) ? was.Height() : std::max(cy, 0);
    rect_.right = rect_.left + width;
    rect_.bottom = rect_.top + height;
    if (width == was.Width() && height == was.Height()) return TRUE;
    if (const AFX_MSGMAP_ENTRY* e = hostEntry(WM_SIZE, 0, 0)) {
        void (CWnd::*fn)(UINT, int, int) = nullptr;
        std::memcpy(&fn, &e->pfn, sizeof fn);
        (this->*fn)(SIZE_RESTORED, static_cast<int>(width), static_cast<int>(height));
    }
    return TRUE;
}

void HostWnd::GetClientRect(LPRECT rect) const { *rect = CRect(0, 0, rect_.Width(), rect_.Height()); }

void HostWnd::GetWindowRect(LPRECT rect) const {
    *rect = rect_;
    // Each ancestor's rect_ is its offset within its own parent, so the offsets are summed up the
    // chain until a parent is not a HostWnd. For example, a child at 5,5 inside a parent at 100,50
    // gives 105,55.
    for (auto* p = dynamic_cast<const HostWnd*>(parent_); p; p = dynamic_cast<const HostWnd*>(p->parent_)) {
        rect->left += p->rect_.left;
        rect->top += p->rect_.top;
        rect->right += p->rect_.left;
        rect->bottom += p->rect_.top;
    }
}

const AFX_MSGMAP_ENTRY* HostWnd::hostEntry(UINT message, UINT code, int id) const {
    // Map entries hold the typed form of the message. The most derived map is searched first, and
    // for a plain message its first matching entry wins.
    const UINT typed = CADHOST_TYPED_MESSAGE(message);
    const bool notification = message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage; ++e)
            if (e->nMessage == typed && (!notification || (e->nCode == code && (message != WM_NOTIFY || e->nID == id))))
                return e;
    return nullptr;
}

int HostWnd::hostOnCreate(CREATESTRUCT& cs) {
    const AFX_MSGMAP_ENTRY* e = hostEntry(WM_CREATE, 0, 0);
    // With no WM_CREATE handler, creation proceeds as if the handler had answered 0.
    if (!e) return 0;
    int (CWnd::*fn)(LPCREATESTRUCT) = nullptr;
    std::memcpy(&fn, &e->pfn, sizeof fn);
    return (this->*fn)(&cs);
}

bool HostWnd::hostNotify(NMHDR& hdr, LRESULT& result, bool reflected) {
    const AFX_MSGMAP_ENTRY* e =
        hostEntry(reflected ? WM_REFLECT_BASE + WM_NOTIFY : WM_NOTIFY, hdr.code, static_cast<int>(hdr.idFrom));
    if (!e) return false;
    void (CWnd::*fn)(NMHDR*, LRESULT*) = nullptr;
    std::memcpy(&fn, &e->pfn, sizeof fn);
    // result starts at 0, so a handler that never writes it answers 0. True means a handler ran;
    // false means no entry matched and result is untouched.
    result = 0;
    (this->*fn)(&hdr, &result);
    return true;
}

}  // namespace cadhost
