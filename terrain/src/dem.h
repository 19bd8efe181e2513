#pragma once
// The elevation model (the "dem" half of the terrain model, the one the
// commands use): a triangulated model (dtm.h) whose one point attribute is the
// elevation, answering elevations, contours and its boundary. The parser
// (demparser.h) builds it from the drawing.
#include "dtm.h"
#include "ge/arrays.h"
#include "ring.h"

class GxContour3d;
class GxLineString3d;

class GxDem : public GxDtm {
public:
    GxDem() : GxDtm(1) {}

    // The boundary (as GetBoundary) as a closed ring; false, with the ring
    // unchanged, when there is none.
    virtual bool GetBoundaryRing(IRing<GxLineString>& ring) const;
    // As ComputeElevationAt.
    virtual bool GetElevationAt(const AcGePoint2d& point, double& z) const;
    // Appends the contour lines at elevation z, joined into chains, as new
    // pieces the caller owns; the pieces the array held take part in the
    // joining. Each triangle that the plane crosses gives a piece of two
    // points; a triangle edge owns its first end and not its second, so a
    // corner on the plane counts once. True when the array is not empty.
    virtual bool GetContoursAt(double z, AcArray<GxContour3d*>& pieces) const;
    // The boundary (as GetBoundary) with each vertex's elevation as its z.
    virtual bool GetBoundary3d(GxLineString3d& out) const;

    // The elevation at the point of the plane through the corners of the
    // triangle that holds it; false when the point lies off the model.
    bool ComputeElevationAt(const AcGePoint2d& point, double& z) const;
    // Sets the z of every point to the elevation under it and removes the
    // points that lie off the model, keeping the order of the others.
    void ComputeElevations(AcGePoint3dArray& points) const;
    // The triangle's corners in their counter-clockwise order, with their
    // elevations as z.
    void GetTriangleCorners(int triangle, AcGePoint3d corners[3]) const;

private:
    double Elevation(int point) const {
        return numberofpointattributes > 0 ? pointattributelist[point * numberofpointattributes] : 0.0;
    }
};

// Joins the pieces whose ends meet (under the model's tolerance, any pairing
// of ends), from the last piece back: the pieces joined into another are
// deleted and removed. Returns the array's new length.
int JoinContourPieces(AcArray<GxContour3d*>& pieces);
