// ConvergeSubarea: a boundary divided into the Voronoi cells of seed points,
// each traced with BOUNDARY, and the seeds paired with their subareas.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include <boost/geometry.hpp>

#include "base/wformat.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "db/circle.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/adsname.h"
#include "drawingsession.h"
#include "liveentities.h"
#include "loadedmodule.h"
#include "newpolyline.h"
#include "polylineinside.h"
#include "trianglerecord.h"
#include "voronoisubareas.h"

using namespace cadhost;

namespace {

class VoronoiSubareas : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        ASSERT_NE(LoadedModule(TERRAVALE_PATH), nullptr);
    }
    AcDbObjectId rectangle(double x0, double y0, double w, double h) {
        return add(NewPolyline({{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}, true));
    }
    LispValue call(AcDbObjectId boundary, const std::wstring& groups) {
        setEntityVariable(L"B", boundary);
        const LispEvalResult r = evalLispText(L"(ConvergeSubarea b " + groups + L")");
        EXPECT_TRUE(r.ok) << cadhost::toUtf8(r.error);
        return r.value;
    }
    struct Pair {
        AcGePoint3d seed;
        double area = -1;  // of its subarea; -1 for none
        bool holdsSeed = false;
        std::vector<AcGePoint2d> corners;  // of its subarea
    };
    // The answer's pairs, group by group.
    std::vector<std::vector<Pair>> pairs(const LispValue& answer) {
        std::vector<std::vector<Pair>> out;
        EXPECT_EQ(answer.kind, LispValue::Kind::List);
        for (const LispValue& group : answer.items) {
            out.emplace_back();
            for (const LispValue& pair : group.items) {
                Pair p;
                const LispValue& seed = pair.items.at(0);
                p.seed.set(seed.items.at(0).real, seed.items.at(1).real, seed.items.at(2).real);
                if (pair.dottedTail && pair.dottedTail->kind == LispValue::Kind::String) {
                    AcDbObjectId id;
                    EXPECT_EQ(db->getAcDbObjectId(id, false, AcDbHandle(pair.dottedTail->text.c_str())), Acad::eOk);
                    AcDbPolyline* pline = nullptr;
                    if (acdbOpenObject(pline, id, AcDb::kForRead) == Acad::eOk) {
                        pline->getArea(p.area);
                        p.holdsSeed = InsidePolyline(*pline, {p.seed.x, p.seed.y});
                        for (unsigned i = 0; i < pline->numVerts(); ++i) {
                            p.corners.emplace_back();
                            pline->getPointAt(i, p.corners.back());
                        }
                        pline->close();
                    }
                }
                out.back().push_back(p);
            }
        }
        return out;
    }
    // Entities of the drawing that are not erased, by kind.
    int count(AcRxClass* kind) {
        int n = 0;
        for (AcDbObjectId id : LiveEntities()) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
            if (entity->isKindOf(kind)) ++n;
            entity->close();
        }
        return n;
    }
};

TEST_F(VoronoiSubareas, TwoSeedsDivideTheBoundaryByTheirBisector) {
    const AcDbObjectId b = rectangle(0, 0, 10, 10);
    const auto answer = pairs(call(b, L"'(((2.0 5.0) (8.0 5.0)))"));
    ASSERT_EQ(answer.size(), 1u);
    ASSERT_EQ(answer[0].size(), 2u);
    for (const Pair& p : answer[0]) {
        EXPECT_NEAR(p.area, 50, 1e-9);
        EXPECT_TRUE(p.holdsSeed);
        EXPECT_EQ(p.seed.z, 0);
    }
    EXPECT_EQ(count(AcDbPolyline::desc()), 3);  // the boundary and two subareas
    EXPECT_EQ(count(AcDbLine::desc()) + count(AcDbRay::desc()), 0);  // no temporary edge left
}

TEST_F(VoronoiSubareas, SeedsOnOneLineInAnyOrderWithRepeats) {
    const AcDbObjectId b = rectangle(0, 0, 12, 10);
    const auto answer = pairs(call(b, L"'(((9.0 5.0) (1.0 5.0)) ((5.0 5.0) (1.0 5.0)))"));
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_NEAR(answer[0][0].area, 50, 1e-9);  // x from 7 to 12
    EXPECT_NEAR(answer[0][1].area, 30, 1e-9);  // x from 0 to 3
    EXPECT_NEAR(answer[1][0].area, 40, 1e-9);
    EXPECT_NEAR(answer[1][1].area, 30, 1e-9);  // the repeated seed: the same cell
}

