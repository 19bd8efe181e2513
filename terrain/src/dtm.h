#pragma once
// The triangulated model (the "dtm" half of the terrain model): the Triangle
// library's triangulation of a terrain source, kept in the library's record,
// with any number of point attributes, and the walk to the triangle under a
// point. The elevation model the commands use, GxDem, is built on it (dem.h).
#include "ge/point2d.h"
#include "startgrid.h"
#include "triangulateio.h"

class GxDtmSource;
class GxLineString;

// Every array of the record comes from malloc (the model's own copies or the
// library's output) and is released with FreeTriangulateIo.
class GxDtm : public triangulateio {
public:
    explicit GxDtm(int pointAttributeCount);
    virtual ~GxDtm();
    GxDtm(const GxDtm&) = delete;
    GxDtm& operator=(const GxDtm&) = delete;

    // Replaces the model by the triangulation of the source with Triangle's
    // switches (the terrain model uses "cpznQ"). Input the library cannot
    // triangulate (fewer than three distinct points, all of them on one
    // line, a coordinate that is not a number or beyond 1e30) is refused
    // before the call, and a fatal error of the library leaves the model
    // empty. True when the model has triangles afterwards.
    virtual bool Triangulate(const GxDtmSource* source, const char* switches);
    // Empties the model; the attribute count stays.
    virtual void Clear();
    // Clear, then a copy of the record's points (with as many attribute
    // values as the model holds), segments and triangles. Holes, regions and
    // edges are not copied. False, with the model empty, when memory runs out.
    virtual bool AssignInput(const triangulateio& record);

    // The boundary of the triangulated area: the first end of every segment
    // with a non-zero marker (the library marks the hull's segments so), in
    // the library's segment order. False, with out unchanged, for a model
    // without triangles or segments; false, with out empty, when fewer than
    // three vertices come out.
    virtual bool GetBoundary(GxLineString& out) const;

    // A triangle near the point to start a walk from; -1 without triangles.
    int StartTriangleNear(const AcGePoint2d& point) const;

protected:
    bool IsBoundarySegment(int segment) const {
        return segmentmarkerlist != nullptr && segmentmarkerlist[segment] != 0;
    }

private:
    // Built on the first query; forgotten whenever the triangles change.
    mutable StartGrid startGrid_;
};

// The triangle that holds the point (inside or on an edge, under the model's
// tolerance), found by walking through neighbours from triangle start; -1 when
// the point lies off the model or start is -1.
int LocateTriangle(const GxDtm& model, const AcGePoint2d& point, int start);
