/*
 * Runs modal dialogs with no screen. DoModal builds a DialogRun from the template of the current
 * resource handle, with one WindowState and one wrapper object for each control. The run draws the
 * controls that changed to the transcript and then takes the next scripted answer: Esc, Enter or a
 * "<verb ...>" action. Actions reach the dialog as WM_COMMAND messages through its message map.
 * The DDX functions move values between members and controls; a refused value throws, UpdateData
 * turns that into FALSE, and OnOK then keeps the dialog open. When input runs out the dialog is
 * cancelled. Afterwards the final state is recorded, bound members are detached and the run is
 * destroyed.
 */
#include <algorithm>
#include <cwchar>

#include "cadhost/transcript.h"
#include "base/wformat.h"
#include "ui/hostwindow.h"

// CDialog's runtime class, with CWnd as its base.
const CRuntimeClass CDialog::classCDialog = {"CDialog", &CWnd::classCWnd};
IMPLEMENT_DYNAMIC(CAdUiBaseDialog, CDialog)
IMPLEMENT_DYNAMIC(CAdUiDialog, CAdUiBaseDialog)
IMPLEMENT_DYNAMIC(CAcUiDialog, CAdUiDialog)

namespace {

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct DataExchangeRefused {};

// Writes one line per item. [x] marks a set flag in a multiple-selection list, or the current item
// in a single-selection one.
std::wstring itemsText(const cadhost::WindowState& w) {
    std::wstring s;
    for (size_t i = 0; i < w.items.size(); ++i) {
        const bool on = w.multiple() ? w.selected[i] != 0 : w.current == static_cast<int>(i);
        s += on ? L"\n    [x] " : L"\n    [ ] ";
        s += cadhost::shownText(w.items[i]);
    }
    return s;
}

// An id of -1 is left out of the drawing.
std::wstring idText(int id) { return id == -1 ? std::wstring() : L" " + std::to_wstring(id); }

// A whole number in TEXT, or false.
bool parseInt(const std::wstring& text, long long& value) {
    // wcstoll skips leading blanks but nothing may follow the digits: " 12" passes, "12a" fails.
    // An overflow saturates and is then rejected by the callers' range checks.
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    value = std::wcstoll(text.c_str(), &end, 10);
    return *end == L'\0';
}

// "&OK" becomes "OK", so a click can name a button by the text it shows.
std::wstring withoutAmpersands(std::wstring s) {
    s.erase(std::remove(s.begin(), s.end(), L'&'), s.end());
    return s;
}

// What GetDlgItem answers for a control nothing is bound to: an object of its class.
std::unique_ptr<CWnd> wrapperFor(const cadhost::WindowState& w) {
    // Chosen by the control's window class; any other class gets a plain CWnd.
    if (w.is(L"LISTBOX")) return std::make_unique<CListBox>();
    if (w.is(L"EDIT")) return std::make_unique<CEdit>();
    if (w.is(L"BUTTON")) return std::make_unique<CButton>();
    if (w.is(L"msctls_updown32")) return std::make_unique<CSpinButtonCtrl>();
    if (w.is(L"STATIC")) return std::make_unique<CStatic>();
    return std::make_unique<CWnd>();
}

}  // namespace

// The throw skips the rest of DoDataExchange, so later exchanges do not run.
void CDataExchange::Fail() { throw DataExchangeRefused{}; }

// Does nothing outside a run or for an unknown id, and does not bind again when the member is
// already on this control. The bound pointer is what drag checks and what DoModal detaches.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (!dx || !dx->m_pDlgWnd || !dx->m_pDlgWnd->run_) return;
    cadhost::WindowState* w = dx->m_pDlgWnd->run_->find(id);
    if (!w || control.hostWindow() == w) return;
    w->bound = &control;
    control.attachHostWindow(w);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    if (!dx || !dx->m_pDlgWnd || !dx->m_pDlgWnd->run_) return;
    cadhost::DialogRun& run = *dx->m_pDlgWnd->run_;
    cadhost::WindowState* w = run.find(id);
    if (!w) return;
    // Loading writes the value as decimal text.
    if (!dx->m_bSaveAndValidate) {
        w->text = std::to_wstring(value);
        return;
    }
    // Blanks around the number are allowed, as the class library's scan allows them.
    std::wstring t = w->text;
    // An all-blank text ends up empty here. find_last_not_of then gives npos, npos + 1 is 0, and
    // the empty text fails to parse below.
    t.erase(0, t.find_first_not_of(L" \t"));
    t.erase(t.find_last_not_of(L" \t") + 1);
    long long v = 0;
    // Anything outside 32-bit int range is refused like text that is not a number.
    if (!parseInt(t, v) || v < INT32_MIN || v > INT32_MAX) {
        cadhost::transcriptWrite(L"\n** Please enter an integer. **");
        run.setFocus(w);
        // Focus goes to the refused control before the throw, and value keeps its old content.
        dx->Fail();
    }
    value = static_cast<int>(v);
}

