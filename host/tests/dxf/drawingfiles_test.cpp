// Drawing files through cadhost and the OPEN and SAVE commands: bad files are
// refused with the file and line and nothing is written; saving goes through
// a temporary file.
#include <gmock/gmock.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/wformat.h"
#include "cadhost/commands.h"
#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/lisp.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "ap/docmanager.h"
#include "db/adsname.h"
#include "db/database.h"
#include "ed/selset.h"
#include "cadhostrun.h"
#include "hostsession.h"
#include "setmembers.h"
#include "tempfolder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs each test in a fresh temporary folder, reaching the host two ways: as a separate cadhost
// process through its command-line options, whose exit status and captured error text are checked,
// or in-process through the host's open, save, command, selection and Lisp calls. Test bodies
// create inputs with write, check outputs with read and find every file by path inside the folder,
// so the folder's contents can be counted to prove nothing extra was left behind.
struct Files : HostSession, TempFolder {
    Files() : TempFolder("cadhost-files-") {}
    // Runs cadhost with ARGS; its standard error lands in "stderr.txt".
    int cadhost(const std::string& args) const {
        // Only the exit status is returned; the tests expect 0 on success and 1 on refusal, and
        // each run overwrites stderr.txt.
        return runShell(std::string(CADHOST_PATH) + " " + args + " >/dev/null 2>" + path("stderr.txt")).status;
    }
};

TEST_F(Files, BadDrawingsAreRefusedWithFileAndLineAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const std::string head = "0\nSECTION\n2\nENTITIES\n0\nLINE\n";
    // The binary case gives an explicit length of 24 (18 characters, CR LF, 0x1A and three zero
    // bytes), because a plain literal would stop at the first zero byte.
    const Case cases[] = {
        {"truncated", head + "10\n1.0\n20\n", "bad.dxf: line 9: the file ends before the value of group 20"},
        {"cut after a value", head + "10\n1.0\n", "bad.dxf: line 8: the file ends without EOF"},
        {"odd group code", head + "1x0\n1.0\n0\nENDSEC\n0\nEOF\n", "bad.dxf: line 7: \"1x0\" is not a group code"},
        {"non-numeric value", head + "10\none\n0\nENDSEC\n0\nEOF\n", "bad.dxf: line 8: group 10 needs a number"},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24), "bad.dxf: line 1: binary DXF is not read"},
        {"DWG", "AC1015\x01\x02", "bad.dxf: line 1: this is a DWG file"},
    };
    // Each case rewrites bad.dxf, and out.dxf must stay absent throughout, so one case that wrote
    // it would also fail the later ones.
    for (const Case& c : cases) {
        write("bad.dxf", c.bytes);
        EXPECT_EQ(cadhost("--open " + path("bad.dxf") + " --save " + path("out.dxf")), 1) << c.what;
        EXPECT_THAT(read("stderr.txt"), HasSubstr(c.message)) << c.what;
        EXPECT_FALSE(fs::exists(path("out.dxf"))) << c.what;
        // Refusing a file must leave the input byte for byte as it was.
        EXPECT_EQ(read("bad.dxf"), c.bytes) << c.what;
    }
}

TEST_F(Files, SavingGoesThroughATemporaryFileAndKeepsTheInput) {
    ASSERT_EQ(cadhost("--save " + path("a.dxf")), 0);
    const std::string first = read("a.dxf");
    // A save of a just-opened file must reproduce it exactly and leave the source untouched.
    ASSERT_EQ(cadhost("--open " + path("a.dxf") + " --save " + path("b.dxf")), 0);
    EXPECT_EQ(read("a.dxf"), first);
    EXPECT_EQ(read("b.dxf"), first);
    // A folder that does not exist: an error, and no file left behind.
    EXPECT_EQ(cadhost("--open " + path("a.dxf") + " --save " + path("none/c.dxf")), 1);
    EXPECT_THAT(read("stderr.txt"), HasSubstr("none/c.dxf: "));
    // Only a.dxf and b.dxf may remain: no c.dxf, no temporary file and no created "none" folder.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(path())) files += entry.path().filename() != "stderr.txt";
    EXPECT_EQ(files, 2u);
}

