// Raster images: a definition reads its picture's pixel size or refuses the
// file; a drawing knows the file it came from.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <cstdint>
#include <string>
#include <vector>

#include "cadhost/drawings.h"
#include "db/dictionary.h"
#include "db/rasterimage.h"
#include "drawingsession.h"
#include "dxf/drawing.h"
#include "ed/sysvartable.h"

namespace {

// Tests raster image definitions against files on disk and against a drawing. SampleFile builds
// paths in the sample drawing's folder, and Wide widens them for setSourceFileName. Each
// definition case sets a source name, calls load, and checks the status together with isLoaded and
// size. WriteFile and Bitmap write hand-made pictures into the test folder, and WriteTiff writes
// real TIFF files through libtiff. The ImagesInADrawing fixture builds a definition, an image and
// their reactor in the session's database, so that copying and erasing can be checked against the
// definition's reactor list and the saved text.
std::string SampleFile(const std::string& name) {
    const std::string site = SAMPLE_PATH;
    // Keeps everything up to and including the last '/' of SAMPLE_PATH and appends NAME, so
    // "images/survey.png" lands beside the sample drawing. With no '/' at all, rfind gives npos,
    // npos + 1 wraps to 0, and NAME comes back alone.
    return site.substr(0, site.rfind('/') + 1) + name;
}

// Each char becomes one wchar_t of the same value, which keeps ASCII text unchanged; no code page
// conversion is made.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Two pictures of one name in different folders must each give their own size. A drawing file, a
// missing file and a folder are each refused, and the missing file gets its own status.
TEST(RasterImageDefs, LoadReadsThePixelSizeOrRefusesTheFile) {
    const struct {
        std::string file;
        Acad::ErrorStatus status;
        double width, height;
    } cases[] = {
        {SampleFile("images/survey.png"), Acad::eOk, 40, 20},
        {SampleFile("images/old/survey.png"), Acad::eOk, 10, 30},
        {SampleFile("site.dxf"), Acad::eInvalidInput, 0, 0},
        {SampleFile("images/none.png"), Acad::eFileNotFound, 0, 0},
        {SampleFile("images"), Acad::eInvalidInput, 0, 0},
    };
    // A fresh definition for every case, so a refused load is checked on a definition that never
    // held a size; the expected 0 by 0 is what a refused load must leave.
    for (const auto& c : cases) {
        AcDbRasterImageDef def;
        // Setting the name only records it: every case passes here, including the missing file and
        // the folder, so every refusal comes from load.
        ASSERT_EQ(def.setSourceFileName(Wide(c.file).c_str()), Acad::eOk);
        EXPECT_EQ(def.load(), c.status) << c.file;
        // A definition counts as loaded exactly when load returned eOk.
        EXPECT_EQ(def.isLoaded(), c.status == Acad::eOk);
        EXPECT_EQ(def.size().x, c.width);
        EXPECT_EQ(def.size().y, c.height);
    }
    AcDbRasterImageDef def;
    // An empty name is refused by setSourceFileName itself, before any load could run.
    EXPECT_EQ(def.setSourceFileName(L""), Acad::eInvalidInput);
}

// A pipe is refused at once, not waited on for a writer (which would be
// for ever): the bound only keeps a failing test from hanging.
TEST(RasterImageDefs, APipeIsRefusedWithoutWaiting) {
    // Removes any FIFO left from an earlier run, because mkfifo fails on a path that already
    // exists.
    const std::string path = ::testing::TempDir() + "pipe.png";
    ::unlink(path.c_str());
    // Only the owner can read or write the FIFO (mode 0600); nothing ever writes to it unless the
    // bound below is reached.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The load runs on a thread of its own, so that a load blocked opening the FIFO cannot also
    // block the test thread that watches for the hang.
    auto loading = std::async(std::launch::async, [&] {
        AcDbRasterImageDef def;
        def.setSourceFileName(Wide(path).c_str());
        return def.load();
    });
    // A minute is only the bound for a broken load; a working one returns at once. On timeout, a
    // write end is opened and closed at once, so a reader blocked in open on the FIFO returns and
    // the get below cannot wait for ever.
    if (loading.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader go
        ADD_FAILURE() << "waited on the pipe";
    }
    // get joins the loading thread on both paths; the status must be eInvalidInput whether or not
    // the reader had to be released.
    EXPECT_EQ(loading.get(), Acad::eInvalidInput);
    ::unlink(path.c_str());
}

// FILE of BYTES in the test's folder; its path.
std::string WriteFile(const std::string& file, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + file;
    // Binary mode writes the bytes unchanged, including the zero bytes of a bitmap header and the
    // '\n' inside picture headers.
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// A 24-bit bitmap of WIDTH by HEIGHT (negative: rows from the top).
std::string Bitmap(std::int32_t width, std::int32_t height) {
    // 54 zero bytes: the 14-byte file header and the 40-byte information header of the bitmap
    // format, filled in by put below.
    std::string b(54, '\0');
    // Writes the low BYTES bytes of V at offset AT, least significant byte first, which is the
    // order the bitmap format stores its numbers in.
    auto put = [&](size_t at, std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) b[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
    };
    // Each pixel row is padded to a multiple of four bytes. For width 4, 4 * 3 + 3 = 15, masked
    // down to 12; for width 3, 9 + 3 = 12 stays 12.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    // The number of stored rows is the height's magnitude; the sign only says which row comes
    // first.
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
    b[0] = 'B';
    b[1] = 'M';
    // The whole file size: for Bitmap(4, 3) it is 54 + 12 * 3 = 90.
    put(2, 54 + row * rows, 4);
    // Pixel data starts right after the two headers.
    put(10, 54, 4);
    // The size of the information header, which marks it as the 40-byte kind.
    put(14, 40, 4);
    // The width goes at offset 18; the huge.bmp case overwrites exactly these four bytes.
    put(18, static_cast<std::uint32_t>(width), 4);
    // A negative height goes in as its two's-complement bits, so Bitmap(4, -3) stores -3, which
    // marks the rows as running from the top.
    put(22, static_cast<std::uint32_t>(height), 4);
    // One plane and 24 bits per pixel, the two 16-bit fields at offsets 26 and 28.
    put(26, 1, 2);
    put(28, 24, 2);
    // The size of the pixel data, the same row * rows as the file size above uses.
    put(34, row * rows, 4);
    // The pixel bytes are all one filler value; only the header matters to the size checks.
    return b + std::string(row * rows, '\x7f');
}

// A Radiance picture's header lines, up to the blank line before its size.
const std::string kHdr = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n";

// Each picture format names its own size, either in text (PPM, PGM, Radiance) or in binary
// (bitmap). Numbers larger than the reader can hold must be refused, and both row orders of a
// bitmap must read as the same positive size.
TEST(RasterImageDefs, HeaderNumbersBeyondWhatCanBeReadAreRefusedAndTopDownBitmapsRead) {
    // wrapped.ppm's width 4294967297 is 2^32 + 1, which, kept in 32 bits, would become 1 and so
    // match its 3 data bytes; tall.pgm's height 2147483648 is 2^31. The remarked files put a
    // 5000-character comment before the size, so the size is still found, and still checked, past
    // a long remark. huge.bmp is bottomup.bmp with only its width bytes replaced.
    const struct {
        const char* file;
        std::string bytes;
        Acad::ErrorStatus status;
        double width, height;
    } cases[] = {
        {"wide.ppm", "P6\n99999999999 1\n255\n" + std::string(3, 'x'), Acad::eInvalidInput, 0, 0},
        {"wrapped.ppm", "P6\n4294967297 1\n255\n" + std::string(3, 'x'), Acad::eInvalidInput, 0, 0},
        {"tall.pgm", "P5 1 2147483648 255\n" + std::string(3, 'x'), Acad::eInvalidInput, 0, 0},
        {"small.ppm", "P6\n# made by hand\n3 2\n255\n" + std::string(18, 'x'), Acad::eOk, 3, 2},
        {"remarked.ppm", "P6\n#" + std::string(5000, 'c') + "\n4294967297 2\n255\n" + std::string(6, 'x'),
         Acad::eInvalidInput, 0, 0},
        {"remarked-ok.pgm", "P5\n#" + std::string(5000, 'c') + "\n3 2\n255\n" + std::string(6, 'x'), Acad::eOk, 3, 2},
        {"deep.pgm", "P5 1 2 99999999999\n" + std::string(3, 'x'), Acad::eInvalidInput, 0, 0},
        {"wrapped.hdr", kHdr + "\n-Y 4294967298 +X 4294967299\n" + std::string(8, 'x'), Acad::eInvalidInput, 0, 0},
        {"negative.hdr", kHdr + "\n-Y -2 +X 3\n" + std::string(8, 'x'), Acad::eInvalidInput, 0, 0},
        {"remarked.hdr", kHdr + "#" + std::string(5000, 'c') + "\n\n-Y 2 +X 3\n" + std::string(24, 'x'), Acad::eOk, 3,
         2},
        {"topdown.bmp", Bitmap(4, -3), Acad::eOk, 4, 3},
        {"bottomup.bmp", Bitmap(4, 3), Acad::eOk, 4, 3},
        {"huge.bmp", Bitmap(4, 3).replace(18, 4, "\xff\xff\xff\x7f"), Acad::eInvalidInput, 0, 0},
    };
    // Each case writes its file under its own name in the test folder before load, so no case
    // reads another case's bytes.
    for (const auto& c : cases) {
        AcDbRasterImageDef def;
        // The ASSERT stops the test only if the name itself is refused; all format checks are left
        // to load.
        ASSERT_EQ(def.setSourceFileName(Wide(WriteFile(c.file, c.bytes)).c_str()), Acad::eOk);
        EXPECT_EQ(def.load(), c.status) << c.file;
        EXPECT_EQ(def.size().x, c.width) << c.file;
        EXPECT_EQ(def.size().y, c.height) << c.file;
    }
}

// A TIFF file of WIDTH by HEIGHT one-bit pixels, big when BIG; its path.
std::string WriteTiff(const std::string& file, std::uint32_t width, std::uint32_t height, bool big) {
    const std::string path = ::testing::TempDir() + file;
    // "w8" makes libtiff write a BigTIFF file and "w" a classic TIFF file, so both layouts reach
    // the same definition code.
    TIFF* tiff = TIFFOpen(path.c_str(), big ? "w8" : "w");
    EXPECT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // All rows go into one strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    // A one-bit row takes (width + 7) / 8 bytes: 40 pixels take 5 bytes, and 17000000 pixels take
    // 2125000 bytes.
    std::vector<unsigned char> row((width + 7) / 8, 0x55);
    // Writes the rows in order 0 to height - 1; for too-wide.tif that is one row of 2125000 bytes.
    for (std::uint32_t y = 0; y < height; ++y) TIFFWriteScanline(tiff, row.data(), y, 0);
    TIFFClose(tiff);
    return path;
}

// too-wide.tif is a well-formed BigTIFF file whose width alone is too large, so the width limit
// must hold for the big layout as for the classic one. broken.tif is only eight bytes long.
TEST(RasterImageDefs, TiffPicturesClassicAndBigGiveTheirSizeWithTheSameChecks) {
    const struct {
        std::string path;
        Acad::ErrorStatus status;
        double width, height;
    } cases[] = {
        {WriteTiff("ortho.tif", 40, 20, false), Acad::eOk, 40, 20},
        {WriteTiff("ortho-big.tiff", 30, 10, true), Acad::eOk, 30, 10},
        {WriteTiff("too-wide.tif", 17000000, 1, true), Acad::eInvalidInput, 0, 0},
        {WriteFile("broken.tif", std::string("II*\0\x08\0\0\0", 8)), Acad::eInvalidInput, 0, 0},
    };
    for (const auto& c : cases) {
        AcDbRasterImageDef def;
        ASSERT_EQ(def.setSourceFileName(Wide(c.path).c_str()), Acad::eOk);
        EXPECT_EQ(def.load(), c.status) << c.path;
        EXPECT_EQ(def.size().x, c.width) << c.path;
        EXPECT_EQ(def.size().y, c.height) << c.path;
    }
}

// The fixture's database is the session's, so images and definitions go through the same
// dictionary and model space as the saved drawing.
class ImagesInADrawing : public DrawingSession {
protected:
    // Ids only: AddImage closes every object it makes, so tests must open them again by id.
    struct Image {
        AcDbObjectId def, image, reactor;
    };
    // A definition of the sample picture, an image of it and their reactor,
    // all closed.
    Image AddImage() {
        Image ids;
        AcDbObjectId dictId;
        // createImageDictionary gives the id of the drawing's image dictionary in dictId.
        EXPECT_EQ(AcDbRasterImageDef::createImageDictionary(db, dictId), Acad::eOk);
        AcDbDictionary* dict = nullptr;
        EXPECT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
        auto* def = new AcDbRasterImageDef;
        def->setSourceFileName(Wide(SampleFile("images/survey.png")).c_str());
        // setAt puts the definition into the dictionary under "survey". def stays open for write
        // after this and is closed only at the end, after the reactor has been registered on it.
        EXPECT_EQ(dict->setAt(L"survey", def, ids.def), Acad::eOk);
        dict->close();
        auto* image = new AcDbRasterImage;
        // The image names its definition by id before the image itself is in the database.
        image->setImageDefId(ids.def);
        ids.image = add(image);
        // The reactor is owned by the image through setOwnerId but is added to the database
        // directly with addAcDbObject, not through a container.
        auto* reactor = new AcDbRasterImageDefReactor;
        reactor->setOwnerId(ids.image);
        EXPECT_EQ(db->addAcDbObject(ids.reactor, reactor), Acad::eOk);
        reactor->close();
        // The image is opened again by id so that it can record which reactor is its own.
        EXPECT_EQ(acdbOpenObject(image, ids.image, AcDb::kForWrite), Acad::eOk);
        image->setReactorId(ids.reactor);
        image->close();
        // Registers the reactor on the definition, which is still open from setAt; the definition
        // is closed last, once every link between the three objects is in place.
        def->addPersistentReactor(ids.reactor);
        def->close();
        return ids;
    }
};

// Copying an image must not share the original's reactor: the copy gets one of its own, owned by
// the copy, and the definition then lists both reactors.
TEST_F(ImagesInADrawing, ACopiedImageGetsAReactorOfItsOwnRegisteredWithItsDefinition) {
    const Image ids = AddImage();
    const AcDbObjectId defId = ids.def, reactorId = ids.reactor;
    AcDbRasterImage* image = nullptr;
    ASSERT_EQ(acdbOpenObject(image, ids.image, AcDb::kForRead), Acad::eOk);
    // clone gives an object outside the database; the original is closed right after, so only the
    // copy is still held.
    auto* copy = static_cast<AcDbRasterImage*>(image->clone());
    image->close();
    AcDbRasterImageDef* def = nullptr;

    // The checks below read the copy back from the database after add, so they see whatever adding
    // it gave it.
    const AcDbObjectId copyId = add(copy);
    ASSERT_EQ(acdbOpenObject(copy, copyId, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId own = copy->reactorId();
    copy->close();
    EXPECT_FALSE(own.isNull());
    // A copy that kept the original's reactor id would fail here.
    EXPECT_NE(own, reactorId);
    AcDbObject* ownReactor = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(ownReactor, own, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ownReactor->ownerId(), copyId);
    EXPECT_TRUE(AcDbRasterImageDefReactor::cast(ownReactor) != nullptr);
    ownReactor->close();
    ASSERT_EQ(acdbOpenObject(def, defId, AcDb::kForRead), Acad::eOk);
    // Counts only persistent reactors whose ids are one of the two image reactors; anything else
    // the definition holds is ignored.
    int registered = 0;
    // reactors gives a list of void pointers; acdbIsPersistentReactor tells persistent reactor ids
    // from transient reactor objects before the id is read.
    for (void* r : *def->reactors())
        if (acdbIsPersistentReactor(r) &&
            (acdbPersistentReactorObjectId(r) == own || acdbPersistentReactorObjectId(r) == reactorId))
            ++registered;
    def->close();
    EXPECT_EQ(registered, 2);
}

// The reactor goes with its erased image, out of the saved file and out of
// its definition's reactors, and comes back with it.
TEST_F(ImagesInADrawing, AnErasedImagesReactorIsErasedWithIt) {
    // The reactor must follow its image out of the saved file and out of the definition's reactor
    // list, and come back with it.
    const Image ids = AddImage();
    // The first pass erases the image and the second unerases the same image, so every check is
    // made in both directions.
    for (const bool erasing : {true, false}) {
        AcDbRasterImage* image = nullptr;
        // The fourth argument lets the erased image be opened in the second pass, which is needed
        // to unerase it.
        ASSERT_EQ(acdbOpenObject(image, ids.image, AcDb::kForWrite, true), Acad::eOk);
        ASSERT_EQ(image->erase(erasing), Acad::eOk);
        image->close();
        // The reactor's id reports whether it is erased without opening it.
        EXPECT_EQ(ids.reactor.isErased(), erasing);
        const std::string saved = cadhost::dxf::writeDrawing(*db, *cadhost::currentSysVars());
        EXPECT_EQ(saved.find("IMAGEDEF_REACTOR") == std::string::npos, erasing);
        // Searching with the newlines around IMAGEDEF keeps the search from matching
        // IMAGEDEF_REACTOR.
        const size_t def = saved.find("\nIMAGEDEF\n");
        ASSERT_NE(def, std::string::npos);
        // The record's groups run from IMAGEDEF to the next group code 0, which the writer puts on
        // a line of its own as "  0".
        const std::string defGroups = saved.substr(def, saved.find("\n  0\n", def) - def);
        EXPECT_EQ(defGroups.find("{ACAD_REACTORS") == std::string::npos, erasing);
    }
}

class DrawingFiles : public HostSession {};

// getFilename is checked before and after a drawing is opened from a file.
TEST_F(DrawingFiles, ADrawingKnowsTheFileItCameFrom) {
    // name starts as a non-empty text, so the check below shows that getFilename emptied it.
    const ACHAR* name = L"x";
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    EXPECT_EQ(db->getFilename(name), Acad::eNotApplicable);
    EXPECT_EQ(std::wstring(name), L"");
    std::wstring error;
    // openDrawing replaces the working database, so db is fetched again afterwards.
    ASSERT_TRUE(cadhost::openDrawing(SAMPLE_PATH, error));
    db = acdbHostApplicationServices()->workingDatabase();
    EXPECT_EQ(db->getFilename(name), Acad::eOk);
    // The file name comes back as the path it was opened with, widened.
    EXPECT_EQ(std::wstring(name), Wide(SAMPLE_PATH));
}

}  // namespace
