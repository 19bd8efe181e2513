/*
 * Tests SelectSetPacker on a drawing holding three horizontal lines from x 0 to 10 at y 0, 1 and
 * 2. It checks mode strings built from the packer's flags and the status of user selections driven
 * by scripted answers. It also checks that GetObjectIds appends to the array it is given.
 * Crossing, polygon and fence selections are checked through the view log, which records the zooms
 * they make. liveSelectionSetCount checks that a destroyed packer leaves no selection set alive.
 */
#include <gmock/gmock.h>

#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/line.h"
#include "drawingsession.h"
#include "ed/selset.h"
#include "selectsetpacker.h"

using namespace cadhost;

namespace {

class Packer : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        // Three lines at y 0, 1 and 2, each from x 0 to 10.
        for (int i = 0; i < 3; ++i) lines.push_back(add(new AcDbLine({0, i * 1.0, 0}, {10, i * 1.0, 0})));
        showView(5, 1, 20, 20);
        // Clearing after the view is set up keeps only the zooms made by the tests in the log.
        clearViewLog();
    }
    std::vector<AcDbObjectId> lines;
};

TEST_F(Packer, FreshPackerAndModeStrings) {
    {
        SelectSetPacker p;
        // A packer that has not selected yet reports a cancelled status.
        EXPECT_EQ(p.status, SelectCancelled);
        EXPECT_EQ(p.ModeString(), L"");
        p.singleSelection = true;
        p.rejectLocked = true;
        EXPECT_EQ(p.ModeString(), L"+L+.:S:L");
        p.allowDuplicates = true;
        EXPECT_EQ(p.ModeString(), L"+L+.:S:D:L");
    }
    // The packer's selection set must be released when it goes out of scope.
    EXPECT_EQ(liveSelectionSetCount(), 0);
}

TEST_F(Packer, TheFunctionLibrarysModeStringsAlwaysAskWithPrompts) {
    // The setting is read when ModeString is called, so switching it back changes the same
    // packer's string.
    SetSelectionModeAsksPrompts(true);
    SelectSetPacker p;
    EXPECT_EQ(p.ModeString(), L":$");
    p.singleSelection = p.allowDuplicates = p.rejectLocked = true;
    EXPECT_EQ(p.ModeString(), L"+L+.:S:$:D:L");
    SetSelectionModeAsksPrompts(false);
    EXPECT_EQ(p.ModeString(), L"+L+.:S:D:L");
}

TEST_F(Packer, OutcomesOfTheUsersSelection) {
    SelectSetPacker p;
    // Scripted user input; "<esc>" cancels and an empty answer ends the selection.
    answers({L"<esc>"});
    EXPECT_EQ(p.Select(nullptr), SelectCancelled);
    answers({L""});
    EXPECT_EQ(p.Select(nullptr), SelectNone);  // nothing found: an empty set is owned
    AcDbObjectIdArray ids;
    EXPECT_EQ(p.GetObjectIds(ids), 0);
    // The point 5,0 lies on the line at y 0 only.
    answers({L"5,0", L""});
    EXPECT_EQ(p.Select(nullptr), SelectOk);
    EXPECT_EQ(p.GetObjectIds(ids), 1);
}

TEST_F(Packer, CrossingKeepsTheViewAndIdsAreAppended) {
    {
        SelectSetPacker p;
        // The window spans x 5..6 and y -1..3, crossing all three lines.
        EXPECT_EQ(p.SelectCrossing({5, -1, 0}, {6, 3, 0}, nullptr), SelectOk);
        ASSERT_EQ(viewLog().size(), 1u);  // both corners on the screen: only the restoring zoom
        AcDbObjectIdArray ids;
        ids.append(lines[0]);
        ids.append(lines[1]);
        // Two ids already present plus three selected give 5, so ids are appended.
        EXPECT_EQ(p.GetObjectIds(ids), 5);
    }
    EXPECT_EQ(liveSelectionSetCount(), 0);
}

TEST_F(Packer, PolygonsAndFencesMoveTheViewAndBringItBack) {
    SelectSetPacker p;
    // An empty polygon is cancelled before the view is touched.
    EXPECT_EQ(p.SelectCrossingPolygon(AcGePoint3dArray(), nullptr), SelectCancelled);
    EXPECT_TRUE(viewLog().empty());
    const ViewChange before = currentView();
    // The polygon reaches y ±100, far off the screen, so a zoom is needed.
    AcGePoint3dArray far{{5, -100, 0}, {6, -100, 0}, {6, 100, 0}};
    EXPECT_EQ(p.SelectCrossingPolygon(far, nullptr), SelectOk);
    AcDbObjectIdArray ids;
    EXPECT_EQ(p.GetObjectIds(ids), 3);
    ASSERT_EQ(viewLog().size(), 2u);
    // The first zoom fits the polygon's height of 200 with a 0.95 margin.
    EXPECT_NEAR(viewLog()[0].height, 200 / 0.95, 1e-9);
    EXPECT_NEAR(currentView().height, before.height, 1e-9);
    // The fence runs at x 5 from y -100 to 1.5, crossing the lines at y 0 and 1 but not 2.
    EXPECT_EQ(p.SelectFence(AcGePoint3dArray{{5, -100, 0}, {5, 1.5, 0}}, nullptr), SelectOk);
    ids.removeAll();
    EXPECT_EQ(p.GetObjectIds(ids), 2);
}

}  // namespace
