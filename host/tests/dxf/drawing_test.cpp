// Drawings written and read back: every kind of entity with its properties,
// handles, groups, extended data and header values; what the host does not
// understand comes back unchanged; code pages and escapes.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "drawingsession.h"
#include "ap/hostdocument.h"
#include "base/wformat.h"
#include "cadhost/sysvars.h"
#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "db/blockreference.h"
#include "db/circle.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/line.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/proxy.h"
#include "db/rasterimage.h"
#include "db/spline.h"
#include "db/symboltables.h"
#include "db/slot.h"
#include "db/text.h"
#include "dxf/drawing.h"
#include "dxf/dxfpairs.h"
#include "ed/entityfilter.h"

using namespace cadhost;
using ::testing::HasSubstr;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::AllOf;

namespace {

// The entity of HANDLE in DB, not opened.
AcDbEntity* entityAt(AcDbDatabase& db, AcDbHandle handle) {
    // Tests the host's DXF reader and writer by round trips. A drawing is built in the session or
    // given as DXF text, written with dxf::writeDrawing, read back with dxf::readDrawing and
    // checked entity by entity; many tests then write the read drawing again and require the same
    // bytes. entityAt finds an entity by handle, near compares numbers with a relative tolerance,
    // and the RoundTrip fixture saves the session's working document. Other tests read the text
    // the writer gives for particular groups, the notes the reader leaves in a Drawing, its kept
    // counts of entities stored without being built, or the session's transcript.
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, false, handle) != Acad::eOk) return nullptr;
    // objectOf gives the object without opening it, and AcDbEntity::cast gives null when the
    // handle belongs to an object that is not an entity.
    return AcDbEntity::cast(objectOf(id));
}

std::wstring layerName(const AcDbEntity* e) {
    // layer returns a new string that the caller frees with acutDelString, so it is copied before
    // being freed.
    ACHAR* name = e->layer();
    std::wstring out = name;
    acutDelString(name);
    return out;
}

// The tolerance is 1e-9 times a, but never less than 1e-9: at 500000.125 it is about 5e-4 and at
// 3400000.5 about 3.4e-3, so survey coordinates may differ in their third or fourth decimal.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }
// Each coordinate is compared on its own scale.
bool near(const AcGePoint3d& a, const AcGePoint3d& b) { return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z); }

// saved keeps the text of the last reread, for tests that search it or compare a second save with
// it.
struct RoundTrip : DrawingSession {
    // Saves the working drawing and reads it back.
    dxf::Drawing reread() {
        HostDocument* doc = currentDocument();
        // Writes the session's current document with the document's own system variables.
        saved = dxf::writeDrawing(*doc->database(), doc->sysvars);
        dxf::Drawing back;
        std::string error;
        // A failed read is reported, and the drawing is still returned, so later checks fail on it
        // rather than crash the test.
        EXPECT_TRUE(dxf::readDrawing(saved, back, error)) << error;
        return back;
    }
    std::string saved;
};

// kind labels the case and is also the text stored in its extended data; make builds an unopened
// entity for the given database, and check examines the entity read back.
struct EntityCase {
    const char* kind;
    std::function<AcDbEntity*(AcDbDatabase&)> make;
    std::function<void(const AcDbEntity*)> check;
};

AcDbObjectId addBlock(AcDbDatabase& db, const ACHAR* name) {
    AcDbBlockTable* table = nullptr;
    // The block table is opened for write to add the record and closed before returning.
    db.getBlockTable(table, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    // The origin (1, 2, 0) is what the block reference case checks after the round trip.
    block->setOrigin(AcGePoint3d(1, 2, 0));
    AcDbObjectId id;
    table->add(id, block);
    // One circle, so the block is not empty.
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0);
    block->appendAcDbEntity(circle);
    circle->close();
    block->close();
    table->close();
    return id;
}

const std::vector<EntityCase>& entityCases() {
    // Static, so the vector and its lambdas are built once, and index i means the same case both
    // when entities are added and when they are checked.
    static const std::vector<EntityCase> cases = {
        {"point",
         [](AcDbDatabase&) {
             auto* p = new AcDbPoint(AcGePoint3d(500000.125, 3400000.5, 101.25));
             p->setNormal(AcGeVector3d(0, 0, -1));
             // A normal of -z together with an ECS rotation, so both the normal and the rotation
             // must be written and read.
             p->setEcsRotation(std::numbers::pi / 6);
             return p;
         },
         [](const AcDbEntity* e) {
             auto* p = AcDbPoint::cast(e);
             EXPECT_TRUE(near(p->position(), AcGePoint3d(500000.125, 3400000.5, 101.25)));
             // Exact equality, so the normal and the rotation must come back without rounding.
             EXPECT_EQ(p->normal(), AcGeVector3d(0, 0, -1));
             EXPECT_EQ(p->ecsRotation(), std::numbers::pi / 6);
         }},
        {"line",
         [](AcDbDatabase&) {
             auto* l = new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4.1, 5.2, 6.3));
             // A thickness other than the default, so it is written.
             l->setThickness(0.5);
             return l;
         },
         [](const AcDbEntity* e) {
             auto* l = AcDbLine::cast(e);
             EXPECT_TRUE(near(l->startPoint(), AcGePoint3d(1, 2, 3)));
             EXPECT_TRUE(near(l->endPoint(), AcGePoint3d(4.1, 5.2, 6.3)));
             EXPECT_EQ(l->thickness(), 0.5);
         }},
        {"ray",
         [](AcDbDatabase&) {
             auto* r = new AcDbRay;
             r->setBasePoint(AcGePoint3d(1, 1, 0));
             // (0.6, 0.8, 0) is already of unit length, since 0.36 + 0.64 = 1.
             r->setUnitDir(AcGeVector3d(0.6, 0.8, 0));
             return r;
         },
         [](const AcDbEntity* e) {
             auto* r = AcDbRay::cast(e);
             EXPECT_TRUE(near(r->basePoint(), AcGePoint3d(1, 1, 0)));
             // The second point is the base plus the unit direction: (1, 1, 0) + (0.6, 0.8, 0) =
             // (1.6, 1.8, 0).
             EXPECT_TRUE(near(r->secondPoint(), AcGePoint3d(1.6, 1.8, 0)));
         }},
        {"circle with a colour",
         [](AcDbDatabase&) {
             auto* c = new AcDbCircle(AcGePoint3d(10, 20, 98.76), AcGeVector3d::kZAxis, 0.5);
             // Colour index 1 is set on the entity itself, not left to its layer.
             c->setColorIndex(1);
             return c;
         },
         [](const AcDbEntity* e) {
             auto* c = AcDbCircle::cast(e);
             EXPECT_TRUE(near(c->center(), AcGePoint3d(10, 20, 98.76)));
             EXPECT_EQ(c->radius(), 0.5);
             EXPECT_EQ(c->colorIndex(), 1);
         }},
        {"arc", [](AcDbDatabase&) { return new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, std::numbers::pi / 6, 3 * std::numbers::pi / 2); },
         [](const AcDbEntity* e) {
             auto* a = AcDbArc::cast(e);
             EXPECT_EQ(a->radius(), 2.0);
             // Angles are compared with near, because the file holds them in degrees and they are
             // converted on each side.
             EXPECT_TRUE(near(a->startAngle(), std::numbers::pi / 6));
             EXPECT_TRUE(near(a->endAngle(), 3 * std::numbers::pi / 2));
         }},
        {"text in Chinese, centred",
         [](AcDbDatabase& db) {
             // Position, text, the database's current text style, height 2.5 and rotation of a
             // quarter turn.
             auto* t = new AcDbText(AcGePoint3d(0, 0, 0), L"高程 101.25", db.textstyle(), 2.5, std::numbers::pi / 4);
             t->setHorizontalMode(AcDb::kTextCenter);
             // A centred text is placed by its alignment point, so the case sets one and checks it
             // after reading.
             t->setAlignmentPoint(AcGePoint3d(5, 5, 0));
             return t;
         },
         [](const AcDbEntity* e) {
             auto* t = AcDbText::cast(e);
             EXPECT_STREQ(t->textStringConst(), L"高程 101.25");
             EXPECT_EQ(t->height(), 2.5);
             EXPECT_TRUE(near(t->rotation(), std::numbers::pi / 4));
             EXPECT_EQ(t->horizontalMode(), AcDb::kTextCenter);
             EXPECT_TRUE(near(t->alignmentPoint(), AcGePoint3d(5, 5, 0)));
         }},
        {"block reference with attributes",
         [](AcDbDatabase& db) {
             // The block is made while the entity is, which is why make receives the database.
             auto* insert = new AcDbBlockReference(AcGePoint3d(7, 8, 0), addBlock(db, L"STATION"));
             insert->setRotation(std::numbers::pi / 2);
             auto* attribute = new AcDbAttribute;
             attribute->setTag(L"NAME");
             attribute->setTextString(L"ZH-1");
             attribute->setHeight(1.0);
             attribute->setPosition(AcGePoint3d(7, 9, 0));
             // appendAttribute makes the attribute part of the reference, so it must be written
             // and read back with it.
             insert->appendAttribute(attribute);
             return insert;
         },
         [](const AcDbEntity* e) {
             auto* insert = AcDbBlockReference::cast(e);
             EXPECT_TRUE(near(insert->position(), AcGePoint3d(7, 8, 0)));
             EXPECT_TRUE(near(insert->rotation(), std::numbers::pi / 2));
             AcDbObjectIterator* it = insert->attributeIterator();
             it->start();
             // Only the first attribute is checked; there must be at least one.
             ASSERT_FALSE(it->done());
             auto* attribute = AcDbAttribute::cast(it->entity());
             EXPECT_STREQ(attribute->tagConst(), L"NAME");
             EXPECT_STREQ(attribute->textStringConst(), L"ZH-1");
             // The iterator from attributeIterator belongs to the caller.
             delete it;
             // The reference's block record is checked too, for the origin addBlock gave it.
             auto* block = objectOf<AcDbBlockTableRecord>(insert->blockTableRecord());
             EXPECT_TRUE(near(block->origin(), AcGePoint3d(1, 2, 0)));
         }},
        {"lightweight polyline with bulges, widths and elevation",
         [](AcDbDatabase&) {
             auto* pl = new AcDbPolyline;
             // addVertexAt takes the index, the point, the bulge and the start and end widths.
             pl->addVertexAt(0, AcGePoint2d(0, 0), 0.5, 0.1, 0.2);
             pl->addVertexAt(1, AcGePoint2d(10, 0), 0.0, 0.2, 0.3);
             pl->addVertexAt(2, AcGePoint2d(10, 10), -1.0, 0.0, 0.0);
             pl->setClosed(true);
             pl->setElevation(102.0);
             // Closed, elevation and linetype generation all differ from the defaults, so each of
             // them must be written.
             pl->setPlinegen(true);
             return pl;
         },
         [](const AcDbEntity* e) {
             auto* pl = AcDbPolyline::cast(e);
             ASSERT_EQ(pl->numVerts(), 3u);
             double bulge = 0, start = 0, end = 0;
             // The bulge of the third vertex, the widths and the point of the second.
             pl->getBulgeAt(2, bulge);
             pl->getWidthsAt(1, start, end);
             AcGePoint2d p;
             pl->getPointAt(1, p);
             EXPECT_EQ(bulge, -1.0);
             EXPECT_EQ(start, 0.2);
             EXPECT_EQ(end, 0.3);
             EXPECT_EQ(p, AcGePoint2d(10, 0));
             EXPECT_TRUE(pl->isClosed());
             EXPECT_EQ(pl->elevation(), 102.0);
             EXPECT_TRUE(pl->hasPlinegen());
         }},
        {"2-D polyline with vertices",
         [](AcDbDatabase&) {
             AcGePoint3dArray points;
             points.append(AcGePoint3d(0, 0, 0));
             points.append(AcGePoint3d(5, 0, 0));
             points.append(AcGePoint3d(5, 5, 0));
             AcGeDoubleArray bulges;
             bulges.append(0.0);
             bulges.append(0.25);
             bulges.append(0.0);
             // Simple type, elevation 99, closed, widths 0, and one bulge per vertex.
             auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 99.0, true, 0.0, 0.0, &bulges);
             pl->setLinetypeGenerationOn();
             return pl;
         },
         [](const AcDbEntity* e) {
             auto* pl = AcDb2dPolyline::cast(e);
             EXPECT_EQ(pl->elevation(), 99.0);
             EXPECT_TRUE(pl->isClosed());
             EXPECT_TRUE(pl->isLinetypeGenerationOn());
             std::vector<AcDb2dVertex*> vertices;
             AcDbObjectIterator* it = pl->vertexIterator();
             // Collects the vertices in order, so index 1 is the second vertex.
             for (it->start(); !it->done(); it->step()) vertices.push_back(AcDb2dVertex::cast(it->entity()));
             delete it;
             ASSERT_EQ(vertices.size(), 3u);
             // 0.25 is the bulge given to the middle vertex.
             EXPECT_EQ(vertices[1]->bulge(), 0.25);
             EXPECT_EQ(vertices[2]->position().x, 5.0);
         }},
        {"3-D polyline",
         [](AcDbDatabase&) {
             AcGePoint3dArray points;
             points.append(AcGePoint3d(0, 0, 100));
             points.append(AcGePoint3d(10, 0, 101.5));
             return new AcDb3dPolyline(AcDb::k3dSimplePoly, points);
         },
         [](const AcDbEntity* e) {
             // start, then one step, reaches the second vertex.
             AcDbObjectIterator* it = AcDb3dPolyline::cast(e)->vertexIterator();
             it->start();
             it->step();
             EXPECT_TRUE(near(AcDb3dPolylineVertex::cast(it->entity())->position(), AcGePoint3d(10, 0, 101.5)));
             delete it;
         }},
        {"rational spline",
         [](AcDbDatabase&) {
             AcGePoint3dArray points;
             // Control points (0, 0, 50), (1, 1, 50), (2, 0, 50) and (3, 1, 50).
             for (int i = 0; i < 4; ++i) points.append(AcGePoint3d(i, i % 2, 50));
             AcGeDoubleArray knots, weights;
             // Eight knots = four control points + degree 3 + 1, clamped by four 0s and four 1s.
             for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) knots.append(k);
             for (double w : {1.0, 0.5, 2.0, 1.0}) weights.append(w);
             // Degree 3, rational, not closed, not periodic; the unequal weights make it truly
             // rational.
             return new AcDbSpline(3, true, false, false, points, knots, weights);
         },
         [](const AcDbEntity* e) {
             auto* s = AcDbSpline::cast(e);
             EXPECT_TRUE(s->isRational());
             EXPECT_EQ(s->numControlPoints(), 4);
             // weightAt(2) is the third weight, 2.0.
             EXPECT_EQ(s->weightAt(2), 2.0);
         }},
        {"spline from fit points",
         [](AcDbDatabase&) {
             AcGePoint3dArray fits;
             // Fit points (i, i * i, 0), so the last one is (4, 16, 0).
             for (int i = 0; i < 5; ++i) fits.append(AcGePoint3d(i, i * i, 0));
             auto* s = new AcDbSpline;
             // Degree 3, fit tolerance 0.01, a start tangent along x and an end tangent along y.
             s->setFitData(fits, 3, 0.01, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0));
             return s;
         },
         [](const AcDbEntity* e) {
             auto* s = AcDbSpline::cast(e);
             ASSERT_EQ(s->numFitPoints(), 5);
             AcGePoint3d p;
             s->getFitPointAt(4, p);
             EXPECT_EQ(p, AcGePoint3d(4, 16, 0));
             EXPECT_EQ(s->fitTolerance(), 0.01);
         }},
    };
    return cases;
}