// The parent argument is ignored.
CDialog::CDialog(UINT templateId, CWnd*) : templateId_(templateId) {}
CDialog::~CDialog() = default;

const AFX_MSGMAP* CDialog::GetThisMessageMap() {
    using ThisClass = CDialog;
    // IDOK and IDCANCEL lead to OnOK and OnCancel. The table ends with an all-zero entry, and
    // lookups that find nothing continue in CWnd's map.
    static const AFX_MSGMAP_ENTRY entries[] = {ON_COMMAND(IDOK, OnOK) ON_COMMAND(IDCANCEL, OnCancel){0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {&CWnd::GetThisMessageMap, &entries[0]};
    return &map;
}

BOOL CDialog::OnInitDialog() {
    // Loads the members into the controls. Returning TRUE lets the run give focus to the first
    // enabled tab stop.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    // Without a run there are no controls, so nothing is exchanged.
    if (!run_) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeRefused&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    // The dialog ends only when every exchange was accepted.
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
    // Outside a run this does nothing.
    if (run_) run_->end(result);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (run_ && control && control->hostWindow()) run_->setFocus(control->hostWindow());
}

INT_PTR CDialog::DoModal() {
    // Without the template the dialog does not run, and -1 is returned after an error line in the
    // transcript.
    const cadhost::DialogTemplate* t = cadhost::currentDialogTemplate(templateId_);
    if (!t) {
        cadhost::transcriptWrite(L"\n; error: dialog " + std::to_wstring(templateId_) +
                                 L" is not in the resources of the current resource handle");
        return -1;
    }
    run_ = std::make_unique<cadhost::DialogRun>(*this, *t);
    // While the run lasts, the dialog's own window is the run's self state.
    wnd_ = &run_->self();
    const INT_PTR result = run_->run();
    // The state is recorded before the run and its controls are destroyed.
    cadhost::recordDialog(run_->state());
    // Members bound to the controls are left unbound, as after the window is destroyed.
    for (int i = 0; i < static_cast<int>(t->items.size()); ++i)
        if (cadhost::WindowState* w = run_->find(t->items[static_cast<size_t>(i)].id); w && w->bound)
            w->bound->attachHostWindow(nullptr);
    // Members bound by DDX_Control were detached just above, so none of them points into the freed
    // control states.
    wnd_ = nullptr;
    run_.reset();
    return result;
}

CWnd* AcUiMainWindow() {
    // One static window shared by every caller.
    static CWnd mainWindow;
    return &mainWindow;
}

// Controls are built in template order and each takes the dialog's font. An up-down control with
// UDS_AUTOBUDDY gets the control just before it as its buddy, or none when it comes first.
cadhost::DialogRun::DialogRun(CDialog& dialog, const DialogTemplate& t) : dialog_(dialog), template_(t) {
    self_.dialog = &dialog;
    self_.windowClass = L"#32770";
    self_.text = t.caption ? t.caption : L"";
    self_.font = t.font ? t.font : L"";
    cadhost::WindowState* previous = nullptr;
    for (const cadhost::DialogItemTemplate& item : t.items) {
        auto w = std::make_unique<cadhost::WindowState>();
        w->dialog = &dialog;
        w->id = item.id;
        w->windowClass = item.windowClass;
        w->text = item.text ? item.text : L"";
        w->style = item.style;
        w->font = self_.font;
        if (w->is(L"msctls_updown32") && (item.style & UDS_AUTOBUDDY)) w->buddy = previous;
        // A multiple-selection list starts with no current item.
        if (w->is(L"LISTBOX") && w->multiple()) w->current = -1;
        // Each control gets a wrapper of its class, so it has an object even when no member is
        // bound to it.
        w->wrapper = wrapperFor(*w);
        w->wrapper->attachHostWindow(w.get());
        previous = w.get();
        controls_.push_back(std::move(w));
    }
}

cadhost::WindowState* cadhost::DialogRun::find(int id) {
    // Several controls can carry -1, so -1 is never looked up.
    if (id == -1) return nullptr;
    for (auto& w : controls_)
        if (w->id == id) return w.get();
    return nullptr;
}

// List boxes without the notify style get only focus notifications. Controls of other classes
// always get theirs.
void cadhost::DialogRun::notify(WindowState* w, UINT code) {
    // Selection notifications need LBS_NOTIFY; focus ones come always.
    if (w->is(L"LISTBOX") && !w->notifies() && code != LBN_SETFOCUS && code != LBN_KILLFOCUS) return;
    // The control id goes in the low word and the notification code in the high word.
    dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(w->id, code));
}

// Focus changes first, then the kill notice goes to the old list box and the set notice to the new
// one. Either handler may end the dialog, which is why callers check ended_ afterwards.
void cadhost::DialogRun::setFocus(WindowState* w) {
    if (w == focus_) return;
    cadhost::WindowState* before = focus_;
    focus_ = w;
    if (before && before->is(L"LISTBOX")) notify(before, LBN_KILLFOCUS);
    if (w && w->is(L"LISTBOX")) notify(w, LBN_SETFOCUS);
}

void cadhost::DialogRun::keyDown(WPARAM key) {
    // The dialog's PreTranslateMessage may take the key, and then nothing else happens.
    MSG msg{&self_, WM_KEYDOWN, key, 0};
    if (dialog_.PreTranslateMessage(&msg) || ended_) return;
    // The dialog manager: Esc is "cancel", Enter the default button.
    int id = IDCANCEL;
    if (key == VK_RETURN) {
        id = IDOK;
        for (auto& w : controls_)
            if (w->is(L"BUTTON") && (w->style & 0xFu) == BS_DEFPUSHBUTTON) id = w->id;
    }
    dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED));
}

