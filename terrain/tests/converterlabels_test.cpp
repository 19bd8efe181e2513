// Label elevations: circles take the value of the nearest fitting label;
// labels without a circle become circles.
#include <gmock/gmock.h>

#include "converter.h"
#include "converterdrawing.h"

namespace {

class LabelElevations : public ConverterDrawing {
protected:
    // Collects IDS, normalises and applies the labels.
    void apply(const AcDbObjectIdArray& ids, int scale, int factor, double radius = 0.15) {
        // ASSERT_EQ inside a void helper returns from apply only, so after a failed step the
        // calling test still runs its own checks on whatever was left.
        TerravaleConverter converter;
        converter.m_scale = scale;
        converter.Collect(ids);
        // Normalising runs before the labels are applied, and both steps use the same radius.
        ASSERT_EQ(converter.NormalizeElevationPoints(radius), 0);
        ASSERT_EQ(converter.ApplyLabelElevations(radius, factor), 0);
    }
};

// One case places a 2.5-high label DISTANCE along x from a circle at the origin, passes FACTOR to
// ApplyLabelElevations and says whether the circle takes the label.
struct ReachCase {
    double distance;
    int factor;
    bool matched;
};

TEST_F(LabelElevations, ALabelMatchesWithinItsHeightTimesTheFactorPlusOne) {
    // The reach is inclusive. With height 2.5 and factor 1 it is 2.5 × (1 + 1) = 5, so a label at
    // 5 matches and one at 6 does not. Factor 2 stretches the reach to 7.5, which takes the label
    // at 6.
    for (const ReachCase& c : {ReachCase{6, 1, false}, ReachCase{6, 2, true}, ReachCase{5, 1, true},
                               ReachCase{0, 1, true}}) {
        // Each case gets a fresh session and so an empty drawing, and db is read again after the
        // restart.
        cadhost::endSession();
        cadhost::startSession();
        db = acdbHostApplicationServices()->workingDatabase();
        AcDbObjectIdArray ids;
        ids.append(addCircle(0, 0, 0));
        const AcDbObjectId label = addText(c.distance, 0, L"10.5", 2.5);
        ids.append(label);
        apply(ids, 1000, c.factor);
        const auto all = circles();
        // An unmatched label becomes a second circle, while a matched one adds none.
        ASSERT_EQ(all.size(), c.matched ? 1u : 2u) << c.distance << " " << c.factor;
        EXPECT_EQ(all.front().centre.z, c.matched ? 10.5 : 0.0);
        // back() is either the matched circle or the new one, and either way it carries the
        // label's handle.
        EXPECT_EQ(all.back().label, handleOf(label));
        EXPECT_EQ(all.back().centre, AcGePoint3d(c.matched ? 0 : c.distance, 0, 10.5));
    }
}

TEST_F(LabelElevations, EachLabelAndEachPointMatchAtMostOnce) {
    AcDbObjectIdArray ids;
    ids.append(addCircle(0, 0, 0));
    ids.append(addCircle(1, 0, 0));    // near the same label, later in the list
    // This label is equally far, about 0.54, from both circles, and the circle first in the list
    // takes it.
    ids.append(addText(0.5, 0.2, L"7.25"));
    ids.append(addText(0.5, 1.5, L"8"));  // nearer to nothing else: the second circle takes it
    ids.append(addText(0.5, 30, L"9"));   // out of reach: a new circle
    apply(ids, 1000, 1);
    const auto all = circles();
    // The two drawn circles plus one made for the label out of reach.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].centre.z, 7.25);
    EXPECT_EQ(all[1].centre.z, 8.0);
    EXPECT_EQ(all[2].centre, AcGePoint3d(0.5, 30, 9));
}

TEST_F(LabelElevations, ATextWithoutADigitGivesNoHeight) {
    AcDbObjectIdArray ids;
    ids.append(addCircle(0, 0, 5));
    // An empty text, a lone point and a lone minus sign each hold no digit.
    for (const ACHAR* text : {L"", L".", L"-"}) ids.append(addText(0.5, 0, text));
    apply(ids, 1000, 1);
    const auto all = circles();
    // None of these texts makes a new circle either.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].centre.z, 5.0);
    EXPECT_TRUE(all[0].label.empty());
}

TEST_F(LabelElevations, ValuesAreDividedByTheScaleAndNewCirclesTakeTheText) {
    const AcDbObjectId layer = addLayer(L"LABELS");
    AcDbObjectIdArray ids;
    ids.append(addCircle(0, 0, 0));
    ids.append(addText(0.5, 0, L"12.5"));
    ids.append(addText(50, 0, L"15", 1.0, layer));
    // Scale 500 turns 12.5 into 12.5 / (500 / 1000) = 25 and 15 into 30. The radius 0.3 becomes
    // the new circle's radius.
    apply(ids, 500, 1, 0.3);
    auto all = circles();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].centre.z, 25.0);
    EXPECT_EQ(all[1].centre.z, 30.0);
    EXPECT_EQ(all[1].layer, L"LABELS");
    EXPECT_EQ(all[1].radius, 0.3);
}

TEST_F(LabelElevations, AnElevationBlockGivesItsCircleTheAttributesValue) {
    AcDbObjectIdArray ids;
    // The block needs no separate text: its ELEV attribute gives the height, and its circle is
    // left with a label.
    ids.append(addElevationBlock({10, 10, 0}, 0.5, {{L"ELEV", L"88.5"}}));
    apply(ids, 1000, 1);
    const auto all = circles();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].centre, AcGePoint3d(10, 10, 88.5));
    EXPECT_FALSE(all[0].label.empty());
}

TEST_F(LabelElevations, ASecondRunChangesNothing) {
    AcDbObjectIdArray ids;
    ids.append(addCircle(0, 0, 0));
    ids.append(addText(0.5, 0, L"3.5"));
    ids.append(addText(40, 0, L"4.5"));
    apply(ids, 1000, 1);
    const auto once = circles();
    // The new circle of the unmatched label joins the selection.
    AcDbObjectIdArray again;
    // entities() takes every entity of the drawing, so the circle made for the 4.5 label is
    // applied over again, together with its label.
    for (AcDbObjectId id : entities()) again.append(id);
    apply(again, 1000, 1);
    const auto twice = circles();
    // Labels that are already matched make no further circles, and no circle's height or label
    // changes.
    ASSERT_EQ(twice.size(), once.size());
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(twice[i].centre, once[i].centre);
        EXPECT_EQ(twice[i].label, once[i].label);
    }
}

}  // namespace
