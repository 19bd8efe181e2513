/*
 * Keeps a tree view in memory. Each item is a TreeItemNode owned by a unique_ptr: top-level items
 * sit in roots_ and the rest in their parent's children. An HTREEITEM is a pointer to its node, so
 * a handle stays valid until its item is deleted. The sentinels TVI_ROOT, TVI_FIRST and TVI_LAST
 * never point at nodes; isSpecial filters them out and siblingsOf maps them to the top level.
 * InsertItem, SelectItem and Expand only edit nodes, state bits and selected_. Deletions,
 * selection changes and image callbacks reach handlers through notify, and hostDraw renders the
 * open part of the tree as indented text.
 */
#include "ui/treectrl.h"

#include <algorithm>

#include "base/wformat.h"
#include "ui/controls.h"
#include "ui/hostwindow.h"

namespace cadhost {

// One item. state holds TVIS_ bits, and parent is null for a top-level item, which is what ends
// SelectItem's walk up the ancestors.
struct TreeItemNode {
    std::wstring text;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    LPARAM param = 0;
    TreeItemNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeItemNode>> children;
};

}  // namespace cadhost

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
// Sentinel handles only name a place, so every accessor below checks for them before dereferencing
// an item.
bool isSpecial(HTREEITEM item) {
    return item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST;
}

// The font a tree control starts with, as the system's controls do.
CFont* guiFont() {
    // Static, so every tree shares one font object, created on the first call and kept until the
    // program ends.
    static CFont font;
    if (!font.created())
        font.CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, FF_SWISS, L"MS Shell Dlg");
    return &font;
}

// Clears TVIS_EXPANDED on every item at and below NODES; the recursion goes as deep as the tree.
void collapseAll(std::vector<std::unique_ptr<cadhost::TreeItemNode>>& nodes) {
    for (auto& n : nodes) {
        n->state &= ~static_cast<UINT>(TVIS_EXPANDED);
        collapseAll(n->children);
    }
}
}  // namespace

// Records only the bitmap id, width and mask, and ignores the height. A width of 0 or less, or a
// second Create on a list already created, gives FALSE.
BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask) {
    if (created_ || cx <= 0) return FALSE;
    created_ = true;
    bitmapId_ = bitmapId;
    cx_ = cx;
    mask_ = mask;
    return TRUE;
}

// Returns whether the list had been created, so a second call gives FALSE.
BOOL CImageList::DeleteImageList() {
    const bool was = created_;
    created_ = false;
    return was;
}

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl() {
    // Items left when the object goes are freed without notifications.
    roots_.clear();
}

// A failed hostCreate returns FALSE before the font is set or PreSubclassWindow runs; the default
// font is set before PreSubclassWindow.
BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!hostCreate(L"SysTreeView32", L"", style, rect, parent, id)) return FALSE;
    SetFont(guiFont(), FALSE);
    PreSubclassWindow();
    return TRUE;
}

// A null or sentinel parent means the top level; any other handle names the node whose children
// are the siblings.
std::vector<std::unique_ptr<cadhost::TreeItemNode>>& CTreeCtrl::siblingsOf(cadhost::TreeItemNode* parent) {
    return parent && !isSpecial(parent) ? parent->children : roots_;
}

const std::vector<std::unique_ptr<cadhost::TreeItemNode>>& CTreeCtrl::siblingsOf(cadhost::TreeItemNode* parent) const {
    return parent && !isSpecial(parent) ? parent->children : roots_;
}

// Returns null before Create. Only the fields named in MASK are copied; the rest keep the node's
// zero defaults.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, const wchar_t* text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM param, HTREEITEM parent, HTREEITEM after) {
    if (!created_) return nullptr;
    auto node = std::make_unique<cadhost::TreeItemNode>();
    if (mask & TVIF_TEXT) node->text = text ? text : L"";
    if (mask & TVIF_IMAGE) node->image = image;
    if (mask & TVIF_SELECTEDIMAGE) node->selectedImage = selectedImage;
    // TVIS_SELECTED is stripped so that only SelectItem sets it, keeping the bit and selected_ in
    // step. For example, state TVIS_EXPANDED|TVIS_SELECTED with a full mask is stored as
    // TVIS_EXPANDED.
    if (mask & TVIF_STATE) node->state = state & stateMask & ~static_cast<UINT>(TVIS_SELECTED);
    if (mask & TVIF_PARAM) node->param = param;
    node->parent = parent && !isSpecial(parent) ? parent : nullptr;
    auto& list = siblingsOf(parent);
    // The default position is the end, used for null, TVI_LAST and TVI_ROOT. TVI_FIRST puts the
    // item first, and a handle puts it just after that sibling; a handle not found among the
    // siblings leaves the item last.
    auto at = list.end();
    if (after == TVI_FIRST) at = list.begin();
    else if (after && !isSpecial(after)) {
        at = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.get() == after; });
        if (at != list.end()) ++at;
    }
    // The handle is taken before the move empties node. It stays valid because the list moves only
    // the unique_ptrs, never the nodes.
    HTREEITEM item = node.get();
    list.insert(at, std::move(node));
    return item;
}