TEST_F(RoundTrip, EveryKindKeepsItsPropertiesHandleLayerAndExtendedData) {
    // A non-ASCII layer name, which must survive writing and reading.
    addLayer(L"地形");
    // EP_Label must be registered before setXData takes its section.
    ASSERT_EQ(acdbRegApp(L"EP_Label"), RTNORM);
    std::vector<AcDbHandle> handles;
    for (const EntityCase& c : entityCases()) {
        AcDbEntity* e = c.make(*db);
        e->setLayer(L"地形");
        // The handle is kept rather than the id, because the read-back drawing has ids of its own.
        handles.push_back(add(e).handle());
        AcDbEntity* open = nullptr;
        // Reopens the entity for write through the database's own handle index.
        ASSERT_EQ(acdbOpenObject(open, AcDbObjectId(db->impl().byHandle.find(handles.back())), AcDb::kForWrite), Acad::eOk);
        const ads_point where = {1, 2, 3};
        // Five items after the application: the case's kind, 1070 7, 1040 2.5, the point where as
        // 1010, and 1005 "1F".
        resbuf* xdata = acutBuildList(1001, L"EP_Label", 1000, cadhost::fromUtf8(c.kind).c_str(), 1070, 7, 1040, 2.5,
                                      1010, where, 1005, L"1F", 0);
        EXPECT_EQ(open->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
        open->close();
    }

    dxf::Drawing back = reread();
    for (size_t i = 0; i < entityCases().size(); ++i) {
        const EntityCase& c = entityCases()[i];
        // Labels every failure below with the case's kind.
        SCOPED_TRACE(c.kind);
        AcDbEntity* e = entityAt(*back.database, handles[i]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(layerName(e), L"地形");
        c.check(e);
        resbuf* xdata = e->xData(L"EP_Label");
        ASSERT_NE(xdata, nullptr);
        // The items follow the 1001 in the order they were built: 1000, 1070, 1040, 1010, 1005.
        EXPECT_STREQ(xdata->rbnext->resval.rstring, cadhost::fromUtf8(c.kind).c_str());
        EXPECT_EQ(xdata->rbnext->rbnext->resval.rint, 7);
        EXPECT_EQ(xdata->rbnext->rbnext->rbnext->resval.rreal, 2.5);
        // rpoint[2] is the z of where, which was 3.
        EXPECT_EQ(xdata->rbnext->rbnext->rbnext->rbnext->resval.rpoint[2], 3.0);
        EXPECT_STREQ(xdata->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rstring, L"1F");
        acutRelRb(xdata);
    }
    // An equal seed means the read drawing would give new objects the same handles as the drawing
    // that was saved.
    EXPECT_EQ(back.database->handseed(), db->handseed());
    // Nothing was stored without being built: every entity of the cases was understood.
    EXPECT_TRUE(back.kept.empty());
    // Saved again, the drawing is written the same, byte for byte.
    EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);
}

// Group 70 as a selection filter tests it is the one the saved file holds,
// and a planar spline is saved with the normal of its plane (group 210).
TEST_F(RoundTrip, TheFlagsAFilterTestsAreTheFlagsTheFileHolds) {
    // A non-rational open cubic of four control points with clamped knots and no weights.
    auto spline = [](std::initializer_list<AcGePoint3d> points) {
        AcGePoint3dArray controls;
        for (const AcGePoint3d& p : points) controls.append(p);
        AcGeDoubleArray knots;
        for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) knots.append(k);
        return new AcDbSpline(3, false, false, false, controls, knots, AcGeDoubleArray());
    };
    // r is about 0.7071, so (-r, 0, r) is a unit vector.
    const double r = std::sqrt(0.5);
    struct Case {
        const char* name;
        AcDbEntity* entity;
        int flags;
        AcGeVector3d normal;  // zero: no group 210
    };
    // The tilted points all satisfy z = x, a plane whose unit normal is (-r, 0, r) up to sign. The
    // straight points lie on y = x with z = 0, which gives the flags 8 | 16 and the normal z. The
    // far-out points satisfy z = x as well.
    const Case cases[] = {
        {"level spline", spline({{0, 0, 5}, {1, 2, 5}, {3, 2, 5}, {4, 0, 5}}), 8, AcGeVector3d::kZAxis},
        {"tilted planar spline", spline({{0, 0, 0}, {1, 2, 1}, {3, 2, 3}, {4, 0, 4}}), 8, AcGeVector3d(-r, 0, r)},
        // Its turns cancel out: still planar, not straight.
        {"tilted zigzag spline", spline({{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 3}}), 8, AcGeVector3d(-r, 0, r)},
        {"straight spline", spline({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}), 8 | 16, AcGeVector3d::kZAxis},
        {"twisted spline", spline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}), 0, AcGeVector3d()},
        // Far out, where the plane's products would overflow.
        {"tilted planar spline far out", spline({{-1e308, 0, -1e308}, {1e307, 2e307, 1e307}, {3e307, 2e307, 3e307}, {1e308, 0, 1e308}}),
         8, AcGeVector3d(-r, 0, r)},
        {"tilted planar spline at 1e80", spline({{-1e80, 0, -1e80}, {1e79, 2e79, 1e79}, {3e79, 2e79, 3e79}, {1e80, 0, 1e80}}),
         8, AcGeVector3d(-r, 0, r)},
        {"twisted spline far out", spline({{0, 0, 0}, {1e308, 0, 0}, {1e308, 1e308, 0}, {1e308, 1e308, 1e308}}), 0,
         AcGeVector3d()},
        {"closed lightweight polyline with linetype generation",
         [] {
             auto* pl = new AcDbPolyline;
             pl->addVertexAt(0, {0, 0});
             pl->addVertexAt(1, {5, 0});
             pl->addVertexAt(2, {5, 5});
             pl->setClosed(true);
             pl->setPlinegen(true);
             return static_cast<AcDbEntity*>(pl);
         }(),
         1 | 128, AcGeVector3d()},
        {"curve-fit 2-D polyline",
         [] {
             AcGePoint3dArray points;
             for (double x : {0.0, 4.0, 8.0}) points.append(AcGePoint3d(x, x / 2, 0));
             auto* pl = new AcDb2dPolyline(AcDb::k2dFitCurvePoly, points, 0.0, false);
             pl->setLinetypeGenerationOn();
             return static_cast<AcDbEntity*>(pl);
         }(),
         2 | 128, AcGeVector3d()},
        {"closed spline-fit 3-D polyline",
         [] {
             AcGePoint3dArray points;
             for (double x : {0.0, 4.0, 8.0}) points.append(AcGePoint3d(x, x / 2, x));
             return static_cast<AcDbEntity*>(new AcDb3dPolyline(AcDb::k3dCubicSplinePoly, points, true));
         }(),
         8 | 4 | 1, AcGeVector3d()},
    };
    std::vector<std::string> handles;
    for (const Case& c : cases) {
        // groupValue gives what a selection filter tests, taken from the entity in memory before
        // anything is saved.
        GroupValue filtered;
        EXPECT_TRUE(groupValue(c.entity, 70, filtered)) << c.name;
        EXPECT_EQ(filtered.integer, c.flags) << c.name;
        ACHAR hex[32];
        // The handle as hex text, so it can be matched against the group 5 values of the written
        // file.
        add(c.entity).handle().getIntoAsciiBuffer(hex, 32);
        handles.push_back(cadhost::toUtf8(hex));
    }
    // Only saved is needed here, so the read drawing is dropped.
    reread();
    dxf::DecodedFile file;
    std::string error;
    // decodeDxf gives the file's text, and PairReader then splits it into code and value pairs.
    ASSERT_TRUE(dxf::decodeDxf(saved, file, error)) << error;
    std::vector<dxf::Pair> pairs;
    dxf::PairReader reader(file.text);
    // Reads pairs until next reports the end.
    for (dxf::Pair p; reader.next(p, error);) pairs.push_back(p);
    for (size_t i = 0; i < handles.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Finds the record by its group 5, whose value is the handle text.
        auto own = std::find_if(pairs.begin(), pairs.end(), [&](const dxf::Pair& p) {
            return p.code == 5 && p.value == handles[i];
        });
        ASSERT_NE(own, pairs.end());
        std::optional<int> flags;
        double normal[3] = {0, 0, 0};
        // Scans from the handle to the next group 0, the end of the record; a later 70 would
        // replace an earlier one.
        for (auto p = own; p != pairs.end() && p->code != 0; ++p) {
            if (p->code == 70) flags = std::stoi(std::string(p->value));
            // code / 10 - 21 maps 210, 220 and 230 to indices 0, 1 and 2; groups that are absent
            // leave zeros.
            if (p->code == 210 || p->code == 220 || p->code == 230) dxf::parseReal(p->value, normal[p->code / 10 - 21]);
        }
        // An empty optional fails this: the record must hold a group 70.
        EXPECT_EQ(flags, cases[i].flags);
        // A zero expected normal requires that no group 210 was written.
        EXPECT_TRUE(AcGeVector3d(normal[0], normal[1], normal[2]).isEqualTo(cases[i].normal))
            << normal[0] << " " << normal[1] << " " << normal[2];
    }
}

TEST_F(RoundTrip, GroupsKeepNameDescriptionAndMembers) {
    const AcDbObjectId a = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    const AcDbObjectId b = add(new AcDbText(AcGePoint3d(1, 0, 0), L"100.00"));
    AcDbDictionary* groups = nullptr;
    db->getGroupDictionary(groups, AcDb::kForWrite);
    // "*" asks for an anonymous name; the second key is an ordinary non-ASCII name.
    for (const ACHAR* key : {L"*", L"标注"}) {
        // The argument is the group's description, checked after reading as "gcd".
        auto* group = new AcDbGroup(L"gcd");
        AcDbObjectId id;
        groups->setAt(key, group, id);
        // Each member is added to both groups, in the same order.
        group->append(a);
        group->append(b);
        group->close();
    }
    groups->close();

    dxf::Drawing back = reread();
    AcDbDictionary* dict = objectOf<AcDbDictionary>(back.database->groupDictionaryId());
    ASSERT_EQ(dict->numEntries(), 2u);
    // The "*" key comes back as "*A1", the first anonymous group name.
    for (const ACHAR* key : {L"*A1", L"标注"}) {
        AcDbObjectId id;
        ASSERT_EQ(dict->getAt(key, id), Acad::eOk) << key;
        auto* group = objectOf<AcDbGroup>(id);
        EXPECT_STREQ(group->description(), L"gcd");
        AcDbObjectIdArray members;
        group->allEntityIds(members);
        ASSERT_EQ(members.length(), 2);
        // Handles are compared because ids differ between the two databases; the members keep
        // their order.
        EXPECT_EQ(members[0].handle(), a.handle());
        EXPECT_EQ(members[1].handle(), b.handle());
        // The member knows its group.
        EXPECT_EQ(objectOf(members[0])->reactors()->length(), 2);
    }
}

TEST_F(RoundTrip, HeaderValuesLayersStylesAndViewSurvive) {
    const AcDbObjectId layer = addLayer(L"TERRAIN");
    // The new layer becomes the current layer, so CLAYER must be saved by name.
    db->setClayer(layer);
    AcDbLayerTableRecord* record = nullptr;
    // The layer is given a colour and turned off and locked, all of which must be written.
    acdbOpenObject(record, layer, AcDb::kForWrite);
    AcCmColor green;
    green.setColorIndex(3);
    record->setColor(green);
    record->setIsOff(true);
    record->setIsLocked(true);
    record->close();
    // value is a double for both kinds; RTSHORT values are narrowed to short when they are set.
    struct Var {
        const ACHAR* name;
        short type;
        double value;
    };
    // TILEMODE 0 and USERI1 -12 differ from their defaults, so a value that was never written
    // would show here.
    const Var vars[] = {{L"USERR4", RTREAL, 500.0}, {L"TEXTSIZE", RTREAL, 1.75}, {L"LUNITS", RTSHORT, 2},
                        {L"LUPREC", RTSHORT, 3},   {L"TILEMODE", RTSHORT, 0},   {L"USERI1", RTSHORT, -12},
                        {L"VIEWSIZE", RTREAL, 360.0}};
    for (const Var& v : vars) {
        // A zeroed resbuf, with only restype and the matching union member set.
        resbuf rb{};
        rb.restype = v.type;
        if (v.type == RTREAL) rb.resval.rreal = v.value;
        else rb.resval.rint = static_cast<short>(v.value);
        ASSERT_EQ(setSysVarInternal(v.name, &rb), RTNORM);
    }

    dxf::Drawing back = reread();
    for (const Var& v : vars) {
        // Read from the system variables that the read-back drawing carries.
        const SysVarValue* value = back.sysvars.find(v.name);
        EXPECT_EQ(v.type == RTREAL ? value->real : value->integer, v.value) << cadhost::toUtf8(v.name);
    }
    // CLAYER is saved as the layer's name.
    EXPECT_EQ(back.sysvars.find(L"CLAYER")->text, L"TERRAIN");
    auto* read = objectOf<AcDbLayerTableRecord>(back.database->clayer());
    EXPECT_EQ(read->color().colorIndex(), 3);
    EXPECT_TRUE(read->isOff());
    EXPECT_TRUE(read->isLocked());
    // Frozen was never set, so it must stay false after reading.
    EXPECT_FALSE(read->isFrozen());
}

// A drawing from elsewhere, with what the host does not build: a dimension,
// an image and its definition, a dictionary with flags, linetype dashes and a
// header variable the host does not keep. A handle-less R12 entity joins it.
const char* const kForeign = R"(  0
SECTION
  2
HEADER
  9
$ACADVER
  1
AC1018
  9
$INSBASE
 10
1.0
 20
2.0
 30
0.0
  9
$HANDSEED
  5
400
  0
ENDSEC
  0
SECTION
  2
TABLES
  0
TABLE
  2
LTYPE
  5
5
330
0
100
AcDbSymbolTable
 70
1
  0
LTYPE
  5
14
330
5
100
AcDbSymbolTableRecord
100
AcDbLinetypeTableRecord
  2
DASHED
 70
0
  3
Dashed __ __
 72
65
 73
2
 40
0.75
 49
0.5
 74
0
 49
-0.25
 74
0
  0
ENDTAB
  0
ENDSEC
  0
SECTION
  2
ENTITIES
  0
DIMENSION
  5
2A
330
1F
100
AcDbEntity
  8
DIMS
100
AcDbDimension
  2
*D1
 10
5.0
 20
0.0
 30
0.0
 70
33
  1
\U+957F
  0
IMAGE
  5
2B
330
1F
100
AcDbEntity
  8
0
100
AcDbRasterImage
 10
0.0
 20
0.0
 30
0.0
340
2E
  0
LINE
  5
2C
330
1F
100
AcDbEntity
  8
ZH
  6
DASHED
100
AcDbLine
 10
0.0
 20
0.0
 30
0.0
 11
1.0
 21
1.0
 31
0.0
  0
LINE
  8
0
 10
5.0
 20
5.0
 30
0.0
 11
6.0
 21
6.0
 31
0.0
  0
ENDSEC
  0
SECTION
  2
OBJECTS
  0
DICTIONARY
  5
C
330
0
100
AcDbDictionary
281
1
  3
ACAD_IMAGE_DICT
350
2D
  0
DICTIONARY
  5
2D
330
C
100
AcDbDictionary
280
1
  3
SITE
350
2E
  0
IMAGEDEF
  5
2E
330
2D
100
AcDbRasterImageDef
  1
site.png
  0
ENDSEC
  0
EOF
)";

