// Palette sets, palettes and tree controls: notifications, drawing, script
// actions, the text command line and the focus.
#include "ui/palette.h"

#include <gmock/gmock.h>

#include <array>

#include "base/wformat.h"
#include "cadhost/commands.h"
#include "cadhost/palettes.h"
#include "cadhost/script.h"
#include "hostsession.h"
#include "ui/controls.h"
#include "ui/treectrl.h"

using namespace cadhost;
using ::testing::HasSubstr;

namespace {

// Written by the TestTree and TestPalette handlers and read by the tests; the fixture's SetUp
// clears it before each test.
std::vector<std::wstring> events;

// Records each deleted item by its lParam, which is how the tests see the deletion order.
class TestTree : public CTreeCtrl {
protected:
    void OnDeleteItem(NMHDR* hdr, LRESULT* result) {
        events.push_back(L"deleted " + std::to_wstring(reinterpret_cast<NMTREEVIEW*>(hdr)->itemOld.lParam));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestTree, CTreeCtrl)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
END_MESSAGE_MAP()

class TestPalette : public CAdUiPalette {
public:
    TestTree tree;
    CStatic text;

protected:
    // Tree 7 holds A (lParam 1) with child B (2), then a second root B (3); static 8 shows the
    // lParam of the latest selection.
    int OnCreate(LPCREATESTRUCT cs) {
        tree.Create(WS_CHILD | WS_VISIBLE, CRect(), this, 7);
        text.Create(L"", WS_CHILD | WS_VISIBLE, CRect(), this, 8);
        HTREEITEM a = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, L"A", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
        tree.InsertItem(TVIF_TEXT | TVIF_PARAM, L"B", 0, 0, 0, 0, 2, a, TVI_LAST);
        tree.InsertItem(TVIF_TEXT | TVIF_PARAM, L"B", 0, 0, 0, 0, 3, TVI_ROOT, TVI_LAST);
        return 0;
    }
    // Writes the new item's lParam into static 8, so selecting A/B makes it read 2.
    void OnSelChanged(NMHDR* hdr, LRESULT* result) {
        text.SetWindowText(std::to_wstring(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.lParam).c_str());
    }
    void OnDblClick(NMHDR*, LRESULT* result) {
        events.push_back(L"double click");
        *result = 1;  // the tree does not open or close the item itself
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestPalette, CAdUiPalette)
ON_WM_CREATE()
ON_NOTIFY(TVN_SELCHANGED, 7, OnSelChanged)
ON_NOTIFY(NM_DBLCLK, 7, OnDblClick)
END_MESSAGE_MAP()

class Palettes : public HostSession {
protected:
    // The set is created under the main frame and the palette inside the set before AddPalette;
    // the set then owns the palette.
    void SetUp() override {
        HostSession::SetUp();
        events.clear();
        set.Create(L"Set", 0, CRect(0, 0, 200, 300), acedGetAcadFrame());
        palette = new TestPalette;
        palette->Create(WS_CHILD | WS_VISIBLE, L"P", &set);
        set.AddPalette(palette);
        acedGetAcadFrame()->ShowControlBar(&set, TRUE, FALSE);
    }
    // The transcript is cleared first so the result holds only what this script printed, and a
    // script whose success differs from ok fails the test with its error.
    std::string run(const std::wstring& script, bool ok = true) {
        clearTranscript();
        const ScriptResult r = runScript(script);
        EXPECT_EQ(r.ok, ok) << std::string(r.error.begin(), r.error.end());
        const std::wstring& t = transcript();
        return cadhost::toUtf8(t);
    }
    CAdUiPaletteSet set;
    TestPalette* palette = nullptr;  // the set deletes it
};

TEST_F(Palettes, ScriptLinesSelectExpandAndDoubleClickTreeItems) {
    // An empty script only draws: a collapsed folder shows +, an expanded one -, and the selected
    // item is marked.
    EXPECT_EQ(run(L""), "\n[Set]\n  palette P:\n  tree 7:\n    + A\n    B\n  static 8: ");
    EXPECT_EQ(run(L"<select 7 A/B>\n"),
              "\n<select 7 A/B>\n[Set]\n  palette P:\n  tree 7:\n    - A\n      B (selected)\n    B\n  static 8: 2");
    // A bare name is the first item of that text in tree order, a folder's items before its next sibling.
    run(L"<double-click 7 B>\n<expand 7 A>\n");
    // paletteSets() keeps each set's drawing; after these steps it shows A collapsed and static 8
    // still at 2.
    EXPECT_EQ(paletteSets()[0].drawing, L"\n[Set]\n  palette P:\n  tree 7:\n    + A\n    B\n  static 8: 2");
    EXPECT_EQ(events, std::vector<std::wstring>{L"double click"});
    // Acting on tree 7 leaves it with the focus.
    EXPECT_EQ(focusedWindow(), L"control 7");
}

TEST_F(Palettes, ActionsThatCannotBeDoneStopTheScript) {
    // Each failure stops the script and names what was missing: an item, a tree id, an action
    // palettes cannot take, or a set title.
    EXPECT_THAT(run(L"<select 7 C>\n", false), HasSubstr("; error: tree 7 has no item \"C\""));
    EXPECT_THAT(run(L"<select 9 A>\n", false), HasSubstr("; error: no open palette has a tree control 9"));
    EXPECT_THAT(run(L"<type 7 A>\n", false), HasSubstr("; error: \"<type 7 A>\" is no palette action"));
    EXPECT_THAT(run(L"<close Other>\n", false), HasSubstr("; error: no palette set \"Other\" is open"));
    EXPECT_THAT(run(L"<resize Other 10 10>\n", false), HasSubstr("; error: no palette set \"Other\" is open"));
    // Resize needs a title and two non-negative integers; a missing size, a non-number, a negative
    // size or a missing title all give the same message.
    for (const wchar_t* bad : {L"<resize Set 10>\n", L"<resize Set 10 x>\n", L"<resize Set -1 10>\n", L"<resize 10 10>\n"})
        EXPECT_THAT(run(bad, false), HasSubstr("give a palette set's title, a width and a height")) << cadhost::toUtf8(bad);
    // Once the set is closed, no palette is left to act on.
    EXPECT_THAT(run(L"<close Set>\n"), HasSubstr("[Set] closed"));
    EXPECT_THAT(run(L"<select 7 A>\n", false), HasSubstr("no dialog or palette is open"));
}

TEST_F(Palettes, APaletteFillsItsSetAndFollowsItsSize) {
    CRect r;
    palette->GetWindowRect(&r);
    // The only palette fills the whole set, 200 by 300 from SetUp's rectangle.
    EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}), (std::array<LONG, 4>{0, 0, 200, 300}));
    run(L"<resize Set 120 80>\n");  // a set without limits takes any size
    EXPECT_EQ(paletteSets()[0].width, 120);
    EXPECT_EQ(paletteSets()[0].height, 80);
    palette->GetClientRect(&r);
    // The palette's client area follows the new set size.
    EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}), (std::array<LONG, 4>{0, 0, 120, 80}));
}

