// End-to-end: cadhost runs the sample scripts of BOUNDARY, ContourInterpolate,
// ConvergeSubarea and Geo_Meshing2 on the sample sheet; the saved drawing is
// then read back and its new entities measured.
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "cadhost/drawings.h"
#include "cadhostrun.h"
#include "db/adsname.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "hostsession.h"
#include "liveentities.h"
#include "polylineinside.h"

namespace {

// Runs cadhost on the sample with the sample script NAME, saving to SAVED.
HostRun runSample(const std::string& name, const std::string& saved) {
    // Builds one command line that opens site.dxf from SAMPLE_DIR, loads the module at
    // TERRAVALE_PATH, runs SAMPLE_DIR/NAME.scr and saves to SAVED; for "boundary" the script is
    // boundary.scr.
    return runCadhost(std::string("--open ") + SAMPLE_DIR + "/site.dxf --load " + TERRAVALE_PATH + " --script " +
                      SAMPLE_DIR + "/" + name + ".scr --save " + saved);
}

// Collects capture group 1 of each successive non-overlapping match, in order of appearance, so
// PATTERN needs at least one group; for example "<Entity name: 2c0>" gives "2c0".
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Each test calls run first: it sets db, which open and area rely on.
class SurveyFunctionsOnTheSample : public HostSession {
protected:
    // Runs the sample script and opens what it saved.
    std::string run(const std::string& name) {
        // Named after the script, e.g. e2e_boundary.dxf under the test temp directory.
        const std::string saved = ::testing::TempDir() + "e2e_" + name + ".dxf";
        const HostRun r = runSample(name, saved);
        // A non-zero exit status fails the test without stopping it, and cadhost's output is
        // printed.
        EXPECT_EQ(r.status, 0) << r.out;
        std::wstring error;
        EXPECT_TRUE(cadhost::openDrawing(saved, error));
        std::remove(saved.c_str());
        // Read after openDrawing, so db is the newly opened drawing's database.
        db = acdbHostApplicationServices()->workingDatabase();
        return r.out;
    }
    // Turns the hex HANDLE into a wide string, looks it up without creating an id, and opens it
    // for read; the caller must close it. It returns null, with a failed expectation, when the
    // handle is unknown or not a lightweight polyline.
    AcDbPolyline* open(const std::string& handle) {
        AcDbObjectId id;
        AcDbPolyline* p = nullptr;
        if (db->getAcDbObjectId(id, false, AcDbHandle(std::wstring(handle.begin(), handle.end()).c_str())) ==
            Acad::eOk)
            acdbOpenObject(p, id, AcDb::kForRead);
        EXPECT_NE(p, nullptr) << handle;
        return p;
    }
    // The status of getArea is ignored, so a failed call yields 0.
    static double area(const AcDbPolyline& p) {
        double a = 0;
        p.getArea(a);
        return a;
    }
    AcDbDatabase* db = nullptr;
};

TEST_F(SurveyFunctionsOnTheSample, BoundaryInsideTheSummitContourWithTheSpotHeightAsIsland) {
    const std::string out = run("boundary");
    EXPECT_THAT(out, ::testing::HasSubstr("BOUNDARY created 2 polylines"));
    AcDbPolyline* summit = open("2FA");
    ads_name last, before;
    // The newest entity is taken as the island circle's loop.
    acdbEntLast(last);
    AcDbObjectId islandId, outerId;
    acdbGetObjectId(islandId, last);
    // The outer loop is the entity before the island: walk to it.
    ads_name e;
    // Walks every entity from the first, remembering in before the one whose successor is last;
    // only the first word of each ads_name is compared.
    for (int rc = acdbEntNext(nullptr, e); rc == RTNORM; rc = acdbEntNext(e, e)) {
        ads_name next;
        if (acdbEntNext(e, next) == RTNORM && next[0] == last[0]) before[0] = e[0], before[1] = e[1];
    }
    acdbGetObjectId(outerId, before);
    AcDbPolyline *outer = nullptr, *island = nullptr;
    ASSERT_EQ(acdbOpenObject(outer, outerId, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(island, islandId, AcDb::kForRead), Acad::eOk);
    // Same area as contour 2FA, so the outer loop traces the summit contour.
    EXPECT_NEAR(area(*outer), area(*summit), 1e-6);
    EXPECT_TRUE(outer->isClosed());
    EXPECT_TRUE(island->hasBulges());  // the circle, as arcs
    EXPECT_TRUE(InsidePolyline(*outer, {500123.292, 3400150.332}));
    outer->close();
    island->close();
    summit->close();
}

TEST_F(SurveyFunctionsOnTheSample, ContoursBetweenTwoContoursDoNotCross) {
    // Each new entity is printed as "<Entity name: hex>"; the two are expected at 121 and 122 in
    // that order.
    const std::vector<std::string> made = matches(run("contours"), "<Entity name: ([0-9a-f]+)>");
    ASSERT_EQ(made.size(), 2u);
    AcDbPolyline* lower = open("2AC");
    AcDbPolyline* upper = open("2B2");
    std::vector<AcDbPolyline*> contours;
    for (const std::string& h : made) contours.push_back(open(h));
    EXPECT_EQ(contours[0]->elevation(), 121);
    EXPECT_EQ(contours[1]->elevation(), 122);
    for (AcDbPolyline* c : contours) {
        EXPECT_TRUE(c->isClosed());
        for (unsigned i = 0; i < c->numVerts(); ++i) {
            AcGePoint2d p;
            c->getPointAt(i, p);
            // Every vertex sits in the band inside contour 2AC and outside contour 2B2.
            EXPECT_TRUE(InsidePolyline(*lower, p) && !InsidePolyline(*upper, p)) << i;
        }
        // kOnBothOperands counts only points on both actual curves, so touching either contour or
        // the other new one fails.
        for (AcDbPolyline* other : {lower, upper, contours[0], contours[1]}) {
            if (other == c) continue;
            AcGePoint3dArray hits;
            c->intersectWith(other, AcDb::kOnBothOperands, hits);
            EXPECT_TRUE(hits.isEmpty());
        }
    }
    for (AcDbPolyline* p : {lower, upper, contours[0], contours[1]}) p->close();
}

TEST_F(SurveyFunctionsOnTheSample, SubareasOfTheSeedsMakeUpTheBoundary) {
    const std::string out = run("subareas");
    // Handles appear quoted after ". " in uppercase hex, one per seed, in the seeds' order.
    const std::vector<std::string> handles = matches(out, "\\. \"([0-9A-F]+)\"");
    ASSERT_EQ(handles.size(), 5u);
    const AcGePoint2d seeds[5] = {
        {500110, 3400140}, {500140, 3400140}, {500125, 3400170}, {500100, 3400175}, {500150, 3400120}};
    AcDbPolyline* boundary = open("2AC");
    double total = 0;
    for (size_t k = 0; k < handles.size(); ++k) {
        AcDbPolyline* cell = open(handles[k]);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isClosed());
        EXPECT_TRUE(InsidePolyline(*cell, seeds[k])) << k;
        total += area(*cell);
        cell->close();
    }
    // The tolerance is relative: one millionth of the boundary's area.
    EXPECT_NEAR(total, area(*boundary), 1e-6 * area(*boundary));
    boundary->close();
    // No temporary Voronoi edge is left: the sheet's four lines only.
    int lines = 0;
    for (AcDbObjectId id : LiveEntities()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) {
            // A bool adds 0 or 1, so this counts lines and rays.
            lines += AcDbLine::cast(entity) || AcDbRay::cast(entity);
            entity->close();
        }
    }
    EXPECT_EQ(lines, 4);
}

