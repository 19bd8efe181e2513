/*
 * Hosts palette sets, the command line and the drawing view without a screen, showing palette sets
 * as text in the transcript. Each palette set registers when it is created and unregisters in its
 * destructor. The Modeless list keeps, for each set, its last drawing and title.
 * drawPaletteChanges redraws every set and writes only those whose text differs; a set that became
 * hidden is written as closed. Script lines in angle brackets act on the shown sets through
 * actOnPalettes: close, resize, and select, double-click or expand on a tree item found by control
 * id. The focus is kept as a bare CWnd pointer, which forgetFocus clears when that window goes.
 */
#include "ui/palette.h"

#include <algorithm>
#include <sstream>

#include "ap/sessionresets.h"
#include "base/wformat.h"
#include "cadhost/palettes.h"
#include "cadhost/transcript.h"
#include "ui/treectrl.h"
#include "ed/hostcommand.h"
#include "ui/hostwindow.h"
#include "ui/modeless.h"

IMPLEMENT_DYNAMIC(CAdUiPalette, CWnd)
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CAdUiDockControlBar, CControlBar)
IMPLEMENT_DYNAMIC(CAdUiPaletteSet, CAdUiDockControlBar)

BOOL CAdUiPalette::Create(DWORD style, const wchar_t* name, CAdUiPaletteSet* set, DWORD) {
    name_ = name ? name : L"";
    set_ = set;
    // A palette fills its set's client area.
    CRect client;
    if (set && set->isCreated()) set->GetClientRect(&client);
    return hostCreate(L"AdUiPalette", name, style, client, set, 0);
}

BOOL CAdUiDockControlBar::RestoreControlBar(UINT bar, CRect*) {
    if (!created_) return FALSE;
    // A bar of 0 means the left dock bar.
    docked_ = bar ? bar : AFX_IDW_DOCKBAR_LEFT;
    // A palette set restored reads back each palette's saved state.
    if (auto* set = dynamic_cast<CAdUiPaletteSet*>(this))
        for (int i = 0; i < set->GetPaletteCount(); ++i) set->GetPalette(i)->Load(nullptr);
    return TRUE;
}

CAdUiPaletteSet::CAdUiPaletteSet() = default;

CAdUiPaletteSet::~CAdUiPaletteSet() {
    cadhost::unregisterPaletteSet(this);
    // Unregistering first writes "closed" for a set last drawn as shown, and drawPaletteChanges
    // then no longer reaches this set.
    DestroyWindow();
}

BOOL CAdUiPaletteSet::Create(const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent, DWORD) {
    // Registration comes before hostCreate, and a set already in the list is not added twice.
    cadhost::registerPaletteSet(this);
    return hostCreate(L"AdUiPaletteSet", title, style, rect, parent, 0);
}

int CAdUiPaletteSet::AddPalette(CAdUiPalette* palette) {
    if (!created_ || !palette || !palette->isCreated()) return -1;
    palettes_.emplace_back(palette);
    palette->set_ = this;
    // The answer is the palette's index, so the first palette added answers 0; an uncreated set or
    // palette, or a null palette, answers -1.
    return static_cast<int>(palettes_.size()) - 1;
}

CAdUiPalette* CAdUiPaletteSet::GetPalette(int index) const {
    return index >= 0 && index < GetPaletteCount() ? palettes_[static_cast<size_t>(index)].get() : nullptr;
}

BOOL CAdUiPaletteSet::SetOpacity(int opacity) {
    // Values outside 0 to 100 inclusive are refused and the old opacity stays.
    if (opacity < 0 || opacity > 100) return FALSE;
    opacity_ = opacity;
    return TRUE;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (bar) bar->ShowWindow(show ? 1 : 0);
}

