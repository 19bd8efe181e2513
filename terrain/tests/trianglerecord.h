#pragma once
// TriangleRecord: a Triangle record built from lists of numbers, owning its
// arrays, for tests that hand a record to the library or to the terrain model.
#include <utility>
#include <vector>

#include "triangulateio.h"

// Each call fills one group of the record's arrays and their count; a group
// given no values keeps null arrays. The record converts to the
// triangulateio it holds.
class TriangleRecord {
public:
    TriangleRecord() = default;
    TriangleRecord(const TriangleRecord&) = delete;
    TriangleRecord& operator=(const TriangleRecord&) = delete;

    // The points as x, y pairs, with the same number of ATTRIBUTES for each.
    TriangleRecord& Points(std::vector<double> xy, std::vector<double> attributes = {}) {
        xy_ = std::move(xy);
        pointAttributes_ = std::move(attributes);
        record_.pointlist = DataOf(xy_);
        record_.numberofpoints = static_cast<int>(xy_.size() / 2);
        record_.pointattributelist = DataOf(pointAttributes_);
        record_.numberofpointattributes =
            xy_.empty() ? 0 : static_cast<int>(pointAttributes_.size() / (xy_.size() / 2));
        return *this;
    }
    TriangleRecord& PointMarkers(std::vector<int> markers) {
        pointMarkers_ = std::move(markers);
        record_.pointmarkerlist = DataOf(pointMarkers_);
        return *this;
    }
    // The segments as pairs of point indices, with a marker for each.
    TriangleRecord& Segments(std::vector<int> ends, std::vector<int> markers = {}) {
        segments_ = std::move(ends);
        segmentMarkers_ = std::move(markers);
        record_.segmentlist = DataOf(segments_);
        record_.segmentmarkerlist = DataOf(segmentMarkers_);
        record_.numberofsegments = static_cast<int>(segments_.size() / 2);
        return *this;
    }
    // The triangles as triples of corner indices, with their three neighbours.
    TriangleRecord& Triangles(std::vector<int> corners, std::vector<int> neighbours = {}) {
        triangles_ = std::move(corners);
        neighbours_ = std::move(neighbours);
        record_.trianglelist = DataOf(triangles_);
        record_.neighborlist = DataOf(neighbours_);
        record_.numberoftriangles = static_cast<int>(triangles_.size() / 3);
        record_.numberofcorners = 3;
        return *this;
    }
    // The Voronoi edges as pairs of point indices (-1 for a ray), with the
    // rays' directions as x, y pairs.
    TriangleRecord& Edges(std::vector<int> ends, std::vector<double> norms) {
        edges_ = std::move(ends);
        norms_ = std::move(norms);
        record_.edgelist = DataOf(edges_);
        record_.normlist = DataOf(norms_);
        record_.numberofedges = static_cast<int>(edges_.size() / 2);
        return *this;
    }

    operator const triangulateio&() const { return record_; }
    const triangulateio* operator->() const { return &record_; }

private:
    template <class T>
    static T* DataOf(std::vector<T>& values) { return values.empty() ? nullptr : values.data(); }

    std::vector<double> xy_, pointAttributes_, norms_;
    std::vector<int> pointMarkers_, segments_, segmentMarkers_, triangles_, neighbours_, edges_;
    triangulateio record_{};
};
