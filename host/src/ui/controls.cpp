/*
 * Gives list boxes, up-down controls, static texts and fonts their behaviour over a
 * cadhost::WindowState that each wrapper reaches through wnd_. A list box keeps its items, a
 * parallel vector of selected flags and a current index in that state, and every edit keeps the
 * three in step. An up-down control keeps lower, upper and position, and with UDS_SETBUDDYINT it
 * mirrors the position into its buddy's text. A wrapper not attached to a window answers LB_ERR, 0
 * or nothing. The dialog run reads and changes the same state, so what these methods do is what it
 * draws and records.
 */
#include "ui/controls.h"

#include <algorithm>
#include <cwctype>

#include "ui/hostwindow.h"

// Only the height and the face name are kept. A second call on the same font fails and leaves the
// first values in place.
BOOL CFont::CreateFontW(int height, int, int, int, int, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE,
                        const wchar_t* faceName) {
    if (created_) return FALSE;
    created_ = true;
    height_ = height;
    face_ = faceName ? faceName : L"";
    return TRUE;
}

// Creation is left to hostCreate, which is given the "STATIC" window class.
BOOL CStatic::Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return hostCreate(L"STATIC", text, style, rect, parent, id);
}

namespace {

// Compares character by character after towlower in the current C locale. When one string is a
// prefix of the other, the shorter sorts first: "abc" against "ABCd" gives -1.
int compareNoCase(const std::wstring& a, const std::wstring& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The prefix test is done on a copy of the head of TEXT, compared without regard to case.
bool startsNoCase(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && compareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Also false when there is no window, so callers can skip their own null check.
bool validIndex(const cadhost::WindowState* w, int index) {
    return w && index >= 0 && index < static_cast<int>(w->items.size());
}

// Starts just after START and wraps around, so START itself is tested last; a START of -1 or out
// of range begins at item 0. With 3 items and START 1, the order is 2, 0, 1. Gives LB_ERR when
// nothing matches or the list is empty.
template <class Match>
int search(const cadhost::WindowState* w, int start, Match match) {
    if (!w || w->items.empty()) return LB_ERR;
    const int n = static_cast<int>(w->items.size());
    const int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (match(w->items[static_cast<size_t>(i)])) return i;
    }
    return LB_ERR;
}

}  // namespace

// An index of -1 or one out of range appends. A zero flag is inserted in selected to keep it
// parallel to items, and a current index at or after the insert point moves up one so it still
// names the same item.
int CListBox::InsertString(int index, const wchar_t* text) {
    if (!wnd_) return LB_ERR;
    const int n = GetCount();
    if (index < 0 || index > n) index = n;
    wnd_->items.insert(wnd_->items.begin() + index, text ? text : L"");
    wnd_->selected.insert(wnd_->selected.begin() + index, 0);
    if (wnd_->current >= index) ++wnd_->current;
    return index;
}

int CListBox::AddString(const wchar_t* text) {
    if (!wnd_) return LB_ERR;
    // Without LBS_SORT the string is appended. With it, upper_bound in case-insensitive order puts
    // it after its equals: with "a" and "B" listed, adding "b" lands at index 2.
    if (!(wnd_->style & LBS_SORT)) return InsertString(-1, text);
    const std::wstring s = text ? text : L"";
    const auto at = std::upper_bound(wnd_->items.begin(), wnd_->items.end(), s,
                                     [](const std::wstring& a, const std::wstring& b) { return compareNoCase(a, b) < 0; });
    return InsertString(static_cast<int>(at - wnd_->items.begin()), s.c_str());
}

int CListBox::DeleteString(UINT index) {
    const int i = static_cast<int>(index);
    if (!validIndex(wnd_, i)) return LB_ERR;
    wnd_->items.erase(wnd_->items.begin() + i);
    wnd_->selected.erase(wnd_->selected.begin() + i);
    // Deleting the current item leaves no current item. A current item after the deleted one moves
    // down one.
    if (wnd_->current == i) wnd_->current = -1;
    else if (wnd_->current > i) --wnd_->current;
    // The count of items left is returned, not the index.
    return GetCount();
}

void CListBox::ResetContent() {
    if (!wnd_) return;
    wnd_->items.clear();
    wnd_->selected.clear();
    wnd_->current = -1;
}

int CListBox::GetCount() const { return wnd_ ? static_cast<int>(wnd_->items.size()) : LB_ERR; }

int CListBox::GetText(int index, CString& text) const {
    if (!validIndex(wnd_, index)) return LB_ERR;
    text = wnd_->items[static_cast<size_t>(index)].c_str();
    // The length of the copied text is returned.
    return text.GetLength();
}

int CListBox::GetCurSel() const {
    if (!wnd_) return LB_ERR;
    return wnd_->current >= 0 ? wnd_->current : LB_ERR;
}

// Only for single-selection lists. An index of -1 or out of range clears the current item and
// gives LB_ERR.
int CListBox::SetCurSel(int index) {
    if (!wnd_ || wnd_->multiple()) return LB_ERR;
    wnd_->current = validIndex(wnd_, index) ? index : -1;
    return index == -1 || wnd_->current == -1 ? LB_ERR : index;
}

// Only for multiple-selection lists. An index of -1 sets every flag. Any other valid index also
// becomes the current item.
int CListBox::SetSel(int index, BOOL select) {
    if (!wnd_ || !wnd_->multiple()) return LB_ERR;
    if (index == -1) {
        std::fill(wnd_->selected.begin(), wnd_->selected.end(), select ? 1 : 0);
        return 0;
    }
    if (!validIndex(wnd_, index)) return LB_ERR;
    wnd_->selected[static_cast<size_t>(index)] = select ? 1 : 0;
    wnd_->current = index;
    return 0;
}

int CListBox::GetSelCount() const {
    if (!wnd_ || !wnd_->multiple()) return LB_ERR;
    return static_cast<int>(std::count(wnd_->selected.begin(), wnd_->selected.end(), 1));
}

// Writes at most maxItems indices, in ascending order, and returns how many it wrote.
int CListBox::GetSelItems(int maxItems, int* items) const {
    if (!wnd_ || !wnd_->multiple() || !items) return LB_ERR;
    int n = 0;
    for (size_t i = 0; i < wnd_->selected.size() && n < maxItems; ++i)
        if (wnd_->selected[i]) items[n++] = static_cast<int>(i);
    return n;
}

// first <= last selects the range, otherwise the range is deselected. Both ends are clamped to the
// list: first 5, last 2 on 4 items deselects items 2 and 3.
int CListBox::SelItemRangeEx(int first, int last) {
    if (!wnd_ || !wnd_->multiple()) return LB_ERR;
    const bool select = first <= last;
    const int lo = std::max(0, std::min(first, last));
    const int hi = std::min(GetCount() - 1, std::max(first, last));
    for (int i = lo; i <= hi; ++i) wnd_->selected[static_cast<size_t>(i)] = select ? 1 : 0;
    return 0;
}

// Case-insensitive prefix match. An empty text matches the first item searched.
int CListBox::FindString(int start, const wchar_t* text) const {
    const std::wstring prefix = text ? text : L"";
    return search(wnd_, start, [&](const std::wstring& item) { return startsNoCase(item, prefix); });
}

int CListBox::FindStringExact(int start, const wchar_t* text) const {
    const std::wstring s = text ? text : L"";
    return search(wnd_, start, [&](const std::wstring& item) { return compareNoCase(item, s) == 0; });
}

namespace {
// The buddy gets the position as decimal text only with UDS_SETBUDDYINT.
void showPosition(cadhost::WindowState* w) {
    if (w->buddy && (w->style & UDS_SETBUDDYINT)) w->buddy->text = std::to_wstring(w->position);
}
}  // namespace

// lower may be above upper. Every reader takes the min and max of the two.
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    if (!wnd_) return;
    wnd_->lower = lower;
    wnd_->upper = upper;
}