// A refused action raises a dialog error, drops the input still waiting, cancels the dialog and
// returns false.
bool cadhost::DialogRun::fail(const std::wstring& why) {
    cadhost::raiseDialogError(why);
    cadhost::clearInput();
    end(IDCANCEL);
    return false;
}

bool cadhost::DialogRun::act(const std::wstring& line) {
    // Every action must be written inside angle brackets.
    if (line.size() < 2 || line.front() != L'<' || line.back() != L'>')
        return fail(L"the dialog \"" + self_.text + L"\" is open: \"" + line + L"\" is no dialog action");
    const std::wstring inner = line.substr(1, line.size() - 2);
    const size_t space = inner.find(L' ');
    const std::wstring verb = inner.substr(0, space);
    const std::wstring rest = space == std::wstring::npos ? std::wstring() : inner.substr(space + 1);
    if (verb == L"esc" || verb == L"ESC") {
        keyDown(VK_ESCAPE);
        return true;
    }
    if (verb == L"close") {
        dialog_.SendMessage(WM_CLOSE);
        return true;
    }
    if (verb == L"click") {
        for (auto& w : controls_) {
            // Group boxes are never clicked. The first button whose text matches, with or without
            // its '&', is used.
            if (!w->is(L"BUTTON") || (w->style & 0xFu) == BS_GROUPBOX) continue;
            if (w->text != rest && withoutAmpersands(w->text) != rest) continue;
            if (!w->enabled) return fail(L"the button \"" + rest + L"\" is disabled");
            // Focus comes before the click, and a focus handler that ends the dialog stops the
            // click.
            setFocus(w.get());
            if (!ended_) dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED));
            return true;
        }
        return fail(L"the dialog \"" + self_.text + L"\" has no button \"" + rest + L"\"");
    }
    // The other actions name a control by its id.
    const size_t idEnd = rest.find(L' ');
    long long id = 0;
    // The id must be a whole number in 32-bit int range.
    if (!parseInt(rest.substr(0, idEnd), id) || id < INT32_MIN || id > INT32_MAX)
        return fail(L"\"" + line + L"\": a control id is expected after \"" + verb + L"\"");
    cadhost::WindowState* w = find(static_cast<int>(id));
    if (!w) return fail(L"the dialog \"" + self_.text + L"\" has no control " + std::to_wstring(id));
    if (!w->enabled) return fail(L"control " + std::to_wstring(id) + L" is disabled");
    const std::wstring arg = idEnd == std::wstring::npos ? std::wstring() : rest.substr(idEnd + 1);
    // Finds the first item equal to TEXT, with case counting, or -1.
    auto itemIndex = [&](const std::wstring& text) {
        const auto at = std::find(w->items.begin(), w->items.end(), text);
        return at == w->items.end() ? -1 : static_cast<int>(at - w->items.begin());
    };
    if (verb == L"select" || verb == L"double-click") {
        if (!w->is(L"LISTBOX")) return fail(L"control " + std::to_wstring(id) + L" is not a list box");
        const int i = itemIndex(arg);
        if (i < 0) return fail(L"list " + std::to_wstring(id) + L" has no item \"" + arg + L"\"");
        setFocus(w);
        if (ended_) return true;
        if (w->multiple()) {
            char& on = w->selected[static_cast<size_t>(i)];
            // In a multiple-selection list, "select" toggles the item's flag and "double-click"
            // always sets it.
            on = verb == L"select" ? !on : 1;
        }
        w->current = i;
        notify(w, LBN_SELCHANGE);
        // The double-click notice goes out only when the selection-change handler left the dialog
        // open.
        if (verb == L"double-click" && !ended_) notify(w, LBN_DBLCLK);
        return true;
    }
    if (verb == L"type") {
        if (!w->is(L"EDIT")) return fail(L"control " + std::to_wstring(id) + L" is not an edit");
        setFocus(w);
        w->text = arg;
        // The whole text is replaced, and no notification is sent.
        return true;
    }
    if (verb == L"up-down") {
        if (!w->is(L"msctls_updown32")) return fail(L"control " + std::to_wstring(id) + L" is not an up-down control");
        long long pos = 0;
        if (!parseInt(arg, pos)) return fail(L"\"" + line + L"\": a whole position is expected");
        const long long lo = std::min(w->lower, w->upper), hi = std::max(w->lower, w->upper);
        // The position is clamped into the range and shown in the buddy, as SetPos32 does.
        w->position = static_cast<int>(std::clamp(pos, lo, hi));
        if (w->buddy && (w->style & UDS_SETBUDDYINT)) w->buddy->text = std::to_wstring(w->position);
        return true;
    }
    if (verb == L"drag") {
        // Only a list box bound to a CDragListBox member can be dragged.
        if (!dynamic_cast<CDragListBox*>(w->bound))
            return fail(L"the items of control " + std::to_wstring(id) + L" cannot be dragged");
        const size_t lastSpace = arg.rfind(L' ');
        long long to = 0;
        // The place comes after the last space, so the item text itself may hold spaces.
        if (lastSpace == std::wstring::npos || !parseInt(arg.substr(lastSpace + 1), to))
            return fail(L"\"" + line + L"\": an item and a place are expected");
        const int from = itemIndex(arg.substr(0, lastSpace));
        if (from < 0) return fail(L"list " + std::to_wstring(id) + L" has no item \"" + arg.substr(0, lastSpace) + L"\"");
        const int n = static_cast<int>(w->items.size());
        if (to < 0 || to > n) return fail(L"\"" + line + L"\": the place is outside the list");
        setFocus(w);
        if (ended_) return true;
        // Dropped before the item at TO; the dropped item becomes the current one.
        const std::wstring text = w->items[static_cast<size_t>(from)];
        // Removing the item shifts later places down one. With items A B C D, dragging B to 3
        // gives 2, and the list becomes A C B D; dragging B to 0 gives B A C D.
        const int at = static_cast<int>(to) > from ? static_cast<int>(to) - 1 : static_cast<int>(to);
        w->items.erase(w->items.begin() + from);
        w->selected.erase(w->selected.begin() + from);
        w->items.insert(w->items.begin() + at, text);
        // The moved item comes back with its selected flag cleared.
        w->selected.insert(w->selected.begin() + at, 0);
        if (!w->multiple()) w->current = at;
        return true;
    }
    return fail(L"\"" + line + L"\" is no dialog action");
}

