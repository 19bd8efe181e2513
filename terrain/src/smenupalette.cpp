/*
 * Builds the side menu: a dockable palette set holding one palette, with a tree of commands read
 * from Command.xml beside the module and a static box beneath it that shows the selected item's
 * description. Each tree item carries a heap PaletteCommandItem in its lParam, and the tree frees
 * it when the item is deleted, so refilling through DeleteAllItems releases the old records.
 * Creation places both controls and fills the tree; OnSize places them again with the same two
 * layout helpers. Double-clicking an item that has a command sends that command to the command
 * line. The first SMenu_T2 creates the set and keeps it in g_pSMenuPaletteSet; later calls only
 * show it again until DestroySMenuPaletteSet clears it.
 */
#include "smenupalette.h"

#include <utility>

#include "ap/docmanager.h"
#include "commands.h"
#include "ed/print.h"
#include "textroutines.h"

namespace {
constexpr UINT kTreeId = 1001;
constexpr UINT kDescriptionId = 1002;
constexpr UINT kTreeImages = 102;  // arrow, empty, closed folder, open folder
// Indices into that strip: a leaf shows the empty image and switches to the arrow while selected.
constexpr int kImageSelected = 0, kImageCommand = 1, kImageFolder = 2, kImageOpenFolder = 3;
constexpr int kMargin = 7;
constexpr int kDescriptionHeight = 67;
constexpr int kGap = 3;  // between the tree and the description box

// The tree fills the palette of WIDTH x HEIGHT above the description box.
CRect treePlace(int width, int height) {
    // Right and bottom are coordinates, not sizes. For a height of 400 the tree spans y 7 to 330
    // (400 - 67 - 3), and the box starts at 333. Neither control has a right margin.
    return CRect(kMargin, kMargin, width, height - kDescriptionHeight - kGap);
}
CRect descriptionPlace(int width, int height) {
    return CRect(kMargin, height - kDescriptionHeight, width, height);
}
}  // namespace

CSMenuPaletteSet* g_pSMenuPaletteSet = nullptr;

IMPLEMENT_DYNAMIC(CSMenuPaletteSet, CAdUiPaletteSet)
BEGIN_MESSAGE_MAP(CSMenuPaletteSet, CAdUiPaletteSet)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CSMenuPaletteSet::OnCreate(LPCREATESTRUCT cs) { return CAdUiPaletteSet::OnCreate(cs) == -1 ? -1 : 0; }

BOOL CSMenuPaletteSet::PreTranslateMessage(MSG* msg) {
    // Characters typed in the set stay in it rather than going to the command line.
    if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) return CWnd::PreTranslateMessage(msg);
    return CAdUiPaletteSet::PreTranslateMessage(msg);
}

void CSMenuPaletteSet::GetMinimumSize(CSize& size) {
    // Both limits have a height of 400, so the set can be resized only in width, from 250 to 400.
    size.cx = 250;
    size.cy = 400;
}

void CSMenuPaletteSet::GetMaximumSize(CSize& size) {
    size.cx = 400;
    size.cy = 400;
}

IMPLEMENT_DYNAMIC(GxUiSMenuPalette, CAdUiPalette)
BEGIN_MESSAGE_MAP(GxUiSMenuPalette, CAdUiPalette)
ON_WM_CREATE()
ON_WM_SIZE()
ON_NOTIFY(TVN_GETDISPINFO, kTreeId, OnTreeGetDispInfo)
ON_NOTIFY(NM_DBLCLK, kTreeId, OnTreeDblClick)
ON_NOTIFY(TVN_SELCHANGED, kTreeId, OnTreeSelChanged)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(GxUiSMenuPalette::CCommandTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
END_MESSAGE_MAP()

GxUiSMenuPalette::CCommandTree::~CCommandTree() {
    m_images.DeleteImageList();
    DestroyWindow();
}

void GxUiSMenuPalette::CCommandTree::PreSubclassWindow() {
    // The arguments are the bitmap resource, 16-pixel-wide images, a growth step of 4, and pure
    // green as the mask colour, which is drawn transparent.
    m_images.Create(kTreeImages, 16, 4, RGB(0, 255, 0));
    SetImageList(&m_images, TVSIL_NORMAL);
    CTreeCtrl::PreSubclassWindow();
}

// Frees the record attached in AddCommandTreeItems. It runs for every item removed, including
// through DeleteAllItems, so no record outlives its item.
void GxUiSMenuPalette::CCommandTree::OnDeleteItem(NMHDR* hdr, LRESULT* result) {
    const auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
    delete reinterpret_cast<PaletteCommandItem*>(nm->itemOld.lParam);
    *result = 0;
}

int GxUiSMenuPalette::OnCreate(LPCREATESTRUCT cs) {
    if (CAdUiPalette::OnCreate(cs) == -1) return -1;
    CRect window;
    GetWindowRect(&window);
    // Placed from the window rectangle at creation; OnSize places both controls again from the
    // client rectangle.
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_SINGLEEXPAND, treePlace(window.Width(), window.Height()),
                  this, kTreeId);
    m_description.Create(L"", WS_CHILD | WS_VISIBLE | WS_BORDER, descriptionPlace(window.Width(), window.Height()),
                         this, kDescriptionId);
    m_description.SetFont(m_tree.GetFont(), TRUE);
    // This fill reports an unusable file on the command line; the later fill in Load does not.
    FillCommandTree();
    return 0;
}