// Clamps into the range, shows the new position in the buddy and returns the position from before
// the call.
int CSpinButtonCtrl::SetPos32(int pos) {
    if (!wnd_) return 0;
    const int before = wnd_->position;
    wnd_->position = std::clamp(pos, std::min(wnd_->lower, wnd_->upper), std::max(wnd_->lower, wnd_->upper));
    showPosition(wnd_);
    return before;
}

// error is cleared first and set only on the failing paths.
int CSpinButtonCtrl::GetPos32(BOOL* error) const {
    if (error) *error = FALSE;
    if (!wnd_) {
        if (error) *error = TRUE;
        return 0;
    }
    if (wnd_->buddy && (wnd_->style & UDS_SETBUDDYINT)) {
        // The buddy's text is the position when it holds a whole number in range.
        const std::wstring& t = wnd_->buddy->text;
        wchar_t* end = nullptr;
        const long long v = std::wcstoll(t.c_str(), &end, 10);
        const int lo = std::min(wnd_->lower, wnd_->upper), hi = std::max(wnd_->lower, wnd_->upper);
        // The buddy text must be a whole number with nothing after it and must lie in range.
        // wcstoll skips leading blanks, so " 7" passes. With a range of 0 to 10, "12" sets error
        // and returns the old position, while "7" gives 7.
        if (t.empty() || *end != L'\0' || v < lo || v > hi) {
            if (error) *error = TRUE;
            return wnd_->position;
        }
        // Reading a valid buddy text also stores it as the position.
        wnd_->position = static_cast<int>(v);
    }
    return wnd_->position;
}
