#pragma once
// Dialog templates as data, and the resource tables of the modules that carry them.
#include <vector>

#include "base/wintypes.h"

// Window and control styles the templates name.
#define WS_POPUP 0x80000000u
#define WS_CAPTION 0x00C00000u
#define WS_SYSMENU 0x00080000u
#define WS_BORDER 0x00800000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define DS_MODALFRAME 0x80u
#define DS_CENTER 0x800u
#define WS_EX_TRANSPARENT 0x20u
#define WS_EX_CLIENTEDGE 0x200u
#define WS_EX_STATICEDGE 0x20000u
#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_GROUPBOX 0x7u
#define SS_LEFT 0x0u
#define SS_BLACKFRAME 0x7u
#define SS_SUNKEN 0x1000u
#define ES_AUTOHSCROLL 0x80u
#define ES_WANTRETURN 0x1000u
#define LBS_NOTIFY 0x1u
#define LBS_SORT 0x2u
#define LBS_MULTIPLESEL 0x8u
#define LBS_NOINTEGRALHEIGHT 0x100u
#define UDS_SETBUDDYINT 0x2u
#define UDS_ALIGNRIGHT 0x4u
#define UDS_AUTOBUDDY 0x10u
#define UDS_ARROWKEYS 0x20u

namespace cadhost {

// One control of a template; `windowClass` is the platform's class name
// ("BUTTON", "STATIC", "EDIT", "LISTBOX", "msctls_updown32").
struct DialogItemTemplate {
    int id;
    const wchar_t* windowClass;
    const wchar_t* text;
    short x, y, cx, cy;  // dialog units
    DWORD style;
    DWORD exStyle;
};

struct DialogTemplate {
    UINT id;
    const wchar_t* caption;
    short cx, cy;  // dialog units
    short pointSize;
    const wchar_t* font;
    DWORD style;
    std::vector<DialogItemTemplate> items;  // in template (tab) order
};

// A module's resources. Its handle is what the module pushes with
// acDocManager->pushResourceHandle before it runs one of its dialogs.
class DialogResourceTable {
public:
    explicit DialogResourceTable(std::vector<DialogTemplate> dialogs);
    ~DialogResourceTable();
    DialogResourceTable(const DialogResourceTable&) = delete;
    DialogResourceTable& operator=(const DialogResourceTable&) = delete;

    HINSTANCE handle() const { return const_cast<DialogResourceTable*>(this); }
    const DialogTemplate* findDialog(UINT id) const;

private:
    std::vector<DialogTemplate> dialogs_;
};

}  // namespace cadhost
