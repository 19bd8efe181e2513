/*
 * Checks reading CAD entities into line strings and writing line strings back, inside a
 * HostSession whose cadhost test host tracks open objects and can inject open and erase faults.
 * Helpers build lightweight polylines outside any database and read their points back. The fixture
 * adds entities to model space and opens them, and every test must close whatever it opens. Reads
 * cover lightweight, 2-D and 3-D polylines, lines, arcs, circles and rings. Writes cover
 * lightweight and 3-D polylines, where a failing write must leave the entity as it was and still
 * open for the caller to close.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cadhost/database.h"
#include "contour3d.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "dbroutines.h"
#include "hostsession.h"
#include "linestring3d.h"
#include "linestringtesting.h"
#include "ring.h"

namespace {

// A lightweight polyline in no database.
std::unique_ptr<AcDbPolyline> LwPolyline(const Points& points, bool closed = false, double elevation = 0,
                                         const std::vector<double>& bulges = {}) {
    // Every vertex gets width 0.5 at both ends, which WritingFewerVerticesKeepsTheirWidths relies
    // on. Vertices past the bulge list get bulge 0.
    auto polyline = std::make_unique<AcDbPolyline>();
    for (unsigned int i = 0; i < points.size(); ++i)
        polyline->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0, 0.5, 0.5);
    polyline->setClosed(closed);
    polyline->setElevation(elevation);
    return polyline;
}

Points LwPoints(const AcDbPolyline& polyline) {
    // Sized from numVerts first, so each getPointAt fills a slot that already exists.
    Points points(polyline.numVerts());
    for (unsigned int i = 0; i < points.size(); ++i) polyline.getPointAt(i, points[i]);
    return points;
}

AcGePoint3dArray Array3d(const std::vector<AcGePoint3d>& points) {
    AcGePoint3dArray array;
    // Fills the array by assigning straight to its underlying vector.
    array.vector() = points;
    return array;
}

std::vector<AcGePoint3d> Points3d(const GxLineString& line) {
    AcGePoint3dArray points;
    // The z of each point comes from the line string's kind: one elevation, or a z per vertex.
    line.GetPoints3d(points);
    return {points.begin(), points.end()};
}

// Every test ends with no object left open.
class LineStringEntities : public HostSession {
protected:
    void TearDown() override {
        // Runs before the base TearDown, so a test that forgets a close fails here.
        EXPECT_TRUE(cadhost::openObjects().empty());
        HostSession::TearDown();
    }

    // Adds the entity to model space and closes it.
    static AcDbObjectId Add(AcDbEntity* entity) {
        // In this expectation 0 means success. After close, the database holds the entity and the
        // caller only keeps its id.
        EXPECT_EQ(AddToCurrentSpace(entity, acdbHostApplicationServices()->workingDatabase()), 0);
        const AcDbObjectId id = entity->objectId();
        entity->close();
        return id;
    }

    template <class T>
    static T* Open(AcDbObjectId id, AcDb::OpenMode mode) {
        // A failed open records a test failure. Any object returned must be closed by the caller.
        T* object = nullptr;
        EXPECT_EQ(acdbOpenObject(object, id, mode), Acad::eOk);
        return object;
    }

    static std::vector<AcGePoint3d> Vertices3d(AcDbObjectId id) {
        // Opens for read, collects the vertices and closes again, so callers get plain points and
        // nothing stays open.
        AcDb3dPolyline* polyline = Open<AcDb3dPolyline>(id, AcDb::kForRead);
        AcGePoint3dArray points;
        Get3dPolylineVertices(polyline, points);
        polyline->close();
        return {points.begin(), points.end()};
    }

    // A spline-fit 3-D polyline: control vertices with the fitted vertices between.
    static AcDbObjectId AddSplineFit3dPolyline() {
        // Control vertices share positions with fit vertices. Reading it yields the fit vertices
        // (0, 0, 0), (1, 1, 1), (2, 0, 2), which Reads3dPolylines and Failed3dWrites check.
        auto* polyline = new AcDb3dPolyline(AcDb::k3dCubicSplinePoly, {});
        const struct {
            AcGePoint3d position;
            AcDb::Vertex3dType type;
        } vertices[] = {{{0, 0, 0}, AcDb::k3dControlVertex}, {{0, 0, 0}, AcDb::k3dFitVertex},
                        {{1, 1, 1}, AcDb::k3dFitVertex},     {{2, 0, 2}, AcDb::k3dControlVertex},
                        {{2, 0, 2}, AcDb::k3dFitVertex}};
        for (const auto& v : vertices) {
            auto* vertex = new AcDb3dPolylineVertex(v.position);
            vertex->setVertexType(v.type);
            // Appending hands the vertex to the polyline, so it is not deleted here.
            polyline->appendVertex(vertex);
        }
        return Add(polyline);
    }
};

// Plain reads refuse bulges with eNotThatKindOfClass, and a single vertex is refused by both
// kinds. Each row checks vertices, closed flag and elevation against the source.
TEST_F(LineStringEntities, ReadsLightweightPolylines) {
    const struct {
        std::unique_ptr<AcDbPolyline> polyline;
        Acad::ErrorStatus plain, bulged;
    } cases[] = {
        {LwPolyline({{0, 0}, {1, 0}, {1, 1}}, true, 12), Acad::eOk, Acad::eOk},
        {LwPolyline({{0, 0}, {1, 0}, {1, 1}}, false, 0, {0, 1}), Acad::eNotThatKindOfClass, Acad::eOk},
        {LwPolyline({{0, 0}}), Acad::eInvalidInput, Acad::eInvalidInput},
    };
    for (const auto& c : cases) {
        GxContour3d plain;
        plain.SetElevation(3);
        EXPECT_EQ(plain.SetFromEntity(c.polyline.get()), c.plain);
        IBulge<GxContour3d> bulged;
        EXPECT_EQ(bulged.SetFromEntity(c.polyline.get()), c.bulged);
        for (const GxContour3d* line : {static_cast<const GxContour3d*>(&plain), static_cast<const GxContour3d*>(&bulged)}) {
            // A refused read leaves the line empty and open at elevation 0, even though plain had
            // elevation 3 set beforehand.
            if (line->VertexCount() == 0) {
                EXPECT_FALSE(line->IsClosed());
                EXPECT_DOUBLE_EQ(line->Elevation(), 0);
                continue;
            }
            EXPECT_TRUE(SamePoints(VerticesOf(*line), LwPoints(*c.polyline)));
            EXPECT_EQ(line->IsClosed(), c.polyline->isClosed());
            EXPECT_DOUBLE_EQ(line->Elevation(), c.polyline->elevation());
        }
        if (bulged.VertexCount() > 0) {
            double bulge = 0;
            c.polyline->getBulgeAt(1, bulge);
            // Vertex 1 is where the second row's bulge of 1 sits.
            EXPECT_DOUBLE_EQ(bulged.GetBulgeAt(1), bulge);
        }
    }
}

// The elevation 12 becomes every vertex's z. Translating by (1, 0, 1) moves x by 1 and the
// elevation to 13. The writer then shrinks the polyline to two vertices and opens it.
TEST_F(LineStringEntities, LightweightRoundTripKeepsElevationAndClosure) {
    const AcDbObjectId id = Add(LwPolyline({{0, 0}, {4, 0}, {4, 4}}, true, 12).release());
    GxContour3d contour;
    AcDbPolyline* polyline = Open<AcDbPolyline>(id, AcDb::kForRead);
    EXPECT_EQ(contour.SetFromEntity(polyline), Acad::eOk);
    polyline->close();
    for (const AcGePoint3d& p : Points3d(contour)) EXPECT_DOUBLE_EQ(p.z, 12);

    const std::unique_ptr<AcDbPolyline> copy(contour.NewLwPolyline());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(SamePoints(LwPoints(*copy), {{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_TRUE(copy->isClosed());
    EXPECT_DOUBLE_EQ(copy->elevation(), 12);

    contour.TransformBy(AcGeMatrix3d::translation({1, 0, 1}));
    contour.RemoveVertexAt(2);
    contour.SetClosed(false);
    polyline = Open<AcDbPolyline>(id, AcDb::kForWrite);
    EXPECT_EQ(contour.WriteToLwPolyline(polyline), Acad::eOk);
    // The writer does not close the polyline; it stays open for write for the caller to close.
    EXPECT_TRUE(polyline->isWriteEnabled());
    polyline->close();
    polyline = Open<AcDbPolyline>(id, AcDb::kForRead);
    EXPECT_TRUE(SamePoints(LwPoints(*polyline), {{1, 0}, {5, 0}}));
    EXPECT_FALSE(polyline->isClosed());
    EXPECT_DOUBLE_EQ(polyline->elevation(), 13);
    polyline->close();
}

// Writing 2 vertices over 5 drops the extras but keeps the kept vertices' widths of 0.5. Bulges
// become 0, and elevation 0 for a plain line string, which has none of its own.
TEST_F(LineStringEntities, WritingFewerVerticesKeepsTheirWidths) {
    const std::unique_ptr<AcDbPolyline> polyline =
        LwPolyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, false, 7, {0.5, 0.5, 0, 0, 0});
    EXPECT_EQ(Make({{9, 9}, {8, 8}}, true).WriteToLwPolyline(polyline.get()), Acad::eOk);
    EXPECT_TRUE(SamePoints(LwPoints(*polyline), {{9, 9}, {8, 8}}));
    EXPECT_TRUE(polyline->isClosed());
    EXPECT_DOUBLE_EQ(polyline->elevation(), 0);
    for (unsigned int i = 0; i < 2; ++i) {
        double bulge = 1, start = 0, end = 0;
        polyline->getBulgeAt(i, bulge);
        polyline->getWidthsAt(i, start, end);
        EXPECT_DOUBLE_EQ(bulge, 0);
        EXPECT_DOUBLE_EQ(start, 0.5);
    }

    // A bulged string writes its bulge, here 1 for the half circle, over the 0 left by the write
    // above.
    IBulge<GxLineString> arc = Make<IBulge<GxLineString>>({{1, 0}, {-1, 0}});
    arc.SetBulgeAt(0, 1.0);
    EXPECT_EQ(arc.WriteToLwPolyline(polyline.get()), Acad::eOk);
    double bulge = 0;
    polyline->getBulgeAt(0, bulge);
    EXPECT_DOUBLE_EQ(bulge, 1.0);
}

// A writer that fails leaves the polyline as it was and open as its caller
// opened it; the caller closes it.
TEST_F(LineStringEntities, FailedLightweightWritesLeaveThePolylineAlone) {
    // The polyline is open only for read, so both writers must answer eNotOpenForWrite.
    const AcDbObjectId id = Add(LwPolyline({{0, 0}, {1, 0}, {1, 1}}, true, 5).release());
    AcDbPolyline* polyline = Open<AcDbPolyline>(id, AcDb::kForRead);
    EXPECT_EQ(Make({{7, 7}, {8, 8}}).WriteToLwPolyline(polyline), Acad::eNotOpenForWrite);
    GxContour3d contour = Make<GxContour3d>({{7, 7}, {8, 8}});
    contour.SetElevation(9);
    EXPECT_EQ(contour.WriteToLwPolyline(polyline), Acad::eNotOpenForWrite);
    // Only the polyline itself is open: the failed writes opened nothing they left behind.
    EXPECT_EQ(cadhost::openObjects().size(), 1u);
    EXPECT_EQ(polyline->close(), Acad::eOk);
    cadhost::takeMisuseReports();

    polyline = Open<AcDbPolyline>(id, AcDb::kForRead);
    EXPECT_TRUE(SamePoints(LwPoints(*polyline), {{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_TRUE(polyline->isClosed());
    EXPECT_DOUBLE_EQ(polyline->elevation(), 5);
    polyline->close();
}

// The 2-D polyline has bulge 1 on vertex 1, so a plain contour refuses it while the bulged one
// takes vertices, closure, elevation 5 and bulge.
TEST_F(LineStringEntities, Reads2dPolylinesThroughTheModulesConverter) {
    const AcGeDoubleArray bulges = {0, 1, 0};
    const AcDbObjectId id = Add(new AcDb2dPolyline(AcDb::k2dSimplePoly, {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}}, 5, true,
                                                   0, 0, &bulges));
    AcDb2dPolyline* polyline = Open<AcDb2dPolyline>(id, AcDb::kForRead);
    GxContour3d plain;
    EXPECT_EQ(plain.SetFromEntity(polyline), Acad::eNotThatKindOfClass);
    IBulge<GxContour3d> contour;
    EXPECT_EQ(contour.SetFromEntity(polyline), Acad::eOk);
    EXPECT_TRUE(SamePoints(VerticesOf(contour), {{0, 0}, {2, 0}, {2, 2}}));
    EXPECT_TRUE(contour.IsClosed());
    EXPECT_DOUBLE_EQ(contour.Elevation(), 5);
    EXPECT_DOUBLE_EQ(contour.GetBulgeAt(1), 1);

    // The lambda captures nothing, so a static counter lets it count calls.
    static int calls = 0;
    // While a converter is installed, SetFromEntity takes the 2-D polyline through it: the result
    // is the converter's two vertices.
    SetLwPolylineFrom2dConverter([](const AcDb2dPolyline*, AcDbPolyline*& out) {
        ++calls;
        out = LwPolyline({{3, 3}, {4, 4}}).release();
        return 0;
    });
    EXPECT_EQ(contour.SetFromEntity(polyline), Acad::eOk);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SamePoints(VerticesOf(contour), {{3, 3}, {4, 4}}));
    // With the converter reset to null, reading goes back to the built-in path, and calls stays 1.
    SetLwPolylineFrom2dConverter(nullptr);
    EXPECT_EQ(contour.SetFromEntity(polyline), Acad::eOk);
    EXPECT_EQ(calls, 1);
    polyline->close();
}

TEST_F(LineStringEntities, ReadsLinesAndArcs) {
    // The sloped line has different end heights, 1 and 2; the level line sits at height 3.
    const AcDbLine sloped({0, 0, 1}, {1, 0, 2}), level({0, 0, 3}, {1, 1, 3});
    GxContour3d contour;
    // A contour holds one elevation, so it refuses the sloped line; a 3-D line string keeps both z
    // values.
    EXPECT_EQ(contour.SetFromEntity(&sloped), Acad::eInvalidInput);
    EXPECT_EQ(contour.SetFromEntity(&level), Acad::eOk);
    EXPECT_TRUE(SamePoints(VerticesOf(contour), {{0, 0}, {1, 1}}));
    EXPECT_DOUBLE_EQ(contour.Elevation(), 3);
    GxLineString3d line3d;
    EXPECT_EQ(line3d.SetFromEntity(&sloped), Acad::eOk);
    EXPECT_EQ(line3d.ZValues(), AcGeDoubleArray({1, 2}));

    const AcDbArc arc({0, 0, 2}, 1.0, 0.0, std::numbers::pi);
    // Kinds without bulges refuse an arc and are left empty. The bulged contour takes it as a half
    // circle with bulge 1 at elevation 2.
    EXPECT_EQ(contour.SetFromEntity(&arc), Acad::eNotThatKindOfClass);
    EXPECT_EQ(contour.VertexCount(), 0);
    EXPECT_EQ(line3d.SetFromEntity(&arc), Acad::eNotThatKindOfClass);
    EXPECT_EQ(line3d.VertexCount(), 0);
    IBulge<GxContour3d> bulged;
    EXPECT_EQ(bulged.SetFromEntity(&arc), Acad::eOk);
    EXPECT_TRUE(SamePoints(VerticesOf(bulged), {{1, 0}, {-1, 0}}));
    EXPECT_NEAR(bulged.GetBulgeAt(0), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(bulged.Elevation(), 2);

    const AcDbCircle circle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0);
    // The circle is refused, but the bulged contour keeps its two arc vertices from the read
    // before.
    EXPECT_EQ(bulged.SetFromEntity(&circle), Acad::eNotThatKindOfClass);
    EXPECT_EQ(bulged.VertexCount(), 2);
}

// A ring refuses an open polyline and a line with eInvalidInput and keeps its old vertices; a
// closed polyline replaces them.
TEST_F(LineStringEntities, RingsReadOnlyClosedCurves) {
    const auto open = LwPolyline({{0, 0}, {1, 0}, {1, 1}});
    const auto closed = LwPolyline({{0, 0}, {1, 0}, {1, 1}}, true);
    IRing<GxLineString> ring = Make<IRing<GxLineString>>({{5, 5}, {6, 5}, {6, 6}});
    EXPECT_EQ(ring.SetFromEntity(open.get()), Acad::eInvalidInput);
    EXPECT_TRUE(SamePoints(VerticesOf(ring), {{5, 5}, {6, 5}, {6, 6}}));
    EXPECT_EQ(ring.SetFromEntity(closed.get()), Acad::eOk);
    EXPECT_TRUE(SamePoints(VerticesOf(ring), {{0, 0}, {1, 0}, {1, 1}}));
    const AcDbLine line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(ring.SetFromEntity(&line), Acad::eInvalidInput);
}

TEST_F(LineStringEntities, Reads3dPolylines) {
    // A simple 3-D polyline keeps each vertex's z, and its closed flag carries over.
    const AcDbObjectId id = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}}, true));
    AcDb3dPolyline* polyline = Open<AcDb3dPolyline>(id, AcDb::kForRead);
    GxLineString3d line;
    EXPECT_EQ(line.SetFromEntity(polyline), Acad::eOk);
    polyline->close();
    EXPECT_EQ(Points3d(line), (std::vector<AcGePoint3d>{{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}}));
    EXPECT_TRUE(line.IsClosed());

    polyline = Open<AcDb3dPolyline>(AddSplineFit3dPolyline(), AcDb::kForRead);
    // The spline-fit polyline reads as its fit vertices only.
    EXPECT_EQ(line.SetFromEntity(polyline), Acad::eOk);
    polyline->close();
    EXPECT_EQ(Points3d(line), (std::vector<AcGePoint3d>{{0, 0, 0}, {1, 1, 1}, {2, 0, 2}}));

    const AcDb3dPolyline single(AcDb::k3dSimplePoly, {{0, 0, 0}});
    // A single vertex is refused, and the line is emptied.
    EXPECT_EQ(line.SetFrom3dPolyline(&single), Acad::eInvalidInput);
    EXPECT_EQ(line.VertexCount(), 0);
}

// Each polyline starts with the opposite closed flag. Writes cover fewer points than before (2
// over 4) and more (3 over 2), and the flag must follow the write.
TEST_F(LineStringEntities, Writes3dPolylines) {
    const struct {
        std::vector<AcGePoint3d> before, written;
        bool closed;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{5, 5, 5}, {6, 6, 6}}, false},
        {{{0, 0, 0}, {1, 0, 0}}, {{5, 5, 5}, {6, 5, 6}, {6, 6, 7}}, true},
    };
    for (const auto& c : cases) {
        const AcDbObjectId id = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, Array3d(c.before), !c.closed));
        AcDb3dPolyline* polyline = Open<AcDb3dPolyline>(id, AcDb::kForWrite);
        EXPECT_EQ(WritePointsTo3dPolyline(polyline, c.written.data(), c.written.data() + c.written.size(), c.closed),
                  Acad::eOk);
        // Only the polyline is still open, so any vertices opened during the write were closed.
        EXPECT_EQ(cadhost::openObjects().size(), 1u);
        polyline->close();
        EXPECT_EQ(Vertices3d(id), c.written);
        polyline = Open<AcDb3dPolyline>(id, AcDb::kForRead);
        EXPECT_EQ(polyline->isClosed(), c.closed);
        polyline->close();
    }
}

TEST_F(LineStringEntities, ThreeDRoundTripAndSplineFitTarget) {
    const AcDbObjectId source = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, {{0, 0, 1}, {4, 0, 2}, {4, 4, 3}}, true));
    GxLineString3d line;
    AcDb3dPolyline* polyline = Open<AcDb3dPolyline>(source, AcDb::kForRead);
    EXPECT_EQ(line.SetFrom3dPolyline(polyline), Acad::eOk);
    polyline->close();

    const AcDbObjectId target = AddSplineFit3dPolyline();
    polyline = Open<AcDb3dPolyline>(target, AcDb::kForWrite);
    // The write turns the spline-fit target into a simple polyline holding the source's vertices
    // and closure.
    EXPECT_EQ(line.WriteTo3dPolyline(polyline), Acad::eOk);
    EXPECT_EQ(polyline->polyType(), AcDb::k3dSimplePoly);
    EXPECT_TRUE(polyline->isClosed());
    polyline->close();
    EXPECT_EQ(Vertices3d(target), Vertices3d(source));

    IBulge<GxLineString3d> arc;
    // Takes the first two vertices as a pointer range.
    arc.SetPoints(line.Vertices().asArrayPtr(), line.Vertices().asArrayPtr() + 2);
    arc.SetBulgeAt(0, 0.5);
    polyline = Open<AcDb3dPolyline>(target, AcDb::kForWrite);
    // A 3-D polyline cannot hold a bulge, so the write is refused and the target keeps what it
    // had.
    EXPECT_EQ(arc.WriteTo3dPolyline(polyline), Acad::eNotApplicable);
    polyline->close();
    EXPECT_EQ(Vertices3d(target), Vertices3d(source));
}

// The write must be all or nothing: after any failure the vertices and the closed flag stay as
// before, and the polyline stays open.
TEST_F(LineStringEntities, Failed3dWritesLeaveThePolylineAsItWas) {
    const std::vector<AcGePoint3d> before = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const std::vector<std::vector<AcGePoint3d>> writes = {
        {{5, 5, 5}, {6, 6, 6}}, {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}}, {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}}};
    for (const auto& written : writes) {
        const AcDbObjectId id = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, Array3d(before), false));
        AcDb3dPolyline* polyline = Open<AcDb3dPolyline>(id, AcDb::kForWrite);
        const std::unique_ptr<AcDbObjectIterator> it(polyline->vertexIterator());
        it->start();
        // start then two steps puts the iterator on the third vertex, which every write below must
        // remove or overwrite.
        it->step();
        it->step();
        cadhost::failOpen(it->objectId(), Acad::eWasOpenForWrite);
        EXPECT_EQ(WritePointsTo3dPolyline(polyline, written.data(), written.data() + written.size(), true),
                  Acad::eWasOpenForWrite);
        // Faults are cleared before the checks, so Vertices3d can open the vertices again.
        cadhost::clearDatabaseFaults();
        EXPECT_FALSE(polyline->isClosed());
        EXPECT_EQ(cadhost::openObjects().size(), 1u);
        polyline->close();
        EXPECT_EQ(Vertices3d(id), before);
    }

    // A spline-fit polyline stays one, fit vertices and all, whether a vertex
    // fails to open or to be erased.
    const std::vector<AcGePoint3d> fitted = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}};
    for (int fault = 0; fault < 2; ++fault) {
        const AcDbObjectId target = AddSplineFit3dPolyline();
        AcDb3dPolyline* polyline = Open<AcDb3dPolyline>(target, AcDb::kForWrite);
        const std::unique_ptr<AcDbObjectIterator> it(polyline->vertexIterator());
        it->start();
        it->step();
        it->step();
        // The spline-fit list is control, fit, fit, control, fit, so the fourth is the second
        // control vertex.
        it->step();  // the second control vertex
        std::vector<AcGePoint3d> written = writes[0];
        if (fault == 0) cadhost::failOpen(it->objectId(), Acad::eWasOpenForWrite);
        if (fault == 1) {  // one point: the second control vertex is erased
            cadhost::failErase(it->objectId(), Acad::eWasOpenForWrite);
            written.resize(1);
        }
        // Either fault must fail the write while the type, fit vertices and open flag all stay.
        EXPECT_NE(WritePointsTo3dPolyline(polyline, written.data(), written.data() + written.size(), true), Acad::eOk)
            << fault;
        cadhost::clearDatabaseFaults();
        EXPECT_EQ(polyline->polyType(), AcDb::k3dCubicSplinePoly) << fault;
        EXPECT_FALSE(polyline->isClosed()) << fault;
        polyline->close();
        EXPECT_EQ(Vertices3d(target), fitted) << fault;
    }

    const AcDbObjectId id = Add(new AcDb3dPolyline(AcDb::k3dSimplePoly, Array3d(before), false));
    AcDb3dPolyline* polyline = Open<AcDb3dPolyline>(id, AcDb::kForRead);
    const std::vector<AcGePoint3d>& written = writes[0];
    // Opened only for read, the write is refused before any vertex changes.
    EXPECT_EQ(WritePointsTo3dPolyline(polyline, written.data(), written.data() + written.size(), false),
              Acad::eNotOpenForWrite);
    polyline->close();
    cadhost::takeMisuseReports();
    EXPECT_EQ(Vertices3d(id), before);
}

}  // namespace
