// The side menu through the host: the plug-in loaded from a folder that holds
// the test's own "Command.xml".
#include "smenupalette.h"

#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "base/wformat.h"
#include "cadhost/modules.h"
#include "cadhost/palettes.h"
#include "cadhost/script.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"

using namespace cadhost;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const char* kMenu =
    "<Menu><Commands>"
    "<地形 Description=\"地形工具\"><读取高程 Cmd=\"DBT\" Description=\"读取高程说明\"/><无说明 Cmd=\"DBT\"/></地形>"
    "<无命令 Description=\"没有命令\"/>"
    "</Commands></Menu>";

class SideMenu : public ::testing::Test {
protected:
    // Loads a copy of the plug-in from a folder of its own with MENU as its
    // "Command.xml" (none when MENU is null).
    void load(const char* menu) {
        namespace fs = std::filesystem;
        // The folder is named after the running test, so no test sees another's "Command.xml"; for
        // a parameterised test the name holds a "/", and create_directories makes the nested
        // folder.
        const fs::path dir = fs::path(::testing::TempDir()) /
                             ("smenu_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        // A rerun in the same temporary directory finds the earlier copy; without
        // overwrite_existing, copy_file would throw.
        fs::copy_file(TERRAVALE_PATH, dir / "Terravale.arx", fs::copy_options::overwrite_existing);
        // A file left by an earlier run is removed first, so a null MENU really leaves the plug-in
        // with no file; removing a missing file is no error.
        fs::remove(dir / "Command.xml");
        // Written in binary so the UTF-8 bytes of the menu reach the file unchanged.
        if (menu) std::ofstream(dir / "Command.xml", std::ios::binary) << menu;
        startSession();
        std::wstring error;
        module = loadModule((dir / "Terravale.arx").string(), error);
        ASSERT_NE(module, nullptr) << cadhost::toUtf8(error);
        // Clears what loading printed, so a test that unloads before any run can expect an empty
        // transcript.
        clearTranscript();
    }
    void TearDown() override { endSession(); }

    // Returns only what this script printed, as UTF-8; a failed script is reported without
    // stopping the test.
    std::string run(const std::string& script) {
        clearTranscript();
        const ScriptResult r = runScript(cadhost::fromUtf8(script));
        EXPECT_TRUE(r.ok) << cadhost::toUtf8(r.error);
        return cadhost::toUtf8(transcript());
    }
    // With other than one set, the count is returned instead, so a mismatch shows up in the
    // failure message.
    static std::string drawing() {
        const auto sets = paletteSets();
        return sets.size() == 1 ? cadhost::toUtf8(sets[0].drawing) : "palette sets: " + std::to_string(sets.size());
    }

    Module* module = nullptr;
};

// The folder is drawn collapsed ("+") with image 2, the item without a command as a leaf with
// image 1, and the description box starts empty.
TEST_F(SideMenu, OpensDockedWithTheTreeOfTheFile) {
    load(kMenu);
    run("SMenu_T2\n");
    const auto sets = paletteSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].title, L"KVT 命令");
    EXPECT_EQ(sets[0].name, L"KVT 工具");
    EXPECT_TRUE(sets[0].visible);
    EXPECT_FALSE(sets[0].floating);
    EXPECT_EQ(sets[0].opacity, 100);
    EXPECT_EQ(drawing(),
              "\n[KVT 命令]\n  palette 命令:\n  tree 1001:\n    [2] + 地形\n    [1] 无命令\n  static 1002: ");
}

// Selecting a child expands its folder; the box shows the description, or the caption when there
// is none, and a folder shows its own description.
TEST_F(SideMenu, SelectingShowsTheDescriptionOrTheCaption) {
    load(kMenu);
    const std::string out = run("SMenu_T2\n<select 1001 读取高程>\n<select 1001 无说明>\n<select 1001 地形>\n");
    EXPECT_THAT(out, HasSubstr("\n    [3] - 地形\n      [0] 读取高程 (selected)\n      [1] 无说明\n    [1] 无命令\n"
                               "  static 1002: 读取高程说明"));
    EXPECT_THAT(out, HasSubstr("      [0] 无说明 (selected)\n    [1] 无命令\n  static 1002: 无说明"));
    EXPECT_THAT(out, HasSubstr("    [3] - 地形 (selected)\n      [1] 读取高程\n      [1] 无说明\n    [1] 无命令\n"
                               "  static 1002: 地形工具"));
}