// A seed given twice is traced once: both occurrences pair with one subarea.
TEST_F(VoronoiSubareas, ARepeatedSeedSharesItsSubarea) {
    const AcDbObjectId b = rectangle(500000, 3400000, 10, 10);
    const LispValue answer = call(b, L"'(((500002.0 3400005.0) (500008.0 3400005.0)) ((500002.0 3400005.0)))");
    const auto found = pairs(answer);
    ASSERT_EQ(found.size(), 2u);
    ASSERT_EQ(found[1].size(), 1u);
    EXPECT_NEAR(found[1][0].area, 50, 1e-6);
    EXPECT_TRUE(found[1][0].holdsSeed);
    ASSERT_TRUE(answer.items[0].items[0].dottedTail && answer.items[1].items[0].dottedTail);
    EXPECT_EQ(answer.items[0].items[0].dottedTail->text, answer.items[1].items[0].dottedTail->text);
    EXPECT_EQ(count(AcDbPolyline::desc()), 3);  // the boundary and two subareas, not three
}

// Seeds in a fan of acute cells and a dense cluster: every cell traced among
// the edges near it is the cell of the whole diagram (the areas add up).
TEST_F(VoronoiSubareas, CellsTracedAmongNearEdgesCoverTheBoundary) {
    const double x0 = 500000, y0 = 3400000;
    const AcDbObjectId b = add(NewPolyline({{x0, y0}, {x0 + 400, y0 + 20}, {x0 + 400, y0 + 60}, {x0, y0 + 8}}, true));
    std::wstring groups = L"'((";
    for (int k = 0; k < 60; ++k)
        groups += cadhost::wformat(L"(%.6f %.6f) ", x0 + 5 + 6.5 * k, y0 + 4 + 0.3 * k + (k % 3) * 0.05 * k);
    for (int k = 0; k < 20; ++k) groups += cadhost::wformat(L"(%.6f %.6f) ", x0 + 300 + 0.7 * (k % 5), y0 + 35 + 0.6 * (k / 5));
    const auto answer = pairs(call(b, groups + L"))"));
    ASSERT_EQ(answer.size(), 1u);
    double total = 0;
    for (const Pair& p : answer[0]) {
        EXPECT_TRUE(p.holdsSeed) << p.seed.x - x0 << "," << p.seed.y - y0;
        total += p.area;
    }
    EXPECT_NEAR(total, 9600, 1e-3);
}

// Seeds so far out that the diagram's arithmetic would overflow answer nil
// (the library crashed on them); the boundary alone stays.
TEST_F(VoronoiSubareas, SeedsBeyondTheArithmeticsReachAnswerNil) {
    const AcDbObjectId b = rectangle(0, 0, 10, 10);
    for (const wchar_t* groups : {L"'(((2.0 5.0) (1e300 1e300) (-1e300 5.0) (3.0 -1.7e308)))",
                                  L"'(((2.0 5.0) (8.0 5.0) (1e76 3.0)))", L"'(((1e200 1e200) (-1e200 -1e200)))"})
        EXPECT_TRUE(call(b, groups).isNil()) << cadhost::toUtf8(groups);
    EXPECT_EQ(count(AcDbPolyline::desc()), 1);
    EXPECT_EQ(count(AcDbLine::desc()) + count(AcDbRay::desc()), 0);
}

TEST_F(VoronoiSubareas, SeedsOnASlantedLineFarFromTheOrigin) {
    const double x0 = 3500000.1, y0 = 4200000.7;
    const AcDbObjectId b = rectangle(x0, y0, 100, 100);
    std::wstring groups = L"'((";
    for (int k = 1; k <= 3; ++k)
        groups += cadhost::wformat(L"(%.10f %.10f) ", x0 + 20 * k + 0.1 * k, y0 + 20 * k / 3.0 + 0.3);
    const auto answer = pairs(call(b, groups + L"))"));
    ASSERT_EQ(answer.size(), 1u);
    double total = 0;
    for (const Pair& p : answer[0]) {
        EXPECT_TRUE(p.holdsSeed);
        total += p.area;
    }
    EXPECT_NEAR(total, 100 * 100, 1e-4);
}

// The area two cells share, worked out with ORIGIN moved to (0, 0).
double SharedArea(const std::vector<AcGePoint2d>& a, const std::vector<AcGePoint2d>& b, const AcGePoint2d& origin) {
    namespace bg = boost::geometry;
    using Polygon = bg::model::polygon<bg::model::d2::point_xy<double>>;
    auto polygon = [&](const std::vector<AcGePoint2d>& corners) {
        Polygon out;
        for (const AcGePoint2d& c : corners) bg::append(out.outer(), bg::model::d2::point_xy<double>(c.x - origin.x, c.y - origin.y));
        bg::correct(out);
        return out;
    };
    std::vector<Polygon> shared;
    bg::intersection(polygon(a), polygon(b), shared);
    double area = 0;
    for (const Polygon& piece : shared) area += bg::area(piece);
    return area;
}