namespace {

// The command line takes characters as typed: Esc drops what is typed and
// not yet entered, Enter runs it.
class HostCommandLine : public CWnd {
public:
    std::wstring received;
    std::wstring typed;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnChar(WPARAM c, LPARAM) {
        // Every character goes into received, including Esc and Enter. Only characters from 32 up
        // join typed; other control characters are recorded and then dropped.
        received += static_cast<wchar_t>(c);
        if (c == 27) {
            typed.clear();
            cadhost::transcriptWrite(L"\nCommand: *Cancel*");
        } else if (c == 13) {
            // Enter with nothing typed queues nothing; either way the typed text starts over.
            if (!typed.empty()) cadhost::queueStringToExecute(typed);
            typed.clear();
        } else if (c >= 32) {
            typed += static_cast<wchar_t>(c);
        }
        return 0;
    }
};

BEGIN_MESSAGE_MAP(HostCommandLine, CWnd)
ON_MESSAGE(WM_CHAR, OnChar)
END_MESSAGE_MAP()

HostCommandLine& commandLine() {
    static HostCommandLine line;
    return line;
}

// The three vectors are indexed together, so every insert and erase must touch all three at the
// same position.
struct Modeless {
    std::vector<CAdUiPaletteSet*> sets;
    std::vector<std::wstring> drawn;   // parallel to sets: the last drawing, "" when hidden
    std::vector<std::wstring> titles;  // parallel to sets: the title when last drawn
    CWnd* focus = nullptr;
};

Modeless& modeless() {
    static Modeless m;
    return m;
}

std::wstring title(const CAdUiPaletteSet& set) {
    CString t;
    set.GetWindowText(t);
    return t.GetString();
}

// The drawing is compared as a whole against the last one, so a change to the title, a palette
// name or any control's text causes a redraw.
std::wstring draw(CAdUiPaletteSet& set) {
    std::wstring out = L"\n[" + title(set) + L"]";
    for (int i = 0; i < set.GetPaletteCount(); ++i) {
        CAdUiPalette* p = set.GetPalette(i);
        out += L"\n  palette " + std::wstring(p->GetName().GetString()) + L":";
        for (cadhost::HostWnd* child : p->hostChildren()) {
            if (auto* tree = dynamic_cast<CTreeCtrl*>(child)) {
                out += tree->hostDraw();
            } else {
                CString text;
                child->GetWindowText(text);
                // The text may come from a file: control characters are shown escaped.
                out += L"\n  static " + std::to_wstring(child->GetDlgCtrlID()) + L": " +
                       cadhost::shownText(text.GetString());
            }
        }
    }
    return out;
}

std::wstring idText(int id) { return std::to_wstring(id); }

// The user drags the set's edge: the size is held to the set's limits (a
// limit of 0 holds nothing) and its palettes follow.
void resize(CAdUiPaletteSet& set, int width, int height) {
    CSize least, most;
    set.GetMinimumSize(least);
    set.GetMaximumSize(most);
    // The maximum is applied before the minimum, so the minimum wins when the two conflict. For
    // example, width 500 with a maximum of 400 and a minimum of 450 ends at 450.
    if (most.cx > 0) width = std::min(width, static_cast<int>(most.cx));
    if (most.cy > 0) height = std::min(height, static_cast<int>(most.cy));
    width = std::max(width, static_cast<int>(least.cx));
    height = std::max(height, static_cast<int>(least.cy));
    // SWP_NOMOVE keeps the set where it is; each palette is then moved to cover the new client
    // area.
    set.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    set.GetClientRect(&client);
    for (int i = 0; i < set.GetPaletteCount(); ++i) set.GetPalette(i)->MoveWindow(client);
}

CAdUiPaletteSet* titled(const std::vector<CAdUiPaletteSet*>& sets, const std::wstring& name) {
    // When several sets share a title, the first one registered is chosen.
    const auto at = std::find_if(sets.begin(), sets.end(), [&](CAdUiPaletteSet* s) { return title(*s) == name; });
    return at == sets.end() ? nullptr : *at;
}

}  // namespace

CMDIFrameWnd* acedGetAcadFrame() {
    static CMDIFrameWnd frame;
    return &frame;
}

CWnd* acedGetAcadTextCmdLine() { return &commandLine(); }

CView* acedGetAcadDwgView() {
    static CView view;
    return &view;
}

