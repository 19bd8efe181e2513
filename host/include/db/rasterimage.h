#pragma once
// Raster images: the image definition (a file in the drawing's image
// dictionary), the image entity that shows it, and the reactor linking them.
#include <string>

#include "db/entity.h"
#include "ge/point3d.h"
#include "ge/vector2d.h"
#include "ge/vector3d.h"

class AcDbRasterImageDef;

namespace cadhost {
// Gives DEF the pixel size (and loaded state) a drawing file wrote for it.
Acad::ErrorStatus keepImageSize(AcDbRasterImageDef& def, int width, int height, bool loaded);
}  // namespace cadhost

class AcDbRasterImageDef : public AcDbObject {
public:
    ACDB_DECLARE_MEMBERS(AcDbRasterImageDef)
    AcDbRasterImageDef() = default;

    // The drawing's "ACAD_IMAGE_DICT" dictionary: null when it has none.
    static AcDbObjectId imageDictionary(AcDbDatabase* db);
    static Acad::ErrorStatus createImageDictionary(AcDbDatabase* db, AcDbObjectId& dictionaryId);

    Acad::ErrorStatus setSourceFileName(const ACHAR* path);
    const ACHAR* sourceFileName() const { return source_.c_str(); }
    // Reads the image's pixel size from its file: eFileNotFound when it cannot
    // be read, eInvalidInput when it holds no image of a known format.
    Acad::ErrorStatus load();
    bool isLoaded() const { return loaded_; }
    // Width and height in pixels (0 before a load).
    AcGeVector2d size() const { return AcGeVector2d(width_, height_); }

private:
    friend Acad::ErrorStatus cadhost::keepImageSize(AcDbRasterImageDef&, int, int, bool);

    std::wstring source_;
    int width_ = 0, height_ = 0;
    bool loaded_ = false;
};

class AcDbRasterImage : public AcDbEntity {
public:
    ACDB_DECLARE_MEMBERS(AcDbRasterImage)
    AcDbRasterImage() = default;

    // ORIGIN is the lower left corner; U and V run along the whole width and height.
    Acad::ErrorStatus setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v);
    void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const;
    Acad::ErrorStatus setImageDefId(AcDbObjectId id);
    AcDbObjectId imageDefId() const { return def_; }
    Acad::ErrorStatus setReactorId(AcDbObjectId id);
    AcDbObjectId reactorId() const { return reactor_; }

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

protected:
    // A copy of an image (its reactor owned by another image) gets a reactor
    // of its own, registered with its definition.
    void addedToDatabase() override;
    // Its reactor is erased and unerased with it.
    void erasedChanged(bool erased) override;

private:
    AcGePoint3d origin_;
    AcGeVector3d u_ = AcGeVector3d::kXAxis, v_ = AcGeVector3d::kYAxis;
    AcDbObjectId def_, reactor_;
};

class AcDbRasterImageDefReactor : public AcDbObject {
public:
    ACDB_DECLARE_MEMBERS(AcDbRasterImageDefReactor)
    AcDbRasterImageDefReactor() = default;
    // Switches the notifications of every definition reactor on or off.
    static void setEnable(bool enable);
    static bool isEnabled();
};
