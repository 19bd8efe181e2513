#pragma once
// The dialog controls of the class library: list boxes, edits, statics,
// buttons, up-down controls, and fonts.
#include "ui/windowmessages.h"

#define FW_NORMAL 400
#define ANSI_CHARSET 0
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define FF_SWISS 0x20

class CFont {
public:
    BOOL CreateFontW(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                     BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                     BYTE quality, BYTE pitchAndFamily, const wchar_t* faceName);
    bool created() const { return created_; }
    const CString& faceName() const { return face_; }
    int height() const { return height_; }

private:
    bool created_ = false;
    CString face_;
    int height_ = 0;
};

class CStatic : public cadhost::HostWnd {
public:
    BOOL Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFFu);
};
class CButton : public CWnd {};
class CEdit : public CWnd {};

class CListBox : public CWnd {
public:
    // Adds TEXT at the end, or in its sorted place in a sorted list.
    int AddString(const wchar_t* text);
    int InsertString(int index, const wchar_t* text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetText(int index, CString& text) const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int SetSel(int index, BOOL select = TRUE);  // -1 means every item
    int GetSelCount() const;
    int GetSelItems(int maxItems, int* items) const;
    int SelItemRangeEx(int first, int last);
    // Case-insensitive prefix search from the item after START, wrapping
    // round; -1 starts at the first item.
    int FindString(int start, const wchar_t* text) const;
    int FindStringExact(int start, const wchar_t* text) const;
};

// A list box whose items the user reorders by dragging them.
class CDragListBox : public CListBox {};

class CSpinButtonCtrl : public CWnd {
public:
    void SetRange32(int lower, int upper);
    int SetPos32(int pos);
    // With a buddy that shows the position, the buddy's text is read back.
    int GetPos32(BOOL* error = nullptr) const;
};
