#pragma once
// The terrain parser: knows which drawing entities are terrain (elevation
// points, contours, break lines), finds them on the terrain layers, reads
// them into a terrain source and triangulates the source into a terrain
// model. It also writes the plug-in's elevation labels (elevationlabel.cpp),
// which it never reads back as terrain.
#include "base/cstring.h"
#include "db/database.h"
#include "db/entity.h"
#include "db/objectid.h"
#include "ge/arrays.h"
#include "ge/point3d.h"
#include "lisp/resbuf.h"

class GxDem;
class GxDtmSource;

class GxDtmParser {
public:
    virtual ~GxDtmParser() = default;
};

class GxDemParser : public GxDtmParser {
public:
    ~GxDemParser() override = 0;
};

inline GxDemParser::~GxDemParser() = default;

// Kinds of terrain entity, as BuildFilter takes them.
enum GxTerrainKinds : int {
    kGxElevationPoints = 1,
    kGxContours = 2,
    kGxBreakLines = 4,
    kGxAllTerrain = kGxElevationPoints | kGxContours | kGxBreakLines,
};

class GxDemParser_KVT : public GxDemParser {
public:
    // Samples contours every STEP drawing units; searches every layer until
    // SetLayers names some.
    explicit GxDemParser_KVT(double step = 5.0) : m_step(step) {}

    // The layers of each kind of terrain entity: a copy of the layer filter.
    virtual CString GetPointLayers() const;
    virtual CString GetContourLayers() const;
    virtual CString GetPolyline3dLayers() const;

    // Selection filters; the caller releases each chain with acutRelRb.
    // (-4 . "<OR") the filters of the kinds named by FLAGS (GxTerrainKinds) (-4 . "OR>").
    virtual resbuf* BuildFilter(int flags) const;
    // Circles on the point layers.
    virtual resbuf* GetPointFilter() const;
    // Polylines whose elevation is not 0, or planar open splines, on the contour layers.
    virtual resbuf* GetContourFilter() const;
    // Open 3-D polylines on the break-line layers.
    virtual resbuf* GetPolyline3dFilter() const;

    // Reads the entity into the source as the first kind of terrain that
    // takes it: 0, or 46 when no kind does.
    virtual int ParseEntity(AcDbEntity* entity, GxDtmSource* source);
    // A circle in no group described "gcd": its centre, elevation its z.
    // 46 for anything else.
    virtual int ParseElevationPoint(AcDbEntity* entity, GxDtmSource* source);
    // A spline: samples every step, elevation the first sample's z. Anything
    // else, or a spline that cannot be sampled, as ParsePolylineContour.
    virtual int ParseContour(AcDbEntity* entity, GxDtmSource* source);
    // A 3-D polyline of at least two vertices: its vertices (elevation their
    // z) joined by break-line segments, closed when it is closed. 46 for
    // anything else, 3 for fewer vertices, or the status of reading it.
    virtual int ParsePolyline3d(AcDbEntity* entity, GxDtmSource* source);

    // The terrain layers: an empty text is every layer ("*"); a comma list is
    // kept when every name in it is a layer of the working database, and is
    // every layer otherwise.
    void SetLayers(const CString& layers);
    CString GetLayers() const;

    // Polylines (lightweight and 2-D) on the contour layers whose elevation is not 0.
    resbuf* GetPolylineContourFilter() const;
    // A lightweight or 2-D polyline: samples every step, elevation the
    // polyline's. 46 for anything else, or the status of the sampling.
    int ParsePolylineContour(AcDbEntity* entity, GxDtmSource* source);

    // Triangulates the terrain entities among IDS (others and those that do
    // not open are passed over): 0, or 2 when no model came out.
    int BuildDem(const AcDbObjectIdArray& ids, GxDem& model);
    // The same for the entities that lie in or cross POLYGON and pass FILTER
    // (every kind of terrain on the terrain layers when null): 0 or 2.
    int BuildDemInPolygon(const AcGePoint2dArray& polygon, GxDem& model, const resbuf* filter);

    // Writes an elevation label at POINT into DATABASE's current space: a
    // circle of radius 0.1 x SIZE, a text of height SIZE showing the point's
    // z x SCALEFACTOR with two decimals, both on the terrain layer when there
    // is one, bound in an anonymous group described "gcd". The circle's and
    // the text's ids are appended to IDS. eInvalidInput, with nothing
    // written, for a point, size or shown value that is not a finite number
    // or a size that is not positive. 0; on a failure nothing is left in
    // the drawing and the failing status is returned ("\nERROR" on the
    // command line when the drawing refused an entity or the group).
    int CreateElevationPoint(const AcGePoint3d& point, double scaleFactor, double size, AcDbObjectIdArray& ids,
                             AcDbDatabase* database);

private:
    double m_step;
    CString m_layers = L"*";
};