// A double click types two Esc characters and Enter on the command line, cancelling twice before
// the item's command runs, then gives focus back to the drawing view.
TEST_F(SideMenu, DoubleClickRunsTheItemsCommandFromTheCommandLine) {
    load(kMenu);
    run("SMenu_T2\n");
    const size_t before = commandLineCharacters().size();
    const std::string out = run("<double-click 1001 读取高程>\n");
    EXPECT_THAT(out, HasSubstr("Command: *Cancel*\nCommand: *Cancel*\n"));
    EXPECT_THAT(out, HasSubstr("Command: DBT"));
    EXPECT_EQ(commandLineCharacters().substr(before), L"\x1b\x1b\r");
    EXPECT_EQ(focusedWindow(), L"drawing view");
}

// Neither an item without Cmd nor a folder types anything, and focus stays on the tree (control
// 1001).
TEST_F(SideMenu, DoubleClickOnAnItemWithoutCommandRunsNothing) {
    load(kMenu);
    run("SMenu_T2\n");
    const size_t before = commandLineCharacters().size();
    const std::string out = run("<double-click 1001 无命令>\n<double-click 1001 地形>\n");
    EXPECT_THAT(out, Not(HasSubstr("Command:")));
    EXPECT_EQ(commandLineCharacters().size(), before);
    EXPECT_EQ(focusedWindow(), L"control 1001");
}

// After closing, two further runs show the one set again, visible and drawn exactly as before,
// with no item added twice.
TEST_F(SideMenu, RunningAgainShowsTheSameSetWithEveryItemOnce) {
    load(kMenu);
    run("SMenu_T2\n");
    const std::string first = drawing();
    const std::string out = run("<close>\nSMenu_T2\nSMenu_T2\n");
    EXPECT_THAT(out, HasSubstr("[KVT 命令] closed"));
    EXPECT_EQ(drawing(), first);
    EXPECT_TRUE(paletteSets()[0].visible);
}

TEST_F(SideMenu, UnloadingTakesThePaletteSetDown) {
    load(kMenu);
    run("SMenu_T2\n");
    clearTranscript();
    ASSERT_TRUE(unloadModule(module));
    EXPECT_TRUE(paletteSets().empty());
    EXPECT_EQ(transcript(), L"\n[KVT 命令] closed");
}

// No set exists before the first run, so unloading writes nothing.
TEST_F(SideMenu, UnloadingBeforeTheFirstRunTakesNoStep) {
    load(kMenu);
    EXPECT_TRUE(unloadModule(module));
    EXPECT_EQ(transcript(), L"");
}

// Asked for 320 x 450, the set keeps the width but its height is held to 400.
TEST_F(SideMenu, ResizingIsHeldToTheSetsLimits) {
    load(kMenu);
    run("SMenu_T2\n<resize KVT 命令 320 450>\n");
    ASSERT_EQ(paletteSets().size(), 1u);
    EXPECT_EQ(paletteSets()[0].width, 320);
    EXPECT_EQ(paletteSets()[0].height, 400);
}

// The layout in this process: the palette set made as SMenu_T2 makes it.
class SideMenuLayout : public ::testing::Test {
protected:
    // Builds the set directly in this process, as the command does, to measure its controls.
    void SetUp() override {
        startSession();
        CreateSMenuPaletteSet(acedGetAcadFrame());
        ASSERT_NE(g_pSMenuPaletteSet, nullptr);
        palette = g_pSMenuPaletteSet->GetPalette(0);
        ASSERT_NE(palette, nullptr);
        // Control 1001 is the tree; any other child is taken as the description box.
        for (cadhost::HostWnd* child : palette->hostChildren())
            (child->GetDlgCtrlID() == 1001 ? tree : box) = child;
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(box, nullptr);
    }
    void TearDown() override {
        DestroySMenuPaletteSet();
        endSession();
    }
    // X, Y, width and height of CONTROL in the palette.
    std::array<LONG, 4> place(const cadhost::HostWnd* control) const {
        CRect r, p;
        control->GetWindowRect(&r);
        palette->GetWindowRect(&p);
        return {r.left - p.left, r.top - p.top, r.Width(), r.Height()};
    }
    std::array<LONG, 2> paletteSize() const {
        CRect c;
        palette->GetClientRect(&c);
        return {c.Width(), c.Height()};
    }

    CAdUiPalette* palette = nullptr;
    cadhost::HostWnd* tree = nullptr;
    cadhost::HostWnd* box = nullptr;
};

