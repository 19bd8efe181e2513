// End-to-end: cadhost runs the sample script of the geometry, sort and string
// functions on the sample curve sheet and saves the mesh lines it drew.
#include <gmock/gmock.h>

#include "cadhostrun.h"

using ::testing::HasSubstr;

namespace {

TEST(CadhostGeometry, TheSampleScriptAnswersAndItsMeshIsSaved) {
    const std::string saved = ::testing::TempDir() + "geometry-out.dxf";
    const HostRun r = runCadhost(
                                    "--open " + std::string(SAMPLE_DIR) + "/curves.dxf --load " + AMBREL_PATH +
                                        " --save " + saved,
                                    fileText(std::string(SAMPLE_DIR) + "/geometry.scr"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("(Geo_Centroid sq)\n((25.0 -75.0 0.0) 2500.0)\n"));
    EXPECT_THAT(r.out, HasSubstr("\n(50.0 50.0 5.0)\n"));
    EXPECT_THAT(r.out, HasSubstr("\n(\"第9页\" \"第10页\" \"第100页\")\n"));
    EXPECT_THAT(r.out, HasSubstr("\n(\"高程\" \"等高线\" \"点\")\n"));
    EXPECT_THAT(r.out, HasSubstr("\n\"DGX-1,DGX-2\"\n"));
    EXPECT_THAT(r.out, HasSubstr("(Utl_ReleaseSS ss)\nT\n"));
    // The grid through the centroid every 10 m: 5 lines each way inside the square.
    const std::string dxf = fileText(saved);
    size_t lines = 0;
    for (size_t at = dxf.find("\nLINE\n"); at != std::string::npos; at = dxf.find("\nLINE\n", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u + 10u);  // the sheet's two lines and the mesh
    std::remove(saved.c_str());
}

// A grid far coarser than the boundary answers nil; the host carries on.
TEST(CadhostGeometry, HugeMeshSpacingsAnswerNil) {
    const HostRun r = runCadhost("--open " + std::string(SAMPLE_DIR) + "/curves.dxf --load " + AMBREL_PATH,
                                 "(Geo_Meshing (handent \"23\") 0.0 1e153)\n(Geo_Meshing (handent \"23\") 0.2 1e300)\n"
                                 "(Geo_Centroid (handent \"23\"))\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("1e153)\nnil\n"));
    EXPECT_THAT(r.out, HasSubstr("1e300)\nnil\n"));
    EXPECT_THAT(r.out, HasSubstr("\n((25.0 -75.0 0.0) 2500.0)\n"));
}

}  // namespace
