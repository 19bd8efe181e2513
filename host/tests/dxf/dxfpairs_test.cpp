#include <gmock/gmock.h>

#include "../../src/dxf/dxfpairs.h"
#include "base/wformat.h"

using namespace cadhost::dxf;
using ::testing::HasSubstr;

namespace {

// The file decoded and split into its pairs (views into F's text).
bool decode(const std::string& file, DecodedFile& f, std::vector<Pair>& pairs, std::string& error) {
    if (!decodeDxf(file, f, error)) return false;
    PairReader reader(f.text);
    for (Pair p; reader.next(p, error);) pairs.push_back(p);
    return error.empty();
}

std::string header(const std::string& version, const std::string& codePage) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n9\n$DWGCODEPAGE\n3\n" + codePage +
           "\n0\nENDSEC\n";
}

TEST(DxfDecoding, TextIsReadFromTheFileCodePageOrUtf8) {
    // "等高线" in GBK and in UTF-8.
    const std::string gbk = "\xB5\xC8\xB8\xDF\xCF\xDF";
    const std::string utf8 = "等高线";
    struct Case {
        std::string file;
        std::wstring text;
    };
    const Case cases[] = {
        {header("AC1015", "ANSI_936") + "0\nTEXT\n1\n" + gbk + "\n0\nEOF\n", L"等高线"},
        {header("AC1024", "ANSI_936") + "0\nTEXT\n1\n" + utf8 + "\n0\nEOF\n", L"等高线"},
        {header("AC1015", "ANSI_1252") + "0\nTEXT\n1\n\\U+7B49\\U+9AD8x\n0\nEOF\n", L"等高x"},
        {header("AC1015", "ANSI_1252") + "0\nTEXT\r\n1\r\nA\\U+D83D\\U+DE00\r\n0\r\nEOF\r\n", L"A\U0001F600"},
        // Carriage returns at a line's end all belong to the line's end.
        {header("AC1015", "ANSI_1252") + "0\nTEXT\r\r\n1\r\nabc\r\r\r\n0\nEOF\n", L"abc"},
    };
    for (const Case& c : cases) {
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        ASSERT_TRUE(decode(c.file, f, pairs, error)) << error;
        ASSERT_GE(pairs.size(), 2u);
        EXPECT_EQ(unescapeText(pairs[pairs.size() - 2].value), c.text);
    }
}

TEST(DxfDecoding, TextThatIsNoTextInItsCodePageIsReadAsReplacementCharactersWithANote) {
    struct Case {
        std::string file;
        std::wstring text;
        std::string note;
    };
    const Case cases[] = {
        // A file of 2007 or later holds UTF-8.
        {header("AC1024", "ANSI_936") + "0\nTEXT\n1\n\xB5\xC8x\n0\nEOF\n", L"\uFFFD\uFFFDx",
         "line 18: 2 bytes that are no text in code page UTF-8 were read as U+FFFD"},
        {header("AC1015", "ANSI_936") + "0\nTEXT\n1\n\xB8\xDF\xFF\n0\nEOF\n", L"\u9AD8\uFFFD",
         "line 18: 1 byte that is no text in code page ANSI_936 was read as U+FFFD"},
        // Before 2007 without a code page: ANSI_1252, where 0x81 is no character.
        {"0\nTEXT\n1\nH\xF6he \x81\n0\nEOF\n", L"H\u00F6he \uFFFD",
         "line 4: 1 byte that is no text in code page ANSI_1252 was read as U+FFFD"},
        // A code page this system does not know: the format's default, with a note.
        {header("AC1015", "ANSI_9999") + "0\nTEXT\n1\ncaf\xE9\n0\nEOF\n", L"caf\u00E9",
         "code page ANSI_9999 is unknown here: the text is read in code page ANSI_1252"},
        // A version the reader does not know: read in its code page, with a note.
        {header("AC2000", "ANSI_1252") + "0\nTEXT\n1\ncaf\xE9\n0\nEOF\n", L"caf\u00E9",
         "line 8: $ACADVER \"AC2000\" is no version this reader knows: its text is read in code page ANSI_1252"},
    };
    for (const Case& c : cases) {
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        ASSERT_TRUE(decode(c.file, f, pairs, error)) << error;
        EXPECT_EQ(unescapeText(pairs[pairs.size() - 2].value), c.text);
        EXPECT_THAT(f.notes, ::testing::ElementsAre(c.note));
    }
}