using Place = std::array<LONG, 4>;

// At 250 x 500 the box keeps 67 high at the bottom (500 - 67 = 433); the tree fills the rest above
// it, with a 3 gap: 500 - 7 - 67 - 3 = 423 high, 250 - 7 = 243 wide.
TEST_F(SideMenuLayout, FillsTheSetWithTheTreeAboveTheDescription) {
    EXPECT_EQ(paletteSize(), (std::array<LONG, 2>{250, 500}));
    EXPECT_EQ(place(tree), (Place{7, 7, 243, 423}));
    EXPECT_EQ(place(box), (Place{7, 433, 243, 67}));
}

// At 300 x 350 the tree is 350 - 7 - 67 - 3 = 273 high; the two controls are repainted twice in
// all.
TEST_F(SideMenuLayout, FollowsThePalettesSize) {
    const int before = tree->hostInvalidations() + box->hostInvalidations();
    palette->MoveWindow(0, 0, 300, 350);
    EXPECT_EQ(place(tree), (Place{7, 7, 293, 273}));
    EXPECT_EQ(place(box), (Place{7, 283, 293, 67}));
    EXPECT_EQ(tree->hostInvalidations() + box->hostInvalidations(), before + 2);
}

TEST_F(SideMenuLayout, DescriptionTakesTheTreesFont) {
    ASSERT_NE(tree->GetFont(), nullptr);
    EXPECT_EQ(box->GetFont(), tree->GetFont());
}

// A requested size and the size the set is held to.
struct Resize {
    int width, height;
    std::array<LONG, 2> held;
};

class SideMenuResize : public SideMenuLayout, public ::testing::WithParamInterface<Resize> {};

TEST_P(SideMenuResize, IsHeldToTheLimitsAndThePaletteFollows) {
    ASSERT_TRUE(resizePaletteSet(L"KVT 命令", GetParam().width, GetParam().height));
    const auto sets = paletteSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ((std::array<LONG, 2>{sets[0].width, sets[0].height}), GetParam().held);
    EXPECT_EQ(paletteSize(), GetParam().held);
    // The box always sits 67 high at the bottom, as wide as the set less 7.
    EXPECT_EQ(place(box), (Place{7, GetParam().held[1] - 67, GetParam().held[0] - 7, 67}));
}

// The cases hold the width between 250 and 400 and the height at 400: 100 x 100 becomes 250 x 400,
// 1000 x 1000 becomes 400 x 400, and a zero width is raised to 250.
INSTANTIATE_TEST_SUITE_P(Sizes, SideMenuResize,
                         ::testing::Values(Resize{300, 400, {300, 400}}, Resize{100, 100, {250, 400}},
                                           Resize{1000, 1000, {400, 400}}, Resize{0, 450, {250, 400}}));

// Both an unknown title and a negative width make the call fail, though a zero width is accepted
// and raised.
TEST_F(SideMenuLayout, ResizingNoSuchSetFails) {
    EXPECT_FALSE(resizePaletteSet(L"none", 300, 400));
    EXPECT_FALSE(resizePaletteSet(L"KVT 命令", -1, 400));
}

struct BadMenu {
    const char* name;
    const char* file;  // null: no file
    const char* reason;
};

class SideMenuBadFile : public SideMenu, public ::testing::WithParamInterface<BadMenu> {};

// Each unusable file gives its reason, the empty-menu message and an empty tree.
TEST_P(SideMenuBadFile, SaysWhyAndOpensEmpty) {
    load(GetParam().file);
    const std::string out = run("SMenu_T2\n");
    EXPECT_THAT(out, HasSubstr("Command.xml 无法使用：" + std::string(GetParam().reason)));
    EXPECT_THAT(out, HasSubstr("。侧边菜单为空。"));
    EXPECT_THAT(drawing(), HasSubstr("tree 1001: (empty)"));
}

// A malformed file's reason names the line of the error; a file without a Commands element has its
// own reason.
INSTANTIATE_TEST_SUITE_P(Files, SideMenuBadFile,
                         ::testing::Values(BadMenu{"missing", nullptr, "找不到或无法读取"},
                                           BadMenu{"malformed", "<M><Commands><A></M>", "XML 格式错误（第 1 行）"},
                                           BadMenu{"nomenu", "<M><Other/></M>", "没有 Commands 元素"}),
                         [](const ::testing::TestParamInfo<BadMenu>& p) { return std::string(p.param.name); });

}  // namespace
