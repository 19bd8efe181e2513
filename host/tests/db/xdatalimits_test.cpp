// The platform's limits on extended data: application names that are symbol
// names, text items of at most 255 bytes and at most 16383 bytes per object,
// refused by setXData with nothing changed; drawings whose data lies beyond
// them are read all the same, their data kept as the file holds it.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "cadhost/drawings.h"
#include "cadhost/resbufs.h"
#include "db/adsname.h"
#include "db/line.h"
#include "drawingsession.h"
#include "dxf/drawing.h"
#include "db/slot.h"

using namespace cadhost;

namespace {

using XDataLimits = DrawingSession;

// Tests the host's limits on extended data: first through acdbRegApp, symbol table record names
// and setXData on an AcDbLine that is never added to a database, then through DXF text read by
// dxf::readDrawing. printed renders an object's whole extended data as "code:value " pairs, so
// that a refused setXData can be compared with the text taken just before it.
// DrawingWithExtendedData builds a drawing of four lines whose data lie within and beyond the
// limits. The reading tests check the data as read, the note and transcript message, and that
// writing and reading again keep every item.
std::wstring printed(const AcDbObject& obj) {
    resbuf* chain = obj.xData();
    std::wstring out;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        // Each item is printed as its code, a colon and its value.
        out += std::to_wstring(rb->restype) + L":";
        // valueKind picks which member of the resval union is read; every kind other than String
        // and Real is printed as the integer member.
        switch (cadhost::valueKind(rb->restype)) {
            case cadhost::RbValueKind::String: out += rb->resval.rstring; break;
            case cadhost::RbValueKind::Real: out += std::to_wstring(rb->resval.rreal); break;
            default: out += std::to_wstring(rb->resval.rint); break;
        }
        out += L" ";
    }
    // xData gives a copy of the chain that the caller frees.
    acutRelRb(chain);
    return out;
}

TEST_F(XDataLimits, ApplicationNamesMustBeSymbolNames) {
    // 255 characters is the longest accepted name; non-ASCII letters, space, '$' and '-' are all
    // allowed.
    for (const std::wstring& name : {std::wstring(L"APP"), std::wstring(L"高程_1 $-"), std::wstring(255, L'n')})
        EXPECT_EQ(acdbRegApp(name.c_str()), RTNORM) << std::string(name.begin(), name.end());
    // Rejected: the empty name, 256 characters, each listed punctuation mark and a tab.
    for (const std::wstring& name :
         {std::wstring(L""), std::wstring(256, L'n'), std::wstring(L"a<b"), std::wstring(L"a>b"), std::wstring(L"a/b"),
          std::wstring(L"a\\b"), std::wstring(L"a\"b"), std::wstring(L"a:b"), std::wstring(L"a;b"), std::wstring(L"a?b"),
          std::wstring(L"a*b"), std::wstring(L"a|b"), std::wstring(L"a,b"), std::wstring(L"a=b"), std::wstring(L"a`b"),
          std::wstring(L"a\tb")}) {
        // Each refused name is refused both by acdbRegApp and by a record's setName.
        EXPECT_EQ(acdbRegApp(name.c_str()), RTERROR) << std::string(name.begin(), name.end());
        AcDbRegAppTableRecord record;
        EXPECT_NE(record.setName(name.c_str()), Acad::eOk);
    }
    AcDbRegAppTableRecord record;
    // The record gives the specific status eInvalidSymbolTableName, not just any failure.
    EXPECT_EQ(record.setName(L"a:b"), Acad::eInvalidSymbolTableName);
    // Other tables keep their own rules.
    AcDbLayerTableRecord layer;
    EXPECT_EQ(layer.setName(L"a:b"), Acad::eOk);
}

