// UI_OptionMigrate: strings moved between the two lists, reordered, reset,
// and the answers of each end of the dialog.
#include "dialogfixture.h"

using namespace cadhost;
using ::testing::ElementsAre;

namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// Folds success and failure into one string, so an expected answer could also be an error text;
// nil prints as "nil".
std::wstring Printed(const LispEvalResult& r) { return r.ok ? printLisp(r.value) : L"error: " + r.error; }

TEST_F(LibraryDialogs, StringsMoveBetweenTheListsAndComeBackInTheRightListsOrder) {
    const wchar_t* abc = L"(UI_OptionMigrate \"选\" \"提示语\" '(\"b\" \"a\" \"c\") nil)";
    const wchar_t* xy = L"(UI_OptionMigrate \"T\" \"P\" '(\"b\" \"a\") '(\"x\" \"y\"))";
    // The left list starts sorted with its first item selected, and selecting toggles. In abc, "a"
    // is preselected, so selecting "c" and adding moves both, and 确定 answers ("a" "c"). Selecting
    // "a" instead deselects it, nothing moves, and 确定 on an empty right list answers 0. A drag to
    // index 0 reorders the answer. 重置 restores the right list as passed. 取消, esc or running out of
    // actions answer nil. A duplicate "x" moved across is kept twice.
    const struct {
        const wchar_t* form;
        std::initializer_list<const wchar_t*> actions;
        const wchar_t* answer;
    } cases[] = {
        {abc, {L"<select 107 c>", L"<click 添加 >>>", L"<click 确定>"}, L"(\"a\" \"c\")"},
        {abc, {L"<select 107 c>", L"<click 添加 >>>", L"<drag 109 c 0>", L"<click 确定>"}, L"(\"c\" \"a\")"},
        {abc, {L"<click 确定>"}, L"0"},
        {abc, {L"<select 107 a>", L"<click 添加 >>>", L"<click 确定>"}, L"0"},  // nothing selected, nothing moved
        {abc, {L"<select 107 c>", L"<click 添加 >>>", L"<click 取消>"}, L"nil"},
        {abc, {L"<select 107 c>", L"<click 添加 >>>", L"<esc>"}, L"nil"},
        {abc, {L"<select 107 c>", L"<click 添加 >>>"}, L"nil"},
        {xy, {L"<click 确定>"}, L"(\"x\" \"y\")"},
        {xy, {L"<click 添加 >>>", L"<drag 109 y 0>", L"<click 重置>", L"<click 确定>"}, L"(\"x\" \"y\")"},
        {xy, {L"<select 109 x>", L"<click << 移除>", L"<click << 移除>", L"<click 确定>"}, L"(\"y\")"},
        {L"(UI_OptionMigrate \"T\" \"P\" '(\"x\") '(\"x\"))", {L"<click 添加 >>>", L"<click 确定>"},
         L"(\"x\" \"x\")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Printed(call(c.form, c.actions)), c.answer) << Narrow(c.form);
        // No case may leave a scripted action unused for the next call.
        EXPECT_FALSE(inputPending());
    }
}

TEST_F(LibraryDialogs, TheMigrateDialogShowsBothListsAndOneMoveButtonAtATime) {
    // Adding moves the preselected "A", the first of the sorted left list, to the right. Removing
    // "y" sends it back into the left list's sorted place, as the checks below show.
    ASSERT_TRUE(call(L"(UI_OptionMigrate \"选\" \"提示语\" '(\"b\" \"A\" \"AB\" \"c\") '(\"y\" \"x\"))",
                     {L"<click 添加 >>>", L"<select 109 y>", L"<click << 移除>", L"<esc>"})
                    .ok);
    const DialogState& d = lastDialog();
    EXPECT_EQ(d.caption, L"选");
    EXPECT_EQ(d.control(105)->text, L"提示语");
    // A went right; y came back to its sorted place on the left.
    EXPECT_THAT(d.control(107)->items, ElementsAre(L"AB", L"b", L"c", L"y"));
    EXPECT_THAT(d.control(109)->items, ElementsAre(L"x", L"A"));
    // After a selection on the right, button 101 is off and 103 is on; the second call below shows
    // the reverse after a selection on the left.
    EXPECT_FALSE(d.control(101)->enabled);
    EXPECT_TRUE(d.control(103)->enabled);
    EXPECT_EQ(d.control(107)->font, L"Arial");
    EXPECT_EQ(d.control(109)->font, L"Arial");
    EXPECT_TRUE(d.keepsFocus);
    // At the start: the left list sorted with its first item selected, "<< 移除" off.
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"\n  button 103: << 移除 (disabled)\n  static 105: 提示语\n"
                                                   L"  list 107, sorted, multiple selection:\n    [x] A\n"));
    // Choosing on the left again switches the buttons back and clears the right list's choice.
    ASSERT_TRUE(call(L"(UI_OptionMigrate \"T\" \"P\" '(\"a\") '(\"x\"))", {L"<select 109 x>", L"<select 107 a>", L"<esc>"}).ok);
    EXPECT_TRUE(lastDialog().control(101)->enabled);
    EXPECT_FALSE(lastDialog().control(103)->enabled);
    // The right list's only item ends up unselected.
    EXPECT_THAT(lastDialog().control(109)->selected, ElementsAre(false));
}

// Wrong arities and types each answer nil with ok and open no dialog: a non-string item, a missing
// or extra argument, a non-list right list, a numeric prompt, an empty left list, no arguments.
TEST_F(LibraryDialogs, MalformedMigrateCallsGiveNoAnswerAndNoDialog) {
    const int runs = dialogsRun();
    for (const wchar_t* form : {
             L"(UI_OptionMigrate \"T\" \"P\" '(\"a\" 1) nil)", L"(UI_OptionMigrate \"T\" \"P\" '(\"a\"))",
             L"(UI_OptionMigrate \"T\" \"P\" '(\"a\") nil 1)", L"(UI_OptionMigrate \"T\" \"P\" '(\"a\") '(2))",
             L"(UI_OptionMigrate \"T\" \"P\" '(\"a\") \"b\")", L"(UI_OptionMigrate \"T\" 1 '(\"a\") nil)",
             L"(UI_OptionMigrate \"T\" \"P\" nil nil)", L"(UI_OptionMigrate)"}) {
        const LispEvalResult r = call(form, {});
        EXPECT_TRUE(r.ok && r.value.isNil()) << Narrow(form);
    }
    EXPECT_EQ(dialogsRun(), runs);
}

}  // namespace
