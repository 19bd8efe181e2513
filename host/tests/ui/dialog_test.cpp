// The headless dialogs: a dialog of every kind of control, driven by the
// actions a script gives, refusing bad values and bad actions.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ap/docmanager.h"
#include "cadhost/dialogs.h"
#include "hostsession.h"
#include "ui/dialog.h"
#include "ui/dialogrecords.h"
#include "ui/dlgtemplate.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// This is the one template, id 500, that TestDialog asks for: a sorted multiple-selection list 10,
// a plain list 11, an integer edit 12 with up-down buddy 13, and OK, Cancel and &Count buttons.
// Scripts click the last one as "Count", without the ampersand.
const cadhost::DialogResourceTable& TestResources() {
    static const cadhost::DialogResourceTable table({
        {500, L"Test", 200, 100, 8, L"Tahoma", WS_POPUP | WS_CAPTION,
         {
             {10, L"LISTBOX", L"", 0, 0, 50, 50, LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL | WS_TABSTOP, 0},
             {11, L"LISTBOX", L"", 60, 0, 50, 50, LBS_NOTIFY | WS_TABSTOP, 0},
             {12, L"EDIT", L"", 120, 0, 30, 12, WS_TABSTOP, 0},
             {13, L"msctls_updown32", L"", 150, 0, 10, 12, UDS_AUTOBUDDY | UDS_SETBUDDYINT, 0},
             {1, L"BUTTON", L"OK", 0, 80, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
             {2, L"BUTTON", L"Cancel", 50, 80, 40, 14, WS_TABSTOP, 0},
             {3, L"BUTTON", L"&Count", 100, 80, 40, 14, WS_TABSTOP, 0},
         }},
    });
    return table;
}

// Binds lists 10 and 11 and edit 12 through data exchange, fills the lists and records searches on
// init, and counts Count clicks and list 11 notifications for the tests to read after DoModal
// returns.
class TestDialog : public CAcUiDialog {
public:
    TestDialog() : CAcUiDialog(500) {}
    CListBox sorted;
    CDragListBox order;
    int value = 0;
    int counted = 0;
    std::vector<std::wstring> events;
    std::vector<int> searches;

protected:
    // DDX_Text into an int is where a non-integer in edit 12 is refused on OK; the test expects
    // the dialog to stay open with a message.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 10, sorted);
        DDX_Control(dx, 11, order);
        DDX_Text(dx, 12, value);
    }
    BOOL OnInitDialog() override {
        CAcUiDialog::OnInitDialog();
        // LBS_SORT orders list 10 without regard to case: b, a, C become a, b, C, so C sits at
        // index 2.
        for (const wchar_t* s : {L"b", L"a", L"C"}) sorted.AddString(s);
        for (const wchar_t* s : {L"x", L"y", L"z"}) order.AddString(s);
        // A prefix search starts after the given index and wraps. From after 0, "a" is found back
        // at 0. From -1, "c" matches C at 2. From after 1, "B" passes C and a and wraps to b at 1.
        // Exact "A" matches a at 0, and "q" gives LB_ERR.
        searches = {sorted.FindString(0, L"a"), sorted.FindString(-1, L"c"), sorted.FindString(1, L"B"),
                    sorted.FindStringExact(-1, L"A"), sorted.FindString(-1, L"q")};
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(13));
        // The range is 0 to 10 from position 5, so the scripted step to 99 ends at 10.
        spin->SetRange32(0, 10);
        spin->SetPos32(5);
        return TRUE;
    }
    // The test expects lastDialog() to report keepsFocus after this answers TRUE.
    LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
    void OnCount() { ++counted; }
    void OnOrderFocus() { events.push_back(L"focus"); }
    void OnOrderDoubleClick() { events.push_back(L"double-click"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CAcUiDialog)
    ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnKeepFocus)
    ON_BN_CLICKED(3, OnCount)
    ON_LBN_SETFOCUS(11, OnOrderFocus)
    ON_LBN_DBLCLK(11, OnOrderDoubleClick)
END_MESSAGE_MAP()

class Dialogs : public HostSession {
protected:
    // The test resources are pushed only for the length of DoModal, so the handle depth is back
    // where it was after each run.
    INT_PTR run(TestDialog& dialog) {
        acDocManager->pushResourceHandle(TestResources().handle());
        const INT_PTR end = dialog.DoModal();
        acDocManager->popResourceHandle();
        return end;
    }
};

