// Saving a drawing when memory runs out: each allocation the save makes fails
// in turn, and each time the save fails cleanly, leaving the file it would
// have replaced as it was and no temporary file beside it. A program of its
// own, as it replaces the allocator.
#include <gmock/gmock.h>

#include <filesystem>

#include "base/wformat.h"
#include "cadhost/drawings.h"
#include "db/circle.h"
#include "db/line.h"
#include "db/polyline2d.h"
#include "db/text.h"
#include "drawingsession.h"
#include "failingallocator.h"
#include "tempfolder.h"

namespace {

namespace fs = std::filesystem;

struct SaveMemory : DrawingSession, TempFolder {
    SaveMemory() : TempFolder("cadhost-savememory-") {}
};

TEST_F(SaveMemory, ASaveThatRunsOutOfMemoryFailsAndLeavesTheFileAsItWas) {
    for (int i = 0; i < 20; ++i) {
        const double x = 500000 + i, y = 3400000 + i;
        add(new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 3, y + 0.1, 0)));
        add(new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 2));
        auto* text = new AcDbText(AcGePoint3d(x, y, 0), L"高程 12.5", AcDbObjectId::kNull, 2.5, 0);
        add(text);
        AcGePoint3dArray points;
        points.append(AcGePoint3d(x, y, 0));
        points.append(AcGePoint3d(x + 10, y + 0.01, 0));
        points.append(AcGePoint3d(x, y + 5, 0));
        add(new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 0, Adesk::kTrue));
    }
    const std::string target = path("site.dxf");
    write("site.dxf", "the file as it was");
    // How many allocations a save makes.
    std::wstring error;
    const long before = allocations;
    ASSERT_TRUE(cadhost::saveDrawing(path("count.dxf"), error)) << cadhost::toUtf8(error);
    const long needed = allocations - before;
    ASSERT_GT(needed, 0);
    const std::string whole = read("count.dxf");
    fs::remove(path("count.dxf"));
    for (long n = 0; n < needed; n += 1 + needed / 300) {
        allocationsBeforeFailure = n;
        const bool saved = cadhost::saveDrawing(target, error);
        const bool failed = allocationsBeforeFailure < 0;
        allocationsBeforeFailure = -1;
        if (!failed) continue;  // the save took another path and did not reach the failing allocation
        EXPECT_FALSE(saved) << n;
        EXPECT_THAT(cadhost::toUtf8(error), ::testing::HasSubstr("not enough memory")) << n;
        ASSERT_EQ(read("site.dxf"), "the file as it was") << n;
        EXPECT_EQ(std::distance(fs::directory_iterator(path()), fs::directory_iterator()), 1) << n;
    }
    // With memory enough, the same drawing saves whole.
    ASSERT_TRUE(cadhost::saveDrawing(target, error));
    EXPECT_EQ(read("site.dxf"), whole);
}

}  // namespace
