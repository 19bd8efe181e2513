#pragma once
// The host's common part of the 2-D and 3-D polylines, whose vertices are
// sub-entities: the vertex list, appending and opening vertices, closing.
#include <vector>

#include "db/entity.h"
#include "db/subentities.h"

namespace cadhost {

template <class Vertex>
class VertexPolyline : public AcDbCurve {
public:
    ~VertexPolyline() override { vertices_.release(*this); }

    // Appends a new vertex; it takes the polyline's properties and, in a
    // database, stays open for write.
    Acad::ErrorStatus appendVertex(Vertex* vertex) {
        AcDbObjectId id;
        return appendVertex(id, vertex);
    }
    Acad::ErrorStatus appendVertex(AcDbObjectId& id, Vertex* vertex) {
        if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
        if (!vertex) return Acad::eNullEntityPointer;
        if (!vertex->objectId().isNull()) return Acad::eAlreadyInDb;
        placeVertex(*vertex);
        vertex->setPropertiesFrom(this);
        return vertices_.append(*this, vertex, &id);
    }
    // Walks the vertices (not erased ones); the caller deletes the iterator.
    AcDbObjectIterator* vertexIterator() const { return new AcDbObjectIterator(vertices_.entities()); }
    Acad::ErrorStatus openVertex(Vertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) const {
        return vertices_.open(*this, vertex, id, mode, openErased);
    }

    bool isClosed() const override { return closed_; }
    Acad::ErrorStatus makeClosed() { return setClosedFlag(true); }
    Acad::ErrorStatus makeOpen() { return setClosedFlag(false); }

protected:
    VertexPolyline() = default;
    explicit VertexPolyline(bool closed) : closed_(closed) {}

    // A new vertex about to be appended.
    virtual void placeVertex(Vertex&) {}
    void addedToDatabase() override {
        AcDbCurve::addedToDatabase();
        vertices_.addToDatabase(*this);
    }
    std::vector<AcDbEntity*> subentities() const override { return vertices_.entities(); }

    SubEntityList<Vertex> vertices_;
    bool closed_ = false;

private:
    Acad::ErrorStatus setClosedFlag(bool closed) {
        if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
        closed_ = closed;
        return Acad::eOk;
    }
};

}  // namespace cadhost
