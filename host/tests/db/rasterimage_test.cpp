// Raster images: a definition reads its picture's pixel size or refuses the
// file; a drawing knows the file it came from.
#include <gtest/gtest.h>

#include <string>

#include "cadhost/drawings.h"
#include "db/rasterimage.h"
#include "drawingsession.h"

namespace {

std::string SampleFile(const std::string& name) {
    const std::string site = SAMPLE_PATH;
    return site.substr(0, site.rfind('/') + 1) + name;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

TEST(RasterImageDefs, LoadReadsThePixelSizeOrRefusesTheFile) {
    const struct {
        std::string file;
        Acad::ErrorStatus status;
        double width, height;
    } cases[] = {
        {SampleFile("images/survey.png"), Acad::eOk, 40, 20},
        {SampleFile("images/old/survey.png"), Acad::eOk, 10, 30},
        {SampleFile("site.dxf"), Acad::eInvalidInput, 0, 0},
        {SampleFile("images/none.png"), Acad::eFileNotFound, 0, 0},
        {SampleFile("images"), Acad::eInvalidInput, 0, 0},
    };
    for (const auto& c : cases) {
        AcDbRasterImageDef def;
        ASSERT_EQ(def.setSourceFileName(Wide(c.file).c_str()), Acad::eOk);
        EXPECT_EQ(def.load(), c.status) << c.file;
        EXPECT_EQ(def.isLoaded(), c.status == Acad::eOk);
        EXPECT_EQ(def.size().x, c.width);
        EXPECT_EQ(def.size().y, c.height);
    }
    AcDbRasterImageDef def;
    EXPECT_EQ(def.setSourceFileName(L""), Acad::eInvalidInput);
}

class DrawingFiles : public HostSession {};

TEST_F(DrawingFiles, ADrawingKnowsTheFileItCameFrom) {
    const ACHAR* name = L"x";
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    EXPECT_EQ(db->getFilename(name), Acad::eNotApplicable);
    EXPECT_EQ(std::wstring(name), L"");
    std::wstring error;
    ASSERT_TRUE(cadhost::openDrawing(SAMPLE_PATH, error));
    db = acdbHostApplicationServices()->workingDatabase();
    EXPECT_EQ(db->getFilename(name), Acad::eOk);
    EXPECT_EQ(std::wstring(name), Wide(SAMPLE_PATH));
}

}  // namespace