TEST(DxfDecoding, CommentsAndWhatFollowsTheEndAreNoPartOfTheFile) {
    DecodedFile f;
    std::vector<Pair> pairs;
    std::string error;
    const std::string file = "999\nmade by a library\n0\nSECTION\n999\nnote\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n" +
                             std::string("\x1A\0garbage\n\xFF\n", 12);
    ASSERT_TRUE(decode(file, f, pairs, error)) << error;
    std::vector<int> codes;
    for (const Pair& p : pairs) codes.push_back(p.code);
    EXPECT_THAT(codes, ::testing::ElementsAre(0, 2, 0, 0));
    EXPECT_TRUE(f.notes.empty());
}

TEST(DxfEncoding, TextIsWrittenInTheCodePageOrUtf8WithEscapesForWhatItLacks) {
    struct Case {
        FileFormat format;
        std::wstring text;
        std::string bytes;
    };
    const Case cases[] = {
        {{"AC1015", "ANSI_1252"}, L"高程 12.50 café", "\\U+9AD8\\U+7A0B 12.50 caf\xE9"},
        {{"AC1015", "ANSI_936"}, L"高程 12.50", "\xB8\xDF\xB3\xCC 12.50"},
        {{"AC1018", "ANSI_936"}, L"a\\b 한", "a\\b \\U+D55C"},
        {{"AC1018", "ANSI_1251"}, L"Высота 高", "\xC2\xFB\xF1\xEE\xF2\xE0 \\U+9AD8"},
        {{"AC1015", "ANSI_932"}, L"高さ C:\\測量", "\x8D\x82\x82\xB3 C:\\\x91\xAA\x97\xCA"},
        {{"AC1018", "ANSI_1258"}, L"Việt", "Vi\xEA\xF2t"},
        // A yen sign would read back as a backslash; a letter and an accent
        // apart would read back as one letter.
        {{"AC1015", "ANSI_932"}, L"¥100 \\ 高", "\\U+00A5100 \\ \x8D\x82"},
        {{"AC1018", "ANSI_1258"}, L"Vie\u0301t Việt", "Vie\\U+0301t Vi\\U+1EC7t"},
        {{"AC1024", "ANSI_936"}, L"高程 x\U0001F600", "高程 x\xF0\x9F\x98\x80"},
        {{"AC1032", "ANSI_1252"}, L"café", "caf\xC3\xA9"},
        // No value holds a line break; UTF-8 holds no lone surrogate.
        {{"AC1015", "ANSI_936"}, L"line\nbreak", "line\\U+000Abreak"},
        {{"AC1021", "ANSI_1252"}, L"line\r\x7F\xD800", "line\\U+000D\\U+007F\\U+D800"},
        {{"AC1015", "ANSI_1252"}, L"x\U0001F600", "x\\U+D83D\\U+DE00"},
        // A backslash that would read as an escape is one itself.
        {{"AC1015", "ANSI_936"}, L"\\U+0041 \\u+00e9 \\U+12 \\P 高", "\\U+005CU+0041 \\U+005Cu+00e9 \\U+12 \\P \xB8\xDF"},
        {{"AC1024", "ANSI_936"}, L"\\U+9AD8 高", "\\U+005CU+9AD8 高"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        TextEncoder(c.format).append(c.text, bytes);
        EXPECT_EQ(bytes, c.bytes) << c.format.version << " " << c.format.codePage;
        // The reader reads it back.
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        ASSERT_TRUE(decode(header(c.format.version, c.format.codePage) + "0\nTEXT\n1\n" + bytes + "\n0\nEOF\n", f,
                           pairs, error))
            << error;
        EXPECT_EQ(unescapeText(pairs[pairs.size() - 2].value), c.text) << c.format.version << " " << c.format.codePage;
    }
    // A value kept as read holds its escapes as the file did.
    std::string kept;
    TextEncoder({"AC1015", "ANSI_936"}).append(L"高 \\U+D55C", kept, true);
    EXPECT_EQ(kept, "\xB8\xDF \\U+D55C");
}

TEST(DxfEncoding, ADrawingIsSavedInItsVersionAndTheCodePageItNamesWithTextInTheEncodingItWasReadIn) {
    struct Case {
        const char* version;
        const char* codePage;
        FileFormat saved;
        std::wstring text;
        std::string bytes;  // TEXT as the file holds it
    };
    const Case cases[] = {
        {"AC1015", "ANSI_936", {"AC1015", "ANSI_936"}, L"高", "\xB8\xDF"},
        {"AC1018", "ANSI_1251", {"AC1018", "ANSI_1251"}, L"Д", "\xC4"},
        {"AC1021", "ANSI_936", {"AC1021", "ANSI_936"}, L"高", "高"},
        {"AC1024", "ANSI_1252", {"AC1024", "ANSI_1252"}, L"é", "é"},
        {"AC1027", "ANSI_949", {"AC1027", "ANSI_949"}, L"한", "한"},
        {"AC1032", "ANSI_950", {"AC1032", "ANSI_950"}, L"高", "高"},
        // Older versions and unknown ones as R2000.
        {"AC1009", "ANSI_936", {"AC1015", "ANSI_936"}, L"高", "\xB8\xDF"},
        {"AC1014", "", {"AC1015", "ANSI_1252"}, L"é", "\xE9"},
        {"AC2000", "ANSI_1250", {"AC1015", "ANSI_1250"}, L"Š", "\x8A"},
        {"AC1018", "ansi_874", {"AC1018", "ansi_874"}, L"ก", "\xA1"},
        // Code pages other than Windows' ANSI ones keep their name and encoding.
        {"AC1015", "DOS437", {"AC1015", "DOS437"}, L"é", "\x82"},
        {"AC1015", "DOS850", {"AC1015", "DOS850"}, L"Ø", "\x9D"},
        {"AC1018", "DOS866", {"AC1018", "DOS866"}, L"Д", "\x84"},
        {"AC1015", "DOS932", {"AC1015", "DOS932"}, L"高", "\x8D\x82"},
        {"AC1015", "ISO8859-1", {"AC1015", "ISO8859-1"}, L"é", "\xE9"},
        {"AC1015", "ISO8859-5", {"AC1015", "ISO8859-5"}, L"Д", "\xB4"},
        {"AC1015", "MAC-ROMAN", {"AC1015", "MAC-ROMAN"}, L"é", "\x8E"},
        {"AC1015", "UTF8", {"AC1015", "UTF8"}, L"é", "é"},
        // A code page this system does not know, and one that does not hold
        // ASCII as ASCII (UTF-16, EBCDIC): read and written as ANSI_1252.
        {"AC1018", "ANSI_9999", {"AC1018", "ANSI_9999"}, L"é", "\xE9"},
        {"AC1015", "UNDEFINED", {"AC1015", "UNDEFINED"}, L"é", "\xE9"},
        {"AC1015", "ANSI_1200", {"AC1015", "ANSI_1200"}, L"é", "\xE9"},
        {"AC1015", "IBM037", {"AC1015", "IBM037"}, L"é", "\xE9"},
        {"", "", {"AC1015", "ANSI_1252"}, L"é", "\xE9"},
    };
    for (const Case& c : cases) {
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        const std::string head = *c.version || *c.codePage ? header(c.version, c.codePage) : std::string();
        ASSERT_TRUE(decode(head + "0\nTEXT\n1\n" + c.bytes + "\n0\nEOF\n", f, pairs, error)) << error;
        EXPECT_EQ(unescapeText(pairs[pairs.size() - 2].value), c.text) << c.version << " " << c.codePage;
        const FileFormat saved = savedFormatOf(f);
        EXPECT_EQ(saved.version + " " + saved.codePage, c.saved.version + " " + c.saved.codePage)
            << c.version << " " << c.codePage;
        std::string written;
        TextEncoder(saved).append(c.text, written);
        EXPECT_EQ(written, c.bytes) << c.version << " " << c.codePage;
    }
}

TEST(DxfEncoding, AValueWithBytesThatAreNoTextIsWrittenAsReadWhileItsTextIsTheSame) {
    // Shift-JIS in a file without a code page (0x81 and 0x90 are no text in
    // ANSI_1252), UTF-8 in an ANSI_1251 file (0x98), bytes that are no UTF-8
    // from R2007 on, with an escape beside them.
    struct Case {
        std::string head;
        std::string value;
    };
    const Case cases[] = {
        {"", "\x93\x5F\x90\xFC \x81\x5B"},
        {header("AC1018", "ANSI_1251"), "\xD0\xA3\xD0\xBB \xD0\x98\xD0\xB2"},
        {header("AC1024", "ANSI_1252"), "\xFF caf\xC3\xA9 \\U+9AD8"},
    };
    for (const Case& c : cases) {
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        ASSERT_TRUE(decode(c.head + "0\nLTYPE\n2\n" + c.value + "\r\n0\nEOF\n", f, pairs, error)) << error;
        const std::string_view read = pairs[pairs.size() - 2].value;
        EXPECT_NE(read.find("\uFFFD"), std::string_view::npos) << c.value;
        const FileFormat format = savedFormatOf(f);
        TextEncoder encode(format, f.raw);
        // As the host holds it (escapes undone) and kept as read.
        std::string modelled, kept, changed;
        encode.append(unescapeText(read), modelled);
        encode.append(cadhost::fromUtf8(std::string(read)), kept, true);
        EXPECT_EQ(modelled, c.value);
        EXPECT_EQ(kept, c.value);
        // A changed text is written as any text.
        encode.append(unescapeText(read) + L"x", changed);
        EXPECT_EQ(changed.find(c.value), std::string::npos) << changed;
    }
    // Two values of other bytes that read the same: neither is known by its text.
    DecodedFile f;
    std::vector<Pair> pairs;
    std::string error;
    ASSERT_TRUE(decode("0\nLTYPE\n2\nA\x81\n0\nLTYPE\n2\nA\x90\n0\nLTYPE\n2\nB\x90\n0\nEOF\n", f, pairs, error))
        << error;
    std::string written;
    TextEncoder encode(savedFormatOf(f), f.raw);
    encode.append(L"A\uFFFD", written);
    encode.append(L"B\uFFFD", written);
    EXPECT_EQ(written, "A\\U+FFFDB\x90");
}

TEST(DxfDecoding, AByteOrderMarkAndLinesEndingInALoneCarriageReturnAreRead) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string file;
        std::vector<std::string> values;  // of the pairs read
        std::string fault;                // the message of a malformed file
    };
    const Case cases[] = {
        {bom + header("AC1015", "ANSI_1252") + "0\nTEXT\n1\nH\xC3\xB6he\n0\nEOF\n",
         {"SECTION", "HEADER", "$ACADVER", "AC1015", "$DWGCODEPAGE", "ANSI_1252", "ENDSEC", "TEXT", "Höhe", "EOF"}, ""},
        {"0\rTEXT\r1\rH\xF6he\r0\rEOF\r", {"TEXT", "Höhe", "EOF"}, ""},
        {bom + "0\r\nTEXT\r1\nabc\r\r\n0\rEOF", {"TEXT", "abc", "EOF"}, ""},
        // Lines are counted as the file shows them.
        {bom + "0\rSECTION\r2\rENTITIES\r0\rLINE\r10\rabc\r0\rEOF\r", {}, "line 8: group 10 needs a number"},
        {"0\r\nSECTION\r2\rENTITIES\r\n0\rLINE\n1x0\r0\r\nEOF\r", {}, "line 7: \"1x0\" is not a group code"},
    };
    for (const Case& c : cases) {
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        EXPECT_EQ(decode(c.file, f, pairs, error), c.fault.empty()) << error;
        EXPECT_THAT(error, HasSubstr(c.fault));
        std::vector<std::string> values;
        for (const Pair& p : pairs) values.emplace_back(p.value);
        if (c.fault.empty()) {
            EXPECT_EQ(values, c.values);
        }
        EXPECT_THAT(f.notes, ::testing::IsEmpty());
    }
    // Where a byte that is no text stood.
    DecodedFile f;
    std::vector<Pair> pairs;
    std::string error;
    ASSERT_TRUE(decode("0\rTEXT\r1\rabc\r1\rx\x81\r0\rEOF\r", f, pairs, error)) << error;
    EXPECT_THAT(f.notes, ::testing::ElementsAre("line 6: 1 byte that is no text in code page ANSI_1252 was read as U+FFFD"));
    // Bytes that are no UTF-8 in a file before R2007 with a byte order mark:
    // saved in its code page, where they would read as other text, they are
    // not written as read.
    for (const char* version : {"AC1015", "AC1024"}) {
        DecodedFile marked;
        pairs.clear();
        ASSERT_TRUE(decode(bom + header(version, "ANSI_932") + "0\nTEXT\n1\nx\xED\x40\n0\nEOF\n", marked, pairs, error))
            << error;
        EXPECT_EQ(unescapeText(pairs[pairs.size() - 2].value), L"x\uFFFD@");
        EXPECT_EQ(marked.raw.size(), std::string(version) == "AC1015" ? 0u : 1u) << version;
    }
}

