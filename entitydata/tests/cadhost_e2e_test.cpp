// End-to-end: cadhost runs the sample entity-data script on the sample curve
// sheet and saves the drawing; a second run on the saved drawing reads every
// value back as it was written.
#include <gmock/gmock.h>

#include "cadhostrun.h"

using ::testing::HasSubstr;

namespace {

TEST(CadhostEntityData, TheSampleScriptsValuesSurviveASaveAndReopen) {
    const std::string saved = ::testing::TempDir() + "entitydata-out.dxf";
    const std::string load = std::string("--load ") + QUENBY_PATH;
    const HostRun first = runCadhost("--open " + std::string(SAMPLE_DIR) + "/curves.dxf " + load +
                                                          " --save " + saved,
                                        fileText(std::string(SAMPLE_DIR) + "/entitydata.scr"));
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_THAT(first.out, HasSubstr("(Ent_getXData ln \"\")\n((\"高程\" 12.5) (\"SURVEY\" \"界址线\"))\n"));
    EXPECT_THAT(first.out,
                HasSubstr("(Ent_getXData sq \"\")\n((\"AREA_MM\" 2500000) (\"CENTRE\" (25.0 -75.0 0.0)) (\"SURVEY\" 4))\n"));
    EXPECT_THAT(first.out, HasSubstr("(Ent_setXData ln \"A<B\" 1)\nnil\n"));
    // The refused name was never registered.
    EXPECT_THAT(fileText(saved), ::testing::Not(HasSubstr("A<B")));

    const HostRun second = runCadhost("--open " + saved + " " + load,
                                         "(setq ln (handent \"16\") sq (handent \"23\"))\n"
                                         "(Ent_getXData ln \"\")\n(Ent_getXData sq \"\")\n(Ent_getXData sq \"survey\")\n");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_THAT(second.out, HasSubstr("\n((\"高程\" 12.5) (\"SURVEY\" \"界址线\"))\n"));
    EXPECT_THAT(second.out, HasSubstr("\n((\"AREA_MM\" 2500000) (\"CENTRE\" (25.0 -75.0 0.0)) (\"SURVEY\" 4))\n"));
    EXPECT_THAT(second.out, HasSubstr("(Ent_getXData sq \"survey\")\n((\"SURVEY\" 4))\n"));
    std::remove(saved.c_str());
}

}  // namespace