TEST_F(Files, ALongestNameIsSavedAndTheReplacedFileKeepsItsAttributes) {
    // 79 Chinese characters and ".dxf": 241 bytes, within the 255 a name may
    // hold, with no room for a temporary suffix after it.
    std::string name;
    for (int i = 0; i < 79; ++i) name += "测";
    name += ".dxf";
    ASSERT_EQ(cadhost("--save " + path(name)), 0) << read("stderr.txt");
    // Hidden, system and archive, as simDos_attrib keeps them.
    const std::string kept = "38";
    // Filesystems without user extended attributes make setxattr fail, so the test is skipped
    // there rather than failed.
    if (::setxattr(path(name).c_str(), "user.cadhost.attributes", kept.data(), kept.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    // Saving onto the opened file's own name replaces it, and the replacement must keep the
    // attribute set just before.
    ASSERT_EQ(cadhost("--open " + path(name) + " --save " + path(name)), 0) << read("stderr.txt");
    char value[16] = {};
    // The buffer is zeroed and larger than the 2-byte value, so it stays NUL-terminated for the
    // string comparison.
    EXPECT_EQ(::getxattr(path(name).c_str(), "user.cadhost.attributes", value, sizeof value), 2);
    EXPECT_EQ(std::string(value), kept);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(path())) files += entry.path().filename() != "stderr.txt";
    // The single remaining file shows no temporary copy survived the replacement.
    EXPECT_EQ(files, 1u);
}

TEST_F(Files, OpenAndSaveCommandsTakeTheFileNameFromTheInput) {
    std::wstring error;
    ASSERT_TRUE(cadhost::saveDrawing(path("start.dxf"), error)) << error;
    // The queued answer supplies the file name OPEN asks for, instead of an argument.
    answers({cadhost::fromUtf8(path("start.dxf")).c_str()});
    ASSERT_EQ(cadhost::runCommand(L"OPEN"), cadhost::CommandRun::Done);
    // OPEN adds a document beside the one already present, hence two.
    ASSERT_EQ(cadhost::documents().size(), 2u);
    EXPECT_EQ(acDocManager->curDocument()->fileName(), cadhost::fromUtf8(path("start.dxf")));
    answers({cadhost::fromUtf8(path("copy.dxf")).c_str()});
    ASSERT_EQ(cadhost::runCommand(L"SAVE"), cadhost::CommandRun::Done);
    EXPECT_EQ(read("copy.dxf"), read("start.dxf"));
    // A file that is not there: the message names it and no drawing opens.
    answers({cadhost::fromUtf8(path("missing.dxf")).c_str()});
    // The result is not checked; the transcript and the unchanged count of two documents carry the
    // test.
    cadhost::runCommand(L"OPEN");
    EXPECT_THAT(cadhost::toUtf8(cadhost::transcript()), HasSubstr("missing.dxf: No such file or directory"));
    EXPECT_EQ(cadhost::documents().size(), 2u);
}

TEST_F(Files, ADrawingOpensAtItsSavedViewOrElseAtItsExtents) {
    std::wstring error;
    ASSERT_TRUE(cadhost::openDrawing(SAMPLE_PATH, error)) << error;
    EXPECT_DOUBLE_EQ(cadhost::currentView().centerX, 500200.0);
    EXPECT_DOUBLE_EQ(cadhost::currentView().centerY, 3400150.0);
    EXPECT_DOUBLE_EQ(cadhost::currentView().height, 360.0);

    // The line runs from (10,10) to (30,20), so its extents center on (20,15) and are 20 wide.
    write("noview.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n10\n20\n10\n11\n30\n21\n20\n"
                        "0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(cadhost::openDrawing(path("noview.dxf"), error)) << error;
    EXPECT_DOUBLE_EQ(cadhost::currentView().centerX, 20.0);
    EXPECT_DOUBLE_EQ(cadhost::currentView().centerY, 15.0);
    EXPECT_GE(cadhost::currentView().width, 20.0);

    // Extents that are a single point: the default view there, without a message.
    write("onepoint.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n500000\n20\n3400000\n"
                          "0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(cadhost::openDrawing(path("onepoint.dxf"), error)) << error;
    EXPECT_DOUBLE_EQ(cadhost::currentView().centerX, 500000.0);
    EXPECT_DOUBLE_EQ(cadhost::currentView().centerY, 3400000.0);
    EXPECT_DOUBLE_EQ(cadhost::currentView().height, 9.0);
    // Zero-size extents must fall back to a default view rather than attempt a window of no size.
    EXPECT_THAT(cadhost::toUtf8(cadhost::transcript()), Not(HasSubstr("Invalid window")));
}

// Handles from 2^31 on do not fit the 32-bit build's name slots: names are
// numbers of their own and still lead to their entities and handles.
TEST_F(Files, EntitiesWhoseHandlesPass32BitsKeepTheirNames) {
    // Layer 0, from (0,0,0) to (1,1,0); both entities share it and differ only in handle.
    const std::string line = "8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    // Hex 80000000 is exactly 2^31 and 100000002 needs 33 bits.
    write("big.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n80000000\n" + line + "0\nLINE\n5\n100000002\n" + line +
                         "0\nENDSEC\n0\nEOF\n");
    std::wstring error;
    ASSERT_TRUE(cadhost::openDrawing(path("big.dxf"), error));
    const std::vector<Adesk::UInt64> handles = {0x80000000ULL, 0x100000002ULL};

    std::vector<Adesk::UInt64> walked;
    ads_name name = {0, 0};
    // Up to three steps, so a spurious third entity would show in walked; the first call passes
    // null to get the first entity, later calls step on from the previous name.
    for (int i = 0; i < 3 && acdbEntNext(i == 0 ? nullptr : name, name) == RTNORM; ++i) {
        AcDbObjectId id;
        ASSERT_EQ(acdbGetObjectId(id, name), Acad::eOk);
        walked.push_back(id.handle());
    }
    EXPECT_EQ(walked, handles);

    std::vector<Adesk::UInt64> selected;
    ads_name ss;
    // "X" selects every entity in the drawing, in the order compared with handles.
    ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
    for (AcDbObjectId id : SetMembers(ss)) selected.push_back(id.handle());
    acedSSFree(ss);
    EXPECT_EQ(selected, handles);

    const auto print = [](const wchar_t* form) { return cadhost::printLisp(cadhost::evalLispText(form).value); };
    EXPECT_EQ(print(L"(entlast)"), L"<Entity name: 100000002>");
    EXPECT_EQ(print(L"(handent \"80000000\")"), L"<Entity name: 80000000>");
    // 100000002 cut to 32 bits is 2, so handle "2" must not resolve to that line.
    EXPECT_EQ(print(L"(handent \"2\")"), L"nil");

    ASSERT_TRUE(cadhost::saveDrawing(path("saved.dxf"), error));
    // The full 33-bit handle must be written back unshortened under group 5.
    EXPECT_THAT(read("saved.dxf"), HasSubstr("LINE\n  5\n100000002\n"));
}

}  // namespace