void GxUiSMenuPalette::OnSize(UINT type, int cx, int cy) {
    CAdUiPalette::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    // The client rectangle starts at 0, so right is its width.
    const int width = client.right, height = client.Height();
    const auto place = [](auto& control, const CRect& rect) {
        control.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
        control.Invalidate();
    };
    place(m_tree, treePlace(width, height));
    place(m_description, descriptionPlace(width, height));
}

// A node with an empty name is skipped together with its children. Once inserted, a record belongs
// to its item. If insertion fails, the record is deleted here and its subtree is dropped. The
// image callbacks let OnTreeGetDispInfo choose icons from the item's state.
void AddCommandTreeItems(CTreeCtrl& tree, HTREEITEM parent, const std::vector<CommandTreeNode>& nodes) {
    for (const CommandTreeNode& node : nodes) {
        if (node.item.name.IsEmpty()) continue;
        auto* record = new PaletteCommandItem(node.item);
        HTREEITEM item = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, record->name,
                                         I_IMAGECALLBACK, I_IMAGECALLBACK, 0, 0, reinterpret_cast<LPARAM>(record),
                                         parent, TVI_LAST);
        if (!item) {
            delete record;
            continue;
        }
        AddCommandTreeItems(tree, item, node.children);
    }
}

// With an error, it returns 0 only when the file was read but had no commands, and 1 otherwise,
// leaving the tree empty. Without an error, it adds the items and returns 1. LOADED is true only
// when the file was read and had commands.
int GxUiSMenuPalette::fill(bool& loaded, bool say) {
    // Filling again never doubles the items.
    m_tree.DeleteAllItems();
    const CString path = GetModuleDirectory() + L"Command.xml";
    const CommandTreeFile file = ReadCommandTreeFile(CStringToUtf8(path));
    loaded = file.loaded && file.hasCommands;
    if (!file.error.empty()) {
        if (say)
            acutPrintf(L"\n命令菜单文件 %s 无法使用：%s。侧边菜单为空。", ShownText(path).GetString(),
                       ShownText(file.error.c_str()).GetString());
        return file.loaded && !file.hasCommands ? 0 : 1;
    }
    AddCommandTreeItems(m_tree, TVI_ROOT, file.items);
    return 1;
}

int GxUiSMenuPalette::FillCommandTree() {
    bool loaded = false;
    return fill(loaded, true);
}

BOOL GxUiSMenuPalette::Load(IUnknown* stream) {
    if (!CAdUiPalette::Load(stream)) return FALSE;
    // The palette was filled when it was created, and the command line told
    // then why a file cannot be used: this fill says nothing.
    bool loaded = false;
    fill(loaded, false);
    // A menu that could not be read makes the load report failure.
    return loaded;
}

BOOL GxUiSMenuPalette::Save(IUnknown* stream) {
    // The base result is ignored; saving always reports success.
    CAdUiPalette::Save(stream);
    return TRUE;
}

void GxUiSMenuPalette::OnSetActive() { CAdUiPalette::OnSetActive(); }