TEST_F(SurveyFunctionsOnTheSample, GridOverTheSummitWithElevations) {
    const std::string out = run("meshgrid");
    ASSERT_THAT(out, ::testing::HasSubstr("(<Selection set: "));
    // Every cell piece's centre lies on the ground inside the 120 m contour
    // (above the 119 m one: a thin piece's centre may lie just outside).
    const std::vector<std::string> centres = matches(out, "\\(\\(\\S+ \\S+ ([0-9.]+)\\)");
    ASSERT_GT(centres.size(), 10u);
    for (const std::string& z : centres) {
        EXPECT_GT(std::stod(z), 119);
        EXPECT_LT(std::stod(z), 128);
    }
    // The grid lines lie inside the contour, and one passes through the base.
    AcDbPolyline* boundary = open("2AC");
    const AcGePoint3d base(500123.292, 3400150.332, 0);
    int grid = 0;
    bool throughBase = false;
    for (AcDbObjectId id : LiveEntities()) {
        AcDbLine* line = nullptr;
        // Opening as AcDbLine fails for every other kind, so only lines are examined.
        if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) continue;
        const AcGePoint3d a = line->startPoint(), b = line->endPoint();
        // Zero-length lines are skipped; a line counts as grid when its midpoint lies inside
        // contour 2AC.
        if (a.distanceTo(b) > 0 && (InsidePolyline(*boundary, {(a.x + b.x) / 2, (a.y + b.y) / 2}))) {
            ++grid;
            AcGePoint3d nearest;
            line->getClosestPointTo(base, nearest);
            // The base counts as passed through when the line's closest point is within 1e-6 of
            // it.
            throughBase = throughBase || nearest.distanceTo(base) < 1e-6;
        }
        line->close();
    }
    boundary->close();
    EXPECT_GT(grid, 6);
    EXPECT_TRUE(throughBase);
}

}  // namespace
