// Reading and writing the vertices of 3-D polylines.
#include <algorithm>
#include <memory>
#include <vector>

#include "db/polyline3d.h"
#include "linestring3d.h"

namespace {

// The vertices of a 3-D polyline in order, without the fit vertices of a
// spline-fit polyline when SKIPFIT. In a database each is opened through the
// polyline and closed again with this object, stopping at the first that
// fails to open; in no database they are at hand, write-enabled.
class PolylineVertices {
public:
    PolylineVertices(const AcDb3dPolyline& polyline, AcDb::OpenMode mode, bool skipFit = false)
        : opened_(!polyline.objectId().isNull()) {
        const std::unique_ptr<AcDbObjectIterator> it(polyline.vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            AcDb3dPolylineVertex* vertex = nullptr;
            if (opened_) {
                status_ = polyline.openVertex(vertex, it->objectId(), mode);
                if (status_ != Acad::eOk) break;
            } else {
                vertex = AcDb3dPolylineVertex::cast(it->entity());
            }
            if (skipFit && vertex->vertexType() == AcDb::k3dFitVertex) {
                if (opened_) vertex->close();
                continue;
            }
            items_.push_back(vertex);
        }
    }
    PolylineVertices(const PolylineVertices&) = delete;
    PolylineVertices& operator=(const PolylineVertices&) = delete;
    ~PolylineVertices() {
        if (opened_)
            for (AcDb3dPolylineVertex* vertex : items_) vertex->close();
    }

    Acad::ErrorStatus status() const { return status_; }
    const std::vector<AcDb3dPolylineVertex*>& items() const { return items_; }

private:
    bool opened_;
    Acad::ErrorStatus status_ = Acad::eOk;
    std::vector<AcDb3dPolylineVertex*> items_;
};

Acad::ErrorStatus SetClosed(AcDb3dPolyline& polyline, bool closed) {
    return closed ? polyline.makeClosed() : polyline.makeOpen();
}

}  // namespace

int Get3dPolylineVertices(const AcDb3dPolyline* polyline, AcGePoint3dArray& positions) {
    positions.removeAll();
    const PolylineVertices vertices(*polyline, AcDb::kForRead);
    for (const AcDb3dPolylineVertex* vertex : vertices.items())
        if (vertex->vertexType() != AcDb::k3dControlVertex) positions.append(vertex->position());
    return positions.length();
}

// The vertices that stay a simple polyline's (all but the fit vertices of a
// spline-fit one) are written first and the polyline is converted last, once
// nothing can fail any more: the conversion drops the fit vertices for good.
// Every vertex is opened before anything is moved, so that a failure can
// still be undone: moved vertices go back, erased ones return and appended
// ones are erased.
Acad::ErrorStatus WritePointsTo3dPolyline(AcDb3dPolyline* polyline, const AcGePoint3d* first, const AcGePoint3d* last,
                                          bool closed) {
    if (!polyline) return Acad::eNullObjectPointer;
    if (polyline->objectId().isNull()) return Acad::eNotInDatabase;
    if (!polyline->isWriteEnabled()) return Acad::eNotOpenForWrite;
    const PolylineVertices current(*polyline, AcDb::kForWrite, true);
    const std::vector<AcDb3dPolylineVertex*>& vertices = current.items();
    Acad::ErrorStatus es = current.status();
    const int k = static_cast<int>(last - first);
    const int m = static_cast<int>(vertices.size());
    const int kept = std::min(k, m);
    std::vector<AcGePoint3d> originalPositions;
    for (const AcDb3dPolylineVertex* vertex : vertices) originalPositions.push_back(vertex->position());
    for (int i = 0; es == Acad::eOk && i < kept; ++i) es = vertices[i]->setPosition(first[i]);
    for (int i = m - 1; es == Acad::eOk && i >= k; --i) es = vertices[i]->erase();
    std::vector<AcDb3dPolylineVertex*> appended;  // open for write until closed below
    for (int i = m; es == Acad::eOk && i < k; ++i) {
        auto vertex = std::make_unique<AcDb3dPolylineVertex>(first[i]);
        es = polyline->appendVertex(vertex.get());
        if (es == Acad::eOk) appended.push_back(vertex.release());
    }
    if (es == Acad::eOk) {
        es = polyline->convertToPolyType(AcDb::k3dSimplePoly);
        if (es == Acad::eOk) es = SetClosed(*polyline, closed);
    }
    if (es != Acad::eOk) {
        for (AcDb3dPolylineVertex* vertex : appended) vertex->erase();
        for (int i = k; i < m; ++i)
            if (vertices[i]->isErased()) vertices[i]->erase(false);
        for (int i = 0; i < kept; ++i) vertices[i]->setPosition(originalPositions[i]);
    }
    for (AcDb3dPolylineVertex* vertex : appended) vertex->close();
    return es;
}
