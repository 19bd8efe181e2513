// The peer of the terrain model: CGAL's Delaunay triangulation of the same
// survey, with point location and linear interpolation in the triangle found.
#include <benchmark/benchmark.h>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/spatial_sort.h>

#include <utility>
#include <vector>

#include "survey.h"

namespace {
using namespace bench;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<double, Kernel>;  // the elevation
using Delaunay = CGAL::Delaunay_triangulation_2<
    Kernel, CGAL::Triangulation_data_structure_2<VertexBase, CGAL::Triangulation_face_base_2<Kernel>>>;
using Point = Kernel::Point_2;

// All points at once with their elevations, as CGAL inserts fastest (it
// sorts them spatially first).
void Build(const Survey& survey, Delaunay& triangulation) {
    std::vector<std::pair<Point, double>> points;
    points.reserve(survey.z.size());
    for (std::size_t i = 0; i < survey.z.size(); ++i)
        points.emplace_back(Point(survey.xy[2 * i], survey.xy[2 * i + 1]), survey.z[i]);
    triangulation.insert(points.begin(), points.end());
}

// The elevation at the point of the plane through the corners of the finite
// face that holds it; false off the hull. HINT is the face to walk from, and
// becomes the face found.
bool ElevationAt(const Delaunay& triangulation, const Point& p, Delaunay::Face_handle& hint, double& z) {
    hint = triangulation.locate(p, hint);
    if (triangulation.is_infinite(hint)) return false;
    const Point& a = hint->vertex(0)->point();
    const Point& b = hint->vertex(1)->point();
    const Point& c = hint->vertex(2)->point();
    const double area = (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
    const double wb = ((p.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (p.y() - a.y())) / area;
    const double wc = ((b.x() - a.x()) * (p.y() - a.y()) - (p.x() - a.x()) * (b.y() - a.y())) / area;
    z = (1.0 - wb - wc) * hint->vertex(0)->info() + wb * hint->vertex(1)->info() + wc * hint->vertex(2)->info();
    return true;
}

void CgalBuild(benchmark::State& state) {
    const Survey survey = MakeSurvey(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Delaunay triangulation;
        Build(survey, triangulation);
        benchmark::DoNotOptimize(triangulation.number_of_faces());
    }
}

// The same queries as the model's, answered in spatial order as the model
// answers them, each walk starting from the face the last one found.
void CgalElevationQueries(benchmark::State& state) {
    const Survey survey = MakeSurvey(static_cast<int>(state.range(0)));
    Delaunay triangulation;
    Build(survey, triangulation);
    std::vector<Point> queries;
    for (const AcGePoint3d& q : MakeQueries(survey, static_cast<int>(state.range(1)))) queries.emplace_back(q.x, q.y);
    for (auto _ : state) {
        std::vector<Point> ordered = queries;
        CGAL::spatial_sort(ordered.begin(), ordered.end());
        Delaunay::Face_handle hint;
        int found = 0;
        for (const Point& p : ordered) {
            double z = 0.0;
            found += ElevationAt(triangulation, p, hint, z);
            benchmark::DoNotOptimize(z);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
}  // namespace

BENCHMARK(CgalBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(CgalElevationQueries)
    ->Args({10000, 100000})
    ->Args({100000, 100000})
    ->Args({1000000, 100000})
    ->Unit(benchmark::kMillisecond);