// Of the foreign drawing, only the dimension and the image are stored without being built; the
// linetype, the lines, the dictionaries and the image's definition are built. Every kept group
// must survive two saves.
TEST(DxfForeign, WhatTheHostDoesNotBuildIsKeptAndWrittenBackInMeaning) {
    dxf::Drawing first;
    std::string error;
    ASSERT_TRUE(dxf::readDrawing(kForeign, first, error)) << error;
    // kept counts the stored entities by DXF name.
    EXPECT_EQ(first.kept, (std::map<std::string, int>{{"DIMENSION", 1}, {"IMAGE", 1}}));

    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    dxf::Drawing second;
    ASSERT_TRUE(dxf::readDrawing(saved, second, error)) << error;
    // The second read keeps the same entities as the first.
    EXPECT_EQ(second.kept, first.kept);
    for (Adesk::UInt64 h : {0x2A, 0x2B}) {
        auto* proxy = AcDbProxyEntity::cast(entityAt(*second.database, h));
        ASSERT_NE(proxy, nullptr) << h;
        // The proxies' groups are the same after a save and a read as after the first read.
        EXPECT_EQ(proxy->groups(), AcDbProxyEntity::cast(entityAt(*first.database, h))->groups());
    }
    // The proxy still knows the name its record had in the file.
    EXPECT_EQ(AcDbProxyEntity::cast(entityAt(*second.database, 0x2A))->originalDxfName(), "DIMENSION");
    // The image's definition is still in its dictionary under its handle.
    AcDbDictionary* named = objectOf<AcDbDictionary>(second.database->namedObjectsDictionaryId());
    AcDbObjectId images, definition;
    ASSERT_EQ(named->getAt(L"ACAD_IMAGE_DICT", images), Acad::eOk);
    ASSERT_EQ(objectOf<AcDbDictionary>(images)->getAt(L"SITE", definition), Acad::eOk);
    // The definition keeps handle 2E, the one the file gave it.
    EXPECT_EQ(static_cast<Adesk::UInt64>(definition.handle()), 0x2Eu);
    // The writer puts a group 90 of 0 before the file name, which the input lacked.
    EXPECT_THAT(saved, HasSubstr("AcDbRasterImageDef\n 90\n0\n  1\nsite.png\n"));
    // The dashes of the linetype, the dictionary's flags and the header
    // variable come back as they were.
    EXPECT_THAT(saved, HasSubstr(" 49\n0.5\n 74\n0\n 49\n-0.25\n 74\n0\n"));
    EXPECT_THAT(saved, HasSubstr("280\n1\n  3\nSITE\n"));
    // $INSBASE, which the host does not keep, is still written with the value (1, 2, 0) it was
    // read with.
    EXPECT_THAT(saved, HasSubstr("$INSBASE\n 10\n1.0\n"));
    // The line keeps its handle and linetype; the R12 line gets a handle
    // above every handle of the file.
    AcDbEntity* line = entityAt(*second.database, 0x2C);
    ASSERT_NE(line, nullptr);
    // linetype returns a new string that the caller frees.
    ACHAR* linetype = line->linetype();
    EXPECT_STREQ(linetype, L"DASHED");
    acutDelString(linetype);
    // Walks model space to find the handle-less line by its start point (5, 5, 0).
    AcDbBlockTableRecordIterator* it = nullptr;
    objectOf<AcDbBlockTableRecord>(second.database->modelSpaceId())->newIterator(it);
    int lines = 0;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        auto* r12 = AcDbLine::cast(objectOf(id));
        if (!r12 || r12->startPoint() != AcGePoint3d(5, 5, 0)) continue;
        ++lines;
        // 0x400 is the $HANDSEED the file gave, so the new handle is at or above it.
        EXPECT_GE(static_cast<Adesk::UInt64>(id.handle()), 0x400u);
    }
    delete it;
    // Exactly one such line: it was neither lost nor doubled.
    EXPECT_EQ(lines, 1);
    // A second save gives the same bytes.
    EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved);
}

TEST(DxfCodePages, TextOfOlderDrawingsIsDecodedFromTheirCodePageAndSavedInIt) {
    // "等高线" (contour) in code page 936, "\U+9AD8" (high) escaped, and
    // "\U+D55C" (a Hangul syllable) that code page 936 lacks.
    const std::string file = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_936\n") +
                             "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n5\n30\n8\n\xB5\xC8\xB8\xDF\xCF\xDF\n" +
                             "10\n0\n20\n0\n30\n0\n40\n2\n1\n\\U+9AD8 1.00 \\U+D55C\n0\nENDSEC\n0\nEOF\n";
    dxf::Drawing drawing;
    std::string error;
    ASSERT_TRUE(dxf::readDrawing(file, drawing, error)) << error;
    // The text is found by its handle, 30.
    auto* text = AcDbText::cast(entityAt(*drawing.database, 0x30));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(layerName(text), L"等高线");
    // In memory both escapes are characters: the one the code page has and the one it lacks.
    EXPECT_STREQ(text->textStringConst(), L"高 1.00 \uD55C");
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // The code page is written back into the header.
    EXPECT_THAT(saved, HasSubstr("$DWGCODEPAGE\n  3\nANSI_936\n"));
    // The layer name is written in the same code page bytes it was read in.
    EXPECT_THAT(saved, HasSubstr("\n  8\n\xB5\xC8\xB8\xDF\xCF\xDF\n"));
    // The escaped character that the page can hold comes out as code page bytes; the one it lacks
    // stays an escape.
    EXPECT_THAT(saved, HasSubstr("\n  1\n\xB8\xDF 1.00 \\U+D55C\n"));
}

TEST(DxfMalformed, StructureErrorsNameTheirLine) {
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    };
    const std::string head = "0\nSECTION\n2\nENTITIES\n";
    const Case cases[] = {
        {"no ENDSEC", head + "0\nLINE\n8\n0\n0\nEOF\n", "line 9: section ENTITIES has no ENDSEC"},
        {"not a handle", head + "0\nLINE\n5\nXYZ\n0\nENDSEC\n0\nEOF\n", "line 8: \"XYZ\" is not a handle"},
        {"polyline without SEQEND", head + "0\nPOLYLINE\n70\n8\n0\nVERTEX\n0\nENDSEC\n0\nEOF\n",
         "line 5: the POLYLINE has no SEQEND"},
        {"extended data without application", head + "0\nLINE\n1000\nx\n0\nENDSEC\n0\nEOF\n",
         "line 7: the extended data does not start with a registered application"},
        {"infinite coordinate", head + "0\nLINE\n10\ninf\n0\nENDSEC\n0\nEOF\n", "line 8: group 10 needs a finite number"},
        {"entity name in extended data", head + "0\nLINE\n1001\nACAD\n-1\nA\n0\nENDSEC\n0\nEOF\n",
         "line 9: group -1 is not extended data"},
        {"handle of 65 bits", head + "0\nLINE\n5\n10000000000000000\n0\nENDSEC\n0\nEOF\n",
         "line 8: \"10000000000000000\" is not a handle"},
        {"no section", "0\nLINE\n0\nEOF\n", "line 1: a SECTION was expected, not LINE"},
        {"control characters quoted", head + "0\nLINE\n5\nX\x1b[2J\r\n0\nENDSEC\n0\nEOF\n",
         "line 8: \"X\\e[2J\" is not a handle"},
        {"a block among entities", head + "0\nBLOCK\n67\n1\n0\nENDSEC\n0\nEOF\n", "line 5: a BLOCK record among entities"},
        {"a stray vertex", head + "0\nVERTEX\n0\nENDSEC\n0\nEOF\n", "line 5: a VERTEX record among entities"},
        {"a table record among objects", "0\nSECTION\n2\nOBJECTS\n0\nDIMSTYLE\n5\n37\n0\nENDSEC\n0\nEOF\n",
         "line 5: a DIMSTYLE record among objects"},
        // The file is read a record at a time, yet a fault is told as if the
        // whole file had been looked at first: malformed values, then
        // handles, then a section without an end, then what is inside it.
        {"a malformed value after a fault", head + "0\nVERTEX\n0\nLINE\n10\nabc\n0\nENDSEC\n0\nEOF\n",
         "line 10: group 10 needs a number"},
        {"a handle of 65 bits after a fault", head + "0\nVERTEX\n0\nLINE\n5\n10000000000000000\n" + "0\nENDSEC\n0\nEOF\n",
         "line 10: \"10000000000000000\" is not a handle"},
        {"no ENDSEC after a fault", head + "0\nVERTEX\n0\nEOF\n", "line 7: section ENTITIES has no ENDSEC"},
    };
    for (const Case& c : cases) {
        dxf::Drawing drawing;
        std::string error;
        // readDrawing returns false for each case.
        EXPECT_FALSE(dxf::readDrawing(c.file, drawing, error)) << c.what;
        // Only a part of the error text is required, so it may carry more around the message.
        EXPECT_THAT(error, HasSubstr(c.message)) << c.what;
    }
}

}  // namespace

namespace {

// An ENTITIES section with no header section before it; the tests append records and then kEnd.
const std::string kEntities = "0\nSECTION\n2\nENTITIES\n";
// Closes the section and ends the file.
const std::string kEnd = "0\nENDSEC\n0\nEOF\n";

// Reads FILE, reporting a failure without stopping, and returns the drawing as read.
dxf::Drawing readOrFail(const std::string& file) {
    dxf::Drawing drawing;
    std::string error;
    EXPECT_TRUE(dxf::readDrawing(file, drawing, error)) << error;
    return drawing;
}

}  // namespace

TEST(DxfHandles, HandlesOfSixtyFourBitsAreKeptAndNewObjectsStopWhereNoneAreLeft) {
    // How many new objects fit after the one line: all 100, some but fewer than 100, or none.
    enum class Room { Plenty, Some, None };  // for new objects
    struct Case {
        Adesk::UInt64 handle;  // the handle of the file's one line
        Room room;
    };
    // The last handles are kept for the markers the writer gives out.
    const Case cases[] = {
        {0x2F00000000000A3Bull, Room::Plenty},
        {kLastHandle - kMarkerHandles - 40, Room::Some},
        {kLastHandle - 0x200, Room::None},
    };
    for (const Case& c : cases) {
        char handle[20];
        // Uppercase hex without leading zeros, the form the file's group 5 and the writer use.
        std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(c.handle));
        SCOPED_TRACE(handle);
        dxf::Drawing drawing = readOrFail(kEntities + "0\nLINE\n5\n" + handle + "\n8\n0\n" + kEnd);
        // The line keeps its 64-bit handle as read.
        ASSERT_NE(AcDbLine::cast(entityAt(*drawing.database, c.handle)), nullptr);
        // Only a drawing read without room gets the note, as the last one.
        const bool usedUp = !drawing.notes.empty() &&
                            drawing.notes.back() == "The drawing's handles are used up: no object can be added to it";
        EXPECT_EQ(usedUp, c.room == Room::None);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, drawing.database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        Acad::ErrorStatus es = Acad::eOk;
        int added = 0;
        clearTranscript();
        // Appends up to 100 lines, stopping at the first one refused.
        while (added < 100) {
            auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
            AcDbObjectId id;
            es = space->appendAcDbEntity(id, line);
            // A refused entity stays the caller's, so it is deleted here.
            if (es != Acad::eOk) {
                delete line;
                break;
            }
            line->close();
            ++added;
        }
        AcDbObjectId refused;  // a second try, which is not told again
        auto* again = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
        if (space->appendAcDbEntity(refused, again) != Acad::eOk) delete again;
        else again->close();
        space->close();
        // With plenty of room all 100 fit; otherwise adding ends with eExcessiveItemCount.
        EXPECT_EQ(es, c.room == Room::Plenty ? Acad::eOk : Acad::eExcessiveItemCount);
        // None admits not even one line; Some admits at least one before running out.
        EXPECT_EQ(added == 0, c.room == Room::None);
        // Why adding fails is said once; a drawing read without room said it on opening.
        EXPECT_EQ(transcript() == L"\nThe drawing's handles are used up: no object can be added to it.",
                  c.room == Room::Some);
        std::string error;
        // Saving must work even when no handles are left; an empty text means it failed and error
        // says why.
        const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars, &error);
        ASSERT_FALSE(saved.empty()) << error;
        // The line's handle is written as read.
        EXPECT_THAT(saved, HasSubstr("\nLINE\n  5\n" + std::string(handle) + "\n"));
        dxf::Drawing back = readOrFail(saved);
        // Read again and saved, the drawing gives the same bytes.
        EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);
    }
}

// A seed too close to the end of the handles is not used as read: the drawing's seed is placed
// just after its largest handle.
TEST(DxfHandles, ASeedAmongTheMarkersHandlesLeavesNewObjectsAfterTheLargestHandle) {
    dxf::Drawing drawing = readOrFail("0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\nFFFFFFFFFFFFFF00\n0\nENDSEC\n" + kEntities +
                                      "0\nLINE\n5\n2A\n8\n0\n" + kEnd);
    EXPECT_TRUE(drawing.notes.empty());
    // The largest handle is 2A, so the seed lands below 0x1000 rather than at the file's value.
    EXPECT_LT(static_cast<Adesk::UInt64>(drawing.database->handseed()), 0x1000u);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, drawing.database->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    AcDbObjectId id;
    // With the seed moved, a new line can be added.
    EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    space->close();
}

// For instance, if reading a line at probe leaves the seed at probe + 0x31, then given is 0x30,
// and a line at kLastHandle - 0x30 makes the drawing use every handle up to the last.
TEST(DxfHandles, ADrawingThatUsedTheLastHandleIsSavedWithItAsItsSeed) {
    // A first save tells how many handles the drawing gives out after its
    // line's; a line placed that many before the last handle uses them all.
    auto savedWithLineAt = [](Adesk::UInt64 handle) {
        char text[20];
        std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
        dxf::Drawing drawing = readOrFail(kEntities + "0\nLINE\n5\n" + text + "\n8\n0\n" + kEnd);
        const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
        return std::make_pair(saved, static_cast<Adesk::UInt64>(drawing.database->handseed()));
    };
    const Adesk::UInt64 probe = kLastHandle - 0x1000;
    const Adesk::UInt64 given = savedWithLineAt(probe).second - probe - 1;
    const std::string saved = savedWithLineAt(kLastHandle - given).first;
    // The seed written is sixteen F digits, the handle after which none are left.
    EXPECT_THAT(saved, HasSubstr("$HANDSEED\n  5\nFFFFFFFFFFFFFFFF\n"));
    dxf::Drawing back = readOrFail(saved);
    // Read back, the drawing says only that its handles are used up.
    EXPECT_THAT(back.notes, ::testing::ElementsAre("The drawing's handles are used up: no object can be added to it"));
    EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);
}

TEST(DxfHandles, AnImageWhoseDefinitionsHandleAnotherObjectUsedIsNamed) {
    // 340 names the image's definition, 2F.
    const std::string image = "0\nIMAGE\n5\n30\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n"
                              "13\n4\n23\n3\n340\n2F\n";
    // The line takes 2F first, so the definition read later gets a new handle, and the image's 340
    // now names the line.
    dxf::Drawing drawing =
        readOrFail(kEntities + "0\nLINE\n5\n2F\n8\n0\n" + image + "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n" +
                   "0\nIMAGEDEF\n5\n2F\n1\nsite.png\n" + kEnd);
    // Both notes, in this order: one for the renamed object and one for the image that lost its
    // definition.
    EXPECT_THAT(drawing.notes, ::testing::ElementsAre("1 object had a handle used before: it was given a new one",
                                                      "1 image lost its definition to a handle used before (IMAGE 30 names 2F)"));
}

TEST(DxfHandles, EachOfManyObjectsOfOneHandleOwnsTheExtensionDictionaryItNames) {
    // Lines in model space and in a block, all of one handle, each with an
    // extension dictionary whose owner is that handle: each dictionary is its
    // line's, found without a search through the others.
    constexpr int kLines = 20000;
    // Dictionary handles 0x100000 and up, one per line.
    auto dictionaryHandle = [](int i) { return 0x100000 + i; };
    std::string model, block, objects;
    char text[200];
    for (int i = 0; i < kLines; ++i) {
        // Every line has handle 2A and names its own dictionary; its end x, i + 1, tells the lines
        // apart, and odd lines go into block MARK, even ones into model space.
        std::snprintf(text, sizeof text, "0\nLINE\n5\n2A\n102\n{ACAD_XDICTIONARY\n360\n%X\n102\n}\n8\n0\n11\n%d\n",
                      dictionaryHandle(i), i + 1);
        (i % 2 ? block : model) += text;
        // Every dictionary names 2A as its owner.
        std::snprintf(text, sizeof text, "0\nDICTIONARY\n5\n%X\n330\n2A\n100\nAcDbDictionary\n", dictionaryHandle(i));
        objects += text;
    }
    dxf::Drawing drawing = readOrFail("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nMARK\n" + block + "0\nENDBLK\n0\nENDSEC\n" +
                                      kEntities + model + "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n" +
                                      "0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n" + objects + kEnd);
    // All lines but the first were given new handles, 19999 here.
    EXPECT_THAT(drawing.notes, ElementsAre(std::to_string(kLines - 1) +
                                           " objects had a handle used before: they were given new ones"));
    for (int i = 0; i < kLines; ++i) {
        AcDbObjectId dictionary;
        ASSERT_EQ(drawing.database->getAcDbObjectId(dictionary, false, AcDbHandle(Adesk::UInt64(dictionaryHandle(i)))),
                  Acad::eOk);
        // Each dictionary's owner must be the line that named it, checked by that line's end x.
        const auto* line = AcDbLine::cast(objectOf(objectOf(dictionary)->ownerId()));
        ASSERT_NE(line, nullptr) << i;
        ASSERT_EQ(line->endPoint().x, i + 1) << i;
    }
}