std::vector<std::wstring> cadhost::DialogRun::draw() const {
    // Texts come from drawings and files: control characters are shown escaped.
    std::vector<std::wstring> lines{L"\n[" + shownText(self_.text) + L"]"};
    for (const auto& w : controls_) {
        const std::wstring disabled = w->enabled ? L"" : L" (disabled)";
        std::wstring s;
        if (w->is(L"LISTBOX")) {
            s = L"\n  list" + idText(w->id) + (w->style & LBS_SORT ? L", sorted" : L"") +
                (w->multiple() ? L", multiple selection" : L"") + disabled + L":";
            s += w->items.empty() ? L" (empty)" : itemsText(*w);
        } else if (w->is(L"BUTTON")) {
            s = ((w->style & 0xFu) == BS_GROUPBOX ? L"\n  group" : L"\n  button") + idText(w->id) + L": " +
                shownText(w->text) + disabled;
        } else if (w->is(L"EDIT")) {
            s = L"\n  edit" + idText(w->id) + L": " + shownText(w->text) + disabled;
        } else if (w->is(L"msctls_updown32")) {
            s = L"\n  up-down" + idText(w->id) + L": " + std::to_wstring(w->position) + L" (" +
                std::to_wstring(w->lower) + L" to " + std::to_wstring(w->upper) + L")" + disabled;
        } else if (!w->text.empty()) {
            s = L"\n  static" + idText(w->id) + L": " + shownText(w->text);
        }
        // A static control with no text adds an empty line, so lines stay index-aligned with
        // controls_ for drawChanges.
        lines.push_back(std::move(s));
    }
    return lines;
}