namespace cadhost {

void registerPaletteSet(CAdUiPaletteSet* set) {
    Modeless& m = modeless();
    // A set that is already registered is ignored, and the parallel vectors grow together to keep
    // their indices aligned.
    if (std::find(m.sets.begin(), m.sets.end(), set) != m.sets.end()) return;
    m.sets.push_back(set);
    m.drawn.emplace_back();
    m.titles.emplace_back();
}

void unregisterPaletteSet(CAdUiPaletteSet* set) {
    Modeless& m = modeless();
    const auto at = std::find(m.sets.begin(), m.sets.end(), set);
    if (at == m.sets.end()) return;
    const size_t i = static_cast<size_t>(at - m.sets.begin());
    // "closed" is written only for a set whose last drawing showed it.
    if (!m.drawn[i].empty()) transcriptWrite(L"\n[" + m.titles[i] + L"] closed");
    m.sets.erase(at);
    m.drawn.erase(m.drawn.begin() + static_cast<std::ptrdiff_t>(i));
    m.titles.erase(m.titles.begin() + static_cast<std::ptrdiff_t>(i));
}

void drawPaletteChanges() {
    Modeless& m = modeless();
    for (size_t i = 0; i < m.sets.size(); ++i) {
        CAdUiPaletteSet& set = *m.sets[i];
        // A hidden set draws as an empty string, the same as a newly registered set, so a set that
        // was never shown writes nothing.
        const std::wstring now = set.isVisible() ? draw(set) : std::wstring();
        if (now == m.drawn[i]) continue;
        // The title is stored only while the set is shown, so a closing set is reported under the
        // title it last showed.
        if (!now.empty()) m.titles[i] = title(set);
        transcriptWrite(now.empty() ? L"\n[" + m.titles[i] + L"] closed" : now);
        m.drawn[i] = now;
    }
}

bool isWindowAction(const std::wstring& line) {
    // "<x>" qualifies, while "<>" is too short. The Esc keystrokes "<esc>" and "<ESC>" are never
    // taken as window actions.
    return line.size() > 2 && line.front() == L'<' && line.back() == L'>' && line != L"<esc>" && line != L"<ESC>";
}

bool actOnPalettes(const std::wstring& line, std::wstring& why) {
    // Requires a line that isWindowAction accepted; the brackets are stripped and the verb runs up
    // to the first space.
    const std::wstring inner = line.substr(1, line.size() - 2);
    const size_t space = inner.find(L' ');
    const std::wstring verb = inner.substr(0, space);
    const std::wstring rest = space == std::wstring::npos ? std::wstring() : inner.substr(space + 1);
    std::vector<CAdUiPaletteSet*> shown;
    for (CAdUiPaletteSet* s : modeless().sets)
        if (s->isVisible()) shown.push_back(s);
    if (shown.empty()) {
        why = L"\"" + line + L"\": no dialog or palette is open";
        return false;
    }
    if (verb == L"close") {
        // With no title given, the most recently registered shown set is closed.
        CAdUiPaletteSet* set = shown.back();
        if (!rest.empty()) {
            const auto named = std::find_if(shown.begin(), shown.end(), [&](CAdUiPaletteSet* s) { return title(*s) == rest; });
            if (named == shown.end()) {
                why = L"no palette set \"" + rest + L"\" is open";
                return false;
            }
            set = *named;
        }
        acedGetAcadFrame()->ShowControlBar(set, FALSE, FALSE);
        return true;
    }
    if (verb == L"resize") {
        // "<resize TITLE WIDTH HEIGHT>"; the title may hold spaces.
        std::wistringstream sizes;
        // The last two spaces split off the width and height. For example, "Tools 2 300 200" gives
        // the title "Tools 2", width 300 and height 200.
        const size_t h = rest.rfind(L' ');
        // A space at position 0 leaves no room for a title, so it is treated like a missing second
        // space.
        const size_t w = h == std::wstring::npos || h == 0 ? std::wstring::npos : rest.rfind(L' ', h - 1);
        int width = 0, height = 0;
        if (w != std::wstring::npos) {
            sizes.str(rest.substr(w + 1));
            sizes >> width >> height;
        }
        // The fail check rejects non-numbers and the eof check rejects trailing text such as
        // "200x", so both numbers must end the line.
        if (w == std::wstring::npos || sizes.fail() || !sizes.eof() || width < 0 || height < 0) {
            why = L"\"" + line + L"\": give a palette set's title, a width and a height";
            return false;
        }
        CAdUiPaletteSet* set = titled(shown, rest.substr(0, w));
        if (!set) {
            why = L"no palette set \"" + rest.substr(0, w) + L"\" is open";
            return false;
        }
        resize(*set, width, height);
        return true;
    }
    if (verb != L"select" && verb != L"double-click" && verb != L"expand") {
        why = L"\"" + line + L"\" is no palette action";
        return false;
    }
    const size_t idEnd = rest.find(L' ');
    const std::wstring idPart = rest.substr(0, idEnd);
    // With no text after the id, the item name is empty.
    const std::wstring item = idEnd == std::wstring::npos ? std::wstring() : rest.substr(idEnd + 1);
    CTreeCtrl* tree = nullptr;
    // Ids are compared as decimal text. The first tree found, taking shown sets and their palettes
    // in order, wins.
    for (CAdUiPaletteSet* s : shown)
        for (int i = 0; i < s->GetPaletteCount() && !tree; ++i)
            for (HostWnd* child : s->GetPalette(i)->hostChildren())
                if (auto* t = dynamic_cast<CTreeCtrl*>(child); t && idText(t->GetDlgCtrlID()) == idPart) tree = t;
    if (!tree) {
        why = L"no open palette has a tree control " + idPart;
        return false;
    }
    HTREEITEM node = tree->hostFindItem(item);
    if (!node) {
        why = L"tree " + idPart + L" has no item \"" + item + L"\"";
        return false;
    }
    // The tree takes the focus before any of the three actions.
    tree->SetFocus();
    if (verb == L"expand") {
        tree->Expand(node, TVE_TOGGLE);
        return true;
    }
    tree->SelectItem(node);
    if (verb == L"double-click") {
        // The tree's own handling of a double click, when its parent lets it:
        // a folder opens or closes.
        if (tree->hostDoubleClick() == 0) tree->Expand(node, TVE_TOGGLE);
    }
    return true;
}

void setModelessFocus(CWnd* window) { modeless().focus = window; }

void forgetFocus(const CWnd* window) {
    // Only the window that holds the focus clears it; any other window going away changes nothing.
    if (modeless().focus == window) modeless().focus = nullptr;
}

std::vector<PaletteSetState> paletteSets() {
    std::vector<PaletteSetState> out;
    // Every registered set is reported, hidden ones included, and each one's drawing is made
    // fresh.
    for (CAdUiPaletteSet* s : modeless().sets) {
        PaletteSetState st;
        st.title = title(*s);
        st.name = s->GetName().GetString();
        st.visible = s->isVisible();
        st.floating = s->IsFloating();
        st.opacity = s->GetOpacity();
        CRect r;
        s->GetWindowRect(&r);
        st.width = r.Width();
        st.height = r.Height();
        st.drawing = draw(*s);
        out.push_back(std::move(st));
    }
    return out;
}

bool resizePaletteSet(const std::wstring& title, int width, int height) {
    CAdUiPaletteSet* set = titled(modeless().sets, title);
    // Unlike the script action, this reaches hidden sets too, as long as they are created.
    if (!set || !set->isCreated() || width < 0 || height < 0) return false;
    resize(*set, width, height);
    return true;
}

const std::wstring& commandLineCharacters() { return commandLine().received; }

void resetModelessWindows() {
    // Every set is dropped without writing "closed", and the focus is cleared.
    modeless() = Modeless{};
    commandLine().received.clear();
    commandLine().typed.clear();
}

std::wstring focusedWindow() {
    const CWnd* f = modeless().focus;
    if (!f) return {};
    if (f == acedGetAcadDwgView()) return L"drawing view";
    if (f == &commandLine()) return L"command line";
    // Any other focused window is named by its control id.
    return L"control " + std::to_wstring(f->GetDlgCtrlID());
}

}  // namespace cadhost
