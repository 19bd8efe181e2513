// GETZ_T2's keyword "b" on a drawing made for it: spot heights on the plane
// z = 10 + 0.1 x + 0.2 y (so every label's height is known exactly), station
// lines on "ZH" and polylines to pick. Labels along a picked line, along
// station lines ("a"), and at a polyline's vertices and its crossings with
// the station lines ("b").
#include <gmock/gmock.h>

#include <algorithm>

#include "db/line.h"
#include "planeterrain.h"

using ::testing::HasSubstr;

namespace {

class LabelsAlongLines : public PlaneTerrain {
protected:
    // Runs GETZ_T2 at scale 1:SCALE (the terrain layer picked on the spot
    // height at the origin, label height 1) with the answers of the keyword
    // "b" that follow; the transcript.
    static std::wstring GetZ(const std::wstring& scale, const std::wstring& keywordB) {
        return Run(L"GETZ_T2\n" + scale + L"\n0.5,0\n1\nb\n" + keywordB);
    }
};

// A picked polyline 100 long at 1:500: 20 m are 40 units, so samples at 0,
// 40, 80 and 100; the contour keeps its elevation.
TEST_F(LabelsAlongLines, APickedLineIsLabelledEveryStepAndKeepsItsElevation) {
    const AcDbObjectId contour = addOn(L"0", Polyline({{0, 50}, {100, 50}}, false, 7));
    const std::wstring said = GetZ(L"500", L"30,50\n20\n\n");
    EXPECT_THAT(said, HasSubstr(L"可设置高程点的线长为: 50.00m"));
    EXPECT_TRUE(Same(CheckedPositions(0.5), {{0, 50}, {40, 50}, {80, 50}, {100, 50}}));
    AcDbPolyline* polyline = nullptr;
    ASSERT_EQ(acdbOpenObject(polyline, contour, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(polyline->elevation(), 7);
    polyline->close();
}

// Station lines of 30 and 50 at 1:1000: samples every 20 and at each end,
// line after line. A polyline on "ZH" and a line on another layer inside
// the window are no station lines.
TEST_F(LabelsAlongLines, StationLinesAreLabelledEveryStepLineByLine) {
    addOn(L"ZH", new AcDbLine({0, 30, 0}, {30, 30, 0}));
    addOn(L"ZH", new AcDbLine({0, 90, 0}, {50, 90, 0}));
    addOn(L"ZH", Polyline({{5, 50}, {45, 50}}, false, 0));
    addOn(L"0", new AcDbLine({5, 70, 0}, {45, 70, 0}));
    const std::wstring said = GetZ(L"1000", L"a\n-5,25\n60,95\n\n20\n\n");
    EXPECT_THAT(said, HasSubstr(L"可设置高程点的线长为: 30.00m"));
    EXPECT_TRUE(Same(CheckedPositions(1.0), {{0, 30}, {20, 30}, {30, 30}, {0, 90}, {20, 90}, {40, 90}, {50, 90}}));
}

// The polyline's vertices, then its crossings with the station lines that
// cross any of its sides (the lines extended): a line found along two sides
// gives its crossings once.
TEST_F(LabelsAlongLines, VerticesThenCrossingsOfEveryStationLineOnce) {
    addOn(L"0", Polyline({{60, 10}, {120, 10}, {120, 70}, {60, 70}}, true, 0));
    addOn(L"ZH", new AcDbLine({100, 0, 0}, {100, 80, 0}));   // across the first and third sides
    addOn(L"ZH", new AcDbLine({110, 40, 0}, {130, 40, 0}));  // across the second side only
    GetZ(L"1000", L"b\n90,10\n\n");
    std::vector<AcGePoint2d> at = CheckedPositions(1.0);
    ASSERT_EQ(at.size(), 8u);
    EXPECT_TRUE(Same({at.begin(), at.begin() + 4}, {{60, 10}, {120, 10}, {120, 70}, {60, 70}}));
    std::vector<AcGePoint2d> crossings(at.begin() + 4, at.end());
    const auto byXy = [](const AcGePoint2d& a, const AcGePoint2d& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    std::sort(crossings.begin(), crossings.end(), byXy);
    // The second line extended crosses the far side too.
    EXPECT_TRUE(Same(crossings, {{60, 40}, {100, 10}, {100, 70}, {120, 40}}));
}

// A pick of something that is no curve ends the command without a label.
TEST_F(LabelsAlongLines, APickThatIsNoCurveLabelsNothing) {
    addOn(L"0", new AcDbText({70, 100, 0}, L"HUT", AcDbObjectId::kNull, 2.0));
    GetZ(L"1000", L"71,101\n");
    EXPECT_TRUE(Labels().empty());
    EXPECT_THAT(cadhost::transcript(), ::testing::Not(HasSubstr(L"给定距离")));
}

}  // namespace
