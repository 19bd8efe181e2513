// End-to-end: cadhost runs scripts against the terrain plug-in as a user would.
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cadhostrun.h"

namespace {

const std::string kLoad = std::string("--load ") + TERRAVALE_PATH;

TEST(CadhostTerrain, CommandAndFunctionAnswerInEveryDrawing) {
    HostRun r = runCadhost(kLoad, "DBT\n(GetZ)\nNEW\nDBT\n(GetZ)\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\nCommand: DBT\nCommand: (GetZ)\nnil\nCommand: NEW\nCommand: DBT\nCommand: (GetZ)\nnil\n");
}

// cadhost run with ARGS on SCRIPT ends with status 1 and says MESSAGE.
void ExpectFailure(const std::string& args, const std::string& script, const std::string& message) {
    const HostRun r = runCadhost(args, script);
    EXPECT_EQ(r.status, 1) << message;
    EXPECT_THAT(r.out, ::testing::HasSubstr(message));
}

TEST(CadhostTerrain, WithoutThePluginItsNamesAreUnknown) {
    ExpectFailure("", "(GetZ)\n", "; error: no function definition: GETZ");
    ExpectFailure("", "DBT\n", "Unknown command \"DBT\"");
}

TEST(CadhostTerrain, BadArgumentsAndMissingFilesFailClearly) {
    ExpectFailure("--bogus", "", "unknown argument --bogus");
    ExpectFailure("--load /nonexistent.arx", "", "cannot load /nonexistent.arx");
}

}  // namespace

namespace {

// The README's main job: the sample sheet, the script, a labelled copy.
TEST(CadhostTerrain, TheMainJobLabelsTheSampleAndSavesIt) {
    const std::string out = ::testing::TempDir() + "site-labelled.dxf";
    std::remove(out.c_str());
    const std::string script = std::string(SAMPLE_DIR) + "/main.scr";
    std::ifstream in(script);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    HostRun r = runCadhost("--open " + std::string(SAMPLE_DIR) + "/site.dxf " + kLoad + " --save " + out, text);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("当前地形图层为: TERRAIN, 比例: 1:1000, 字高1.50"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("可设置高程点的线长为: 120.97m"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("\n((500200.0 3.4001e+06 11"));  // GetZ's elevations
    std::ifstream saved(out);
    const std::string dxf((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_THAT(dxf, ::testing::HasSubstr("\ngcd\n"));  // the labels' groups
    std::remove(out.c_str());
}

}  // namespace

namespace {

// A grid far coarser than the boundary, or over a boundary so large that its
// arithmetic would overflow, answers nil; the host carries on.
TEST(CadhostTerrain, HugeMeshSpacingsAnswerNil) {
    const HostRun r = runCadhost("--open " + std::string(SAMPLE_DIR) + "/curves.dxf " + kLoad,
                                 "(Geo_Meshing2 (handent \"23\") \"\" 0.0 0.0 1e160)\n"
                                 "(Geo_Meshing2 (handent \"23\") \"\" 0.0 0.3 1e15)\nDBT\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("1e160)\nnil\n"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("1e15)\nnil\n"));
    EXPECT_THAT(r.out, ::testing::EndsWith("1e15)\nnil\nCommand: DBT\n"));
}

}  // namespace