TEST_F(Dialogs, ScriptActionsDriveEveryKindOfControl) {
    // Selecting a and C twice toggles each on and off, leaving nothing selected. Dragging z to
    // index 0 gives z, x, y. The double-click selects y. "x7" is refused at the first OK, and " 7
    // " is taken as 7 at the second.
    answers({L"<select 10 a>", L"<select 10 C>", L"<select 10 a>", L"<select 10 C>", L"<drag 11 z 0>",
             L"<double-click 11 y>", L"<up-down 13 99>", L"<click Count>", L"<type 12 x7>", L"<click OK>",
             L"<type 12  7 >", L"<click OK>"});
    TestDialog dialog;
    EXPECT_EQ(run(dialog), IDOK);
    EXPECT_EQ(dialog.value, 7);
    EXPECT_EQ(dialog.counted, 1);
    // The wrapped prefix search: from after item 0 round to it; exact matches ignore case.
    EXPECT_THAT(dialog.searches, ElementsAre(0, 2, 1, 0, LB_ERR));
    EXPECT_THAT(dialog.events, ElementsAre(L"focus", L"double-click"));
    const cadhost::DialogState& s = cadhost::lastDialog();
    EXPECT_TRUE(s.keepsFocus);
    EXPECT_EQ(s.caption, L"Test");
    EXPECT_THAT(s.control(10)->items, ElementsAre(L"a", L"b", L"C"));
    EXPECT_THAT(s.control(10)->selected, ElementsAre(false, false, false));
    EXPECT_THAT(s.control(11)->items, ElementsAre(L"z", L"x", L"y"));
    EXPECT_THAT(s.control(11)->selected, ElementsAre(false, false, true));
    EXPECT_EQ(s.control(13)->position, 10);  // held to the range
    // The refused value kept the dialog open, with a message.
    EXPECT_THAT(cadhost::transcript(), HasSubstr(L"<click OK>\n** Please enter an integer. **\n<type 12  7 >"));
    EXPECT_THAT(cadhost::transcript(), HasSubstr(L"\n[Test]\n  list 10, sorted, multiple selection:\n    [ ] a\n"));
    EXPECT_EQ(dialog.sorted.GetCount(), LB_ERR);  // unbound once the dialog is gone
}

TEST_F(Dialogs, EscEnterAndAnEmptyQueueEndTheDialog) {
    // Each case queues its actions and runs a fresh dialog. Esc, close and Cancel end as IDCANCEL,
    // and an empty line is Enter. A queue with nothing in it ends as cancelled, and none of these
    // is an error.
    const struct {
        std::vector<const wchar_t*> actions;
        INT_PTR end;
    } cases[] = {
        {{L"<esc>"}, IDCANCEL},
        {{L"<close>"}, IDCANCEL},
        {{L"<click Cancel>"}, IDCANCEL},
        {{L""}, IDOK},  // Enter presses the default button
        {{}, IDCANCEL},
    };
    for (const auto& c : cases) {
        for (const wchar_t* a : c.actions) answers({a});
        TestDialog dialog;
        EXPECT_EQ(run(dialog), c.end) << c.actions.size();
        std::wstring why;
        EXPECT_FALSE(cadhost::takeDialogError(why));
    }
    EXPECT_THAT(cadhost::transcript(), HasSubstr(L"\n*Cancel*"));
}

TEST_F(Dialogs, AnActionTheDialogCannotTakeCancelsItAndIsAnError) {
    // Each action names a missing control, item or button, a control of the wrong kind, a drag
    // index out of range, a bad number, plain text or an unknown verb. The dialog cancels before
    // the queued OK, and no input is left pending afterwards, so that OK is dropped as well.
    for (const wchar_t* action : {L"<select 99 a>", L"<click Nope>", L"<select 10 q>", L"<drag 10 a 0>",
                                  L"<type 10 x>", L"<up-down 12 1>", L"<drag 11 x 9>", L"<select x a>", L"hello",
                                  L"<frobnicate 10>", L"<up-down 13 many>"}) {
        answers({action, L"<click OK>"});
        TestDialog dialog;
        EXPECT_EQ(run(dialog), IDCANCEL);
        std::wstring why;
        EXPECT_TRUE(cadhost::takeDialogError(why)) << std::string(action, action + wcslen(action));
        EXPECT_FALSE(cadhost::inputPending());
    }
}

TEST_F(Dialogs, TemplatesComeFromTheResourcesLastPushed) {
    TestDialog dialog;
    // With no resource handle holding template 500, DoModal gives -1.
    EXPECT_EQ(dialog.DoModal(), -1);  // nothing pushed
    // Popping with nothing pushed is counted rather than refused.
    const int pops = cadhost::unbalancedResourcePops();
    acDocManager->popResourceHandle();
    EXPECT_EQ(cadhost::unbalancedResourcePops(), pops + 1);
    acDocManager->pushResourceHandle(TestResources().handle());
    acDocManager->pushResourceHandle(nullptr);
    EXPECT_EQ(cadhost::resourceHandleDepth(), 2);
    EXPECT_EQ(dialog.DoModal(), -1);  // the handle on top has no templates
    acDocManager->popResourceHandle();
    // With the test resources back on top the dialog opens, and with no queued actions it ends as
    // IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    acDocManager->popResourceHandle();
    EXPECT_EQ(cadhost::resourceHandleDepth(), 0);
}

}  // namespace
