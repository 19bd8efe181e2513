// End-to-end: cadhost drives the side menu with the Command.xml shipped beside the plug-in.
#include <gmock/gmock.h>

#include <string>

#include "cadhostrun.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

TEST(SideMenuThroughCadhost, TheSampleScriptSelectsRunsAndClosesTheMenu) {
    const HostRun r = runCadhost(std::string("--load ") + TERRAVALE_PATH + " --script " + SAMPLE_DIR + "/sidemenu.scr");
    EXPECT_EQ(r.status, 0) << r.out;
    // Opened docked, with the shipped menu's three folders.
    EXPECT_THAT(r.out, HasSubstr("\nCommand: SMenu_T2\n[KVT 命令]\n  palette 命令:\n  tree 1001:\n"
                                 "    [2] + 地形\n    [2] + 高程点\n    [2] + 其他\n  static 1002: \n"));
    // A selected item shows its description.
    EXPECT_THAT(r.out, HasSubstr("    [3] - 高程点\n      [0] 注记定高程 (selected)\n      [1] 整理图层\n    [2] + 其他\n"
                                 "  static 1002: 按文字注记设置高程点圆的高程\n"));
    // A double click runs the item's command, after two Esc characters.
    EXPECT_THAT(r.out, HasSubstr("<double-click 1001 空命令>\nCommand: *Cancel*\nCommand: *Cancel*\n"));
    EXPECT_THAT(r.out, HasSubstr("  static 1002: 不做任何事\nCommand: DBT\n"));
    // A folder runs nothing.
    EXPECT_THAT(r.out, HasSubstr("<double-click 1001 地形>\n[KVT 命令]"));
    EXPECT_THAT(r.out, HasSubstr("  static 1002: 由等高线和高程点构成的地形模型\n<expand 1001 地形>\n"));
    // Shown again after closing: still one set whose items appear once.
    EXPECT_THAT(r.out, HasSubstr("<close>\n[KVT 命令] closed\nCommand: SMenu_T2\n[KVT 命令]\n"));
    // The plug-in unloads when cadhost ends, and takes the set down.
    EXPECT_THAT(r.out, EndsWith("\n[KVT 命令] closed"));
}

TEST(SideMenuThroughCadhost, AnActionWithoutAnOpenPaletteStopsTheScript) {
    const std::string path = ::testing::TempDir() + "sidemenu_noset.scr";
    FILE* f = fopen(path.c_str(), "w");
    fputs("<select 1001 地形>\n", f);
    fclose(f);
    const HostRun r = runCadhost(std::string("--load ") + TERRAVALE_PATH + " --script " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("; error: \"<select 1001 地形>\": no dialog or palette is open"));
}

}  // namespace
