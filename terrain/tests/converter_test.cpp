// The elevation converter's steps on small drawings: collecting, duplicates,
// elevation points as circles, labels out of blocks, one terrain layer.
#include <gmock/gmock.h>

#include "cadhost/commands.h"
#include "converter.h"
#include "converterdrawing.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/spline.h"
#include "terrainstatus.h"

using namespace cadhost;
using ::testing::HasSubstr;

namespace {

class Converter : public ConverterDrawing {
protected:
    static AcDbObjectIdArray all(std::initializer_list<AcDbObjectId> ids) {
        AcDbObjectIdArray out;
        for (AcDbObjectId id : ids) out.append(id);
        return out;
    }
    TerravaleConverter converter;
};

// Collect sorts fourteen entities. The circle, point, arc and elevation block are the four points.
// Of the six texts only "12.5" (ids[4]) and "-3" (ids[9]) become labels; "12.5m", "", "." and "-"
// do not. The contours are the polyline at elevation 12 and the spline; the flat polyline and the
// one without vertices are left out.
TEST_F(Converter, CollectSortsEachKindIntoItsList) {
    auto* contour = new AcDbPolyline;
    contour->addVertexAt(0, {0, 0});
    contour->addVertexAt(1, {5, 5});
    contour->setElevation(12.0);
    auto* flat = new AcDbPolyline;
    flat->addVertexAt(0, {0, 0});
    flat->addVertexAt(1, {5, 5});
    AcGePoint3dArray fit;
    // The cubic spline's four fit points all lie at z 7, and its clamped knot vector has eight
    // entries for the four control points.
    for (double x : {0.0, 1.0, 2.0, 3.0}) fit.append({x, x * x, 7.0});
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
    const AcDbObjectIdArray ids = all({
        addCircle(1, 1, 5),
        add(new AcDbPoint({2, 2, 6})),
        add(new AcDbArc({3, 3, 7}, 1.0, 0.0, 1.0)),
        addElevationBlock({4, 4, 8}, 0.5, {}),
        addText(5, 5, L"12.5"),
        addText(6, 6, L"12.5m"),
        addText(7, 7, L""),
        addText(8, 8, L"."),
        addText(9, 9, L"-"),
        addText(10, 10, L"-3"),
        add(contour),
        add(flat),
        add(new AcDbPolyline),  // no vertices: no base point
        add(new AcDbSpline(3, false, false, false, fit, knots, AcGeDoubleArray(), 0.0, 0.0)),
    });
    converter.Collect(ids);
    EXPECT_EQ(converter.m_points.size(), 4u);
    ASSERT_EQ(converter.m_labels.size(), 2u);  // a text without a digit is no label
    EXPECT_EQ(converter.m_labels[0].id, ids[4]);
    EXPECT_EQ(converter.m_labels[1].id, ids[9]);
    ASSERT_EQ(converter.m_contours.size(), 2u);
    EXPECT_EQ(converter.m_contours[0].z, 12.0);
    EXPECT_EQ(converter.m_contours[1].id, ids[13]);
}

// Each row lists the circles drawn, the answers typed to the questions in turn, the expected
// return of ResolveDuplicates, the z of the circles left, and how many questions were asked. The
// questions are counted by their "(D)全部删除" prompt.
struct DuplicateCase {
    const char* name;
    std::vector<AcGePoint3d> points;  // circles, in drawing order
    std::initializer_list<const wchar_t*> answers;
    int status;
    std::vector<double> survivors;  // z of the circles left, in drawing order
    int questions;
};

TEST_F(Converter, DuplicatesAreSettledPairByPair) {
    // tiny is an x offset small enough that the converter still treats the point as lying at the
    // same place.
    const double tiny = 1e-11;  // within the point tolerance
    // Traces: 10 and 10.0005 differ by less than 0.001, so the second is erased unasked. With
    // three at one place, B erases 10 and the pair 12/14 is asked next; Enter then erases 14. In
    // the split case, (tiny,0) pairs with (0,0) even though (0,5) lies between them. In the
    // column, the first and third circles pair, while 11 and 11.0002 settle unasked, leaving 10,
    // 11 and 13. An Esc returns kCancelled, and even the earlier B answer erases nothing.
    const DuplicateCase cases[] = {
        {"elevations within 0.001: the second goes unasked", {{0, 0, 10}, {0, 0, 10.0005}}, {}, 0, {10}, 0},
        {"Enter erases the second", {{0, 0, 10}, {0, 0, 12}}, {L""}, 0, {10}, 1},
        {"B erases the first", {{0, 0, 10}, {0, 0, 12}}, {L"B"}, 0, {12}, 1},
        {"D erases both", {{0, 0, 10}, {0, 0, 12}}, {L"D"}, 0, {}, 1},
        {"three at one place: two questions", {{0, 0, 10}, {0, 0, 12}, {0, 0, 14}}, {L"B", L""}, 0, {12}, 2},
        {"three at one place, D: the third stands alone", {{0, 0, 10}, {0, 0, 12}, {0, 0, 14}}, {L"D"}, 0, {14}, 1},
        {"a pair split by a record of close x", {{0, 0, 10}, {0, 5, 11}, {tiny, 0, 12}}, {L""}, 0, {10, 11}, 1},
        {"a column at survey coordinates: pairs only where x and y agree",
         {{500000, 3400000, 10}, {500000, 3400005, 11}, {std::nextafter(500000.0, 1e6), 3400000, 12},
          {500000, 3400005, 11.0002}, {500000, 3399995, 13}},
         {L""}, 0, {10, 11, 13}, 1},
        {"Esc at the second question erases nothing", {{0, 0, 10}, {0, 0, 12}, {0, 0, 14}}, {L"B", L"<esc>"}, kCancelled,
         {10, 12, 14}, 2},
    };
    // Each case restarts the session so that circles and transcript from the previous case cannot
    // leak into it. db must be fetched again because the working database is a new one.
    for (const DuplicateCase& c : cases) {
        endSession();
        startSession();
        db = acdbHostApplicationServices()->workingDatabase();
        clearTranscript();
        AcDbObjectIdArray ids;
        for (const AcGePoint3d& p : c.points) ids.append(addCircle(p.x, p.y, p.z));
        answers(c.answers);
        TerravaleConverter converter;
        // With scale 1000 the heights are shown exactly as the circles' z.
        converter.m_scale = 1000;
        converter.Collect(ids);
        EXPECT_EQ(converter.ResolveDuplicates(), c.status) << c.name;
        std::vector<double> left;
        for (const Circle& circle : circles()) left.push_back(circle.centre.z);
        EXPECT_EQ(left, c.survivors) << c.name;
        int asked = 0;
        // at moves one past each match, so the search goes on and never finds the same prompt
        // twice.
        for (size_t at = 0; (at = transcript().find(L"(D)全部删除", at)) != std::wstring::npos; ++at) ++asked;
        EXPECT_EQ(asked, c.questions) << c.name;
    }
}

// Shown heights are z * scale / 1000, so with scale 500 the values 10 and 12 appear as 5.000 and
// 6.000. Enter takes the default, which erases the second circle, and one command is sent to zoom
// on the pair's centre.
TEST_F(Converter, TheQuestionShowsRealElevationsAndZoomsOnThePair) {
    const AcDbObjectIdArray ids = all({addCircle(30, 40, 10), addCircle(30, 40, 12)});
    clearSentCommands();
    answers({L""});
    converter.m_scale = 500;
    converter.Collect(ids);
    EXPECT_EQ(converter.ResolveDuplicates(), 0);
    EXPECT_THAT(transcript(), HasSubstr(L"\n发现有实体在平面上重合,高程分别是5.000和6.000"));
    EXPECT_THAT(transcript(), HasSubstr(L"(D)全部删除/(B)删除高程5.000<删除高程6.000>: "));
    ASSERT_EQ(sentCommands().size(), 1u);
    EXPECT_THAT(sentCommands()[0], HasSubstr(L"Zoom C 30"));
    EXPECT_EQ(circles().size(), 1u);
}

// All three polylines lie at elevation 3, and only the first and third share a shape. The third is
// the copy: it leaves m_contours and the drawing, while the bent one stays.
TEST_F(Converter, ContoursAreDuplicatesOnlyWithTheSameShape) {
    const auto contour = [&](double bend) {
        auto* pl = new AcDbPolyline;
        pl->addVertexAt(0, {0, 0});
        pl->addVertexAt(1, {5, bend});
        pl->addVertexAt(2, {10, 0});
        pl->setElevation(3.0);
        return add(pl);
    };
    const AcDbObjectIdArray ids = all({contour(1), contour(2), contour(1)});
    converter.Collect(ids);
    EXPECT_EQ(converter.ResolveDuplicates(), 0);  // same z: the copy goes unasked
    ASSERT_EQ(converter.m_contours.size(), 2u);
    EXPECT_EQ(entityCount(), 2);
}

// All six kinds sit on layer GCD with scale 500. The block whose only attribute is tagged "height"
// yields no label, so two labels remain.
TEST_F(Converter, ElevationPointsBecomeCirclesOfTheRadius) {
    const AcDbObjectId layer = addLayer(L"GCD");
    const AcDbObjectIdArray ids = all({
        addCircle(0, 0, 5, layer, 0.3),
        onLayer(new AcDbPoint({10, 0, 6}), layer),
        onLayer(new AcDbArc({20, 0, 7}, 2.0, 0.0, 1.0), layer),
        addElevationBlock({30, 0, 1000}, 0.5, {{L"ELEV", L"88.5"}}, layer),
        addElevationBlock({40, 0, 500}, 2.0, {{L"ZS", L"12"}, {L"XS", L"5"}}, layer),
        addElevationBlock({50, 0, 200}, 2.0, {{L"height", L"123"}}, layer),
    });
    converter.m_scale = 500;
    converter.Collect(ids);
    ASSERT_EQ(converter.NormalizeElevationPoints(0.15), 0);
    const std::vector<Circle> all = circles();
    ASSERT_EQ(all.size(), 6u);
    for (const Circle& c : all) {
        EXPECT_EQ(c.radius, 0.15);
        EXPECT_EQ(c.layer, L"GCD");
    }
    std::vector<double> zs;
    for (const Circle& c : all) zs.push_back(c.centre.z);
    // Points and arcs keep z; a block's z is divided by scale / 1000.
    EXPECT_EQ(zs, (std::vector<double>{5, 6, 7, 2000, 1000, 400}));
    ASSERT_EQ(converter.m_labels.size(), 2u);
    AcDbText* label = nullptr;
    ASSERT_EQ(acdbOpenObject(label, converter.m_labels[0].id, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(label->textStringConst(), L"88.5");
    // The ELEV label is written at the attribute's position, one unit right of the block at
    // (30,0,1000).
    EXPECT_EQ(label->position(), AcGePoint3d(31, 0, 1000));
    label->close();
    ASSERT_EQ(acdbOpenObject(label, converter.m_labels[1].id, AcDb::kForRead), Acad::eOk);
    // ZS "12" and XS "5" are joined into the single label "12.5".
    EXPECT_STREQ(label->textStringConst(), L"12.5");
    // Written before the block's position by the width of the integer part.
    EXPECT_NEAR(label->position().x, 40 - 2 * 0.6, 1e-9);
    label->close();
    EXPECT_EQ(converter.m_labels[1].z, 12.5);
    // A radius of zero is refused with Acad::eInvalidInput.
    EXPECT_EQ(converter.NormalizeElevationPoints(0.0), Acad::eInvalidInput);
}

// On a locked layer NormalizeElevationPoints reports a nonzero status, and the point is left in
// place with no circle drawn.
TEST_F(Converter, AnElevationPointOnALockedLayerStaysAsItWas) {
    const AcDbObjectId locked = addLayer(L"LOCKED");
    const AcDbObjectIdArray ids = all({onLayer(new AcDbPoint({10, 0, 6}), locked)});
    AcDbLayerTableRecord* layer = nullptr;
    acdbOpenObject(layer, locked, AcDb::kForWrite);
    layer->setIsLocked(true);
    layer->close();
    converter.Collect(ids);
    EXPECT_NE(converter.NormalizeElevationPoints(0.15), 0);
    EXPECT_TRUE(circles().empty());
    EXPECT_EQ(entityCount(), 1);
}

// Both circles end on TERRAIN. Only the one moved from OTHER carries its former layer in the "原图层"
// xdata; the one already there reads back empty.
TEST_F(Converter, MoveToLayerRecordsTheFormerLayer) {
    const AcDbObjectId terrain = addLayer(L"TERRAIN"), other = addLayer(L"OTHER");
    const AcDbObjectIdArray ids = all({addCircle(0, 0, 5, terrain), addCircle(5, 0, 5, other)});
    converter.Collect(ids);
    EXPECT_EQ(converter.MoveToLayer(terrain), 0);
    const std::vector<Circle> all = circles();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].layer, L"TERRAIN");
    EXPECT_EQ(all[0].former, L"");  // already there
    EXPECT_EQ(all[1].layer, L"TERRAIN");
    EXPECT_EQ(all[1].former, L"OTHER");
}

// Run under a time limit: a column of points once cost a comparison with
// every later point of the column.
class DuplicateSearchCost : public Converter {};

// This builds 100000 circles in one column at x 500000, 0.5 apart in y, with z cycling 10 to 16.
// The extra circle repeats the last place at a z only 0.0002 higher, so it is erased without a
// question; 100000 points and circles remain.
TEST_F(DuplicateSearchCost, AColumnCostsWhatScatteredPointsCost) {
    AcDbObjectIdArray ids;
    for (int i = 0; i < 100000; ++i) ids.append(addCircle(500000, 3400000 + i * 0.5, 10 + i % 7));
    ids.append(addCircle(500000, 3400000 + 99999 * 0.5, 10 + 99999 % 7 + 0.0002));  // the last again, within 0.001
    converter.Collect(ids);
    EXPECT_EQ(converter.ResolveDuplicates(), 0);
    EXPECT_EQ(converter.m_points.size(), 100000u);
    EXPECT_EQ(circles().size(), 100000u);
}

}  // namespace