TEST_F(XDataLimits, TextItemsTakeAtMost255Bytes) {
    // APP must be registered for setXData to take a section of it.
    ASSERT_EQ(acdbRegApp(L"APP"), RTNORM);
    AcDbLine line;
    struct Case {
        std::wstring text;
        Acad::ErrorStatus status;
    };
    // With the two bytes per character the test counts for the non-ASCII character: 127 of them
    // take 254 bytes and 128 take 256; 253 + 2 = 255 fits and 254 + 2 = 256 does not.
    const Case cases[] = {
        {std::wstring(255, L'x'), Acad::eOk},
        {std::wstring(256, L'x'), Acad::eStringTooLong},
        {std::wstring(127, L'高'), Acad::eOk},  // two bytes each
        {std::wstring(128, L'高'), Acad::eStringTooLong},
        {std::wstring(253, L'x') + L'高', Acad::eOk},
        {std::wstring(254, L'x') + L'高', Acad::eStringTooLong},
    };
    // Both codes 1000 and 1003 carry text, and both are held to the same limit.
    for (int code : {1000, 1003}) {
        for (const Case& c : cases) {
            // Taken before each attempt, because a successful case replaces the APP section.
            const std::wstring before = printed(line);
            // An APP section holding one text item of the given code.
            resbuf* chain = acutBuildList(1001, L"APP", code, c.text.c_str(), 0);
            EXPECT_EQ(line.setXData(chain), c.status) << code << " " << c.text.size();
            // setXData does not take the chain; it is freed here whether or not it was accepted.
            acutRelRb(chain);
            // Only a refusal must leave the data as they were; an accepted case has changed them
            // on purpose.
            if (c.status != Acad::eOk) {
                EXPECT_EQ(printed(line), before);
            }
        }
    }
}

TEST_F(XDataLimits, AnObjectTakesAtMost16383BytesOverAllItsApplications) {
    ASSERT_EQ(acdbRegApp(L"A"), RTNORM);
    ASSERT_EQ(acdbRegApp(L"B"), RTNORM);
    AcDbLine line;
    // A: (2 + 2) + 64 * (2 + 250 + 1) = 16196 bytes.
    resbuf* a = acutBuildList(1001, L"A", 0);
    // tail walks to the chain's last item so each text piece is appended in order.
    resbuf* tail = a;
    const std::wstring piece(250, L'a');
    // Appends one item per turn and moves tail onto it, giving a chain of 65 items behind a.
    for (int i = 0; i < 64; ++i) tail = tail->rbnext = acutBuildList(1000, piece.c_str(), 0);
    ASSERT_EQ(line.setXData(a), Acad::eOk);
    // B: (2 + 2) + (2 + n + 1) fills the rest exactly with n = 16383 - 16196 - 7.
    const int n = 16383 - 16196 - 7;
    resbuf* over = acutBuildList(1001, L"B", 1000, std::wstring(n + 1, L'b').c_str(), 0);
    resbuf* fits = acutBuildList(1001, L"B", 1000, std::wstring(n, L'b').c_str(), 0);
    const std::wstring before = printed(line);
    // The object total is refused with eXdataSizeExceeded, and printed shows nothing was changed.
    EXPECT_EQ(line.setXData(over), Acad::eXdataSizeExceeded);
    EXPECT_EQ(printed(line), before);
    EXPECT_EQ(line.setXData(fits), Acad::eOk);
    // Replacing a section counts only its new items; removing one always fits.
    EXPECT_EQ(line.setXData(fits), Acad::eOk);
    // A 1001 item with nothing after it removes B's section.
    resbuf* removeB = acutBuildList(1001, L"B", 0);
    EXPECT_EQ(line.setXData(removeB), Acad::eOk);
    EXPECT_EQ(line.xData(L"B"), nullptr);
    // Freeing a frees the 64 appended pieces with it.
    for (resbuf* rb : {a, over, fits, removeB}) acutRelRb(rb);
}

// A drawing with data of every kind: within the limits, a text of 300 bytes,
// 70 texts of 250 bytes, and an application whose name is no symbol name.
std::string DrawingWithExtendedData() {
    // A LINE record of the given handle from (0, 0) to (1, 0), followed by its extended data.
    const auto line = [](const std::string& handle, const std::string& xdata) {
        return "0\nLINE\n5\n" + handle + "\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n" + xdata;
    };
    std::string bulk = "1001\nAPP\n";
    // 70 texts: (2 + 2) + 70 * (2 + 250 + 1) = 17714 bytes by the test's count, well over 16383.
    for (int i = 0; i < 70; ++i) bulk += "1000\n" + std::string(250, 'b') + "\n";
    // 2A holds 255 bytes of text, a 1070 and a 1040: all within the limits.
    return "0\nSECTION\n2\nENTITIES\n" +
           line("2A", "1001\nAPP\n1000\n" + std::string(255, 'w') + "\n1070\n3\n1040\n2.5\n") +
           line("2B", "1001\nAPP\n1000\n" + std::string(300, 'l') + "\n") + line("2C", bulk) +
           line("2D", "1001\nBAD<NAME\n1070\n1\n1001\nAPP\n1070\n2\n") + "0\nENDSEC\n0\nEOF\n";
}

