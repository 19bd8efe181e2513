// End-to-end: cadhost runs the sample dialog script against the function
// library on the sample survey sheet; a script action that names no control
// of the open dialog stops the run.
#include <gmock/gmock.h>

#include <fstream>
#include <string>

#include "cadhostrun.h"

using ::testing::HasSubstr;

namespace {

// Each expectation finds a stretch of the host's transcript: a dialog's dump, an action in angle
// brackets, then the answer the call printed.
TEST(CadhostDialogs, TheSampleScriptDrivesEveryDialog) {
    const HostRun r = runCadhost(std::string("--open ") + SAMPLE_DIR + "/site.dxf --load " + AMBREL_PATH +
                                 " --script " + SAMPLE_DIR + "/dialogs.scr");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("\n[样本高程]\n  list 110, multiple selection:\n    [ ] 4.814\n"));
    EXPECT_THAT(r.out, HasSubstr("  static 111: 样本共有63项.\n  static 112: 平均高程:5.521.\n"));
    EXPECT_THAT(r.out, HasSubstr("<click 确定>\n<Selection set: "));
    // A refused integer prints its message while the dialog stays open; the following <esc>
    // answers nil.
    EXPECT_THAT(r.out, HasSubstr("<click 确定>\n** Please enter an integer. **\n<esc>\nnil\n"));
    EXPECT_THAT(r.out, HasSubstr("<click 确定>\n(\"JQX\" \"DGX\" \"GCD\")\n"));
    EXPECT_THAT(r.out, HasSubstr("<click 确定>\n0\n"));
    EXPECT_THAT(r.out, HasSubstr("    [x] GCD\n"));
    EXPECT_THAT(r.out, HasSubstr("<click 确定>\n\"GCD\"\n"));
    EXPECT_THAT(r.out, HasSubstr("<double-click 119 DGX>\n\"DGX\"\n"));
    EXPECT_THAT(r.out, HasSubstr("<click 取消>\nnil"));
}

TEST(CadhostDialogs, AnActionNamingNoControlStopsTheScript) {
    const std::string script = ::testing::TempDir() + "dialog-error.scr";
    // The first line opens a list dialog titled "t" and the second clicks a button it does not
    // have; the third line must never run.
    std::ofstream(script) << "(simDos_listbox \"t\" \"p\" '(\"a\"))\n<click 好>\n(simDos_listbox \"t\" \"p\" '(\"a\"))\n";
    const HostRun r = runCadhost(std::string("--load ") + AMBREL_PATH + " --script " + script);
    // The run exits with status 1, naming the dialog, the missing button and where in the script
    // the call was made.
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr("<click 好>\n; error: the dialog \"t\" has no button \"好\""));
    EXPECT_THAT(r.out, HasSubstr("dialog-error.scr:1:"));
    // No Command prompt may follow the failing click, which shows the script stopped there.
    EXPECT_EQ(r.out.find("Command:", r.out.find("<click 好>")), std::string::npos);
}

}  // namespace