// Compares the new lines one by one with the last drawing. When the number of lines differs, every
// line is written again, the caption included.
void cadhost::DialogRun::drawChanges() {
    const std::vector<std::wstring> now = draw();
    std::wstring out;
    for (size_t i = 0; i < now.size(); ++i)
        if (drawn_.size() != now.size() || drawn_[i] != now[i]) out += now[i];
    if (out.empty()) return;
    // The caption heads every drawing, changed or not.
    if (!drawn_.empty() && drawn_[0] == now[0]) out = now[0] + out;
    cadhost::transcriptWrite(out);
    drawn_ = now;
}

INT_PTR cadhost::DialogRun::run() {
    // Focus goes to the first enabled tab stop only when OnInitDialog returned TRUE and nothing
    // has taken focus yet.
    if (dialog_.OnInitDialog() && !focus_) {
        for (auto& w : controls_)
            if ((w->style & WS_TABSTOP) && w->enabled) {
                setFocus(w.get());
                break;
            }
    }
    // The dialog is asked once, after init, and the answer is kept for the recorded state.
    keepsFocus_ = dialog_.SendMessage(WM_ACAD_KEEPFOCUS) != 0;
    while (!ended_) {
        drawChanges();
        if (!cadhost::inputPending()) {
            // No one to answer: the dialog is cancelled.
            cadhost::transcriptWrite(L"\n*Cancel*");
            // Esc is tried first so the dialog's own handling can answer it. If that leaves the
            // dialog open, it is ended with IDCANCEL.
            keyDown(VK_ESCAPE);
            if (!ended_) end(IDCANCEL);
            break;
        }
        const cadhost::Answer a = cadhost::nextAnswer();
        switch (a.kind) {
            case cadhost::Answer::Kind::Esc:
                cadhost::transcriptWrite(L"\n<esc>");
                keyDown(VK_ESCAPE);
                break;
            case cadhost::Answer::Kind::Enter:
                cadhost::transcriptWrite(L"\n<enter>");
                keyDown(VK_RETURN);
                break;
            case cadhost::Answer::Kind::Text:
                cadhost::transcriptWrite(L"\n" + a.text);
                // A failed action ends the dialog itself through fail, so its result is not needed
                // here.
                act(a.text);
                break;
        }
    }
    return result_;
}

cadhost::DialogState cadhost::DialogRun::state() const {
    cadhost::DialogState s;
    s.templateId = template_.id;
    s.caption = self_.text;
    s.keepsFocus = keepsFocus_;
    s.result = result_;
    for (const auto& w : controls_) {
        cadhost::DialogControlState c;
        c.id = w->id;
        c.windowClass = w->windowClass;
        c.text = w->text;
        c.enabled = w->enabled;
        c.items = w->items;
        for (size_t i = 0; i < w->items.size(); ++i)
            c.selected.push_back(w->multiple() ? w->selected[i] != 0 : w->current == static_cast<int>(i));
        c.lower = w->lower;
        c.upper = w->upper;
        c.position = w->position;
        c.font = w->font;
        s.controls.push_back(std::move(c));
    }
    return s;
}