TEST(DxfHandles, AFileWhoseHandlesLeaveNoneForWhatItGaveNoHandleIsRefused) {
    dxf::Drawing drawing;
    std::string error;
    // A line holding the largest handle leaves nothing for the objects the file gave no handle,
    // such as those the drawing needs for itself.
    EXPECT_FALSE(dxf::readDrawing(kEntities + "0\nLINE\n5\nFFFFFFFFFFFFFFFF\n8\n0\n" + kEnd, drawing, error));
    EXPECT_EQ(error, "line 1: the file's handles leave none for the objects it gave no handle");
}

TEST(DxfHandles, ASecondObjectOfAHandleGetsANewOneAndTheReadSaysHowMany) {
    const std::string line = "0\nLINE\n5\n2A\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    // "2a" in lowercase is the same handle as 2A, so the circle collides too.
    dxf::Drawing drawing = readOrFail(kEntities + line + line + "0\nCIRCLE\n5\n2a\n8\n0\n40\n1\n" + kEnd);
    EXPECT_THAT(drawing.notes, ::testing::ElementsAre("2 objects had a handle used before: they were given new ones"));
    // The first object of a handle keeps it.
    ASSERT_NE(AcDbLine::cast(entityAt(*drawing.database, 0x2A)), nullptr);
    std::vector<std::pair<std::string, Adesk::UInt64>> entities;
    AcDbBlockTableRecordIterator* it = nullptr;
    objectOf<AcDbBlockTableRecord>(drawing.database->modelSpaceId())->newIterator(it);
    // Model space lists the entities in file order.
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        it->getEntity(e, AcDb::kForRead);
        entities.emplace_back(AcDbCircle::cast(e) ? "CIRCLE" : "LINE", static_cast<Adesk::UInt64>(e->objectHandle()));
        e->close();
    }
    delete it;
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[0], std::make_pair(std::string("LINE"), Adesk::UInt64(0x2A)));
    EXPECT_EQ(entities[1].first, "LINE");
    EXPECT_EQ(entities[2].first, "CIRCLE");
    // The two later objects get new handles above 2A, each different from the other.
    EXPECT_GT(entities[1].second, 0x2Au);
    EXPECT_GT(entities[2].second, 0x2Au);
    EXPECT_NE(entities[1].second, entities[2].second);
}

TEST(DxfHandles, AReferencePastTheLimitPointsAtNothing) {
    // While the file is read, its objects have handles from the limit up: a
    // reference to one of those is to no object of the drawing.
    dxf::Drawing drawing = readOrFail(
        "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n3\nX\n350\n1000000000000000\n3\nY\n350\nC\n" + kEnd);
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(drawing.database->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(named->has(L"X"));
    // Neither X nor Y is kept.
    EXPECT_EQ(named->numEntries(), 1u);  // the groups' dictionary, which the drawing gets
    named->close();
}

TEST(DxfText, ATextKeepsThePlacementItWasReadWithUntilItChanges) {
    // An aligned text whose height is not the host's metric's, and a centred
    // text whose position is not where the metric would put it.
    dxf::Drawing drawing = readOrFail(kEntities +
                                      "0\nTEXT\n5\n20\n8\n0\n10\n0\n20\n0\n40\n2.5\n1\nALIGNED\n72\n3\n11\n10\n21\n0\n"
                                      "0\nTEXT\n5\n21\n8\n0\n10\n1\n20\n10\n40\n2\n1\nCENTRED\n72\n1\n11\n3\n21\n10\n" +
                                      kEnd);
    auto* aligned = AcDbText::cast(entityAt(*drawing.database, 0x20));
    auto* centred = AcDbText::cast(entityAt(*drawing.database, 0x21));
    ASSERT_TRUE(aligned && centred);
    // The heights and positions are kept as read, not worked out from the host's metric.
    EXPECT_EQ(aligned->height(), 2.5);
    EXPECT_EQ(centred->position(), AcGePoint3d(1, 10, 0));
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // Written back with the numbers the file gave.
    EXPECT_THAT(saved, HasSubstr(" 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n2.5\n  1\nALIGNED\n"));
    EXPECT_THAT(saved, HasSubstr(" 10\n1.0\n 20\n10.0\n 30\n0.0\n 40\n2.0\n  1\nCENTRED\n"));
    // A change places the text by the metric again.
    ASSERT_EQ(acdbOpenObject(aligned, aligned->objectId(), AcDb::kForWrite), Acad::eOk);
    // A changed text string is a change, so the placement is worked out again.
    aligned->setTextString(L"ALIGNED TEXT");
    aligned->close();
    // Twelve characters at 0.6 of the height each over a span of 10 give 10 / 7.2, a height of
    // about 1.389.
    EXPECT_TRUE(near(aligned->height(), 10.0 / (0.6 * 12)));
}

TEST(DxfAngles, AnglesAreWrittenAsTheyWereReadAndASecondSaveIsTheSame) {
    // Angles are in degrees: 30 to 100.3, 359.99 to 0.01 across zero, a text's 50 and 51, and the
    // extremes -1e300 and 1e17.
    dxf::Drawing drawing = readOrFail(kEntities + "0\nARC\n8\n0\n40\n5\n50\n30\n51\n100.3\n" +
                                      "0\nARC\n8\n0\n40\n3\n50\n359.99\n51\n0.01\n" +
                                      "0\nTEXT\n8\n0\n40\n1\n1\nt\n50\n33.3\n51\n-12.7\n" +
                                      "0\nARC\n8\n0\n40\n1\n50\n-1e300\n51\n1e17\n" + kEnd);
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // 30 is written as 30.0, and the other values as they were read.
    for (const char* written : {" 50\n30.0\n 51\n100.3\n", " 50\n359.99\n 51\n0.01\n", " 50\n33.3\n", " 51\n-12.7\n"})
        EXPECT_THAT(saved, HasSubstr(written));
    dxf::Drawing back = readOrFail(saved);
    EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);
}

TEST(DxfReading, ALongLightweightPolylineIsReadWhole) {
    // Group 90 declares the 40000 vertices that follow.
    std::string file = kEntities + "0\nLWPOLYLINE\n5\n20\n8\n0\n90\n40000\n70\n0\n";
    // Vertex i is at (i, i % 7).
    for (int i = 0; i < 40000; ++i) file += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 7) + "\n";
    dxf::Drawing drawing = readOrFail(file + kEnd);
    auto* pl = AcDbPolyline::cast(entityAt(*drawing.database, 0x20));
    ASSERT_NE(pl, nullptr);
    EXPECT_EQ(pl->numVerts(), 40000u);
    AcGePoint2d p;
    pl->getPointAt(39999, p);
    // The last vertex: 39999 % 7 = 1.
    EXPECT_EQ(p, AcGePoint2d(39999, 39999 % 7));
}

TEST(DxfWriting, ANumberThatIsNotFiniteIsNeverWritten) {
    dxf::Drawing drawing = readOrFail(kEntities + "0\nLINE\n5\n20\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n" + kEnd);
    auto* line = AcDbLine::cast(entityAt(*drawing.database, 0x20));
    ASSERT_EQ(acdbOpenObject(line, line->objectId(), AcDb::kForWrite), Acad::eOk);
    // Gives the end point an infinite y.
    line->setEndPoint(AcGePoint3d(1, std::numeric_limits<double>::infinity(), 0));
    line->close();
    std::string error;
    // The writer refuses the drawing: it returns an empty text and names the group of the line's
    // end y and the line's handle.
    EXPECT_EQ(dxf::writeDrawing(*drawing.database, drawing.sysvars, &error), "");
    EXPECT_EQ(error, "the drawing holds a number that is not finite (group 21 of LINE 20), which no reader reads");
}

// An export whose outlines carry a thickness of NaN: the thickness and widths
// are the defaults, near the origin and at survey coordinates, and the file
// says how many values were so read.
TEST(DxfReading, ANonFiniteThicknessOrWidthIsReadAsItsDefault) {
    std::string file = kEntities;
    // Two polylines, handles 20 and 21, one near the origin and one at survey coordinates; each
    // has three values that are no number: nan as 39, inf as 43 and nan as 40.
    for (const double x : {0.0, 500000.0})
        file += "0\nLWPOLYLINE\n5\n" + std::string(x == 0 ? "20" : "21") +
                "\n8\n0\n90\n2\n70\n0\n39\nnan\n43\ninf\n10\n" + std::to_string(x) + "\n20\n3400000\n40\nnan\n10\n" +
                std::to_string(x + 10) + "\n20\n3400005\n";
    dxf::Drawing drawing = readOrFail(file + kEnd);
    EXPECT_THAT(drawing.notes,
                ::testing::ElementsAre("line 16: 6 values that are no finite number were read as absent, their "
                                       "groups' defaults in force (the first, group 39 of LWPOLYLINE: \"nan\")"));
    for (const int handle : {0x20, 0x21}) {
        auto* pl = AcDbPolyline::cast(entityAt(*drawing.database, handle));
        ASSERT_NE(pl, nullptr);
        // The thickness is its default of 0.
        EXPECT_EQ(pl->thickness(), 0.0);
        double constant = -1, start = -1, end = -1;
        // The constant width is also its default, 0.
        EXPECT_EQ(pl->getConstantWidth(constant), Acad::eOk);
        EXPECT_EQ(constant, 0.0);
        pl->getWidthsAt(0, start, end);
        EXPECT_EQ(start, 0.0);
        AcGePoint2d p;
        pl->getPointAt(1, p);
        // The points, which were finite, are read as they were.
        EXPECT_EQ(p, AcGePoint2d(handle == 0x20 ? 10 : 500010, 3400005));
    }
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // Nothing of nan or inf reaches the written text.
    EXPECT_EQ(saved.find("nan"), std::string::npos);
    EXPECT_EQ(saved.find("inf"), std::string::npos);
    EXPECT_EQ(dxf::writeDrawing(*readOrFail(saved).database, drawing.sysvars), saved);
}

// A spline given by fit points only keeps its fit data as read: degree, fit
// points, tangents of any length, tolerance and closed flag; the control
// points and knots the host makes are a cubic's whatever that degree, and a
// curve flagged closed runs back to its first fit point.
TEST(DxfSplines, FitDataAreSavedAsRead) {
    struct Case {
        const char* what;
        int flags, degree;
        std::vector<AcGePoint3d> fits;
        // Tangents of zero length mean the record has none.
        AcGeVector3d start = {}, end = {};  // tangents, none when zero
        std::string normal = {};            // group 210, or none
    };
    // A wave of four fit points at survey coordinates.
    const std::vector<AcGePoint3d> wave = {{500000, 3400000, 12}, {500010, 3400001, 12}, {500020, 3400000, 12},
                                           {500012, 3400004, 12}};
    // The first two cases give fewer fit points than a spline of their degree would need; "open,
    // the last point the first" is flagged 8 without the closed bit, so it does not run back.
    const std::vector<Case> cases = {
        {"two points of degree 3", 8 | 16, 3, {{0, 0, 5}, {10, 5, 5}}},
        {"three points of degree 5", 8, 5, {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}}},
        {"open, the last point the first", 8, 3, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}},
        {"huge tangents", 8, 3, wave, {1e300, 1e300, 0}, {0, 1e300, 0}},
        {"tiny tangents", 8, 3, wave, {1e-160, 0, 0}, {-1e-160, 1e-160, 0}},
        {"degree 1 with tangents", 8, 1, wave, {1, 0, 0}, {0, 1, 0}},
        {"closed, the first point not repeated", 9, 3, wave},
        {"closed, mirrored", 9, 3, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}, {}, "210\n0\n220\n0\n230\n-1\n"},
    };
    const auto real = [](double v) {
        char text[32];
        // Seventeen significant digits write every double so that it reads back exactly.
        std::snprintf(text, sizeof text, "%.17g", v);
        return std::string(text);
    };
    const auto vector = [&](int code, const AcGeVector3d& v) {
        std::string groups;
        // Writes the code, code + 10 and code + 20, such as 11, 21, 31 for a fit point.
        for (int i = 0; i < 3; ++i) groups += std::to_string(code + 10 * i) + "\n" + real(v[i]) + "\n";
        return groups;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The normal, if any, then the flags, the degree and a fit tolerance of 1e-10 (group 44).
        std::string file = kEntities + "0\nSPLINE\n5\n20\n8\n0\n" + c.normal + "70\n" + std::to_string(c.flags) +
                           "\n71\n" + std::to_string(c.degree) + "\n44\n1e-10\n";
        // Tangents are written only when a case gives them.
        if (c.start.length() > 0.0) file += vector(12, c.start) + vector(13, c.end);
        for (const AcGePoint3d& p : c.fits) file += vector(11, p.asVector());
        dxf::Drawing read = readOrFail(file + kEnd);
        const std::string saved = dxf::writeDrawing(*read.database, read.sysvars);
        // Finds the record, then the value that follows its first 70.
        const size_t record = saved.find("SPLINE\n"), flags = saved.find(" 70\n", record) + 4;
        EXPECT_EQ(saved.substr(flags, saved.find('\n', flags) - flags), std::to_string(c.flags));
        dxf::Drawing back = readOrFail(saved);
        const auto* spline = AcDbSpline::cast(entityAt(*back.database, 0x20));
        ASSERT_NE(spline, nullptr);
        AcGePoint3dArray fits;
        int degree = 0;
        double tolerance = 0.0;
        bool tangents = false;
        AcGeVector3d start, end;
        ASSERT_EQ(spline->getFitData(fits, degree, tolerance, tangents, start, end), Acad::eOk);
        // The fit points must come back exactly as read.
        EXPECT_EQ(std::vector<AcGePoint3d>(fits.begin(), fits.end()), c.fits);
        EXPECT_EQ(degree, c.degree);
        EXPECT_EQ(tolerance, 1e-10);
        // The tangent flag is set only for the cases that gave tangents.
        EXPECT_EQ(tangents, c.start.length() > 0.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(start[i], c.start[i]);
            EXPECT_EQ(end[i], c.end[i]);
        }
        // The host's NURBS data: a clamped cubic, two control points more than
        // fit points (one more fit point when it runs back to the first).
        EXPECT_EQ(spline->degree(), 3);
        int nurbsDegree = 0;
        bool rational = false, closed = false, periodic = false;
        AcGePoint3dArray controls;
        AcGeDoubleArray knots, weights;
        double controlTol = 0.0, knotTol = 0.0;
        ASSERT_EQ(spline->getNurbsData(nurbsDegree, rational, closed, periodic, controls, knots, weights, controlTol,
                                       knotTol), Acad::eOk);
        // Knots = control points + degree 3 + 1.
        EXPECT_EQ(knots.length(), controls.length() + 4);
        const bool runsBack = (c.flags & 1) != 0 && c.fits.front() != c.fits.back();
        // The open wave's four fit points give 6 control points and 10 knots; the closed wave,
        // whose first point is not repeated, gives 7 and 11.
        EXPECT_EQ(controls.length(), static_cast<int>(c.fits.size()) + 2 + (runsBack ? 1 : 0));
        // Skipped for 8 knots, the two-point case, where all knots are end knots.
        if (knots.length() > 8) {
            // Knot 4 comes after the four equal start knots, so it must be greater.
            EXPECT_LT(knots[0], knots[4]);
            EXPECT_LT(knots[knots.length() - 5], knots.last());
        }
        EXPECT_EQ(closed, (c.flags & 1) != 0);
        AcGePoint3d first, last;
        ASSERT_EQ(spline->getStartPoint(first), Acad::eOk);
        ASSERT_EQ(spline->getEndPoint(last), Acad::eOk);
        EXPECT_TRUE(near(first, c.fits.front()));
        // A closed curve ends at its first fit point.
        EXPECT_TRUE(near(last, closed ? c.fits.front() : c.fits.back()));
        const auto along = [](const AcGeVector3d& v) {
            // Dividing by the largest component first keeps the length computable: squaring 1e300
            // would overflow, and squaring 1e-160 would underflow.
            const AcGeVector3d scaled = v / std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
            return scaled / scaled.length();
        };
        AcGeVector3d leaving, reaching;
        // The derivatives at the first and last knots are compared by direction only, since the
        // tangents' lengths vary.
        if (c.start.length() > 0.0 && spline->getFirstDeriv(knots.first(), leaving) == Acad::eOk &&
            spline->getFirstDeriv(knots.last(), reaching) == Acad::eOk) {
            EXPECT_LT((along(leaving) - along(c.start)).length(), 1e-9);
            EXPECT_LT((along(reaching) - along(c.end)).length(), 1e-9);
        }
        EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);
    }
}