// Three of the four lines are beyond the limits: 2B's text, 2C's total and 2D's application name.
const std::string kBeyondLimits = "Extended data beyond the platform's limits kept as read on 3 objects";

// The lookup never creates an id (false); a handle the database lacks gives null.
AcDbObject* objectWithHandle(AcDbDatabase& db, Adesk::UInt64 handle) {
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk) return nullptr;
    return objectOf<AcDbObject>(id);
}

TEST_F(XDataLimits, DrawingsBeyondTheLimitsAreReadWithTheirDataAsItWas) {
    dxf::Drawing first;
    std::string error;
    // The read succeeds even though three objects break the limits setXData enforces.
    ASSERT_TRUE(dxf::readDrawing(DrawingWithExtendedData(), first, error)) << error;
    EXPECT_THAT(first.notes, ::testing::Contains(kBeyondLimits));
    AcDbObject* within = objectWithHandle(*first.database, 0x2A);
    ASSERT_NE(within, nullptr);
    // The 1040 value prints as to_wstring gives it, 2.500000.
    EXPECT_EQ(printed(*within), L"1001:APP 1000:" + std::wstring(255, L'w') + L" 1070:3 1040:2.500000 ");
    EXPECT_EQ(printed(*objectWithHandle(*first.database, 0x2B)), L"1001:APP 1000:" + std::wstring(300, L'l') + L" ");
    resbuf* bulk = objectWithHandle(*first.database, 0x2C)->xData();
    int items = 0;
    for (const resbuf* rb = bulk; rb; rb = rb->rbnext) ++items;
    acutRelRb(bulk);
    // 71 items: one 1001 followed by the 70 texts.
    EXPECT_EQ(items, 71);
    // The name that is no symbol name is kept as the section's name, and the APP section after it
    // is kept too.
    EXPECT_EQ(printed(*objectWithHandle(*first.database, 0x2D)), L"1001:BAD<NAME 1070:1 1001:APP 1070:2 ");

    // Written back as read, and read again alike.
    const std::string saved = dxf::writeDrawing(*first.database, first.sysvars);
    // The 300-byte text is written out as read, not cut short.
    EXPECT_THAT(saved, ::testing::HasSubstr("1000\n" + std::string(300, 'l') + "\n"));
    dxf::Drawing second;
    ASSERT_TRUE(dxf::readDrawing(saved, second, error)) << error;
    EXPECT_THAT(second.notes, ::testing::Contains(kBeyondLimits));
    // Every object's data print the same from the second read as from the first.
    for (Adesk::UInt64 h : {0x2A, 0x2B, 0x2C, 0x2D})
        EXPECT_EQ(printed(*objectWithHandle(*second.database, h)), printed(*objectWithHandle(*first.database, h)));
}

TEST_F(XDataLimits, OpeningSuchADrawingSaysSo) {
    const std::string path = ::testing::TempDir() + "xdata-beyond-limits.dxf";
    // The temporary stream is flushed and closed at the end of the statement, before openDrawing
    // reads the file.
    std::ofstream(path, std::ios::binary) << DrawingWithExtendedData();
    std::wstring error;
    // Clears the transcript, so only the message given while opening remains.
    clearTranscript();
    ASSERT_TRUE(openDrawing(path, error));
    // The file is removed after opening, once the drawing has been read from it.
    std::remove(path.c_str());
    // The transcript gets the note on a line of its own, ending with a full stop.
    EXPECT_EQ(transcript(), L"\nExtended data beyond the platform's limits kept as read on 3 objects.");
}

}  // namespace
