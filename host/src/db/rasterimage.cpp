#include "db/rasterimage.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "db/database.h"
#include "db/dictionary.h"
#include "db/extents.h"
#include "ge/matrix3d.h"
#include "setter.h"
#include "slot.h"
#include "sys/nativefiles.h"

#include <tiffio.h>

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

namespace {

// The largest width or height taken: what the picture library reads.
constexpr long long kMaxPixels = STBI_MAX_DIMENSIONS;

// The numbers of a header the picture library reads into an int without
// looking: a portable any-map's width and height (text), a bitmap's (a
// top-down bitmap has a negative height). False when the header is none of
// these; then W and H are left alone. A number beyond kMaxPixels is kept
// as kMaxPixels + 1.
bool OwnHeaderSize(const std::vector<unsigned char>& head, long long& w, long long& h) {
    const size_t n = head.size();
    if (n >= 2 && head[0] == 'P' && (head[1] == '5' || head[1] == '6')) {
        size_t i = 2;
        long long values[2] = {0, 0};
        for (long long& value : values) {
            for (;;) {  // blanks and comment lines
                while (i < n && std::isspace(head[i])) ++i;
                if (i < n && head[i] == '#') {
                    while (i < n && head[i] != '\n' && head[i] != '\r') ++i;
                    continue;
                }
                break;
            }
            if (i >= n || !std::isdigit(head[i])) return false;
            for (; i < n && std::isdigit(head[i]); ++i) value = std::min(value * 10 + (head[i] - '0'), kMaxPixels + 1);
        }
        w = values[0];
        h = values[1];
        return true;
    }
    if (n >= 26 && head[0] == 'B' && head[1] == 'M') {
        auto le = [&](size_t at, int bytes) {
            std::uint32_t v = 0;
            for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | head[at + static_cast<size_t>(k)];
            return v;
        };
        if (le(14, 4) == 12) {  // the oldest header: unsigned 16-bit numbers
            w = le(18, 2);
            h = le(20, 2);
        } else {
            w = static_cast<std::int32_t>(le(18, 4));
            h = std::llabs(static_cast<long long>(static_cast<std::int32_t>(le(22, 4))));
        }
        return true;
    }
    return false;
}

bool IsTiff(const std::vector<unsigned char>& head) {
    if (head.size() < 4) return false;
    const bool little = head[0] == 'I' && head[1] == 'I' && head[3] == 0 && (head[2] == 42 || head[2] == 43);
    const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    return little || big;
}

// The pixel size of the first picture of a TIFF file, classic or big; false
// when libtiff cannot read its directory. libtiff says nothing on its own.
bool TiffSize(const std::string& path, long long& w, long long& h) {
    static const bool quiet = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)quiet;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff) return false;
    std::uint32_t width = 0, height = 0;
    const bool known = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
                       TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1;
    TIFFClose(tiff);
    w = width;
    h = height;
    return known;
}

}  // namespace

Acad::ErrorStatus AcDbRasterImageDef::load() {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Only the header is read: the pixel size is all a drawing needs.
    FILE* file = std::fopen(cadhost::nativePath(source_).c_str(), "rb");  // either separator
    if (!file) return Acad::eFileNotFound;
    std::vector<unsigned char> head(4096);
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::rewind(file);
    long long width = 0, height = 0;
    int w = 0, h = 0, channels = 0;
    bool known = false, own = false;
    if (IsTiff(head)) {
        known = own = TiffSize(cadhost::nativePath(source_), width, height);
    } else {
        // Numbers the library would overflow on are refused before it reads them.
        own = OwnHeaderSize(head, width, height);
        known = (!own || (width <= kMaxPixels && height <= kMaxPixels)) &&
                stbi_info_from_file(file, &w, &h, &channels);
    }
    std::fclose(file);
    if (!known) return Acad::eInvalidInput;
    if (!own) {
        width = w;
        height = h;
    }
    if (width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels) return Acad::eInvalidInput;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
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

void AcDbRasterImage::addedToDatabase() {
    AcDbEntity::addedToDatabase();
    AcDbDatabase* db = database();
    if (db->impl().reading) return;  // the file's own reactors are linked as read
    const auto* shared = cadhost::objectOf<AcDbRasterImageDefReactor>(reactor_);
    if (!shared || shared->ownerId() == objectId()) return;
    auto* def = cadhost::objectOf<AcDbRasterImageDef>(def_);
    if (!def || cadhost::handleLeft(*db) != Acad::eOk) {
        reactor_ = AcDbObjectId::kNull;  // no link to another image's reactor
        return;
    }
    reactor_ = cadhost::addObject(*db, new AcDbRasterImageDefReactor, objectId(), false);
    def->addPersistentReactor(reactor_);
}

void AcDbRasterImageDefReactor::setEnable(bool enable) { reactorsEnabled = enable; }
bool AcDbRasterImageDefReactor::isEnabled() { return reactorsEnabled; }