// Text only: both images, the state and the data are 0.
HTREEITEM CTreeCtrl::InsertItem(const wchar_t* text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

// Stamps the header with this control, its dialog id and CODE, then hands it on; if nothing takes
// it, the result is 0.
LRESULT CTreeCtrl::notify(UINT code, NMHDR& hdr) {
    hdr.hwndFrom = this;
    hdr.idFrom = static_cast<UINT>(GetDlgCtrlID());
    hdr.code = code;
    LRESULT result = 0;
    // Deletions are reflected to the tree's own map; the rest go to the parent.
    if (code == TVN_DELETEITEM && hostNotify(hdr, result, true)) return result;
    // A deletion the tree's own map does not take goes on to the parent as well. A parent that is
    // not a HostWnd hears nothing.
    if (auto* p = dynamic_cast<cadhost::HostWnd*>(parent_)) p->hostNotify(hdr, result, false);
    return result;
}

// The last item of LIST goes, after its children, each with its
// notification: constant time per item.
void CTreeCtrl::deleteLast(std::vector<std::unique_ptr<cadhost::TreeItemNode>>& list) {
    cadhost::TreeItemNode* node = list.back().get();
    while (!node->children.empty()) deleteLast(node->children);
    // Clearing the selection keeps GetSelectedItem from returning a freed item; no TVN_SELCHANGED
    // is sent.
    if (selected_ == node) selected_ = nullptr;
    NMTREEVIEW nm{};
    nm.itemOld.hItem = node;
    nm.itemOld.lParam = node->param;
    nm.itemOld.mask = TVIF_PARAM;
    notify(TVN_DELETEITEM, nm.hdr);
    // The node is freed only after the notification, so handlers still see the item and its param.
    list.pop_back();
}

// Top-level items go last to first, each after its whole subtree; the result is always TRUE.
BOOL CTreeCtrl::DeleteAllItems() {
    while (!roots_.empty()) deleteLast(roots_);
    return TRUE;
}

// Unlike the destructor, this sends a TVN_DELETEITEM for each item.
void CTreeCtrl::hostReleaseContents() { DeleteAllItems(); }

// Counts every item, collapsed ones too, using an explicit stack rather than recursion. A root
// with two children gives 3.
UINT CTreeCtrl::GetCount() const {
    UINT n = 0;
    std::vector<const cadhost::TreeItemNode*> todo;
    for (const auto& r : roots_) todo.push_back(r.get());
    while (!todo.empty()) {
        const cadhost::TreeItemNode* t = todo.back();
        todo.pop_back();
        ++n;
        for (const auto& c : t->children) todo.push_back(c.get());
    }
    return n;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const { return selected_; }

// A sentinel is refused and null clears the selection. Selecting the current item again gives TRUE
// with no notification.
BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    if (item && isSpecial(item)) return FALSE;
    if (item == selected_) return TRUE;
    NMTREEVIEW nm{};
    nm.itemOld.hItem = selected_;
    nm.itemOld.lParam = selected_ ? selected_->param : 0;
    nm.itemNew.hItem = item;
    nm.itemNew.lParam = item ? item->param : 0;
    nm.itemNew.mask = TVIF_PARAM | TVIF_STATE;
    if (selected_) selected_->state &= ~static_cast<UINT>(TVIS_SELECTED);
    selected_ = item;
    if (item) {
        item->state |= TVIS_SELECTED;
        // With TVS_SINGLEEXPAND only the selected item's branch stays open,
        // and a selected folder opens.
        if (wnd_ && (wnd_->style & TVS_SINGLEEXPAND)) {
            collapseAll(roots_);
            if (!item->children.empty()) item->state |= TVIS_EXPANDED;
        }
        // A selected item is shown: its folders open.
        for (cadhost::TreeItemNode* p = item->parent; p; p = p->parent) p->state |= TVIS_EXPANDED;
    }
    // Sent after the change, so a handler's GetSelectedItem gives the new item, while itemOld
    // holds the values read before the change.
    notify(TVN_SELCHANGED, nm.hdr);
    return TRUE;
}

// Only items with children open or close. TVE_TOGGLE flips the bit, any other unknown code gives
// FALSE, and no notification is sent.
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    if (!item || isSpecial(item) || item->children.empty()) return FALSE;
    if (code == TVE_EXPAND) item->state |= TVIS_EXPANDED;
    else if (code == TVE_COLLAPSE) item->state &= ~static_cast<UINT>(TVIS_EXPANDED);
    else if (code == TVE_TOGGLE) item->state ^= TVIS_EXPANDED;
    else return FALSE;
    return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    return item && !isSpecial(item) && !item->children.empty();
}

