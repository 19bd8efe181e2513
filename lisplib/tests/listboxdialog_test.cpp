// simDos_listbox: the list dialog's preselection, its ends and its answers.
#include "dialogfixture.h"

using namespace cadhost;
using ::testing::ElementsAre;

namespace {

// Converts each wide character to char one at a time, which keeps ASCII text as is; the result
// only labels failure messages.
std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// Each case runs one form against a scripted list of user actions, then checks both the answer and
// which item the dialog drew as selected before any action ran. For example, preselecting "z"
// matches no item, so the case expects "b", the first item, to be drawn selected and to be
// answered on 确定.
TEST_F(LibraryDialogs, TheListDialogAnswersTheChosenString) {
    const struct {
        const wchar_t* form;
        // Actions are fed to the dialog in order. With an empty list the dialog ends unanswered.
        // An empty string after a selection ends it with the selected item as the answer, just
        // like the double-click.
        std::initializer_list<const wchar_t*> actions;
        const wchar_t* preselected;  // null: nothing
        const wchar_t* answer;       // null: nil
    } cases[] = {
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\"))", {L"<click 确定>"}, nullptr, nullptr},
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\"))", {L"<double-click 119 a>"}, nullptr, L"a"},
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\"))", {L"<select 119 a>", L""}, nullptr, L"a"},
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\") \"a\")", {L"<click 确定>"}, L"a", L"a"},
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\") \"z\")", {L"<click 确定>"}, L"b", L"b"},
        // The whole list is searched, the first item too; an equal item before a prefix.
        {L"(simDos_listbox \"t\" \"p\" '(\"Ab\" \"Ac\") \"A\")", {L"<click 确定>"}, L"Ab", L"Ab"},
        {L"(simDos_listbox \"t\" \"p\" '(\"a\" \"b\") \"A\")", {L"<click 确定>"}, L"a", L"a"},
        {L"(simDos_listbox \"t\" \"p\" '(\"ab\" \"a\") \"a\")", {L"<click 确定>"}, L"a", L"a"},
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\") \"a\")", {L"<click 取消>"}, L"a", nullptr},
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\") \"a\")", {L"<esc>"}, L"a", nullptr},
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\") \"a\")", {L"<close>"}, L"a", nullptr},
        {L"(simDos_listbox \"t\" \"p\" '(\"b\" \"a\") \"a\")", {}, L"a", nullptr},
        {L"(simDos_listbox \"t\" \"p\" '(nil))", {L"<click 确定>"}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Clearing first makes transcript() hold only this case's drawing; otherwise the search
        // for "\n[t]" below would land on an earlier case's dialog.
        clearTranscript();
        const LispEvalResult r = call(c.form, c.actions);
        // ok only means evaluation succeeded, and a nil answer is still ok, so the answer is
        // checked on its own below.
        ASSERT_TRUE(r.ok) << Narrow(c.form) << Narrow(r.error);
        if (c.answer) EXPECT_EQ(r.value.text, c.answer) << Narrow(c.form);
        else EXPECT_TRUE(r.value.isNil()) << Narrow(c.form);
        // The list control must exist in every case, including the '(nil) list, so a dialog was
        // opened for it.
        const DialogControlState* list = lastDialog().control(119);
        ASSERT_NE(list, nullptr);
        // The preselection is what the dialog showed first.
        const std::wstring drawn = transcript();
        // The opening drawing runs from the caption line to the first button line, so a selection
        // made later by an action is not counted. If no button line follows, npos - first is huge
        // and substr takes the rest.
        const size_t first = drawn.find(L"\n[t]");
        const std::wstring opening = drawn.substr(first, drawn.find(L"\n  button", first) - first);
        if (c.preselected) EXPECT_NE(opening.find(L"[x] " + std::wstring(c.preselected)), std::wstring::npos) << Narrow(c.form);
        else EXPECT_EQ(opening.find(L"[x]"), std::wstring::npos) << Narrow(c.form);
    }
    // These checks see only the last case's dialog: caption and prompt come from the first two
    // arguments.
    EXPECT_EQ(lastDialog().caption, L"t");
    EXPECT_EQ(lastDialog().control(120)->text, L"p");
    EXPECT_TRUE(lastDialog().keepsFocus);
}

// Items keep the caller's order rather than being sorted, and with no fourth argument the first
// item "b" is drawn unselected.
TEST_F(LibraryDialogs, TheListDialogShowsTheCallersOrder) {
    ASSERT_TRUE(call(L"(simDos_listbox \"标题\" \"选一个\" '(\"b\" \"a\" \"c\"))", {L"<esc>"}).ok);
    EXPECT_THAT(lastDialog().control(119)->items, ElementsAre(L"b", L"a", L"c"));
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"\n[标题]\n  static 120: 选一个\n  list 119:\n    [ ] b\n"));
}

// Each malformed form (a nil list, a non-string item, a non-string preselection, a missing prompt,
// an extra argument, no arguments) still evaluates ok and answers nil. The unchanged dialogsRun()
// count shows that none of them opened a dialog.
TEST_F(LibraryDialogs, WrongListCallsAnswerNilWithoutADialog) {
    const int runs = dialogsRun();
    for (const wchar_t* form : {L"(simDos_listbox \"t\" \"p\" nil)", L"(simDos_listbox \"t\" \"p\" '(\"a\" 1))",
                                L"(simDos_listbox \"t\" \"p\" '(\"a\") 1)", L"(simDos_listbox \"t\" '(\"a\"))",
                                L"(simDos_listbox \"t\" \"p\" '(\"a\") \"a\" \"b\")", L"(simDos_listbox)"}) {
        const LispEvalResult r = call(form, {});
        EXPECT_TRUE(r.ok && r.value.isNil()) << Narrow(form);
    }
    EXPECT_EQ(dialogsRun(), runs);
}

// Naming control 107, which this dialog lacks, fails the whole evaluation with an error naming the
// id, and no scripted input is left pending for a later call.
TEST_F(LibraryDialogs, AnActionNamingNoControlFailsTheCall) {
    const LispEvalResult r = call(L"(simDos_listbox \"t\" \"p\" '(\"a\"))", {L"<select 107 a>", L"<click 确定>"});
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, ::testing::HasSubstr(L"no control 107"));
    EXPECT_FALSE(inputPending());
}

}  // namespace