// Splines given by fit points only (near the origin and at survey
// coordinates, open and closed, with end tangents and without, their
// parameters by the chord, its square root or evenly) are the curves other
// programs draw of them: the points ezdxf's construction of them
// (fit_points_to_cad_cv, or its interpolation for the other spacings) gives
// at parameters 0, 0.1, 0.25, 0.4, 0.55, 0.7, 0.9 and 1. They are saved with
// their fit data only, and a second save is the same (a fault mended: the
// host's own curve through them, saved with its control points, lay up to
// 6.48 units off other programs' on a curve 150 long).
TEST(DxfSplines, FitPointSplinesAreTheCurvesOtherProgramsDraw) {
    std::ifstream in(std::string(DXF_FILES_PATH) + "/spline-fit-points-as-others-draw.dxf");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty text means the file was not read.
    ASSERT_FALSE(file.empty());
    const std::vector<std::pair<Adesk::UInt64, std::vector<AcGePoint3d>>> expected = {
    {0x20, {
        {0, 0, 0},
        {6.5066792406766005, 4.3530325539649937, 0},
        {18.128433223609019, 3.4443091762502358, 0},
        {29.056245243281822, 5.139432829769607, 0},
        {38.787050269245128, 11.918315188636559, 0},
        {48.13969749086182, 6.5287074467169841, 0},
        {62.731926825796265, 5.165052507917915, 0},
        {70, 9, 0}}},
    {0x21, {
        {0, 0, 0},
        {6.2387221587607717, 4.5414668220211132, 0},
        {18.274718352503324, 3.2932258837359809, 0},
        {29.023250832676688, 5.2919100723628922, 0},
        {38.794156953341229, 12.028867915971619, 0},
        {48.050122707689383, 5.8495040825974867, 0},
        {63.257154385846896, 8.8522921173714515, 0},
        {70, 9, 0}}},
    {0x22, {
        {0, 0, 0},
        {9.0081241318302734, -1.9495268848465488, 0},
        {21.263926790292491, 1.0733677865673066, 0},
        {25.268112180268972, 13.837546958864106, 0},
        {16.564734801815209, 23.82171491971928, 0},
        {2.8750441748039961, 22.879362398117308, 0},
        {-4.7079632982830599, 7.4898802554796138, 0},
        {0, 0, 0}}},
    {0x23, {
        {0, 0, 0},
        {8.7752701519694156, -2.5577403247257315, 0},
        {21.28833856189479, 1.1361454032447724, 0},
        {25.276151626100972, 13.856488594653953, 0},
        {16.529874852887968, 23.755606848529805, 0},
        {2.9529300832120184, 23.00826772831951, 0},
        {-4.8672598738565007, 7.2346440559737495, 0},
        {0, 0, 0}}},
    {0x24, {
        {500000, 3400000, 12},
        {500006.50667924061, 3400004.3530325531, 11.999999999999998},
        {500018.12843322364, 3400003.4443091769, 12.000000000000002},
        {500029.05624524329, 3400005.1394328303, 12},
        {500038.78705026925, 3400011.918315189, 12},
        {500048.13969749107, 3400006.5287074475, 12},
        {500062.73192682571, 3400005.1650525075, 11.999999999999996},
        {500070, 3400009, 12}}},
    {0x25, {
        {500000, 3400000, 12},
        {500006.23872215865, 3400004.5414668215, 11.999999999999998},
        {500018.27471835254, 3400003.293225884, 12.000000000000002},
        {500029.02325083269, 3400005.2919100728, 12},
        {500038.79415695334, 3400012.0288679162, 12},
        {500048.05012270779, 3400005.8495040829, 12},
        {500063.25715438579, 3400008.8522921167, 11.999999999999996},
        {500070, 3400009, 12}}},
    {0x26, {
        {0, 0, 0},
        {5.4824791198815541, 4.2314102609995858, 0},
        {15.694415372789015, 3.7245931080819119, 0},
        {27.267890555133889, 4.0084669299184776, 0},
        {37.8503217659933, 11.525647981963298, 0},
        {46.765263083020194, 7.5515468855156591, 0},
        {62.109966802047694, 5.1240176645068658, 0},
        {70, 9, 0}}},
    {0x27, {
        {0, 0, 0},
        {4.2392711808223567, 4.5614550514105989, 0},
        {13.40466751840429, 4.0135642261731244, 0},
        {24.999999999999996, 3, 0},
        {36.732605345122764, 11.019981364693674, 0},
        {45.40062720350182, 7.789453433625849, 0},
        {61.738373694871669, 7.9486101777027915, 0},
        {70, 9, 0}}}
    };
    dxf::Drawing read = readOrFail(file);
    const std::string saved = dxf::writeDrawing(*read.database, read.sysvars);
    // Checks the first eight SPLINE records of the saved text.
    for (size_t at = saved.find("\nSPLINE\n"), count = 0; count < expected.size(); ++count) {
        ASSERT_NE(at, std::string::npos) << count;
        // For the last record next is npos, and substr then takes the rest.
        const size_t next = saved.find("\nSPLINE\n", at + 1);
        const std::string record = saved.substr(at, next - at);
        // Groups 72 and 73 of 0 and no group 10: the records hold no knots or control points, only
        // fit data.
        EXPECT_THAT(record, AllOf(HasSubstr("\n 72\n0\n 73\n0\n"), Not(HasSubstr("\n 10\n"))));
        at = next;
    }
    dxf::Drawing back = readOrFail(saved);
    EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);
    const double params[] = {0, 0.1, 0.25, 0.4, 0.55, 0.7, 0.9, 1};
    // The same points from the first read and from the read of the saved text.
    for (AcDbDatabase* db : {read.database.get(), back.database.get()}) {
        for (const auto& [handle, points] : expected) {
            const auto* spline = AcDbSpline::cast(entityAt(*db, handle));
            ASSERT_NE(spline, nullptr) << handle;
            // Two control points more than fit points, as for the round-trip splines above.
            EXPECT_EQ(spline->numControlPoints(), spline->numFitPoints() + 2) << handle;
            for (size_t i = 0; i < points.size(); ++i) {
                AcGePoint3d at;
                ASSERT_EQ(spline->getPointAtParam(params[i], at), Acad::eOk) << handle;
                // Each point within 1e-6 of the expected point at its parameter.
                EXPECT_LT(at.distanceTo(points[i]), 1e-6) << handle << " at " << params[i];
            }
        }
    }
}

// A spline's planar and linear flags are written as read, whatever its shape,
// until the host changes its geometry; then they are worked out from it. The
// selection filter sees them as the writer writes them (a fault mended:
// they were always worked out, so that a planar spline read with 0 was
// written with 8, a straight one read with 8 with 24).
TEST(DxfSplines, PlanarAndLinearFlagsAreKeptAsReadUntilTheGeometryChanges) {
    const struct {
        int read, changed;
        const char* points;
    } cases[] = {
        {0, 8, "10\n0\n20\n0\n30\n0\n10\n5\n20\n5\n30\n0\n10\n10\n20\n0\n30\n0\n"},
        {8, 24, "10\n500000\n20\n3400000\n30\n0\n10\n500005\n20\n3400005\n30\n0\n10\n500010\n20\n3400010\n30\n0\n"},
        {24, 8, "10\n0\n20\n0\n30\n0\n10\n5\n20\n5\n30\n3\n10\n10\n20\n0\n30\n-1\n"},
        {1032, 1032 | 16, "10\n0\n20\n0\n30\n0\n10\n5\n20\n0\n30\n0\n10\n10\n20\n0\n30\n0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        // A degree 2 spline of three control points with knots 0 0 0 1 1 1. The first case is
        // planar but not straight (0 becomes 8); the second is straight (8 becomes 24); the third
        // is three points off a line, which always lie in a plane (24 becomes 8); and the fourth
        // lies along x (1032 gains 16).
        dxf::Drawing drawing = readOrFail(kEntities + "0\nSPLINE\n5\n20\n8\n0\n70\n" + std::to_string(c.read) +
                                          "\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n" +
                                          c.points + kEnd);
        // First as read, then after a move of (100, 50, 0), which changes the geometry.
        for (const bool moved : {false, true}) {
            // The spline is found by handle again in each pass.
            auto* spline = AcDbSpline::cast(entityAt(*drawing.database, 0x20));
            ASSERT_NE(spline, nullptr);
            if (moved) {
                ASSERT_EQ(acdbOpenObject(spline, spline->objectId(), AcDb::kForWrite), Acad::eOk);
                EXPECT_EQ(spline->transformBy(AcGeMatrix3d::translation(AcGeVector3d(100, 50, 0))), Acad::eOk);
                spline->close();
            }
            // The written flags are the read ones until the move, and the worked-out ones after.
            const int flags = moved ? c.changed : c.read;
            // Selection filters see the flags its shape gives, as read or not.
            GroupValue filtered;
            ASSERT_TRUE(groupValue(spline, 70, filtered)) << moved;
            // The filter sees the worked-out flags in both passes.
            EXPECT_EQ(filtered.integer, c.changed) << moved;
            const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
            // The value that follows the first 70 after the AcDbSpline marker.
            const size_t record = saved.find("AcDbSpline\n"), group = saved.find(" 70\n", record) + 4;
            EXPECT_EQ(saved.substr(group, saved.find('\n', group) - group), std::to_string(flags)) << moved;
            // A 210 comes before the 70 only when the written flags hold 8; when there is none,
            // npos is not less than group.
            EXPECT_EQ(saved.find("\n210\n", record) < group, (flags & 8) != 0) << moved;
            dxf::Drawing back = readOrFail(saved);
            // Each pass survives a second save.
            EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved) << moved;
        }
    }
}

namespace {

// The extended data of the object of HANDLE, application APP, as (code, text) pairs.
std::vector<std::pair<int, std::wstring>> xdataOf(AcDbDatabase& db, Adesk::UInt64 handle, const ACHAR* app) {
    AcDbObjectId id;
    // The handle must be known to the database.
    EXPECT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(handle)), Acad::eOk) << handle;
    std::vector<std::pair<int, std::wstring>> out;
    AcDbObject* obj = objectOf(id);
    // An object that cannot be found gives no pairs.
    if (!obj) return out;
    resbuf* chain = obj->xData(app);
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
        out.emplace_back(rb->restype, rb->restype == 1070 ? std::to_wstring(rb->resval.rint) : rb->resval.rstring);
    acutRelRb(chain);
    return out;
}

// Sets application APP's text VALUE on the object of HANDLE.
Acad::ErrorStatus setXDataText(AcDbDatabase& db, Adesk::UInt64 handle, const ACHAR* app, const ACHAR* value) {
    AcDbObjectId id;
    // The lookup status is not checked; a bad id shows up as a failed open.
    db.getAcDbObjectId(id, false, AcDbHandle(handle));
    AcDbObject* obj = nullptr;
    // Any status other than eOk, whose value is 0, is returned at once.
    if (Acad::ErrorStatus es = acdbOpenObject(obj, id, AcDb::kForWrite)) return es;
    // A chain of only this application replaces that application's section.
    resbuf* chain = acutBuildList(1001, app, 1000, value, 0);
    const Acad::ErrorStatus es = obj->setXData(chain);
    acutRelRb(chain);
    // The object is closed whatever setXData returned.
    obj->close();
    return es;
}

// Registers SURVEY in the APPID table, so every test that uses it reads its extended data.
const std::string kSurveyApp = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nSURVEY\n70\n0\n0\nENDTAB\n0\nENDSEC\n";

}  // namespace

// Extended data set on an entity the host keeps without understanding is
// saved with it; the entity's other groups, and those of the records that
// belong to it, are written as they were read.
TEST(DxfForeign, ExtendedDataSetOnAKeptEntityIsSaved) {
    const std::string xdata = "1001\nSURVEY\n1000\nold\n";
    // An MTEXT, a HATCH, a DIMENSION, an ELLIPSE and a POLYLINE with a vertex and a SEQEND, each
    // holding "old"; the vertex holds its own "vertex".
    const std::string file =
        kSurveyApp + kEntities +
        "0\nMTEXT\n5\n20\n8\nT\n100\nAcDbMText\n10\n500000\n20\n3400000\n40\n2.5\n1\nlabel\n" + xdata +
        "0\nHATCH\n5\n21\n8\nH\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n0\n" + xdata +
        "0\nDIMENSION\n5\n22\n8\nD\n2\n*D1\n10\n5\n20\n5\n70\n0\n13\n0\n23\n0\n14\n10\n24\n0\n" + xdata +
        "0\nELLIPSE\n5\n23\n8\nE\n10\n1\n20\n2\n11\n3\n21\n0\n40\n0.5\n" + xdata +
        "0\nPOLYLINE\n5\n24\n8\nM\n66\n1\n70\n64\n71\n3\n72\n1\n" + xdata +
        "0\nVERTEX\n5\n25\n8\nM\n10\n1\n20\n1\n70\n192\n1001\nSURVEY\n1000\nvertex\n0\nSEQEND\n5\n26\n8\nM\n" +
        kEnd;
    dxf::Drawing first = readOrFail(file);
    // Five kinds are kept, one for each entity with "old".
    ASSERT_EQ(first.kept.size(), 5u);
    // Handles 0x20 to 0x24; the new text gives the handle in decimal, so 0x20 gets "new 32".
    for (Adesk::UInt64 h = 0x20; h <= 0x24; ++h)
        ASSERT_EQ(setXDataText(*first.database, h, L"SURVEY", (L"new " + std::to_wstring(h)).c_str()), Acad::eOk);
    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    // Every "old" was replaced.
    EXPECT_THAT(saved, Not(HasSubstr("old")));
    // The vertex's data, which were not changed, are written as read.
    EXPECT_THAT(saved, HasSubstr("1001\nSURVEY\n1000\nvertex\n"));
    dxf::Drawing second = readOrFail(saved);
    for (Adesk::UInt64 h = 0x20; h <= 0x24; ++h) {
        EXPECT_THAT(xdataOf(*second.database, h, L"SURVEY"),
                    ElementsAre(std::make_pair(1001, std::wstring(L"SURVEY")), std::make_pair(1000, L"new " + std::to_wstring(h))))
            << h;
        // The kept groups other than the extended data stay as read.
        EXPECT_EQ(AcDbProxyEntity::cast(entityAt(*second.database, h))->groups(),
                  AcDbProxyEntity::cast(entityAt(*first.database, h))->groups())
            << h;
    }
    EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved);
}

