#include "db/rasterimage.h"

#include <memory>
#include <string>

#include "base/wformat.h"
#include "db/database.h"
#include "db/dictionary.h"
#include "db/extents.h"
#include "ge/matrix3d.h"
#include "setter.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

ACDB_DEFINE_MEMBERS(AcDbRasterImageDef, AcDbObject)
ACDB_DEFINE_MEMBERS(AcDbRasterImage, AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDbRasterImageDefReactor, AcDbObject)

namespace {
const ACHAR* const kImageDictionary = L"ACAD_IMAGE_DICT";
bool reactorsEnabled = true;
}  // namespace

AcDbObjectId AcDbRasterImageDef::imageDictionary(AcDbDatabase* db) {
    AcDbObjectId id;
    AcDbDictionary* named = nullptr;
    if (!db || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return id;
    named->getAt(kImageDictionary, id);
    named->close();
    return id;
}

Acad::ErrorStatus AcDbRasterImageDef::createImageDictionary(AcDbDatabase* db, AcDbObjectId& dictionaryId) {
    dictionaryId = imageDictionary(db);
    if (!dictionaryId.isNull()) return Acad::eOk;
    if (!db) return Acad::eNoDatabase;
    AcDbDictionary* named = nullptr;
    if (Acad::ErrorStatus es = db->getNamedObjectsDictionary(named, AcDb::kForWrite)) return es;
    auto dict = std::make_unique<AcDbDictionary>();
    const Acad::ErrorStatus es = named->setAt(kImageDictionary, dict.get(), dictionaryId);
    named->close();
    if (es == Acad::eOk) dict.release()->close();
    return es;
}

Acad::ErrorStatus AcDbRasterImageDef::setSourceFileName(const ACHAR* path) {
    if (!path || !*path) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    source_ = path;
    loaded_ = false;
    width_ = height_ = 0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::load() {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Only the header is read: the pixel size is all a drawing needs.
    FILE* file = std::fopen(cadhost::toUtf8(source_).c_str(), "rb");
    if (!file) return Acad::eFileNotFound;
    int w = 0, h = 0, channels = 0;
    const int known = stbi_info_from_file(file, &w, &h, &channels);
    std::fclose(file);
    if (!known || w <= 0 || h <= 0) return Acad::eInvalidInput;
    width_ = w;
    height_ = h;
    loaded_ = true;
    return Acad::eOk;
}

Acad::ErrorStatus cadhost::keepImageSize(AcDbRasterImageDef& def, int width, int height, bool loaded) {
    if (width < 0 || height < 0) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = def.assertWriteEnabled()) return es;
    def.width_ = width;
    def.height_ = height;
    def.loaded_ = loaded;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u,
                                                  const AcGeVector3d& v) {
    if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    origin_ = origin;
    u_ = u;
    v_ = v;
    return Acad::eOk;
}

void AcDbRasterImage::getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const {
    origin = origin_;
    u = u_;
    v = v_;
}

CADHOST_SETTER(AcDbRasterImage, setImageDefId, AcDbObjectId, def_)
CADHOST_SETTER(AcDbRasterImage, setReactorId, AcDbObjectId, reactor_)

Acad::ErrorStatus AcDbRasterImage::getGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    for (const AcGePoint3d& p : {origin_, origin_ + u_, origin_ + v_, origin_ + u_ + v_}) extents.addPoint(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::transformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    origin_.transformBy(xform);
    u_.transformBy(xform);
    v_.transformBy(xform);
    return Acad::eOk;
}

void AcDbRasterImageDefReactor::setEnable(bool enable) { reactorsEnabled = enable; }
bool AcDbRasterImageDefReactor::isEnabled() { return reactorsEnabled; }