TEST(DxfDecoding, ANonFiniteValueOfAGroupWithADefaultIsReadAsAbsent) {
    struct Case {
        std::string record;
        std::vector<int> codes;  // of the record's pairs read
        std::string note;
    };
    const std::string outline = "10\n500000\n20\n3400000\n10\n500010.5\n20\n3400000\n";
    const Case cases[] = {
        {"0\nLWPOLYLINE\n90\n2\n39\nnan\n43\n-inf\n" + outline, {0, 90, 10, 20, 10, 20},
         "line 6: 2 values that are no finite number were read as absent, their groups' defaults in force (the "
         "first, group 39 of LWPOLYLINE: \"nan\")"},
        {"0\nLWPOLYLINE\n38\n1e999\n10\n0\n20\n0\n40\nNaN\n41\n0.5\n42\ninf\n", {0, 10, 20, 41},
         "line 4: 3 values that are no finite number were read as absent, their groups' defaults in force (the first, "
         "group 38 of LWPOLYLINE: \"1e999\")"},
        {"0\nTEXT\n10\n1\n20\n2\n40\n2.5\n1\nx\n41\nnan\n50\ninf\n51\n-nan\n39\ninf\n", {0, 10, 20, 40, 1},
         "line 12: 4 values that are no finite number were read as absent, their groups' defaults in force (the "
         "first, group 41 of TEXT: \"nan\")"},
        {"0\nINSERT\n2\nB\n10\n0\n20\n0\n41\nnan\n", {0, 2, 10, 20},
         "line 10: 1 value that is no finite number was read as absent, its group's default in force (group 41 of "
         "INSERT: \"nan\")"},
        {"0\nVERTEX\n10\n0\n20\n0\n40\ninf\n42\nnan\n", {0, 10, 20},
         "line 8: 2 values that are no finite number were read as absent, their groups' defaults in force (the "
         "first, group 40 of VERTEX: \"inf\")"},
    };
    for (const Case& c : cases) {
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        ASSERT_TRUE(decodeDxf(c.record + "0\nEOF\n", f, error));
        PairReader reader(f.text);
        for (Pair p; reader.next(p, error);) pairs.push_back(p);
        EXPECT_EQ(error, "") << c.record;
        std::vector<int> codes;
        for (const Pair& p : pairs) codes.push_back(p.code);
        codes.pop_back();  // EOF
        EXPECT_EQ(codes, c.codes) << c.record;
        EXPECT_EQ(reader.note(), c.note);
    }
    // Where no default exists the file is refused, as for any value that is no number.
    const Case refused[] = {
        {"0\nLWPOLYLINE\n10\nnan\n20\n0\n", {}, "line 4: group 10 needs a finite number, not \"nan\""},
        {"0\nCIRCLE\n40\ninf\n", {}, "line 4: group 40 needs a finite number, not \"inf\""},
        {"0\nLINE\n1001\nAPP\n1040\nnan\n", {}, "line 6: group 1040 needs a finite number"},
        {"0\nTEXT\n1001\nAPP\n39\nnan\n", {}, "line 6: group 39 needs a finite number"},
        {"0\nLAYER\n39\nnan\n", {}, "line 4: group 39 needs a finite number"},
        {"0\nATTRIB\n101\nEmbedded Object\n41\nnan\n", {}, "line 6: group 41 needs a finite number"},
        {"0\nLWPOLYLINE\n39\nnanx\n", {}, "line 4: group 39 needs a number, not \"nanx\""},
    };
    for (const Case& c : refused) {
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        EXPECT_FALSE(decode(c.record + "0\nEOF\n", f, pairs, error)) << c.record;
        EXPECT_THAT(error, HasSubstr(c.note));
    }
}