// Attributes and vertices keep their own extended data and extension
// dictionaries; extended data set on them is saved and read back.
TEST(DxfForeign, AttributesAndVerticesKeepTheirExtendedData) {
    // An INSERT whose ATTRIB (81) has an extension dictionary A1 and data, a SEQEND with data, and
    // a POLYLINE whose vertex 91 has data and vertex 92 has none.
    const std::string file =
        kSurveyApp + kEntities +
        "0\nINSERT\n5\n80\n8\n0\n66\n1\n2\n*MODEL_SPACE\n10\n0\n20\n0\n"
        "0\nATTRIB\n5\n81\n102\n{ACAD_XDICTIONARY\n360\nA1\n102\n}\n8\n0\n10\n1\n20\n0\n40\n2.5\n1\n12.50\n2\nLEVEL\n70\n0\n"
        "1001\nSURVEY\n1000\nattribute\n"
        "0\nSEQEND\n5\n82\n8\n0\n1001\nSURVEY\n1000\nend\n"
        "0\nPOLYLINE\n5\n90\n8\n0\n66\n1\n70\n0\n"
        "0\nVERTEX\n5\n91\n8\n0\n10\n500000\n20\n3400000\n1001\nSURVEY\n1000\nvertex\n"
        "0\nVERTEX\n5\n92\n8\n0\n10\n500010\n20\n3400001\n0\nSEQEND\n5\n93\n8\n0\n" +
        "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nA1\n330\n81\n100\nAcDbDictionary\n" + kEnd;
    dxf::Drawing first = readOrFail(file);
    // All of these are built, not kept.
    EXPECT_TRUE(first.kept.empty());
    EXPECT_THAT(xdataOf(*first.database, 0x81, L"SURVEY"), ElementsAre(std::make_pair(1001, std::wstring(L"SURVEY")),
                                                                       std::make_pair(1000, std::wstring(L"attribute"))));
    // Replaces vertex 91's data; 92 gets data for the first time.
    ASSERT_EQ(setXDataText(*first.database, 0x91, L"SURVEY", L"moved vertex"), Acad::eOk);
    ASSERT_EQ(setXDataText(*first.database, 0x92, L"SURVEY", L"new vertex"), Acad::eOk);
    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    // The attribute keeps its reference to A1.
    EXPECT_THAT(saved, HasSubstr("ATTRIB\n  5\n81\n102\n{ACAD_XDICTIONARY\n360\nA1\n102\n}\n"));
    // The SEQEND is written with its owner, the insert 80, and the AcDbEntity marker before its
    // layer and its data.
    EXPECT_THAT(saved, HasSubstr("SEQEND\n  5\n82\n330\n80\n100\nAcDbEntity\n  8\n0\n1001\nSURVEY\n1000\nend\n"));
    dxf::Drawing second = readOrFail(saved);
    EXPECT_THAT(xdataOf(*second.database, 0x81, L"SURVEY"), ElementsAre(std::make_pair(1001, std::wstring(L"SURVEY")),
                                                                        std::make_pair(1000, std::wstring(L"attribute"))));
    EXPECT_THAT(xdataOf(*second.database, 0x91, L"SURVEY"),
                ElementsAre(std::make_pair(1001, std::wstring(L"SURVEY")), std::make_pair(1000, std::wstring(L"moved vertex"))));
    EXPECT_THAT(xdataOf(*second.database, 0x92, L"SURVEY"),
                ElementsAre(std::make_pair(1001, std::wstring(L"SURVEY")), std::make_pair(1000, std::wstring(L"new vertex"))));
    EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved);
}

// An object two dictionaries hold has one owner: the one its file names, or
// else the first; a second save is the same.
TEST(DxfForeign, AnObjectTwoDictionariesHoldHasOneOwner) {
    // "0" names no dictionary, so the first holder, D1, owns the definition.
    for (const char* named : {"D1", "D2", "0"}) {
        // C holds D1 and D2, and both hold E1 under SITE.
        const std::string file =
            "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nA\n350\nD1\n3\nB\n350\nD2\n"
            "0\nDICTIONARY\n5\nD1\n330\nC\n100\nAcDbDictionary\n3\nSITE\n350\nE1\n"
            "0\nDICTIONARY\n5\nD2\n330\nC\n100\nAcDbDictionary\n3\nSITE\n350\nE1\n"
            "0\nIMAGEDEF\n5\nE1\n330\n" + std::string(named) + "\n100\nAcDbRasterImageDef\n1\nsite.png\n" + kEnd;
        dxf::Drawing first = readOrFail(file);
        AcDbObjectId def;
        ASSERT_EQ(first.database->getAcDbObjectId(def, false, AcDbHandle(0xE1)), Acad::eOk);
        // D2 only when the file names D2, and D1 otherwise.
        EXPECT_EQ(static_cast<Adesk::UInt64>(objectOf(def)->ownerId().handle()), std::string(named) == "D2" ? 0xD2u : 0xD1u)
            << named;
        const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
        dxf::Drawing second = readOrFail(saved);
        EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved) << named;
    }
}

// Each ANSI code page is read with Windows' own table, also where the
// standard encodings of its script differ from it.
TEST(DxfCodePages, AnsiCodePagesAreWindowsTables) {
    struct Case {
        const char* codePage;
        std::string bytes;
        std::wstring text;
    };
    // Each text is wrapped in "<" and ">", so bytes that run into their neighbours would show up.
    const Case cases[] = {
        // Shift_JIS would give a yen sign, an overline, a wave dash, a cent
        // sign, a not sign, a double vertical line, a minus, and no NEC or
        // IBM extensions.
        {"ANSI_932", "\\~", L"\\~"},
        {"ANSI_932", "\x81\x60\x81\x5F\x81\x91\x81\xCA", L"\uFF5E\uFF3C\uFFE0\uFFE2"},
        {"ANSI_932", "\x81\x61\x81\x7C\x87\x40\xED\x40\xFA\x40", L"\u2225\uFF0D\u2460\u7E8A\u2170"},
        {"ANSI_936", "\x80\xA1\xA4\xA1\xAA\xA8\x44", L"\u20AC\u00B7\u2014\u2015"},
        {"ANSI_949", "\\\x81\x41\xA2\xE6", L"\\\uAC02\u20AC"},
        {"ANSI_950", "\xA1\x45\xA1\x4E\xA1\xC3\xA1\xC5\xA1\xFE\xA2\x40", L"\u2027\uFE51\uFFE3\u02CD\uFF0F\uFF3C"},
        {"ANSI_950", "\xA2\xCC\xA2\xCE\xA3\xE1\xF9\xF9\xF9\xFE", L"\u5341\u5345\u20AC\u2550\u2593"},
        {"ANSI_874", "\xA1\x80", L"\u0E01\u20AC"},
        {"ANSI_1250", "\x8A\x9A\x80", L"\u0160\u0161\u20AC"},
        {"ANSI_1251", "\xC0\x88", L"\u0410\u20AC"},
        {"ANSI_1252", "\x80\x8E\x9F", L"\u20AC\u017D\u0178"},
        {"ANSI_1253", "\xC1\x80", L"\u0391\u20AC"},
        {"ANSI_1254", "\xD0\x80", L"\u011E\u20AC"},
        {"ANSI_1255", "\xE0\x80", L"\u05D0\u20AC"},
        {"ANSI_1256", "\xC7\x80", L"\u0627\u20AC"},
        {"ANSI_1257", "\xC0\x80", L"\u0104\u20AC"},
        {"ANSI_1258", "\xC3\x80", L"\u0102\u20AC"},
    };
    for (const Case& c : cases) {
        const std::string file = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\n" +
                                 std::string(c.codePage) + "\n0\nENDSEC\n" + kEntities +
                                 "0\nTEXT\n5\n30\n8\n0\n10\n0\n20\n0\n40\n2\n1\n<" + c.bytes + ">\n" + kEnd;
        dxf::Drawing drawing = readOrFail(file);
        // No notes: every byte was mapped.
        EXPECT_TRUE(drawing.notes.empty()) << c.codePage << ": " << ::testing::PrintToString(drawing.notes);
        auto* text = AcDbText::cast(entityAt(*drawing.database, 0x30));
        ASSERT_NE(text, nullptr) << c.codePage;
        EXPECT_EQ(std::wstring(text->textStringConst()), L"<" + c.text + L">") << c.codePage;
    }
}

// Attributes and vertices keep their own layer, colour and linetype; a text
// or attribute without a style is in STANDARD, the format's default.
TEST(DxfReading, PartsKeepTheirOwnPropertiesAndTextsWithoutAStyleAreStandard) {
    // The header's text style is NOTES. The INSERT has layer BLOCKS, colour 1 and linetype DASHED;
    // the ATTRIB has layer LEVELS and no colour; the POLYLINE has LINES and 3; vertex 91 has
    // POINTS and 5, vertex 92 POINTS and no colour; the TEXT has no style.
    dxf::Drawing drawing = readOrFail(
        "0\nSECTION\n2\nHEADER\n9\n$TEXTSTYLE\n7\nNOTES\n0\nENDSEC\n" + kEntities +
        "0\nINSERT\n5\n80\n8\nBLOCKS\n62\n1\n6\nDASHED\n66\n1\n2\n*MODEL_SPACE\n10\n0\n20\n0\n"
        "0\nATTRIB\n5\n81\n8\nLEVELS\n10\n1\n20\n0\n40\n2.5\n1\n12.50\n2\nLEVEL\n70\n0\n"
        "0\nSEQEND\n5\n82\n8\nBLOCKS\n"
        "0\nPOLYLINE\n5\n90\n8\nLINES\n62\n3\n66\n1\n70\n0\n"
        "0\nVERTEX\n5\n91\n8\nPOINTS\n62\n5\n10\n500000\n20\n3400000\n"
        "0\nVERTEX\n5\n92\n8\nPOINTS\n10\n500010\n20\n3400001\n0\nSEQEND\n5\n93\n8\nLINES\n"
        "0\nTEXT\n5\nA0\n8\n0\n10\n0\n20\n0\n40\n1\n1\nno style\n" +
        kEnd);
    struct Expected {
        Adesk::UInt64 handle;
        const wchar_t* layer;
        Adesk::UInt16 colour;
    };
    // 256 where a record gives no group 62, rather than the colour of the entity it belongs to.
    for (const Expected& e : {Expected{0x80, L"BLOCKS", 1}, Expected{0x81, L"LEVELS", 256}, Expected{0x90, L"LINES", 3},
                              Expected{0x91, L"POINTS", 5}, Expected{0x92, L"POINTS", 256}}) {
        AcDbObjectId id;
        ASSERT_EQ(drawing.database->getAcDbObjectId(id, false, AcDbHandle(e.handle)), Acad::eOk) << e.handle;
        auto* entity = AcDbEntity::cast(objectOf(id));
        EXPECT_EQ(layerName(entity), e.layer) << e.handle;
        EXPECT_EQ(entity->colorIndex(), e.colour) << e.handle;
    }
    AcDbObjectId attribute;
    drawing.database->getAcDbObjectId(attribute, false, AcDbHandle(0x81));
    ACHAR* linetype = AcDbEntity::cast(objectOf(attribute))->linetype();
    // The attribute does not take its reference's linetype.
    EXPECT_STRNE(linetype, L"DASHED");
    acutDelString(linetype);
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // A text without a group 7 is written with STANDARD, not with the header's NOTES.
    EXPECT_THAT(saved, HasSubstr("  1\nno style\n  7\nSTANDARD\n"));
    EXPECT_THAT(saved, HasSubstr("  1\n12.50\n  7\nSTANDARD\n"));
}

// A block reference without group 66 followed by attributes and a SEQEND has
// those attributes, as other readers take them.
TEST(DxfReading, AttributesFollowingABlockReferenceWithoutGroup66AreItsOwn) {
    // The INSERT has no group 66, yet is followed by an ATTRIB and a SEQEND, and then an ordinary
    // line.
    dxf::Drawing drawing = readOrFail(kEntities +
                                      "0\nINSERT\n5\n80\n8\n0\n2\n*MODEL_SPACE\n10\n500000\n20\n3400000\n"
                                      "0\nATTRIB\n5\n81\n8\n0\n10\n500001\n20\n3400000\n40\n2.5\n1\n12.50\n2\nLEVEL\n70\n0\n"
                                      "0\nSEQEND\n5\n82\n8\n0\n0\nLINE\n5\n83\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n" +
                                      kEnd);
    auto* insert = AcDbBlockReference::cast(entityAt(*drawing.database, 0x80));
    ASSERT_NE(insert, nullptr);
    std::unique_ptr<AcDbObjectIterator> it(insert->attributeIterator());
    it->start();
    ASSERT_FALSE(it->done());
    // The attribute read after the insert is the insert's own.
    EXPECT_STREQ(AcDbAttribute::cast(it->entity())->textStringConst(), L"12.50");
    // The line after the SEQEND is a separate entity.
    EXPECT_NE(AcDbLine::cast(entityAt(*drawing.database, 0x83)), nullptr);
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // Saved with 66 1, so readers that need the group find it.
    EXPECT_THAT(saved, HasSubstr("AcDbBlockReference\n 66\n1\n"));
    dxf::Drawing back = readOrFail(saved);
    EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);
}

// Two sections of one application on one object (its name in another letter
// case too) are joined in order, and the reader says so.
TEST(DxfReading, TwoSectionsOfOneApplicationAreJoined) {
    // SURVEY, ACAD, survey and SURVEY again: three sections of one application in two letter
    // cases, and one of another.
    dxf::Drawing drawing = readOrFail(kSurveyApp + kEntities +
                                      "0\nLINE\n5\n20\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                      "1001\nSURVEY\n1000\nfirst\n1001\nACAD\n1000\nother\n1001\nsurvey\n1000\nsecond\n"
                                      "1001\nSURVEY\n1070\n3\n" +
                                      kEnd);
    // One object had its sections joined.
    EXPECT_THAT(drawing.notes,
                ElementsAre("Extended data of one application in two sections was joined into one on 1 object"));
    // Joined in file order: first, second, then 3.
    EXPECT_THAT(xdataOf(*drawing.database, 0x20, L"SURVEY"),
                ElementsAre(std::make_pair(1001, std::wstring(L"SURVEY")), std::make_pair(1000, std::wstring(L"first")),
                            std::make_pair(1000, std::wstring(L"second")), std::make_pair(1070, std::wstring(L"3"))));
    // The ACAD section stays separate.
    EXPECT_THAT(xdataOf(*drawing.database, 0x20, L"ACAD"),
                ElementsAre(std::make_pair(1001, std::wstring(L"ACAD")), std::make_pair(1000, std::wstring(L"other"))));
}

// A dictionary whose file names as owner a kept object (which holds no
// entries for the host) is owned by the dictionary that holds it.
TEST(DxfForeign, ADictionaryNamingAKeptObjectAsOwnerIsOwnedByItsHolder) {
    // D names C as owner, but C is an ODD_DICTIONARY the host keeps; F holds D as INNER.
    dxf::Drawing first = readOrFail(
        "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n"
        "0\nODD_DICTIONARY\n5\nC\n330\n0\n3\nX\n350\nD\n"
        "0\nDICTIONARY\n5\nF\n330\n0\n100\nAcDbDictionary\n3\nINNER\n350\nD\n" +
        kEnd);
    AcDbObjectId d;
    ASSERT_EQ(first.database->getAcDbObjectId(d, false, AcDbHandle(0xD)), Acad::eOk);
    // F, the dictionary that holds D, owns it.
    EXPECT_EQ(static_cast<Adesk::UInt64>(objectOf(d)->ownerId().handle()), 0xFu);
    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    dxf::Drawing second = readOrFail(saved);
    EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved);
}

// An entity that a dictionary names as an entry stays its block's.
TEST(DxfForeign, AnEntityADictionaryNamesStaysInItsBlock) {
    dxf::Drawing first = readOrFail(kEntities + "0\nLINE\n5\n20\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n" +
                                    "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nX\n350\n20\n" +
                                    kEnd);
    // The line stays in model space.
    EXPECT_EQ(entityAt(*first.database, 0x20)->ownerId(), first.database->modelSpaceId());
    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    dxf::Drawing second = readOrFail(saved);
    EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved);
}

// Group codes the format does not name (an application's 5010 in an XRECORD
// of its options) are kept as read, in kept objects and entities alike.
TEST(DxfForeign, GroupCodesTheFormatDoesNotNameAreKeptAsRead) {
    // The SOLID holds 5010 7 before its data; the XRECORD holds 5010 12 after its 280.
    dxf::Drawing first = readOrFail(kSurveyApp + kEntities +
                                    "0\nSOLID\n5\n20\n8\n0\n10\n500000\n20\n3400000\n5010\n7\n1001\nSURVEY\n1070\n3\n"
                                    "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
                                    "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nOPTIONS\n350\nE\n"
                                    "0\nXRECORD\n5\nE\n330\nC\n100\nAcDbXrecord\n280\n1\n5010\n12\n1\nscale\n" +
                                    kEnd);
    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    // Written where it was read; the writer pads group 1 as "  1".
    EXPECT_THAT(saved, HasSubstr("AcDbXrecord\n280\n1\n5010\n12\n  1\nscale\n"));
    EXPECT_THAT(saved, HasSubstr("5010\n7\n1001\nSURVEY\n1070\n3\n"));
    dxf::Drawing second = readOrFail(saved);
    EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved);
}

