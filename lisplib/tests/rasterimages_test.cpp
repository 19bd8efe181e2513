// Ent_InsertRasterImage: images inserted from a path or the file dialog, their
// definitions found by file, the reactor linking each pair, and the answers
// when files are missing or hold no picture.
#include <algorithm>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "db/dictionary.h"
#include "db/rasterimage.h"
#include "dialogfixture.h"
#include "rasterimages.h"
#include "spaceentities.h"

using namespace cadhost;
namespace fs = std::filesystem;

namespace {

std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// Gives each test a fresh folder of generated pictures and wraps the insert command so its answer
// comes back as text.
class RasterImages : public LibraryDialogs {
protected:
    void SetUp() override {
        LibraryDialogs::SetUp();
        // A folder of each test's own: the tests may run side by side.
        folder = fs::path(::testing::TempDir()) / "rasterimages" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removing first keeps files left by an earlier run from being counted.
        fs::remove_all(folder);
        // "a.old" has a dot in its name and holds a second file called photo, giving both a name
        // clash and a folder dot that is no extension.
        fs::create_directories(folder / "a.old");
        // One grey buffer of 40*30 RGB pixels is large enough for every picture below: 40x20,
        // 10x30 and 30x30.
        const std::vector<unsigned char> pixels(40 * 30 * 3, 128);
        stbi_write_png((folder / "photo.png").c_str(), 40, 20, 3, pixels.data(), 40 * 3);
        stbi_write_bmp((folder / "a.old" / "photo.bmp").c_str(), 10, 30, 3, pixels.data());
        stbi_write_bmp((folder / "site.bmp").c_str(), 30, 30, 3, pixels.data());
        // notes.png holds text, not a picture, so the insert must fail for it.
        std::ofstream(folder / "notes.png") << "no picture";
        std::ofstream(folder / "scan.tif") << "II*\0";
    }
    std::wstring path(const char* name) const { return (folder / name).wstring(); }
    // Splices the argument text into the form. A selection-set answer is reduced to "set of N" by
    // its member count; anything else is printed. The raw value is kept in lastAnswer.
    std::wstring call(const std::wstring& argument, std::initializer_list<const wchar_t*> actions = {}) {
        const LispEvalResult r = LibraryDialogs::call(L"(Ent_InsertRasterImage " + argument + L")", actions);
        EXPECT_TRUE(r.ok) << Narrow(r.error);
        lastAnswer = r.value;
        return r.value.kind == LispValue::Kind::PickSet ? L"set of " + std::to_wstring(members(r.value).size())
                                                        : printLisp(r.value);
    }
    static std::wstring quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

    // Each image's definition file, size and reactor, checked for their links.
    std::vector<std::pair<std::wstring, AcGeVector3d>> images() {
        std::vector<std::pair<std::wstring, AcGeVector3d>> out;
        // Walks every entity in db. For each raster image it checks the image sits at the origin
        // and opens its definition and reactor. It requires the reactor to be owned by the image
        // and listed among the definition's persistent reactors. It then collects the definition's
        // file and the lengths of u and v, closing whatever it managed to open.
        ForEachEntity(db, [&](AcDbEntity& e) {
            if (auto* image = AcDbRasterImage::cast(&e)) {
                AcGePoint3d origin;
                AcGeVector3d u, v;
                image->getOrientation(origin, u, v);
                EXPECT_TRUE(origin.isEqualTo(AcGePoint3d::kOrigin));
                AcDbRasterImageDef* def = nullptr;
                EXPECT_EQ(acdbOpenObject(def, image->imageDefId(), AcDb::kForRead), Acad::eOk);
                AcDbRasterImageDefReactor* reactor = nullptr;
                EXPECT_EQ(acdbOpenObject(reactor, image->reactorId(), AcDb::kForRead), Acad::eOk);
                if (def && reactor) {
                    EXPECT_EQ(reactor->ownerId(), image->objectId());
                    bool linked = false;
                    // Scans the definition's reactor list for the persistent id of this image's
                    // reactor.
                    for (int i = 0; i < def->reactors()->length(); ++i)
                        linked = linked || acdbPersistentReactorObjectId(def->reactors()->at(i)) == reactor->objectId();
                    EXPECT_TRUE(linked);
                    // Only the u and v lengths are kept, as x and y of the vector; z stays 0.
                    out.emplace_back(def->sourceFileName(), AcGeVector3d(u.length(), v.length(), 0));
                }
                if (def) def->close();
                if (reactor) reactor->close();
            }
        });
        return out;
    }

