#pragma once
// The tree control of the common controls, its notifications and its image
// list; headless: the items live in memory.
#include <memory>
#include <vector>

#include "ui/windowmessages.h"

using DWORD_PTR = std::uintptr_t;

namespace cadhost {
struct TreeItemNode;
}  // namespace cadhost
using HTREEITEM = cadhost::TreeItemNode*;
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE)))

#define TVS_SINGLEEXPAND 0x400u

#define TVIF_TEXT 0x1u
#define TVIF_IMAGE 0x2u
#define TVIF_PARAM 0x4u
#define TVIF_STATE 0x8u
#define TVIF_SELECTEDIMAGE 0x20u
#define TVIS_SELECTED 0x2u
#define TVIS_EXPANDED 0x20u
#define I_IMAGECALLBACK (-1)
#define TVE_COLLAPSE 0x1u
#define TVE_EXPAND 0x2u
#define TVE_TOGGLE 0x3u
#define TVSIL_NORMAL 0

#define NM_DBLCLK (0u - 3u)
#define TVN_SELCHANGED (0u - 451u)
#define TVN_GETDISPINFO (0u - 452u)
#define TVN_DELETEITEM (0u - 458u)

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    wchar_t* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
};
using LPNMTREEVIEW = NMTREEVIEW*;

struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};
using LPNMTVDISPINFO = NMTVDISPINFO*;

// An image list made from a bitmap resource of the module: the host keeps
// the bitmap's id, the image width and the mask colour, not the pixels.
class CImageList {
public:
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    bool created() const { return created_; }
    UINT bitmapId() const { return bitmapId_; }

private:
    bool created_ = false;
    UINT bitmapId_ = 0;
    int cx_ = 0;
    COLORREF mask_ = 0;
};

class CTreeCtrl : public cadhost::HostWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    HTREEITEM InsertItem(UINT mask, const wchar_t* text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM param, HTREEITEM parent, HTREEITEM after);
    HTREEITEM InsertItem(const wchar_t* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetItemState(HTREEITEM item, UINT stateMask) const;
    DWORD_PTR GetItemData(HTREEITEM item) const;
    CImageList* SetImageList(CImageList* list, int kind);

    // The host's own: the item under PARENT (TVI_ROOT for the top level)
    // whose text is TEXT, searched in the whole tree when PATH has no '/'
    // ("A/B" names B under A); null when there is none.
    HTREEITEM hostFindItem(const std::wstring& path) const;
    // The image the tree shows for ITEM (asking the parent for a callback image).
    int hostShownImage(HTREEITEM item);
    // A double click on the selected item: NM_DBLCLK to the parent, its result.
    LRESULT hostDoubleClick();
    // The items as the transcript draws them, expanded folders open.
    std::wstring hostDraw();

protected:
    // Called when the class is attached to its window, before it takes messages.
    virtual void PreSubclassWindow() {}
    void hostReleaseContents() override;

private:
    LRESULT notify(UINT code, NMHDR& hdr);
    void deleteLast(std::vector<std::unique_ptr<cadhost::TreeItemNode>>& list);
    std::vector<std::unique_ptr<cadhost::TreeItemNode>>& siblingsOf(cadhost::TreeItemNode* parent);
    const std::vector<std::unique_ptr<cadhost::TreeItemNode>>& siblingsOf(cadhost::TreeItemNode* parent) const;
    void drawNodes(const std::vector<std::unique_ptr<cadhost::TreeItemNode>>& nodes, int depth, std::wstring& out);

    std::vector<std::unique_ptr<cadhost::TreeItemNode>> roots_;
    cadhost::TreeItemNode* selected_ = nullptr;
    CImageList* images_ = nullptr;
    friend class cadhost::HostWnd;
};
