#pragma once
// AcDbEntity: an object with graphics and the common properties: layer,
// colour, linetype, lineweight, linetype scale and visibility.
#include "db/color.h"
#include "db/object.h"

class AcDbEntity : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbEntity)

    AcDbObjectId blockId() const { return ownerId(); }

    // A copy of the layer name the caller frees with acutDelString; an empty
    // name while the entity has no layer.
    ACHAR* layer() const;
    AcDbObjectId layerId() const { return layer_; }
    // By name: looked up in the entity's database (the working database for
    // an entity in none); eKeyNotFound when that database has no such layer.
    Acad::ErrorStatus setLayer(const ACHAR* name, bool doSubents = true);
    Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true);

    AcCmColor color() const { return color_; }
    Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
    Adesk::UInt16 colorIndex() const { return color_.colorIndex(); }
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);

    ACHAR* linetype() const;
    AcDbObjectId linetypeId() const { return linetype_; }
    Acad::ErrorStatus setLinetype(const ACHAR* name, bool doSubents = true);
    Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
    double linetypeScale() const { return linetypeScale_; }
    Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);

    AcDb::LineWeight lineWeight() const { return lineWeight_; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight, bool doSubents = true);

    AcDb::Visibility visibility() const { return visibility_; }
    Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);

    // Layer, colour, linetype, linetype scale, lineweight and visibility of
    // OTHER; sub-entities (vertices, attributes) follow when DOSUBENTS.
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* other, bool doSubents = true);
    // The current layer, colour ByLayer and linetype ByLayer of DB (the
    // working database when null).
    Acad::ErrorStatus setDatabaseDefaults(AcDbDatabase* db = nullptr);

    // Display only: needs the entity open, not open for write.
    Acad::ErrorStatus highlight();
    Acad::ErrorStatus unhighlight();
    // The host's own: whether highlight was the last of the two called.
    bool isHighlighted() const { return highlighted_; }

protected:
    AcDbEntity() = default;
    // Vertices or attributes, in order; they take the properties their owner
    // gets when asked to.
    virtual std::vector<AcDbEntity*> subentities() const { return {}; }
    void addedToDatabase() override;

private:
    // Changes this entity (write-enabled) and, when DOSUBENTS, its sub-entities.
    template <class F>
    Acad::ErrorStatus change(bool doSubents, F set);

    AcDbObjectId layer_;
    AcDbObjectId linetype_;
    AcCmColor color_;
    double linetypeScale_ = 1.0;
    AcDb::LineWeight lineWeight_ = AcDb::kLnWtByLayer;
    AcDb::Visibility visibility_ = AcDb::kVisible;
    bool highlighted_ = false;
};

// Curves: the entities with a start, an end and a parameter between.
class AcDbCurve : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbCurve)

protected:
    AcDbCurve() = default;
};

// Walks the sub-entities of a polyline or block reference in order.
class AcDbObjectIterator {
public:
    explicit AcDbObjectIterator(std::vector<AcDbEntity*> entities) : entities_(std::move(entities)) {}
    bool done() const { return position_ < 0 || position_ >= static_cast<long>(entities_.size()); }
    void start(bool atEnd = false);
    void step(bool backwards = false, bool skipDeleted = true);
    // The sub-entity itself (not opened), and its id (null in no database).
    AcDbEntity* entity() const;
    AcDbObjectId objectId() const;
    bool seek(AcDbObjectId id);

private:
    void skipErased(bool backwards);
    std::vector<AcDbEntity*> entities_;
    long position_ = 0;
};

inline Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                            bool openErased = false) {
    return acdbOpenObject(entity, id, mode, openErased);
}
