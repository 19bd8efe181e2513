// End-to-end: cadhost drives the side menu with the Command.xml shipped beside the plug-in.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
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

// A folder holding a copy of the plug-in, beside which MAKE puts "Command.xml".
template <class Make>
std::string pluginBeside(const std::string& name, Make make) {
    namespace fs = std::filesystem;
    const fs::path dir = tempPath(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(TERRAVALE_PATH, dir / "Terravale.arx");
    make((dir / "Command.xml").string());
    return (dir / "Terravale.arx").string();
}

struct UnusableFile {
    const char* name;
    void (*make)(const std::string& path);
    const char* reason;
};

class SideMenuUnusableFile : public ::testing::TestWithParam<UnusableFile> {};

// A pipe or a folder named Command.xml is refused at once (a pipe would wait
// for a writer for ever), and the message is given once.
TEST_P(SideMenuUnusableFile, IsRefusedAtOnceWithOneMessage) {
    const std::string plugin = pluginBeside("menu", GetParam().make);
    const std::string script = tempPath("sidemenu.scr");
    std::ofstream(script) << "SMenu_T2\n";
    const HostRun r = runShell("timeout 10 " + std::string(CADHOST_PATH) + " --load " + plugin + " --script " + script +
                               " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("Command.xml 无法使用：" + std::string(GetParam().reason)));
    const size_t first = r.out.find("侧边菜单为空。");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("侧边菜单为空。", first + 1), std::string::npos) << r.out;
    EXPECT_THAT(r.out, HasSubstr("tree 1001: (empty)"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SideMenuUnusableFile,
    ::testing::Values(UnusableFile{"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                                   "不是普通文件"},
                      UnusableFile{"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
                                   "不是普通文件"},
                      UnusableFile{"missing", [](const std::string&) {}, "找不到或无法读取"},
                      UnusableFile{"malformed", [](const std::string& p) { std::ofstream(p) << "<M><Commands>"; },
                                   "XML 格式错误"}),
    [](const ::testing::TestParamInfo<UnusableFile>& p) { return std::string(p.param.name); });

// A description holding control characters is shown with them escaped.
TEST(SideMenuThroughCadhost, ADescriptionCannotWriteToTheTerminal) {
    const std::string plugin = pluginBeside("menu", [](const std::string& p) {
        std::ofstream(p) << "<M><Commands><A Cmd=\"DBT\" Description=\"x&#27;[2J&#10;Command: ERASE&#13;&#7;\"/>"
                            "</Commands></M>";
    });
    const HostRun r = runCadhost("--load " + plugin, "SMenu_T2\n<select 1001 A>\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("  static 1002: x\\e[2J\\nCommand: ERASE\\r\\007\n"));
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("\nCommand: ERASE")));
}

}  // namespace
