#include "db/rasterimage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/wformat.h"
#include "cadhost/readfile.h"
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

// A decimal number at C read on from FILE as the picture library reads it
// (digits only), kept at most at kMaxPixels + 1, so that it never overflows.
long long ReadDigits(std::FILE* file, int& c) {
    long long value = 0;
    for (; c >= '0' && c <= '9'; c = std::getc(file)) value = std::min(value * 10 + (c - '0'), kMaxPixels + 1);
    return value;
}

// A portable any-map's width and height after its "P5" or "P6", read as the
// picture library reads them (blanks, comment lines of any length), and its
// largest sample value, which must fit 16 bits.
bool AnyMapSize(std::FILE* file, long long& w, long long& h) {
    const auto blank = [](int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    int c = std::getc(file);
    long long values[3] = {0, 0, 0};
    for (long long& value : values) {
        for (;;) {
            while (blank(c)) c = std::getc(file);
            if (c != '#') break;
            while (c != EOF && c != '\n' && c != '\r') c = std::getc(file);
        }
        value = ReadDigits(file, c);
    }
    w = values[0];
    h = values[1];
    return values[2] <= 65535;
}

// A Radiance picture's line: the library keeps its first 1,023 bytes.
std::string HdrLine(std::FILE* file) {
    std::string line;
    for (int c = std::getc(file); c != EOF && c != '\n'; c = std::getc(file))
        if (line.size() < 1023) line.push_back(static_cast<char>(c));
    return line;
}

// A number as strtol reads it at TEXT + AT (blanks, a sign, digits), kept
// within kMaxPixels + 1 either way; AT moves past it.
long long HdrNumber(const char* text, size_t& at) {
    while (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')) ++at;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') ++at;
    long long value = 0;
    for (; text[at] >= '0' && text[at] <= '9'; ++at) value = std::min(value * 10 + (text[at] - '0'), kMaxPixels + 1);
    return negative ? -value : value;
}

// A Radiance picture's size from its resolution line ("-Y height +X width"),
// which follows header lines of any length: false when the picture library
// would not take the file as one.
bool HdrSize(std::FILE* file, long long& w, long long& h) {
    bool rgbe = false;
    for (std::string line = HdrLine(file); !line.empty(); line = HdrLine(file))
        rgbe = rgbe || std::strcmp(line.c_str(), "FORMAT=32-bit_rle_rgbe") == 0;
    const std::string line = HdrLine(file);
    const char* text = line.c_str();
    if (!rgbe || std::strncmp(text, "-Y ", 3) != 0) return false;
    size_t at = 3;
    h = HdrNumber(text, at);
    while (text[at] == ' ') ++at;
    if (std::strncmp(text + at, "+X ", 3) != 0) return false;
    at += 3;
    w = HdrNumber(text, at);
    return true;
}

// What the header of FILE says of the picture's size before the picture
// library reads it, which keeps the numbers of text headers in an int
// without looking and reads bitmaps' as signed (a top-down bitmap has a
// negative height).
enum class HeaderSize {
    kLibrary,  // the library's own numbers can be trusted
    kOwn,      // W and H are the size (beyond kMaxPixels: kMaxPixels + 1)
    kRefused,  // numbers the library cannot read
};

HeaderSize ReadHeaderSize(std::FILE* file, long long& w, long long& h) {
    unsigned char head[26] = {};
    const size_t n = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    HeaderSize size = HeaderSize::kLibrary;
    if (n >= 2 && head[0] == 'P' && (head[1] == '5' || head[1] == '6')) {
        std::fseek(file, 2, SEEK_SET);
        size = AnyMapSize(file, w, h) ? HeaderSize::kOwn : HeaderSize::kRefused;
    } else if (n >= 2 && head[0] == '#' && head[1] == '?') {
        size = HdrSize(file, w, h) ? HeaderSize::kOwn : HeaderSize::kRefused;
    } else if (n == sizeof head && head[0] == 'B' && head[1] == 'M') {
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
        size = HeaderSize::kOwn;
    }
    std::rewind(file);
    return size;
}

bool IsTiff(int fd) {
    unsigned char head[4] = {};
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return false;
    const bool little = head[0] == 'I' && head[1] == 'I' && head[3] == 0 && (head[2] == 42 || head[2] == 43);
    const bool big = head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    return little || big;
}

// The pixel size of the first picture of the TIFF file open as FD, classic
// or big; false when libtiff cannot read its directory. libtiff says nothing
// on its own. FD stays open.
bool TiffSize(int fd, long long& w, long long& h) {
    static const bool quiet = [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        return true;
    }();
    (void)quiet;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);  // closing the picture closes its descriptor
    TIFF* tiff = own < 0 ? nullptr : TIFFFdOpen(own, "image", "r");
    if (!tiff) {
        if (own >= 0) ::close(own);
        return false;
    }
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
    std::string why;
    const int fd = cadhost::openRegularFile(cadhost::nativePath(source_), why);  // either separator
    if (fd < 0) return errno == EINVAL ? Acad::eInvalidInput : Acad::eFileNotFound;
    long long width = 0, height = 0;
    bool known = false;
    if (IsTiff(fd)) {
        known = TiffSize(fd, width, height);
        ::close(fd);
    } else if (std::FILE* file = ::fdopen(fd, "rb")) {
        // Numbers the library would overflow on are refused before it reads them.
        const HeaderSize size = ReadHeaderSize(file, width, height);
        const bool fits = size == HeaderSize::kLibrary ||
                          (size == HeaderSize::kOwn && width <= kMaxPixels && height <= kMaxPixels);
        int w = 0, h = 0, channels = 0;
        known = fits && stbi_info_from_file(file, &w, &h, &channels);
        if (size == HeaderSize::kLibrary) {
            width = w;
            height = h;
        }
        std::fclose(file);
    } else {
        ::close(fd);
    }
    if (!known || width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels) return Acad::eInvalidInput;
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

void AcDbRasterImage::erasedChanged(bool erased) {
    // Erased, the reactor is no longer written, nor listed among its definition's reactors.
    cadhost::ObjectSlot* reactor = reactor_.slot();
    if (reactor && reactor->owner == objectId()) reactor->erased = erased;
}

void AcDbRasterImageDefReactor::setEnable(bool enable) { reactorsEnabled = enable; }
bool AcDbRasterImageDefReactor::isEnabled() { return reactorsEnabled; }