// What a file says of a group's name (70: unnamed) and of a block reference
// that is no array (its counts of 1 and its spacing) is written as read.
TEST(DxfReading, GroupFlagsAndTheSpacingOfABlockReferenceAreWrittenAsRead) {
    dxf::Drawing first = readOrFail(
        kEntities +
        "0\nLINE\n5\n20\n8\n0\n10\n500000\n20\n3400000\n11\n500010\n21\n3400000\n"
        "0\nINSERT\n5\n21\n8\n0\n2\n*MODEL_SPACE\n10\n500000\n20\n3400000\n70\n1\n71\n1\n44\n2.5\n45\n-4\n"
        "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
        "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nACAD_GROUP\n350\nD\n"
        "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n3\n*A1\n350\nE\n3\nG1\n350\nF\n"
        "0\nGROUP\n5\nE\n330\nD\n100\nAcDbGroup\n300\n\n70\n0\n71\n1\n340\n20\n"
        "0\nGROUP\n5\nF\n330\nD\n100\nAcDbGroup\n300\n\n70\n1\n71\n1\n340\n20\n" +
        kEnd);
    ASSERT_NE(AcDbBlockReference::cast(entityAt(*first.database, 0x21)), nullptr);
    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    // Each group's 70 and its empty description line are written as read.
    EXPECT_THAT(saved, HasSubstr("  5\nE\n330\nD\n100\nAcDbGroup\n300\n\n 70\n0\n"));
    EXPECT_THAT(saved, HasSubstr("  5\nF\n330\nD\n100\nAcDbGroup\n300\n\n 70\n1\n"));
    // The INSERT's counts and spacing are written as read.
    EXPECT_THAT(saved, HasSubstr(" 70\n1\n 71\n1\n 44\n2.5\n 45\n-4\n"));
    dxf::Drawing second = readOrFail(saved);
    EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved);
}

// Every group of an understood entity that the host does not model is
// written back as read, in the subclass it was read in; groups of a file
// without subclass markers go to the subclass they belong to.
// An application group runs to its "102 }": a value "}" of another group in
// it is data, not its end, so the reactors' group is taken whole and nothing
// of it is written twice.
TEST(DxfReading, AValueThatLooksLikeTheEndOfAnApplicationGroupIsNoEnd) {
    const std::string file = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" + kEntities +
                             "0\nLINE\n5\n20\n102\n{ACAD_REACTORS\n330\n21\n1\n}\n330\n21\n102\n}\n100\nAcDbEntity\n"
                             "8\n0\n100\nAcDbLine\n10\n0\n20\n0\n11\n1\n21\n0\n"
                             "0\nLINE\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n11\n1\n21\n0\n" +
                             kEnd;
    dxf::Drawing first = readOrFail(file);
    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    // No "1 }" is written anywhere.
    EXPECT_THAT(saved, Not(HasSubstr("  1\n}\n"))) << saved;
    // Rules out the groups after "1 }" being written after the handle, outside the reactors group.
    EXPECT_THAT(saved, Not(HasSubstr("  5\n20\n330\n21\n102\n}\n"))) << saved;
    dxf::Drawing again = readOrFail(saved);
    // The second save is the same.
    EXPECT_EQ(dxf::writeDrawing(*again.database, again.sysvars), saved);
}

TEST(DxfReading, UnderstoodEntitiesWriteBackTheGroupsTheHostDoesNotModel) {
    struct Case {
        const char* what;
        std::string record;
        const char* written;
    };
    // In "an image without them" none of the display groups are given, and the writer still puts
    // out a full set of them.
    const Case cases[] = {
        {"true colour, colour name, transparency, plot style",
         "0\nLINE\n5\n20\n100\nAcDbEntity\n8\n0\n420\n255\n430\nRAL$RAL 5010\n440\n33554661\n390\nF\n100\nAcDbLine\n"
         "10\n500000\n20\n3400000\n11\n500010\n21\n3400000\n",
         "  8\n0\n420\n255\n430\nRAL$RAL 5010\n440\n33554661\n390\nF\n100\nAcDbLine\n"},
        {"mirrored text", "0\nTEXT\n5\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n40\n1\n1\nx\n71\n6\n100\nAcDbText\n",
         "  7\nSTANDARD\n 71\n6\n100\nAcDbText\n"},
        {"mirrored text without subclass markers", "0\nTEXT\n5\n20\n8\n0\n420\n255\n10\n0\n20\n0\n40\n1\n1\nx\n71\n2\n",
         "  8\n0\n420\n255\n100\nAcDbText\n"},
        {"its text generation flags in the text's subclass", "0\nTEXT\n5\n20\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n71\n2\n",
         "  7\nSTANDARD\n 71\n2\n100\nAcDbText\n"},
        {"a group beyond the format's",
         "0\nPOINT\n5\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbPoint\n10\n1\n20\n2\n30\n3\n5010\n7\n",
         "AcDbPoint\n 10\n1.0\n 20\n2.0\n 30\n3.0\n5010\n7\n"},
        {"attribute flags other than invisible, and its lock",
         "0\nINSERT\n5\n20\n8\n0\n66\n1\n2\n*MODEL_SPACE\n10\n0\n20\n0\n"
         "0\nATTRIB\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n40\n1\n1\nx\n100\nAcDbAttribute\n"
         "2\nTAG\n70\n9\n280\n1\n0\nSEQEND\n5\n22\n8\n0\n",
         "  2\nTAG\n 70\n9\n280\n1\n"},
        {"a vertex's identifier",
         "0\nPOLYLINE\n5\n20\n8\n0\n66\n1\n70\n0\n0\nVERTEX\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n"
         "100\nAcDb2dVertex\n10\n0\n20\n0\n70\n0\n91\n5\n0\nSEQEND\n5\n22\n8\n0\n",
         "AcDb2dVertex\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n0\n 91\n5\n"},
        {"an image's display settings and clip boundary",
         "0\nIMAGE\n5\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbRasterImage\n10\n500000\n20\n3400000\n11\n0.5\n21\n0\n"
         "12\n0\n22\n0.5\n13\n64\n23\n48\n70\n15\n280\n1\n281\n70\n282\n40\n283\n10\n71\n2\n91\n3\n"
         "14\n1\n24\n1\n14\n9\n24\n1\n14\n5\n24\n7\n",
         " 70\n15\n280\n1\n281\n70\n282\n40\n283\n10\n360\n0\n 71\n2\n 91\n3\n 14\n1\n 24\n1\n 14\n9\n"},
        {"an image without them", "0\nIMAGE\n5\n20\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n4\n23\n3\n",
         " 70\n3\n280\n0\n281\n50\n282\n50\n283\n0\n360\n0\n 71\n1\n 91\n2\n"},
        {"a subclass the host does not write",
         "0\nLINE\n5\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n11\n1\n21\n0\n100\nAcDbOther\n1\nmore\n",
         " 31\n0.0\n100\nAcDbOther\n  1\nmore\n"},
        {"a subclass the host does not write, named in the code page",
         "0\nLINE\n5\n20\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n11\n1\n21\n0\n100\nAcDb\xC4nder\n1\nmore\n",
         " 31\n0.0\n100\nAcDb\xC4nder\n  1\nmore\n"},
    };
    for (const Case& c : cases) {
        // Each case is read alone, in an AC1015 file.
        dxf::Drawing first = readOrFail("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" + kEntities +
                                        c.record + kEnd);
        // Understood entities, so nothing is kept as a proxy.
        EXPECT_TRUE(first.kept.empty()) << c.what;
        const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
        // The groups come out where the written text shows them.
        EXPECT_THAT(saved, HasSubstr(c.written)) << c.what;
        dxf::Drawing second = readOrFail(saved);
        EXPECT_EQ(dxf::writeDrawing(*second.database, second.sysvars), saved) << c.what;
    }
}

// What a change the host makes invalidates is left out: the true colour and
// colour name of an entity given another colour index, the vertex
// identifiers of a lightweight polyline given another vertex.
TEST(DxfReading, KeptGroupsAChangeInvalidatesAreLeftOut) {
    // The LINE has colour index 1 together with 420, 430 and 440; the LWPOLYLINE has a 91 on each
    // of its two vertices.
    dxf::Drawing drawing = readOrFail(
        kEntities +
        "0\nLINE\n5\n20\n100\nAcDbEntity\n8\n0\n62\n1\n420\n255\n430\nRAL$RAL 5010\n440\n33554661\n100\nAcDbLine\n"
        "10\n500000\n20\n3400000\n11\n500010\n21\n3400000\n"
        "0\nLWPOLYLINE\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n2\n70\n0\n10\n0\n20\n0\n91\n7\n10\n1\n20\n0\n91\n8\n" +
        kEnd);
    // Before any change, every one of these groups is written.
    EXPECT_THAT(dxf::writeDrawing(*drawing.database, drawing.sysvars),
                AllOf(HasSubstr(" 62\n1\n420\n255\n430\nRAL$RAL 5010\n440\n"), HasSubstr(" 91\n7\n"), HasSubstr(" 91\n8\n")));
    for (Adesk::UInt64 h : {0x20, 0x21}) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, entityAt(*drawing.database, h)->objectId(), AcDb::kForWrite), Acad::eOk);
        // The polyline gets a third vertex; the line gets colour index 3.
        if (auto* pl = AcDbPolyline::cast(e)) pl->addVertexAt(2, AcGePoint2d(2, 0));
        else e->setColorIndex(3);
        e->close();
    }
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // 440 is kept after the new 62 3.
    EXPECT_THAT(saved, HasSubstr(" 62\n3\n440\n33554661\n100\nAcDbLine\n"));
    // 420 and 430 are dropped with the old colour, and every 91 with the old vertices.
    EXPECT_THAT(saved, AllOf(Not(HasSubstr("420\n")), Not(HasSubstr("RAL")), Not(HasSubstr(" 91\n"))));
}

namespace {

// A point as the writer writes it, from group CODE on.
std::string writtenPoint(int code, double x, double y, double z) {
    // to_string gives six decimals; trailing zeros are cut and a bare "." gets a "0": 20 becomes
    // "20.0", and -500000.25 becomes "-500000.25".
    auto number = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s += '0';
        return s;
    };
    // A space before codes under 100, as the writer aligns 10, 20 and 30; codes of 100 and more
    // get none.
    auto group = [](int c) { return (c < 100 ? " " : "") + std::to_string(c) + "\n"; };
    return group(code) + number(x) + "\n" + group(code + 10) + number(y) + "\n" + group(code + 20) + number(z) + "\n";
}

}  // namespace

// The file keeps the points of circles, arcs, texts, block references and
// attributes in their own coordinate system; the host holds them where they
// lie in the world and writes them back as the file had them.
TEST(DxfOwnCoordinates, PointsKeptInTheirOwnSystemAreHeldInTheWorld) {
    struct Case {
        const char* normal;  // the groups 210 to 230
        AcGePoint3d own, world;
    };
    // Normal -z: own (10, 20, 5) lies at (-10, 20, -5) in the world. Normal x: own (10, 20, 30)
    // lies at (30, 10, 20).
    const Case cases[] = {
        {"210\n0\n220\n0\n230\n-1\n", {10, 20, 5}, {-10, 20, -5}},
        {"210\n0\n220\n0\n230\n-1\n", {-500000.25, 3400000.5, 20}, {500000.25, 3400000.5, -20}},
        {"210\n1\n220\n0\n230\n0\n", {10, 20, 30}, {30, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normal);
        // The point as the writer would write it, group 10 on.
        const std::string at = writtenPoint(10, c.own.x, c.own.y, c.own.z);
        // The alignment point, 4 along the own x axis.
        const std::string alignment = writtenPoint(11, c.own.x + 4, c.own.y, c.own.z);
        // A block MARK; then a circle, an arc from 0 to 90, a centred text, and an insert with an
        // attribute, all at the same own point and normal.
        const std::string file =
            "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nMARK\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n" +
            kEntities + "0\nCIRCLE\n5\n20\n8\n0\n" + at + "40\n1.0\n" + c.normal + "0\nARC\n5\n21\n8\n0\n" + at +
            "40\n1.0\n" + c.normal + "50\n0\n51\n90\n0\nTEXT\n5\n22\n8\n0\n" + at + "40\n2.0\n1\nMID\n72\n1\n" +
            alignment + c.normal + "0\nINSERT\n5\n23\n8\n0\n66\n1\n2\nMARK\n" + at + c.normal +
            "0\nATTRIB\n5\n24\n8\n0\n" + at + "40\n2.0\n1\n12.5\n2\nLEVEL\n70\n0\n" + c.normal +
            "0\nSEQEND\n5\n25\n8\n0\n" + kEnd;
        dxf::Drawing drawing = readOrFail(file);
        auto* circle = AcDbCircle::cast(entityAt(*drawing.database, 0x20));
        auto* arc = AcDbArc::cast(entityAt(*drawing.database, 0x21));
        auto* text = AcDbText::cast(entityAt(*drawing.database, 0x22));
        auto* insert = AcDbBlockReference::cast(entityAt(*drawing.database, 0x23));
        auto* attribute = AcDbAttribute::cast(entityAt(*drawing.database, 0x24));
        ASSERT_TRUE(circle && arc && text && insert && attribute);
        // All five are held at the world point.
        for (const AcGePoint3d& p :
             {circle->center(), arc->center(), text->position(), insert->position(), attribute->position()})
            EXPECT_TRUE(near(p, c.world)) << p.x << " " << p.y << " " << p.z;
        // The own x axis times 4, in the world: for the normal -z it is (-4, 0, 0), since own x +
        // 4 = 14 lies at world x -14.
        const AcGeVector3d fourAlong = AcGeMatrix3d::planeToWorld(circle->normal()) * AcGeVector3d(4, 0, 0);
        EXPECT_TRUE(near(text->alignmentPoint(), c.world + fourAlong));
        AcGePoint3d start;
        ASSERT_EQ(arc->getStartPoint(start), Acad::eOk);
        // Radius 1 and start angle 0 put the arc's start one unit along the own x axis.
        EXPECT_TRUE(near(start, c.world + fourAlong / 4));
        AcGePoint3d closest;
        // The circle's closest point to a point 4 along its x axis is 1 along it.
        ASSERT_EQ(circle->getClosestPointTo(c.world + fourAlong, closest), Acad::eOk);
        EXPECT_TRUE(near(closest, c.world + fourAlong / 4));
        const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
        size_t count = 0;
        // Counts the own point in the written text: once for each of the five entities.
        for (size_t k = saved.find(at); k != std::string::npos; k = saved.find(at, k + 1)) ++count;
        EXPECT_EQ(count, 5u) << saved;
        EXPECT_THAT(saved, HasSubstr(alignment));
        dxf::Drawing back = readOrFail(saved);
        // Read again, the same bytes.
        EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);
    }
}

// A text placed by its alignment point is placed along its own plane's axes.
TEST(DxfOwnCoordinates, AMirroredTextIsPlacedInItsOwnPlane) {
    // A text right aligned (72 2) to own (-500000, 3400000) under normal -z.
    dxf::Drawing drawing = readOrFail(kEntities +
                                      "0\nTEXT\n5\n20\n8\n0\n10\n0\n20\n0\n40\n2\n1\nRIGHT\n72\n2\n11\n-500000\n21\n"
                                      "3400000\n210\n0\n220\n0\n230\n-1\n" + kEnd);
    auto* text = AcDbText::cast(entityAt(*drawing.database, 0x20));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(acdbOpenObject(text, text->objectId(), AcDb::kForWrite), Acad::eOk);
    text->setTextString(L"ABCDE");  // 6 units wide, ending at the alignment point, west of it in the world
    text->close();
    // In the world the alignment point is (500000, 3400000, 0): the normal -z turns own x -500000
    // into world 500000.
    EXPECT_TRUE(near(text->alignmentPoint(), AcGePoint3d(500000, 3400000, 0)));
    EXPECT_TRUE(near(text->position(), AcGePoint3d(500006, 3400000, 0)));
    AcDbExtents box;
    ASSERT_EQ(text->getGeomExtents(box), Acad::eOk);
    // The box spans the 6 units of width and the text height of 2.
    EXPECT_TRUE(near(box.minPoint(), AcGePoint3d(500000, 3400000, 0)));
    EXPECT_TRUE(near(box.maxPoint(), AcGePoint3d(500006, 3400002, 0)));
}

