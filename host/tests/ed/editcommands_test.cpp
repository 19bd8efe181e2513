// ZOOM, ERASE and MOVE typed in a script or sent by a program.
#include <gmock/gmock.h>

#include "ap/docmanager.h"
#include "cadhost/commands.h"
#include "cadhost/documents.h"
#include "cadhost/script.h"
#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/line.h"
#include "drawingsession.h"
#include "ed/command.h"

using namespace cadhost;

namespace {

class EditCommands : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        a = add(new AcDbLine({0, 0, 0}, {10, 0, 0}));
        b = add(new AcDbLine({0, 5, 0}, {10, 5, 0}));
        clearSentCommands();
        clearViewLog();
    }
    // Assumes ID names a line. The line is closed again before returning.
    AcGePoint3d startOf(AcDbObjectId id) {
        AcDbLine* l = nullptr;
        acdbOpenObject(l, id, AcDb::kForRead);
        AcGePoint3d p = l->startPoint();
        l->close();
        return p;
    }
    AcDbObjectId a, b;
};

TEST_F(EditCommands, ZoomOptions) {
    ASSERT_TRUE(runScript(L"ZOOM\nE\nZOOM\nW\n0,0\n4,2\nZOOM\nC\n100,100\n2X\nZOOM\nP\n").ok);
    ASSERT_EQ(viewLog().size(), 4u);
    EXPECT_NEAR(viewLog()[0].centerX, 5, 1e-9);    // extents of the two lines
    EXPECT_NEAR(viewLog()[0].width, 10, 1e-9);
    // The window 0,0 to 4,2 is wider than the 16:9 screen, so its width of 4 sets the view: height
    // = 4 × 9 / 16 = 2.25, which still holds the 2 asked for.
    EXPECT_NEAR(viewLog()[1].height, 2.25, 1e-9);  // 4 wide on a 16:9 screen
    EXPECT_NEAR(viewLog()[2].centerX, 100, 1e-9);
    // 2X doubles the current view's magnification, halving its height from 2.25 to 1.125 round the
    // new centre 100,100.
    EXPECT_NEAR(viewLog()[2].height, 2.25 / 2, 1e-9);
    EXPECT_NEAR(viewLog()[3].height, 2.25, 1e-9);  // previous
}

TEST_F(EditCommands, ANewDrawingHasNoEarlierViewsOfOneClosedBefore) {
    // A new drawing often takes the memory of the one closed just before it.
    for (int i = 0; i < 3; ++i) {
        AcApDocument* doc = newDocument();
        ASSERT_TRUE(showView(50, 50, 10, 10));
        closeDocument(doc);
    }
    newDocument();
    EXPECT_FALSE(showPreviousView());
}

TEST_F(EditCommands, ProgramsSendCommandsWithTheirInput) {
    const ads_point centre = {3, 4, 0};
    EXPECT_EQ(acedCommand(RTSTR, L"Zoom", RTSTR, L"C", RT3DPOINT, centre, RTREAL, 8.0, 0), RTNORM);
    EXPECT_NEAR(currentView().centerY, 4, 1e-9);
    EXPECT_NEAR(currentView().height, 8, 1e-9);

    ads_name first;
    acdbGetAdsName(first, a);
    const ads_point from = {0, 0, 0}, to = {1, 2, 0};
    // The empty string ends the selection. The displacement from 0,0 to 1,2 moves A's start from
    // the origin to 1,2.
    EXPECT_EQ(acedCommand(RTSTR, L"MOVE", RTENAME, first, RTSTR, L"", RT3DPOINT, from, RT3DPOINT, to, 0), RTNORM);
    EXPECT_TRUE(startOf(a).isEqualTo({1, 2, 0}));

    EXPECT_EQ(acedCommand(RTSTR, L"ERASE", RTSTR, L"ALL", RTSTR, L"REMOVE", RTENAME, first, RTSTR, L"", 0), RTNORM);
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenObject(e, b, AcDb::kForRead), Acad::eWasErased);
    ASSERT_EQ(acdbOpenObject(e, a, AcDb::kForRead), Acad::eOk);
    e->close();

    // Each call is logged as typed: points as x,y,z, entity names as <Entity> and an empty string
    // as "".
    EXPECT_THAT(sentCommands(), ::testing::ElementsAre(L"Zoom C 3,4,0 8", L"MOVE <Entity> \"\" 0,0,0 1,2,0",
                                                       L"ERASE ALL REMOVE <Entity> \"\""));
    EXPECT_EQ(acedCommand(RTSTR, L"NOSUCH", 0), RTERROR);
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"Unknown command \"NOSUCH\""));
}

TEST_F(EditCommands, PauseHandsTheInputToTheUser) {
    answers({L"5,5"});
    ads_name first;
    acdbGetAdsName(first, a);
    const ads_point from = {0, 0, 0};
    // PAUSE takes the second point from the queued answer 5,5, so A's start moves from 0,0 to 5,5.
    EXPECT_EQ(acedCommand(RTSTR, L"MOVE", RTENAME, first, RTSTR, L"", RT3DPOINT, from, RTSTR, PAUSE, 0), RTNORM);
    EXPECT_TRUE(startOf(a).isEqualTo({5, 5, 0}));
}

TEST_F(EditCommands, StringsSentToExecuteRunAfterTheCommand) {
    // The trailing space ends ZOOM E as Enter would. The string runs once the empty script lets
    // commands run, so exactly one view is logged.
    ASSERT_EQ(acDocManager->sendStringToExecute(acDocManager->curDocument(), L"ZOOM E "), Acad::eOk);
    ASSERT_TRUE(runScript(L"").ok);
    EXPECT_EQ(viewLog().size(), 1u);
}

}  // namespace