BOOL GxUiSMenuPalette::TakesFocusWhenFloating() {
    // The palette takes focus only while its set floats; when docked, focus stays where it was.
    return GetPaletteSet() && GetPaletteSet()->IsFloating() == TRUE;
}

void GxUiSMenuPalette::OnTreeGetDispInfo(NMHDR* hdr, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(hdr);
    TVITEM& item = info->item;
    // Only image requests are answered; each item's text is stored when it is inserted.
    if (item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
        // Items with children get a folder that opens with the expanded state. Leaves get the
        // command image, or the arrow while selected.
        if (m_tree.ItemHasChildren(item.hItem)) {
            const bool open = (m_tree.GetItemState(item.hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
            item.iImage = item.iSelectedImage = open ? kImageOpenFolder : kImageFolder;
        } else {
            item.iImage = kImageCommand;
            item.iSelectedImage = kImageSelected;
        }
    }
    *result = 0;
}

void GxUiSMenuPalette::OnTreeSelChanged(NMHDR* hdr, LRESULT* result) {
    const auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
    const auto* record = reinterpret_cast<const PaletteCommandItem*>(nm->itemNew.lParam);
    // Falls back to the name when the item has no description.
    if (record) m_description.SetWindowText(record->description.IsEmpty() ? record->name : record->description);
    *result = 0;
}

void GxUiSMenuPalette::OnTreeDblClick(NMHDR*, LRESULT* result) {
    // An item without a command runs nothing: an empty line would repeat
    // the last command.
    if (HTREEITEM item = m_tree.GetSelectedItem()) {
        // Acts on the selected item, which the click has already selected.
        const auto* record = reinterpret_cast<const PaletteCommandItem*>(m_tree.GetItemData(item));
        if (record && !record->command.IsEmpty()) RunPaletteCommand(record->command);
    }
    *result = 0;
}

int RunPaletteCommand(const CString& text) {
    // Two Escapes end any command in progress. The text is then queued with activation and echo. A
    // carriage return follows, and focus goes back to the drawing view.
    CWnd* commandLine = acedGetAcadTextCmdLine();
    commandLine->SendMessage(WM_CHAR, 27);
    commandLine->SendMessage(WM_CHAR, 27);
    acDocManager->sendStringToExecute(acDocManager->curDocument(), text, true, false, true);
    commandLine->SendMessage(WM_CHAR, 13);
    acedGetAcadDwgView()->SetFocus();
    return 1;
}

int CreateSMenuPaletteSet(CMDIFrameWnd* frame) {
    // The set is docked on the left and shown, with opacity forced to 100. It stays in the global
    // until DestroySMenuPaletteSet.
    g_pSMenuPaletteSet = new CSMenuPaletteSet;
    g_pSMenuPaletteSet->Create(L"KVT 命令", WS_DLGFRAME, CRect(0, 0, 250, 500), frame, 14);
    auto* palette = new GxUiSMenuPalette;
    palette->Create(WS_CHILD | WS_VISIBLE, L"命令", g_pSMenuPaletteSet, 0);
    g_pSMenuPaletteSet->AddPalette(palette);
    g_pSMenuPaletteSet->EnableDocking(CBRS_ALIGN_ANY);
    g_pSMenuPaletteSet->RestoreControlBar(AFX_IDW_DOCKBAR_LEFT, nullptr);
    frame->ShowControlBar(g_pSMenuPaletteSet, TRUE, FALSE);
    if (g_pSMenuPaletteSet->GetOpacity() != 100) g_pSMenuPaletteSet->SetOpacity(100);
    g_pSMenuPaletteSet->SetName(L"KVT 工具");
    return 0;
}

void DestroySMenuPaletteSet() {
    if (!g_pSMenuPaletteSet) return;
    // The window goes before the object; clearing the pointer lets a later SMenu_T2 build a fresh
    // set.
    g_pSMenuPaletteSet->DestroyWindow();
    delete g_pSMenuPaletteSet;
    g_pSMenuPaletteSet = nullptr;
}

void Cmd_SMenu_T2() {
    CMDIFrameWnd* frame = acedGetAcadFrame();
    // An existing set is only shown again; its tree is not refilled.
    if (g_pSMenuPaletteSet) frame->ShowControlBar(g_pSMenuPaletteSet, TRUE, FALSE);
    else CreateSMenuPaletteSet(frame);
}