struct Layout {
    const char* name;
    std::vector<AcGePoint2d> seeds;  // in a 100 x 100 square from (0, 0)
};

// The cells tile the boundary whatever the seeds' layout: each holds its
// seed, none overlaps another, and their areas add up to the boundary's, near
// the origin and at survey coordinates.
TEST_F(VoronoiSubareas, CellsTileTheBoundaryForEveryLayout) {
    const Layout layouts[] = {
        {"collinear", {{25, 50}, {50, 50}, {75, 50}}},
        {"nearly collinear by 1e-7", {{25, 50}, {50, 50.0000001}, {75, 50}}},
        {"nearly collinear by 1e-9", {{25, 50}, {50, 50.000000001}, {75, 50}}},
        {"nearly collinear by 1e-6", {{25, 50}, {50, 50.000001}, {75, 50}}},
        {"nearly collinear by 1e-4", {{25, 50}, {50, 50.0001}, {75, 50}}},
        {"nearly collinear by 1e-2", {{25, 50}, {50, 50.01}, {75, 50}}},
        {"four nearly collinear", {{20, 50}, {40, 50.0000001}, {60, 49.9999999}, {80, 50}}},
        {"nearly collinear slanted", {{10, 10}, {50, 50.0000003}, {90, 90}, {30, 30}}},
        {"two seeds", {{30, 40}, {60, 70}}},
        {"grid", {{25, 25}, {50, 25}, {75, 25}, {25, 50}, {50, 50}, {75, 50}, {25, 75}, {50, 75}, {75, 75}}},
        {"near the corners", {{1, 1}, {99, 99}, {1, 99}, {99, 1}, {50, 50}}},
    };
    for (const AcGePoint2d origin : {AcGePoint2d(0, 0), AcGePoint2d(500000, 3400000), AcGePoint2d(-4e7, 6e7)}) {
        const AcDbObjectId b = rectangle(origin.x, origin.y, 100, 100);
        for (const Layout& layout : layouts) {
            const std::string where = std::string(layout.name) + " at " + std::to_string(origin.x);
            std::wstring groups = L"'((";
            for (const AcGePoint2d& seed : layout.seeds)
                groups += cadhost::wformat(L"(%.17e %.17e) ", origin.x + seed.x, origin.y + seed.y);
            const auto answer = pairs(call(b, groups + L"))"));
            ASSERT_EQ(answer.size(), 1u) << where;
            double total = 0;
            const std::vector<Pair>& cells = answer[0];
            for (size_t i = 0; i < cells.size(); ++i) {
                const AcGePoint2d seed(cells[i].seed.x - origin.x, cells[i].seed.y - origin.y);
                if (seed.x < 0 || seed.x > 100 || seed.y < 0 || seed.y > 100) continue;  // no cell
                EXPECT_TRUE(cells[i].holdsSeed) << where << ", seed " << i;
                total += cells[i].area;
                for (size_t j = 0; j < i; ++j)
                    EXPECT_NEAR(SharedArea(cells[i].corners, cells[j].corners, origin), 0, 1e-6)
                        << where << ", seeds " << j << " and " << i;
            }
            EXPECT_NEAR(total, 100 * 100, 1e-6) << where;
        }
    }
}

TEST_F(VoronoiSubareas, ScatteredSeedsThroughTriangle) {
    const AcDbObjectId b = rectangle(0, 0, 10, 10);
    const auto answer = pairs(call(b, L"'(((2.0 2.0) (8.0 3.0) (7.0 8.0)) ((3.0 7.0) (5.0 5.0)))"));
    double total = 0;
    int seeds = 0;
    for (const auto& group : answer)
        for (const Pair& p : group) {
            EXPECT_TRUE(p.holdsSeed) << p.seed.x << "," << p.seed.y;
            total += p.area;
            ++seeds;
        }
    EXPECT_EQ(seeds, 5);
    EXPECT_NEAR(total, 100, 1e-9);
}

TEST_F(VoronoiSubareas, ASeedWithoutSubareaKeepsTheOthersInPlace) {
    const AcDbObjectId b = rectangle(0, 0, 10, 10);
    const auto answer = pairs(call(b, L"'(((20.0 5.0) (2.0 5.0) (8.0 5.0)))"));
    ASSERT_EQ(answer[0].size(), 3u);
    EXPECT_EQ(answer[0][0].area, -1);  // outside the boundary: nil
    EXPECT_TRUE(answer[0][1].holdsSeed);
    EXPECT_TRUE(answer[0][2].holdsSeed);
    EXPECT_NEAR(answer[0][1].area, 50, 1e-9);
}