    fs::path folder;
    LispValue lastAnswer;
};

// The same file inserted twice gives two images sharing one definition, entered as "photo" in the
// image dictionary. The width is 1 unit and the height 20 / 40 = 0.5.
TEST_F(RasterImages, OneFileByItsPathAndTheSameFileAgain) {
    EXPECT_EQ(call(quoted(path("photo.png"))), L"set of 1");
    EXPECT_EQ(call(quoted(path("photo.png"))), L"set of 1");
    const auto found = images();
    ASSERT_EQ(found.size(), 2u);
    for (const auto& [file, size] : found) {
        EXPECT_EQ(file, path("photo.png"));
        EXPECT_TRUE(size.isEqualTo(AcGeVector3d(1.0, 0.5, 0)));  // one unit wide, 40 x 20 pixels
    }
    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(acdbOpenObject(dict, AcDbRasterImageDef::imageDictionary(db), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(dict->numEntries(), 1);
    EXPECT_TRUE(dict->has(L"photo"));
    dict->close();
}

// Each path action is a picked file and the empty string ends picking. The second "photo" gets the
// dictionary name "photo_2". Its 10x30 pixels give a height of 3 at width 1, and site's 30x30 give
// 1.
TEST_F(RasterImages, FilesPickedInTheDialogEachKeepTheirOwnPicture) {
    EXPECT_EQ(call(L"", {path("photo.png").c_str(), path("a.old/photo.bmp").c_str(), path("site.bmp").c_str(), L""}),
              L"set of 3");
    const auto found = images();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].first, path("photo.png"));
    EXPECT_EQ(found[1].first, path("a.old/photo.bmp"));
    EXPECT_TRUE(found[1].second.isEqualTo(AcGeVector3d(1.0, 3.0, 0)));
    EXPECT_TRUE(found[2].second.isEqualTo(AcGeVector3d(1.0, 1.0, 0)));
    AcDbDictionary* dict = nullptr;
    ASSERT_EQ(acdbOpenObject(dict, AcDbRasterImageDef::imageDictionary(db), AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(dict->has(L"photo") && dict->has(L"photo_2") && dict->has(L"site"));
    dict->close();
}

// A text file, an unreadable format and a missing path, even with that path offered again as a
// pick, each answer nil and add no image.
TEST_F(RasterImages, FilesThatCannotBeInsertedLeaveNoTraceAndHideNothing) {
    const size_t before = images().size();
    EXPECT_EQ(call(quoted(path("notes.png"))), L"nil");
    EXPECT_EQ(call(quoted(path("scan.tif"))), L"nil");  // no reader for this format here
    EXPECT_EQ(call(quoted(path("missing.png")), {path("missing.png").c_str(), L""}), L"nil");
    EXPECT_EQ(images().size(), before);
    // One image went in before the failure: it is answered, not hidden behind nil.
    EXPECT_EQ(call(L"", {path("photo.png").c_str(), path("notes.png").c_str(), path("site.bmp").c_str(), L""}),
              L"set of 1");
    EXPECT_EQ(images().size(), before + 1);
}

// A folder path opens the dialog, where esc answers T; an empty argument with no actions also
// answers T. A file path with no actions inserts without a dialog. The empty string, a number, two
// strings or nil answer nil.
TEST_F(RasterImages, TheDialogAnswersTWhenCancelledAndBadArgumentsNil) {
    EXPECT_EQ(call(quoted(folder.wstring()), {L"<esc>"}), L"T");
    EXPECT_EQ(call(L"", {}), L"T");
    EXPECT_EQ(call(quoted(path("photo.png")), {}), L"set of 1");
    for (const wchar_t* argument : {L"\"\"", L"1", L"\"a\" \"b\"", L"nil"})
        EXPECT_EQ(call(argument), L"nil") << Narrow(argument);
}

TEST_F(RasterImages, APathWrittenWithBackslashesIsFoundAndItsPictureRead) {
    // In AutoLISP source each backslash is written twice.
    std::wstring windows;
    // Each '/' becomes two backslash characters in the source, which the reader takes as one.
    for (wchar_t c : path("a.old/photo.bmp")) windows += c == L'/' ? std::wstring(L"\\\\") : std::wstring(1, c);
    EXPECT_EQ(call(quoted(windows)), L"set of 1");  // no dialog: none is answered
    const auto found = images();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].second.isEqualTo(AcGeVector3d(1.0, 3.0, 0)));
    // Picked in the dialog with backslashes likewise.
    std::wstring picked = path("photo.png");
    // A dialog pick is plain text, not Lisp source, so single backslashes are used.
    std::replace(picked.begin(), picked.end(), L'/', L'\\');
    EXPECT_EQ(call(L"", {picked.c_str(), L""}), L"set of 1");
}

// The split happens at the last '\' or '/', whichever comes later. The extension starts at the
// last dot of the name part and keeps the dot, e.g. "c.d.jpg" gives "c.d" and ".jpg". A path with
// no separator has an empty folder.
TEST(ImagePaths, FoldersAndNamesSplitAtTheLastSeparator) {
    const struct {
        const wchar_t *path, *folder, *name, *extension;
    } cases[] = {
        {L"C:\\maps\\site.tif", L"C:\\maps", L"site", L".tif"},
        {L"/maps/v1.2/site.png", L"/maps/v1.2", L"site", L".png"},
        {L"C:\\maps.old\\site", L"C:\\maps.old", L"site", L""},  // the folder's dot is no extension
        {L"site", L"", L"site", L""},
        {L"a\\b/c.d.jpg", L"a\\b", L"c.d", L".jpg"},
    };
    for (const auto& c : cases) {
        CString name, extension;
        SplitFileName(c.path, name, extension);
        EXPECT_EQ(PathFolder(c.path), c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(extension, c.extension);
    }
}

}  // namespace