TEST(DxfDecoding, MalformedFilesAreRefusedWithTheirLine) {
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n", "line 7: the file ends before the value of group 10"},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.0\n", "truncated"},
        {"0\nSECTION\nxx\nENTITIES\n0\nEOF\n", "line 3: \"xx\" is not a group code"},
        // Group codes are 16-bit numbers.
        {"0\nSECTION\n32768\nENTITIES\n0\nEOF\n", "line 3: \"32768\" is not a group code"},
        {"0\nLINE\n10\nabc\n0\nEOF\n", "line 4: group 10 needs a number, not \"abc\""},
        {"0\nLINE\n70\n1.5\n0\nEOF\n", "line 4: group 70 needs an integer"},
        {"0\nSECTION\n2\nENTITIES\n0\n \n5\n25\n0\nENDSEC\n0\nEOF\n", "line 6: a record without a type name"},
        {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "binary DXF"},
        {"AC1015\x01\x02\x03", "DWG"},
        // Hexadecimal, infinity, NaN and numbers too large for a double are no numbers of a file.
        {"0\nLINE\n10\n0x10\n0\nEOF\n", "line 4: group 10 needs a number, not \"0x10\""},
        {"0\nLINE\n10\n-inf\n0\nEOF\n", "line 4: group 10 needs a finite number, not \"-inf\""},
        {"0\nLINE\n40\nnan\n0\nEOF\n", "line 4: group 40 needs a finite number, not \"nan\""},
        {"0\nLINE\n1040\n1e400\n0\nEOF\n", "line 4: group 1040 needs a finite number, not \"1e400\""},
        {"0\nLINE\n10\n++1\n0\nEOF\n", "line 4: group 10 needs a number"},
        {"0\nLINE\n62\n0x10\n0\nEOF\n", "line 4: group 62 needs an integer"},
    };
    for (const Case& c : cases) {
        DecodedFile f;
        std::vector<Pair> pairs;
        std::string error;
        EXPECT_FALSE(decode(c.file, f, pairs, error));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

}  // namespace
