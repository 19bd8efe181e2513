// GETZ_T2's keyword "b" on a drawing made for it: spot heights on the plane
// z = 10 + 0.1 x + 0.2 y (so every label's height is known exactly), station
// lines on "ZH" and polylines to pick. Labels along a picked line, along
// station lines ("a"), and at a polyline's vertices and its crossings with
// the station lines ("b").
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/modules.h"
#include "cadhost/script.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "db/circle.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/text.h"
#include "drawingsession.h"

using ::testing::HasSubstr;

namespace {

double Ground(double x, double y) { return 10 + 0.1 * x + 0.2 * y; }

struct Label {
    std::wstring text;
    AcGePoint3d at;
};

class LabelsAlongLines : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        std::wstring error;
        ASSERT_NE(cadhost::loadModule(TERRAVALE_PATH, error), nullptr);
        addLayer(L"T");
        addLayer(L"ZH");
        for (int i = -1; i <= 7; ++i)
            for (int j = -1; j <= 6; ++j) {
                auto* spot = new AcDbCircle({i * 20.0, j * 20.0, Ground(i * 20.0, j * 20.0)}, AcGeVector3d::kZAxis, 0.5);
                spot->setLayer(L"T");
                add(spot);
            }
        cadhost::showView(60, 50, 180, 180);
    }

    AcDbObjectId addOn(const ACHAR* layer, AcDbEntity* entity) {
        entity->setLayer(layer);
        return add(entity);
    }
    static AcDbPolyline* Polyline(std::initializer_list<AcGePoint2d> points, bool closed, double elevation) {
        auto* polyline = new AcDbPolyline;
        unsigned int i = 0;
        for (const AcGePoint2d& p : points) polyline->addVertexAt(i++, p);
        polyline->setClosed(closed);
        polyline->setElevation(elevation);
        return polyline;
    }

    // Runs GETZ_T2 at scale 1:SCALE (the terrain layer picked on the spot
    // height at the origin, label height 1) with the answers of the keyword
    // "b" that follow; the transcript.
    static std::wstring GetZ(const std::wstring& scale, const std::wstring& keywordB) {
        cadhost::clearTranscript();
        cadhost::runScript(L"GETZ_T2\n" + scale + L"\n0.5,0\n1\nb\n" + keywordB);
        return cadhost::transcript();
    }

    // The labels written, in the order of their groups.
    std::vector<Label> Labels() {
        std::vector<Label> out;
        AcDbDictionary* groups = nullptr;
        EXPECT_EQ(db->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
        AcDbDictionaryIterator* it = groups->newIterator();
        for (; !it->done(); it->next()) {
            AcDbGroup* group = nullptr;
            if (acdbOpenObject(group, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
            AcDbObjectIdArray ids;
            group->allEntityIds(ids);
            Label label;
            for (AcDbObjectId id : ids) {
                AcDbEntity* e = nullptr;
                acdbOpenObject(e, id, AcDb::kForRead);
                if (auto* c = AcDbCircle::cast(e)) label.at = c->center();
                if (auto* t = AcDbText::cast(e)) label.text = t->textStringConst();
                e->close();
            }
            out.push_back(label);
            group->close();
        }
        delete it;
        groups->close();
        return out;
    }

    // Each label stands on the ground at the point, its text the height
    // times the factor; their plan positions in order.
    std::vector<AcGePoint2d> CheckedPositions(double factor) {
        std::vector<AcGePoint2d> at;
        for (const Label& label : Labels()) {
            EXPECT_NEAR(label.at.z, Ground(label.at.x, label.at.y), 1e-9);
            EXPECT_EQ(label.text, acFormat(L"%.2f", label.at.z * factor));
            at.emplace_back(label.at.x, label.at.y);
        }
        return at;
    }
    static bool Same(std::vector<AcGePoint2d> got, std::vector<AcGePoint2d> expected) {
        if (got.size() != expected.size()) return false;
        for (size_t i = 0; i < got.size(); ++i)
            if (!got[i].isEqualTo(expected[i], AcGeTol())) return false;
        return true;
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
