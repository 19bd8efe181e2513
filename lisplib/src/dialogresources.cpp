/*
 * Builds dialog templates in memory for the library's dialogs and makes their module handle the
 * current resource handle while the dialogs run. A static table, built on first use, holds three
 * dialogs, each with a title, size, font and style plus controls given by id, class, text,
 * position, size and styles. DialogResourceScope pushes the table's handle onto the document
 * manager's resource stack when constructed and pops it when destroyed. PopDialogResourceHandle
 * does the pop alone and must match an earlier push.
 */
#include "dialogresources.h"

#include "ap/docmanager.h"
#include "ui/dlgtemplate.h"

namespace {

// Every dialog here is a modal-framed popup with a caption and a system menu.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kListFrame = WS_BORDER | WS_VSCROLL | WS_TABSTOP;
// Each edit starts a group, scrolls horizontally and takes Return itself.
constexpr DWORD kBoundEdit = WS_BORDER | ES_AUTOHSCROLL | ES_WANTRETURN | WS_GROUP | WS_TABSTOP;
// UDS_AUTOBUDDY pairs each up-down with the control just before it in the list, and
// UDS_SETBUDDYINT writes its value there, so each up-down must follow its edit.
constexpr DWORD kUpDown = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;

const cadhost::DialogResourceTable& LibraryResources() {
    // The function-local static is built once, on first call. Id −1 marks controls never addressed
    // by id, and ids 1 and 2 are the Windows IDOK and IDCANCEL values that a dialog gets for Enter
    // and Escape.
    static const cadhost::DialogResourceTable table({
        {IDD_OPTION_MIGRATE, L"选择", 285, 246, 8, L"Tahoma", kDialogStyle,
         {
             {1, L"BUTTON", L"确定", 35, 223, 50, 16, kDefaultButton, 0},
             {2, L"BUTTON", L"取消", 200, 223, 50, 16, kButton, 0},
             {101, L"BUTTON", L"添加 >>", 120, 50, 40, 15, kButton, 0},
             {103, L"BUTTON", L"<< 移除", 120, 170, 40, 15, kButton, 0},
             {105, L"STATIC", L"提示", 10, 10, 172, 12, SS_LEFT | WS_GROUP, WS_EX_TRANSPARENT},
             {-1, L"STATIC", L"", 10, 215, 265, 1, SS_BLACKFRAME | SS_SUNKEN, 0},
             {107, L"LISTBOX", L"", 10, 25, 100, 185,
              LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT | kListFrame, 0},
             {109, L"LISTBOX", L"", 175, 25, 100, 185, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | kListFrame, 0},
             {117, L"BUTTON", L"重置", 120, 110, 40, 15, kButton, 0},
         }},
        {IDD_ELEVATION_LIST, L"样本高程", 192, 249, 8, L"Tahoma", kDialogStyle | DS_CENTER,
         {
             {110, L"LISTBOX", L"", 5, 5, 85, 237, LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT | kListFrame | WS_HSCROLL,
              WS_EX_STATICEDGE},
             {111, L"STATIC", L"说明:", 103, 20, 82, 10, SS_LEFT, 0},
             {112, L"STATIC", L"说明:", 103, 35, 82, 10, SS_LEFT, 0},
             {113, L"STATIC", L"说明:", 103, 50, 82, 10, SS_LEFT, 0},
             {114, L"STATIC", L"说明:", 103, 65, 82, 10, SS_LEFT, 0},
             {-1, L"BUTTON", L"选择 ", 97, 105, 90, 85, BS_GROUPBOX, 0},
             {-1, L"STATIC", L"最大值：", 103, 148, 33, 8, SS_LEFT, 0},
             {106, L"EDIT", L"", 135, 145, 42, 14, kBoundEdit, 0},
             {115, L"msctls_updown32", L"", 164, 145, 10, 14, kUpDown | WS_GROUP, 0},
             {-1, L"STATIC", L"最小值：", 103, 128, 33, 8, SS_LEFT, 0},
             {108, L"EDIT", L"", 135, 125, 42, 14, kBoundEdit, 0},
             {116, L"msctls_updown32", L"", 164, 125, 11, 14, kUpDown, 0},
             {2, L"BUTTON", L"过滤", 103, 167, 30, 15, kButton, 0},
             {3, L"BUTTON", L"反选", 145, 167, 30, 15, kButton, 0},
             {1, L"BUTTON", L"确定", 115, 226, 50, 16, kDefaultButton, 0},
         }},
        {IDD_LISTBOX, L"DOS_COMBOLIST", 227, 152, 8, L"MS Shell Dlg", kDialogStyle | DS_CENTER,
         {
             {120, L"STATIC", L"Prompt", 10, 10, 205, 10, SS_LEFT | WS_GROUP, 0},
             {119, L"LISTBOX", L"", 10, 30, 145, 115, LBS_NOTIFY | kListFrame, WS_EX_CLIENTEDGE},
             {1, L"BUTTON", L"确定", 165, 25, 50, 14, kDefaultButton, 0},
             {2, L"BUTTON", L"取消", 165, 45, 50, 14, kButton, 0},
         }},
    });
    // The function returns a reference to the static table, not a copy.
    return table;
}

}  // namespace

// Every call returns the handle of the same table.
HINSTANCE LibraryResourceHandle() { return LibraryResources().handle(); }

// Construction and destruction pair one push with one pop, so nested scopes unwind in order.
DialogResourceScope::DialogResourceScope() { acDocManager->pushResourceHandle(LibraryResourceHandle()); }
DialogResourceScope::~DialogResourceScope() { PopDialogResourceHandle(); }

void PopDialogResourceHandle() { acDocManager->popResourceHandle(); }