// A normal too short or too long to give a direction (its length beyond the
// largest double) is the world's z: the circle's own coordinates are its
// world coordinates.
TEST(DxfOwnCoordinates, ANormalThatGivesNoDirectionIsTheWorldsZ) {
    // 1e-300 is too short to give a direction; 1.5e308 in each component gives a length of √3 ×
    // 1.5e308, about 2.6e308, beyond the largest double.
    for (const char* normal : {"210\n1e-300\n220\n0\n230\n0\n", "210\n1.5e308\n220\n1.5e308\n230\n1.5e308\n"}) {
        dxf::Drawing drawing =
            readOrFail(kEntities + "0\nCIRCLE\n5\n20\n8\n0\n10\n500000\n20\n3400000\n40\n1\n" + normal + kEnd);
        auto* circle = AcDbCircle::cast(entityAt(*drawing.database, 0x20));
        ASSERT_NE(circle, nullptr);
        // The centre is held as given.
        EXPECT_EQ(circle->center(), AcGePoint3d(500000, 3400000, 0)) << normal;
        // The normal becomes z.
        EXPECT_EQ(circle->normal(), AcGeVector3d::kZAxis);
    }
}

// Block references moved by (100, 50), as MOVE moves them, are saved where
// they then lie: one stored with the normal (0, 0, -1) and one mirrored by its
// x scale, both at (10, 30) in the world.
TEST(DxfOwnCoordinates, MovedReferencesAreSavedWhereTheyLie) {
    const std::string block =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nMARK\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n";
    // Insert 20 at own (-10, 30) under normal -z lies at world (10, 30); insert 21 is at (10, 30)
    // with an x scale of -1.
    dxf::Drawing drawing = readOrFail(block + kEntities +
                                      "0\nINSERT\n5\n20\n8\n0\n2\nMARK\n10\n-10\n20\n30\n30\n0\n210\n0\n220\n0\n230\n-1\n"
                                      "0\nINSERT\n5\n21\n8\n0\n2\nMARK\n10\n10\n20\n30\n30\n0\n41\n-1\n" + kEnd);
    for (const Adesk::UInt64 handle : {0x20, 0x21}) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenObject(e, entityAt(*drawing.database, handle)->objectId(), AcDb::kForWrite), Acad::eOk);
        // The move of (100, 50, 0) brings both to world (110, 80).
        EXPECT_EQ(e->transformBy(AcGeMatrix3d::translation(AcGeVector3d(100, 50, 0))), Acad::eOk);
        e->close();
    }
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // World (110, 80) written in 20's own system: x becomes -110, y stays 80.
    EXPECT_THAT(saved, HasSubstr(" 10\n-110.0\n 20\n80.0\n 30\n0.0\n"));
    dxf::Drawing back = readOrFail(saved);
    for (const Adesk::UInt64 handle : {0x20, 0x21}) {
        auto* insert = AcDbBlockReference::cast(entityAt(*back.database, handle));
        ASSERT_NE(insert, nullptr);
        // Read back, both are at (110, 80).
        EXPECT_TRUE(near(insert->position(), AcGePoint3d(110, 80, 0))) << handle;
    }
}

// Points of a plane whose normal lies along no axis are written as the file
// gave them, a second save the same, until the entity changes: then where it
// lies. Near the origin and at survey coordinates.
TEST(DxfOwnCoordinates, TiltedPointsAreWrittenAsReadUntilTheEntityChanges) {
    struct Case {
        const char* normal;  // the groups 210 to 230
        AcGePoint3d own;
    };
    // Both normals are of unit length: 0.1296 + 0.2304 + 0.64 = 1, and 0.36 + 0.64 = 1.
    const Case cases[] = {
        {"210\n0.36\n220\n0.48\n230\n0.8\n", {100.1, 20, 5.3}},
        {"210\n-0.6\n220\n0.0\n230\n0.8\n", {250.7, 3200000.3, -12.9}},
    };
    const std::string block =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nMARK\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n";
    const AcGeVector3d shift(100, 50, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normal);
        const std::string at = writtenPoint(10, c.own.x, c.own.y, c.own.z);
        // The alignment point, 4.2 along the own x axis.
        const std::string alignment = writtenPoint(11, c.own.x + 4.2, c.own.y, c.own.z);
        dxf::Drawing drawing = readOrFail(
            block + kEntities + "0\nCIRCLE\n5\n20\n8\n0\n" + at + "40\n1.0\n" + c.normal + "0\nARC\n5\n21\n8\n0\n" +
            at + "40\n1.0\n" + c.normal + "50\n0\n51\n90\n0\nTEXT\n5\n22\n8\n0\n" + at + "40\n2.0\n1\nMID\n72\n1\n" +
            alignment + c.normal + "0\nINSERT\n5\n23\n8\n0\n66\n1\n2\nMARK\n" + at + c.normal +
            "0\nATTRIB\n5\n24\n8\n0\n" + at + "40\n2.0\n1\n12.5\n2\nLEVEL\n70\n0\n" + c.normal +
            "0\nSEQEND\n5\n25\n8\n0\n" + kEnd);
        const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
        size_t count = 0;
        for (size_t k = saved.find(at); k != std::string::npos; k = saved.find(at, k + 1)) ++count;
        // Five entities, each written with the point as read.
        EXPECT_EQ(count, 5u) << saved;
        EXPECT_THAT(saved, HasSubstr(alignment));
        dxf::Drawing back = readOrFail(saved);
        EXPECT_EQ(dxf::writeDrawing(*back.database, back.sysvars), saved);

        // Moved (the attribute with its reference), each is written where it now lies.
        for (const Adesk::UInt64 handle : {0x20, 0x21, 0x22, 0x23}) {
            // Moves handles 0x20 to 0x23; attribute 0x24 goes with its reference.
            AcDbEntity* e = nullptr;
            ASSERT_EQ(acdbOpenObject(e, entityAt(*back.database, handle)->objectId(), AcDb::kForWrite), Acad::eOk);
            EXPECT_EQ(e->transformBy(AcGeMatrix3d::translation(shift)), Acad::eOk);
            e->close();
        }
        const std::string again = dxf::writeDrawing(*back.database, back.sysvars);
        // After the move, the point as read is gone from the text.
        EXPECT_THAT(again, Not(HasSubstr(at)));
        dxf::Drawing read = readOrFail(again);
        // The world point, taken from the first read before any move.
        const AcGePoint3d world = AcDbCircle::cast(entityAt(*drawing.database, 0x20))->center();  // as read
        auto* circle = AcDbCircle::cast(entityAt(*read.database, 0x20));
        auto* arc = AcDbArc::cast(entityAt(*read.database, 0x21));
        auto* text = AcDbText::cast(entityAt(*read.database, 0x22));
        auto* insert = AcDbBlockReference::cast(entityAt(*read.database, 0x23));
        auto* attribute = AcDbAttribute::cast(entityAt(*read.database, 0x24));
        ASSERT_TRUE(circle && arc && text && insert && attribute);
        for (const AcGePoint3d& p :
             {circle->center(), arc->center(), text->position(), insert->position(), attribute->position()})
            EXPECT_TRUE(near(p, world + shift)) << p.x << " " << p.y << " " << p.z;
    }
}

// An image's pixel vectors are written as read while the image keeps its
// orientation, and from the orientation once it changed.
TEST(DxfImages, PixelVectorsAreWrittenAsReadUntilTheImageChanges) {
    // u is (0.42, 0, 0) and v is (0, 0.06, 0) per pixel, for 640 × 480 pixels, with a definition
    // of that size.
    dxf::Drawing drawing = readOrFail(
        kEntities + "0\nIMAGE\n5\n20\n8\n0\n10\n500000.25\n20\n3200000.5\n30\n0\n11\n0.42\n21\n0\n31\n0\n"
                    "12\n0\n22\n0.06\n32\n0\n13\n640\n23\n480\n340\nE1\n0\nENDSEC\n"
                    "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n3\nACAD_IMAGE_DICT\n350\nD1\n"
                    "0\nDICTIONARY\n5\nD1\n330\nC\n3\nSITE\n350\nE1\n"
                    "0\nIMAGEDEF\n5\nE1\n330\nD1\n1\nsite.png\n10\n640\n20\n480\n" + kEnd);
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // The pixel vectors are written as read.
    EXPECT_THAT(saved, HasSubstr(" 11\n0.42\n 21\n0.0\n 31\n0.0\n 12\n0.0\n 22\n0.06\n"));
    AcDbEntity* image = nullptr;
    ASSERT_EQ(acdbOpenObject(image, entityAt(*drawing.database, 0x20)->objectId(), AcDb::kForWrite), Acad::eOk);
    // Scaled by 2 about the insertion point, so the insertion point stays put.
    EXPECT_EQ(image->transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(500000.25, 3200000.5, 0))), Acad::eOk);
    image->close();
    const std::string again = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // The vectors are then worked out from the orientation, not written as read.
    EXPECT_THAT(again, Not(HasSubstr(" 11\n0.42\n")));
    dxf::Drawing back = readOrFail(again);
    auto* scaled = AcDbRasterImage::cast(entityAt(*back.database, 0x20));
    ASSERT_NE(scaled, nullptr);
    AcGePoint3d origin;
    AcGeVector3d u, v;
    // getOrientation gives whole-image vectors: 640 × 0.42 × 2 = 537.6 along x and 480 × 0.06 × 2
    // = 57.6 along y.
    scaled->getOrientation(origin, u, v);
    EXPECT_TRUE(near(AcGePoint3d::kOrigin + u, AcGePoint3d(537.6, 0, 0))) << u.x;
    EXPECT_TRUE(near(AcGePoint3d::kOrigin + v, AcGePoint3d(0, 57.6, 0))) << v.y;
}

// Group 70 as a filter tests it holds the bits the file gave that the host
// does not make, as the writer writes them: a spline's, an image's; a
// spline's planar and linear bits are those of its shape.
TEST(DxfReading, TheFlagsAFilterTestsHoldTheBitsKeptAsRead) {
    // A degree 1 spline of two points along x, read with 1032, and an image read with 70 15.
    dxf::Drawing drawing = readOrFail(
        kEntities +
        "0\nSPLINE\n5\n20\n8\n0\n70\n1032\n71\n1\n72\n4\n73\n2\n40\n0\n40\n0\n40\n1\n40\n1\n"
        "10\n500000\n20\n3400000\n30\n0\n10\n500010\n20\n3400000\n30\n0\n"
        "0\nIMAGE\n5\n21\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n4\n23\n3\n70\n15\n" +
        kEnd);
    // The straight spline's shape makes it linear too, for the filter.
    const struct {
        Adesk::UInt64 handle;
        // filtered is 1024 | 8 | 16 = 1048 against the written 1024 | 8 = 1032 for the spline; 15
        // for both with the image.
        int filtered, written;
    } cases[] = {{0x20, 1024 | 8 | 16, 1024 | 8}, {0x21, 15, 15}};
    for (const auto& c : cases) {
        GroupValue filtered;
        ASSERT_TRUE(groupValue(entityAt(*drawing.database, c.handle), 70, filtered)) << c.handle;
        EXPECT_EQ(filtered.integer, c.filtered) << c.handle;
        // The written flags come from the same text as the filter's value.
        EXPECT_THAT(dxf::writeDrawing(*drawing.database, drawing.sysvars),
                    HasSubstr(" 70\n" + std::to_string(c.written) + "\n"));
    }
}

// A block's anonymous flag is written as read while the block has the name
// read with it, and from its name once it is renamed.
TEST(DxfReading, ABlocksAnonymousFlagIsWrittenAsReadUntilItIsRenamed) {
    // NAMED is read with 70 1 and *U45 with 70 2.
    dxf::Drawing drawing = readOrFail(
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n5\n10\n8\n0\n2\nNAMED\n70\n1\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n5\n11\n8\n0\n"
        "0\nBLOCK\n5\n12\n8\n0\n2\n*U45\n70\n2\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n5\n13\n8\n0\n0\nENDSEC\n" +
        kEntities + "0\nINSERT\n5\n20\n8\n0\n2\nNAMED\n10\n0\n20\n0\n0\nINSERT\n5\n21\n8\n0\n2\n*U45\n10\n0\n20\n0\n" +
        kEnd);
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // Written as read while the names are the ones read.
    EXPECT_THAT(saved, HasSubstr("  2\nNAMED\n 70\n1\n"));
    EXPECT_THAT(saved, HasSubstr("  2\n*U45\n 70\n2\n"));
    // Reference 20's block is renamed *U46 and reference 21's OTHER.
    for (const auto& [handle, name] : {std::pair<Adesk::UInt64, const ACHAR*>{0x20, L"*U46"}, {0x21, L"OTHER"}}) {
        AcDbBlockTableRecord* record = nullptr;
        const AcDbObjectId block = AcDbBlockReference::cast(entityAt(*drawing.database, handle))->blockTableRecord();
        ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
        // Both renames are accepted.
        EXPECT_EQ(record->setName(name), Acad::eOk);
        record->close();
    }
    const std::string renamed = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // Renamed, *U46 is written with 1 and OTHER with 2.
    EXPECT_THAT(renamed, HasSubstr("  2\n*U46\n 70\n1\n"));
    EXPECT_THAT(renamed, HasSubstr("  2\nOTHER\n 70\n2\n"));
}

// A vertex's tangent is its own with its flag: group 50 without the flag and
// the flag without group 50 are written as read, until the vertex is given a
// tangent.
TEST(DxfReading, AVertexsTangentIsItsOwnWithItsFlag) {
    // Vertex 21 has flag 2 and no group 50; vertex 22 has group 50 45.0 and flag 0.
    dxf::Drawing drawing = readOrFail(
        kEntities + "0\nPOLYLINE\n5\n20\n8\n0\n66\n1\n70\n2\n"
                    "0\nVERTEX\n5\n21\n8\n0\n100\nAcDb2dVertex\n10\n500000\n20\n3200000\n70\n2\n"
                    "0\nVERTEX\n5\n22\n8\n0\n100\nAcDb2dVertex\n10\n500010\n20\n3200005\n70\n0\n50\n45.0\n"
                    "0\nSEQEND\n5\n23\n8\n0\n" + kEnd);
    auto* flagOnly = AcDb2dVertex::cast(entityAt(*drawing.database, 0x21));
    auto* tangentOnly = AcDb2dVertex::cast(entityAt(*drawing.database, 0x22));
    ASSERT_TRUE(flagOnly && tangentOnly);
    // Neither a flag without an angle nor an angle without a flag makes the tangent count as used.
    EXPECT_FALSE(flagOnly->isTangentUsed());
    EXPECT_FALSE(tangentOnly->isTangentUsed());
    const std::string saved = dxf::writeDrawing(*drawing.database, drawing.sysvars);
    // Written back as read, the flag only on 21 and the angle only on 22.
    EXPECT_THAT(saved, HasSubstr("3200000.0\n 30\n0.0\n 70\n2\n  0\n"));
    EXPECT_THAT(saved, HasSubstr("3200005.0\n 30\n0.0\n 70\n0\n 50\n45.0\n  0\n"));
    ASSERT_EQ(acdbOpenObject(tangentOnly, tangentOnly->objectId(), AcDb::kForWrite), Acad::eOk);
    // A tangent of π / 6 is written as 30.0, with flag 2 next to it.
    EXPECT_EQ(tangentOnly->setTangent(std::numbers::pi / 6), Acad::eOk);
    tangentOnly->close();
    EXPECT_THAT(dxf::writeDrawing(*drawing.database, drawing.sysvars),
                HasSubstr("3200005.0\n 30\n0.0\n 70\n2\n 50\n30.0\n  0\n"));
}
