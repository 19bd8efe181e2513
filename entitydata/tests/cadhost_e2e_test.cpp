// End-to-end: cadhost runs the sample entity-data script on the sample curve
// sheet and saves the drawing; a second run on the saved drawing reads every
// value back as it was written.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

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

// Values set on entities the host keeps without understanding (an MTEXT
// and an ELLIPSE from a file) are saved with them and read back.
TEST(CadhostEntityData, ValuesOnKeptEntitiesSurviveASaveAndReopen) {
    const std::string drawing = ::testing::TempDir() + "entitydata-kept.dxf";
    const std::string saved = ::testing::TempDir() + "entitydata-kept-out.dxf";
    std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n"
                              "0\nMTEXT\n5\n20\n8\n0\n10\n500000\n20\n3400000\n40\n2.5\n1\n12.50\n"
                              "0\nELLIPSE\n5\n21\n8\n0\n10\n500000\n20\n3400000\n11\n3\n21\n0\n40\n0.5\n"
                              "0\nENDSEC\n0\nEOF\n";
    const std::string load = std::string("--load ") + QUENBY_PATH;
    const HostRun first = runCadhost("--open " + drawing + " " + load + " --save " + saved,
                                     "(Ent_setXData (handent \"20\") \"SURVEY\" \"label\")\n"
                                     "(Ent_setXData (handent \"21\") \"SURVEY\" 4)\n");
    ASSERT_EQ(first.status, 0) << first.out;
    const HostRun second = runCadhost("--open " + saved + " " + load,
                                      "(Ent_getXData (handent \"20\") \"\")\n(Ent_getXData (handent \"21\") \"\")\n");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_THAT(second.out, HasSubstr("\n((\"SURVEY\" \"label\"))\n"));
    EXPECT_THAT(second.out, HasSubstr("\n((\"SURVEY\" 4))\n"));
    std::remove(drawing.c_str());
    std::remove(saved.c_str());
}

}  // namespace