// Null or a sentinel gives 0, as in GetItemData.
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const {
    return item && !isSpecial(item) ? item->state & stateMask : 0;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    return item && !isSpecial(item) ? static_cast<DWORD_PTR>(item->param) : 0;
}

// Only the normal list is kept; any other KIND changes nothing and gives null. The control stores
// the pointer and returns the one it replaced.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
    if (kind != TVSIL_NORMAL) return nullptr;
    CImageList* before = images_;
    images_ = list;
    return before;
}

// With a slash, PATH is read as item texts level by level from the top, taking the first match at
// each level: "A/B" is the first child B of the first top-level A. Any part without a match gives
// null. Without a slash, the result is the first item anywhere, collapsed branches included, whose
// whole text is PATH.
HTREEITEM CTreeCtrl::hostFindItem(const std::wstring& path) const {
    const size_t slash = path.find(L'/');
    if (slash != std::wstring::npos) {
        HTREEITEM at = nullptr;
        size_t from = 0;
        for (;;) {
            const size_t end = path.find(L'/', from);
            const std::wstring part = path.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from);
            HTREEITEM next = nullptr;
            for (const auto& n : siblingsOf(at))
                if (n->text == part) {
                    next = n.get();
                    break;
                }
            if (!next || end == std::wstring::npos) return next;
            at = next;
            from = end + 1;
        }
    }
    // Depth first, in the order the tree shows its items.
    std::vector<const std::vector<std::unique_ptr<cadhost::TreeItemNode>>*> lists{&roots_};
    std::vector<size_t> positions{0};
    while (!lists.empty()) {
        const auto& list = *lists.back();
        // i is advanced before the pushes below, because push_back on positions may move its
        // elements and leave i dangling.
        size_t& i = positions.back();
        if (i == list.size()) {
            lists.pop_back();
            positions.pop_back();
            continue;
        }
        cadhost::TreeItemNode* n = list[i++].get();
        if (n->text == path) return n;
        lists.push_back(&n->children);
        positions.push_back(0);
    }
    return nullptr;
}

// The selected item uses selectedImage and any other item uses image. I_IMAGECALLBACK asks the
// handlers through TVN_GETDISPINFO and takes their answer, or 0 if none sets it.
int CTreeCtrl::hostShownImage(HTREEITEM item) {
    const bool selected = item == selected_;
    int image = selected ? item->selectedImage : item->image;
    if (image == I_IMAGECALLBACK) {
        NMTVDISPINFO info{};
        info.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
        info.item.hItem = item;
        info.item.state = item->state;
        info.item.lParam = item->param;
        notify(TVN_GETDISPINFO, info.hdr);
        image = selected ? info.item.iSelectedImage : info.item.iImage;
    }
    return image;
}

// Each item goes on its own line, indented four spaces plus two per level (eight at depth 2). The
// line holds the image index when a created image list is set, a minus or plus before open or
// closed items with children, and the text as shownText gives it. Children appear only under open
// items.
void CTreeCtrl::drawNodes(const std::vector<std::unique_ptr<cadhost::TreeItemNode>>& nodes, int depth, std::wstring& out) {
    for (const auto& n : nodes) {
        out += L"\n    " + std::wstring(static_cast<size_t>(2 * depth), L' ');
        if (images_ && images_->created()) out += L"[" + std::to_wstring(hostShownImage(n.get())) + L"] ";
        if (!n->children.empty()) out += n->state & TVIS_EXPANDED ? L"- " : L"+ ";
        out += cadhost::shownText(n->text);
        if (n.get() == selected_) out += L" (selected)";
        if (n->state & TVIS_EXPANDED) drawNodes(n->children, depth + 1, out);
    }
}

// Tells the handlers of a double click and returns their result.
LRESULT CTreeCtrl::hostDoubleClick() {
    NMHDR hdr{};
    return notify(NM_DBLCLK, hdr);
}

std::wstring CTreeCtrl::hostDraw() {
    std::wstring out = L"\n  tree " + std::to_wstring(GetDlgCtrlID()) + L":";
    // The header names the control's id; an empty tree says so instead of listing items.
    if (roots_.empty()) return out + L" (empty)";
    drawNodes(roots_, 0, out);
    return out;
}