TEST_F(Palettes, AChildsWindowRectangleIsOnTheScreen) {
    set.SetWindowPos(nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    palette->tree.SetWindowPos(nullptr, 5, 6, 50, 60, SWP_NOZORDER);
    palette->text.SetWindowPos(nullptr, 9, 9, 70, 20, SWP_NOMOVE | SWP_NOZORDER);
    CRect r;
    palette->tree.GetWindowRect(&r);
    // Window rectangles are on the screen. The set at 30,40 plus the tree's 5,6 gives 35,46, and
    // 50 by 60 more gives 85,106. SWP_NOMOVE leaves the static at the set's origin with its new 70
    // by 20 size.
    EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}), (std::array<LONG, 4>{35, 46, 85, 106}));
    palette->text.GetWindowRect(&r);
    EXPECT_EQ((std::array<LONG, 4>{r.left, r.top, r.right, r.bottom}), (std::array<LONG, 4>{30, 40, 100, 60}));
    // The palette reports no font of its own, while the tree control has one.
    EXPECT_EQ(set.GetPalette(0)->GetFont(), nullptr);
    EXPECT_NE(palette->tree.GetFont(), nullptr);
}

TEST_F(Palettes, DestroyingTheSetDeletesEveryItemChildrenFirst) {
    run(L"");
    set.DestroyWindow();
    // Items go from the last root backward, each folder's children before the folder: root B (3),
    // then A's child (2), then A (1).
    EXPECT_EQ(events, (std::vector<std::wstring>{L"deleted 3", L"deleted 2", L"deleted 1"}));
    EXPECT_FALSE(set.isCreated());
    // A destroyed set is drawn only as closed.
    EXPECT_EQ(run(L""), "\n[Set] closed");
}

// Run under a time limit: each deletion once searched its sibling list from
// the start, and 600,000 items took minutes.
class TreeDeletionCost : public Palettes {};

TEST_F(TreeDeletionCost, EachItemGoesInConstantTime) {
    // A long root sibling list and a long child list are both built, 300,000 items each, under the
    // root and under folder F.
    HTREEITEM folder = palette->tree.InsertItem(TVIF_TEXT | TVIF_PARAM, L"F", 0, 0, 0, 0, 4, TVI_ROOT, TVI_LAST);
    for (int i = 0; i < 300000; ++i) {
        palette->tree.InsertItem(TVIF_PARAM, nullptr, 0, 0, 0, 0, 5, TVI_ROOT, TVI_LAST);
        palette->tree.InsertItem(TVIF_PARAM, nullptr, 0, 0, 0, 0, 6, folder, TVI_LAST);
    }
    // The count is the three items from OnCreate, folder F and the 600,000 added.
    EXPECT_EQ(palette->tree.GetCount(), 600004u);
    events.clear();
    EXPECT_TRUE(palette->tree.DeleteAllItems());
    // Every item, the first three included, sends its own deletion notice.
    EXPECT_EQ(events.size(), 600004u);
    EXPECT_EQ(palette->tree.GetCount(), 0u);
}

TEST_F(Palettes, TheCommandLineRunsWhatIsTypedWhenEnterComes) {
    int runs = 0;
    registerHostCommand(L"PING", [&] { ++runs; });
    CWnd* line = acedGetAcadTextCmdLine();
    // Esc discards the PONG typed so far, so only PING is entered when the carriage return comes.
    for (wchar_t c : std::wstring(L"PONG\x1bPING\r")) line->SendMessage(WM_CHAR, c);
    // run clears the transcript first, yet the command shows in it, so the typed line is carried
    // out while the script runs.
    EXPECT_THAT(run(L""), HasSubstr("Command: PING"));
    EXPECT_EQ(runs, 1);
    // SetFocus moves the focus from the command line to the drawing view.
    acedGetAcadDwgView()->SetFocus();
    EXPECT_EQ(focusedWindow(), L"drawing view");
}

}  // namespace