TEST_F(VoronoiSubareas, RefusedArguments) {
    const AcDbObjectId b = rectangle(0, 0, 10, 10);
    const AcDbObjectId circle = add(new AcDbCircle({5, 5, 0}, AcGeVector3d::kZAxis, 4));
    EXPECT_TRUE(call(b, L"'(((2.0 5.0)))").isNil());                       // one seed
    EXPECT_TRUE(call(b, L"'((2.0 5.0) (8.0 5.0))").isNil());               // points, not groups
    EXPECT_TRUE(call(b, L"'(((2.0 5.0)) nil ((8.0 5.0)))").isNil());       // a nil group
    EXPECT_TRUE(call(b, L"'(((2.0 5.0) (8.0 5.0))) 1").isNil());           // one argument too many
    EXPECT_TRUE(call(circle, L"'(((2.0 5.0) (8.0 5.0)))").isNil());        // not a lightweight polyline
    EXPECT_EQ(count(AcDbPolyline::desc()), 1);
}

// An edge from a near vertex to a far one is a ray from the near one; an
// edge between two far ones stays a line (its part in the boundary's box is
// what counts).
TEST(VoronoiEdgesToEntitiesOf, AFarVertexBesideANearOneIsNoLineEnd) {
    TriangleRecord voronoi;
    voronoi.Points({1, 2, 3e10, 5, 7, 8, -3e10, 9}).Edges({0, 1, 2, 0, 1, -1, 1, 3}, {0, 0, 0, 0, 0, 1, 0, 0});
    std::vector<AcDbEntity*> edges;
    VoronoiEdgesToEntities(voronoi, edges);
    ASSERT_EQ(edges.size(), 4u);
    const auto* towardsFar = AcDbRay::cast(edges[0]);  // from (1, 2) towards (3e10, 5)
    ASSERT_NE(towardsFar, nullptr);
    EXPECT_TRUE(towardsFar->basePoint().isEqualTo({1, 2, 0}));
    EXPECT_GT(towardsFar->unitDir().x, 0.99);
    const auto* line = AcDbLine::cast(edges[1]);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->startPoint().isEqualTo({7, 8, 0}));
    const auto* infinite = AcDbRay::cast(edges[2]);
    ASSERT_NE(infinite, nullptr);
    EXPECT_TRUE(infinite->unitDir().isEqualTo({0, 1, 0}));
    const auto* farToFar = AcDbLine::cast(edges[3]);
    ASSERT_NE(farToFar, nullptr);
    EXPECT_TRUE(farToFar->endPoint().isEqualTo({-3e10, 9, 0}));
    for (AcDbEntity* e : edges) delete e;
}

// Every edge becomes the line of its part in the boundary's box, from where it
// enters to where it leaves; an edge that misses the box leaves nothing.
TEST(ClipVoronoiEdgesOf, EveryEdgeKeepsItsPartInTheBox) {
    AcDbPolyline box;
    const AcGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (unsigned i = 0; i < 4; ++i) box.addVertexAt(i, corners[i]);
    box.setClosed(true);
    auto ray = [](const AcGePoint3d& base, const AcGeVector3d& dir) {
        auto* r = new AcDbRay;
        r->setBasePoint(base);
        r->setUnitDir(dir);
        return r;
    };
    struct Case {
        const char* name;
        AcDbEntity* edge;
        bool kept;
        AcGePoint3d from, to;
    };
    const Case cases[] = {
        {"a ray across", ray({-5, 5, 0}, {1, 0, 0}), true, {0, 5, 0}, {10, 5, 0}},
        {"a ray across the other way", ray({15, 5, 0}, {-1, 0, 0}), true, {10, 5, 0}, {0, 5, 0}},
        {"a ray from inside", ray({5, 5, 0}, {0, 1, 0}), true, {5, 5, 0}, {5, 10, 0}},
        {"a ray away from the box", ray({-5, 5, 0}, {-1, 0, 0}), false, {}, {}},
        {"a line from far below", new AcDbLine({5, -3e9, 0}, {5, 5, 0}), true, {5, 5, 0}, {5, 0, 0}},
        {"a line across from far to far", new AcDbLine({-3e9, 4, 0}, {3e9, 4, 0}), true, {10, 4, 0}, {0, 4, 0}},
        {"a line beside the box", new AcDbLine({11, 0, 0}, {11, 10, 0}), false, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<AcDbEntity*> edges = {c.edge};
        ClipVoronoiEdges(&box, edges);
        ASSERT_EQ(edges.size(), c.kept ? 1u : 0u) << c.name;
        if (!c.kept) continue;
        const auto* line = AcDbLine::cast(edges[0]);
        ASSERT_NE(line, nullptr) << c.name;
        EXPECT_LT(line->startPoint().distanceTo(c.from), 1e-6) << c.name;  // far ends blur the last digits
        EXPECT_LT(line->endPoint().distanceTo(c.to), 1e-6) << c.name;
        delete edges[0];
    }
}

}  // namespace
