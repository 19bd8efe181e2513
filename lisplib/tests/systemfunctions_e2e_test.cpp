// End-to-end: cadhost runs the sample system script with the function library
// in a temporary folder of its own; the transcript shows every answer and the
// copies are made there.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "cadhostrun.h"
#include "tempfolder.h"

using ::testing::HasSubstr;

namespace {

TEST(CadhostSystem, TheSampleScriptAnswersInItsOwnFolder) {
    TempFolder dir;
    dir.write("a.txt", "a");
    dir.write("b.txt", "b");
    dir.folder("copies");
    const HostRun r = runShell("sh -c 'cd \"" + dir.path() + "\" && " + CADHOST_PATH + " --open " + SAMPLE_DIR +
                               "/site.dxf --load " + AMBREL_PATH + " --script " + SAMPLE_DIR + "/system.scr' 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string& out = r.out;
    const std::string& d = dir.path();
    EXPECT_THAT(out, HasSubstr("(Sys_SearchPath 1 nil)\n(\"/usr\" \"/no/such/folder\")\n"));
    EXPECT_THAT(out, HasSubstr("(Sys_SearchPath 2 '(\"copies\" \"missing\"))\n(\"copies;\")\n"));
    EXPECT_THAT(out, HasSubstr("(getenv \"ACAD\")\n\"copies;\"\n"));
    EXPECT_THAT(out, HasSubstr("(simDos_clipboard \"高程点\")\n\"地形图\"\n"));
    EXPECT_THAT(out, HasSubstr("(cadhost-clipboard)\n\"高程点\"\n"));
    EXPECT_THAT(out, HasSubstr("(simDos_username)\n\""));
    // Paths are answered with backslashes, printed doubled.
    std::string p;
    for (char ch : d) p += ch == '/' ? std::string("\\\\") : std::string(1, ch);
    EXPECT_THAT(out, HasSubstr("(simDos_attrib \"*.TXT\")\n((\"" + p + "\\\\a.txt\" . 2) (\"" + p + "\\\\b.txt\" . 2))\n"));
    EXPECT_THAT(out, HasSubstr("(simDos_copy \"*.txt\" \"copies\\\\\")\nT\n"));
    EXPECT_THAT(out, HasSubstr("2个文件不能都复制到同一个文件 \"one.txt\"\nnil\n"));
    EXPECT_THAT(out, HasSubstr("((\"" + p + "\\\\copies\\\\a.txt\" . 2) (\"" + p + "\\\\copies\\\\b.txt\" . 2))\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "one.txt"));
}

}  // namespace
