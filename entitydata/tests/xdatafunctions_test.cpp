// Ent_setXData and Ent_getXData called as AutoLISP programs call them: every
// value type written and read back (also after a DXF save and reopen), wrong
// calls and data beyond the platform's limits refused with nil and nothing
// written, and other applications' data never touched.
#include <gmock/gmock.h>

#include <cstdio>
#include <string>

#include "cadhost/database.h"
#include "cadhost/drawings.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "db/line.h"
#include "drawingsession.h"
#include "lisp/lispapi.h"
#include "loadedmodule.h"
#include "xdatafunctions.h"

using namespace cadhost;

namespace {

// Another application's data: two items, so that a reader walking the chain
// two items at a time would pair them up wrongly.
resbuf* OtherData() { return acutBuildList(1001, L"OTHER", 1000, L"a", 1070, 2, 0); }
// The printed form of OtherData's section, as stored() prints it; tests compare against it to show
// that OTHER's two items are left as they were.
const wchar_t* const kOther = L"(1001 . \"OTHER\") (1000 . \"a\") (1070 . 2)";

// Each test starts with the plug-in loaded, a line carrying OTHER's section in the drawing, the
// Lisp variable E naming that line and an empty transcript.
class EntityData : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        ASSERT_NE(LoadedModule(QUENBY_PATH), nullptr);
        // OTHER has to be registered before a chain naming it is set on the line; it is also part
        // of the count that registeredApps compares against.
        ASSERT_EQ(acdbRegApp(L"OTHER"), RTNORM);
        auto* line = new AcDbLine({0, 0, 0}, {10, 0, 0});
        resbuf* other = OtherData();
        EXPECT_EQ(line->setXData(other), Acad::eOk);
        acutRelRb(other);
        id = add(line);
        // The object id becomes an ads_name and then a Lisp ename, so that the forms can refer to
        // the line as E, as an AutoLISP program would.
        ads_name n = {0, 0};
        ASSERT_EQ(acdbGetAdsName(n, id), Acad::eOk);
        LispValue v;
        v.kind = LispValue::Kind::Ename;
        v.name[0] = n[0];
        v.name[1] = n[1];
        setLispVariable(L"E", v);
        // Anything printed while setting up is dropped, so that the tests' empty-transcript checks
        // see only what the two functions print.
        clearTranscript();
    }

    // Only the evaluation's success is checked here; a nil answer still counts as ok, and the
    // caller checks the value.
    static LispEvalResult eval(const std::wstring& form) {
        const LispEvalResult r = evalLispText(form);
        EXPECT_TRUE(r.ok) << std::string(form.begin(), form.end());
        return r;
    }

    // The entity's extended data of APP (every application when null), printed.
    std::wstring stored(const ACHAR* app = nullptr) const {
        AcDbEntity* entity = nullptr;
        // This text never equals a printed chain, so a failed open makes a comparison fail instead
        // of passing as "nil".
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return L"(not open)";
        resbuf* chain = entity->xData(app);
        entity->close();
        // An entity with no section for APP has no chain and prints as "nil".
        const std::wstring text = chain ? printLisp(*fromResultChain(chain)) : L"nil";
        acutRelRb(chain);
        return text;
    }

    // Counts the drawing's registered applications; refused calls must leave the count unchanged,
    // which shows that a refused name was never registered.
    int registeredApps() const {
        AcDbRegAppTable* table = nullptr;
        EXPECT_EQ(db->getRegAppTable(table, AcDb::kForRead), Acad::eOk);
        AcDbSymbolTableIterator* it = nullptr;
        table->newIterator(it);
        int n = 0;
        for (; !it->done(); it->step()) ++n;
        delete it;
        table->close();
        return n;
    }

    AcDbObjectId id;
};

struct ValueCase {
    const wchar_t* value;   // as the AutoLISP program writes it
    const wchar_t* stored;  // the application's chain afterwards, printed
    const wchar_t* read;    // Ent_getXData's answer, printed
};

// Covers both point widths (a 2-D point gets height 0.0), the lowest short, a value past the short
// range (100000) stored as a long under 1071, a Unicode string and an empty one.
const ValueCase kValues[] = {
    {L"2.5", L"((1001 . \"APP\") (1040 . 2.5))", L"((\"APP\" 2.5))"},
    {L"-1.0e-7", L"((1001 . \"APP\") (1040 . -1.0e-07))", L"((\"APP\" -1.0e-07))"},
    {L"'(1.5 -2.0)", L"((1001 . \"APP\") (1010 1.5 -2.0 0.0))", L"((\"APP\" (1.5 -2.0 0.0)))"},
    {L"'(1.5 -2.0 7.25)", L"((1001 . \"APP\") (1010 1.5 -2.0 7.25))", L"((\"APP\" (1.5 -2.0 7.25)))"},
    {L"12", L"((1001 . \"APP\") (1070 . 12))", L"((\"APP\" 12))"},
    {L"-32768", L"((1001 . \"APP\") (1070 . -32768))", L"((\"APP\" -32768))"},
    {L"100000", L"((1001 . \"APP\") (1071 . 100000))", L"((\"APP\" 100000))"},
    {L"\"高程 点\"", L"((1001 . \"APP\") (1000 . \"高程 点\"))", L"((\"APP\" \"高程 点\"))"},
    {L"\"\"", L"((1001 . \"APP\") (1000 . \"\"))", L"((\"APP\" \"\"))"},
};

// The same application is written on each pass, so every row after the first also replaces the
// previous row's value.
TEST_F(EntityData, EveryValueTypeIsWrittenAsOneItemAndReadBack) {
    for (const ValueCase& c : kValues) {
        const std::wstring value = c.value;
        EXPECT_EQ(eval(L"(Ent_setXData E \"APP\" " + value + L")").value, LispValue::t()) << c.value;
        EXPECT_EQ(stored(L"APP"), c.stored) << c.value;
        EXPECT_EQ(printLisp(eval(L"(Ent_getXData E \"APP\")").value), c.read) << c.value;
        // The application's name is matched without regard to case.
        EXPECT_EQ(printLisp(eval(L"(Ent_getXData E \"app\")").value), c.read) << c.value;
    }
    // After nine writes to APP, OTHER's section still prints exactly as in SetUp.
    EXPECT_EQ(stored(L"OTHER"), std::wstring(L"(") + kOther + L")");
    EXPECT_EQ(transcript(), L"");
}

// Checks raw group codes rather than printed text: the chain must be exactly the 1001 name
// followed by one value buffer.
TEST_F(EntityData, TheGroupCodeFollowsTheValueType) {
    const struct {
        const wchar_t* value;
        int code;
    } cases[] = {{L"2.5", 1040}, {L"'(1.0 2.0)", 1010}, {L"'(1.0 2.0 3.0)", 1010},
                 {L"12", 1070},  {L"\"x\"", 1000},      {L"100000", 1071}};
    for (const auto& c : cases) {
        ASSERT_EQ(eval(L"(Ent_setXData E \"APP\" " + std::wstring(c.value) + L")").value, LispValue::t());
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
        resbuf* chain = entity->xData(L"APP");
        entity->close();
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->restype, 1001);
        ASSERT_NE(chain->rbnext, nullptr);
        EXPECT_EQ(chain->rbnext->restype, c.code) << c.value;
        EXPECT_EQ(chain->rbnext->rbnext, nullptr);
        acutRelRb(chain);
    }
}

// The first value 12 is gone, and APP's section comes after OTHER's, which was set first.
TEST_F(EntityData, ASecondValueReplacesTheFirstAndOthersStayAsTheyWere) {
    EXPECT_EQ(eval(L"(Ent_setXData E \"APP\" 12)").value, LispValue::t());
    EXPECT_EQ(eval(L"(Ent_setXData E \"APP\" \"text\")").value, LispValue::t());
    EXPECT_EQ(stored(), std::wstring(L"(") + kOther + L" (1001 . \"APP\") (1000 . \"text\"))");
}

// Every application's first value, the one stored last first; walked by
// sections, so the two items of OTHER do not throw the walk off.
TEST_F(EntityData, AnEmptyNameReadsEveryApplication) {
    // APP is stored, then 高程, so the read lists 高程, APP and then OTHER from SetUp; OTHER gives its
    // first value "a", not 2.
    EXPECT_EQ(eval(L"(Ent_setXData E \"APP\" 5)").value, LispValue::t());
    EXPECT_EQ(eval(L"(Ent_setXData E \"高程\" 1.5)").value, LispValue::t());
    EXPECT_EQ(printLisp(eval(L"(Ent_getXData E \"\")").value), L"((\"高程\" 1.5) (\"APP\" 5) (\"OTHER\" \"a\"))");
    // An application without a section answers nil, not an empty list.
    EXPECT_TRUE(eval(L"(Ent_getXData E \"NONE\")").value.isNil());
}

// DIST's only value is a 1041 and BRACE's first item is a 1002 brace, neither of the types
// Ent_setXData writes, so both sections are left out and only OTHER is listed.
TEST_F(EntityData, SectionsWithoutAReadableFirstValueGiveNoEntry) {
    ASSERT_EQ(acdbRegApp(L"DIST"), RTNORM);
    ASSERT_EQ(acdbRegApp(L"BRACE"), RTNORM);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
    resbuf* chain = acutBuildList(1001, L"DIST", 1041, 2.0, 1001, L"BRACE", 1002, L"{", 1070, 1, 1002, L"}", 0);
    EXPECT_EQ(entity->setXData(chain), Acad::eOk);
    acutRelRb(chain);
    entity->close();
    EXPECT_EQ(printLisp(eval(L"(Ent_getXData E \"\")").value), L"((\"OTHER\" \"a\"))");
    // Even asked by name, DIST gives nil although it has a section.
    EXPECT_TRUE(eval(L"(Ent_getXData E \"DIST\")").value.isNil());
}

// Each form must answer nil and leave both the stored data and the number of registered
// applications unchanged.
TEST_F(EntityData, WrongCallsAndRefusedDataAnswerNilAndWriteNothing) {
    const std::wstring before = stored();
    const int apps = registeredApps();
    // One character past the 255-character name that StringsUpTo255BytesAreTaken accepts.
    const std::wstring longName(256, L'n');
    for (const std::wstring& form : {
             // Arguments missing, of the wrong kind or too many.
             std::wstring(L"(Ent_setXData)"), std::wstring(L"(Ent_setXData E)"), std::wstring(L"(Ent_setXData E \"APP\")"),
             std::wstring(L"(Ent_setXData E \"APP\" '(1 2 3 4))"), std::wstring(L"(Ent_setXData E \"APP\" '(1.0 2.0 3.0 4.0))"),
             std::wstring(L"(Ent_setXData E \"APP\" 1 2)"), std::wstring(L"(Ent_setXData \"E\" \"APP\" 1)"),
             std::wstring(L"(Ent_setXData E 5 1)"), std::wstring(L"(Ent_setXData E nil 1)"),
             std::wstring(L"(Ent_setXData E \"APP\" nil)"), std::wstring(L"(Ent_setXData E \"APP\" T)"),
             std::wstring(L"(Ent_setXData E \"APP\" E)"), std::wstring(L"(Ent_getXData)"),
             std::wstring(L"(Ent_getXData E)"), std::wstring(L"(Ent_getXData E \"OTHER\" 1)"),
             std::wstring(L"(Ent_getXData 1 \"OTHER\")"), std::wstring(L"(Ent_getXData E 'OTHER 1)"),
             // Names that are no symbol names.
             std::wstring(L"(Ent_setXData E \"\" 1)"), std::wstring(L"(Ent_setXData E \"A<B\" 1)"),
             std::wstring(L"(Ent_setXData E \"a/b\" 1)"), std::wstring(L"(Ent_setXData E \"x:y\" 1)"),
             std::wstring(L"(Ent_setXData E \"a,b\" 1)"), std::wstring(L"(Ent_setXData E \"a`b\" 1)"),
             std::wstring(L"(Ent_setXData E \"a?\" 1)"), std::wstring(L"(Ent_setXData E \"a*\" 1)"),
             L"(Ent_setXData E \"" + longName + L"\" 1)",
             // Strings beyond 255 bytes: 256 ASCII characters, 128 Chinese ones.
             L"(Ent_setXData E \"APP\" \"" + std::wstring(256, L'x') + L"\")",
             L"(Ent_setXData E \"APP\" \"" + std::wstring(128, L'高') + L"\")",
             L"(Ent_setXData E \"OTHER\" \"" + std::wstring(200, L'x') + std::wstring(28, L'高') + L"\")",
         }) {
        // The failure message shows at most 60 characters, since some forms carry strings of
        // hundreds of characters.
        EXPECT_TRUE(eval(form).value.isNil()) << std::string(form.begin(), form.begin() + std::min<size_t>(form.size(), 60));
        // Checked after each form, not once at the end, so that each form is tested on its own.
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(registeredApps(), apps);
    }
    EXPECT_EQ(transcript(), L"");
}

// 255 ASCII characters make 255 bytes; the Chinese characters count two bytes each here, so 127
// make 254 bytes and the 128 refused above make 256, as do 200 ASCII plus 28 Chinese.
TEST_F(EntityData, StringsUpTo255BytesAreTaken) {
    const std::wstring ascii(255, L'x'), chinese(127, L'高');
    EXPECT_EQ(eval(L"(Ent_setXData E \"APP\" \"" + ascii + L"\")").value, LispValue::t());
    // The first entry of the answer, then its second element, the value.
    EXPECT_EQ(eval(L"(Ent_getXData E \"APP\")").value.items.at(0).items.at(1).text, ascii);
    EXPECT_EQ(eval(L"(Ent_setXData E \"APP\" \"" + chinese + L"\")").value, LispValue::t());
    EXPECT_EQ(eval(L"(Ent_getXData E \"APP\")").value.items.at(0).items.at(1).text, chinese);
    // 255 characters is the longest name.
    EXPECT_EQ(eval(L"(Ent_setXData E \"" + std::wstring(255, L'n') + L"\" 1)").value, LispValue::t());
}

// An object holds at most 16383 bytes of extended data: 2 for each group code,
// 2 for a short, and a text's bytes plus 1.
TEST_F(EntityData, AnObjectsDataStaysWithinItsLimitWithEveryApplicationCounted) {
    ASSERT_EQ(acdbRegApp(L"BULK"), RTNORM);
    ASSERT_EQ(acdbRegApp(L"APP"), RTNORM);
    resbuf* bulk = acutBuildList(1001, L"BULK", 0);
    resbuf* tail = bulk;
    const std::wstring piece(250, L'b');
    // Each one-item list is hung on the chain's end and tail moves onto it, giving BULK's name
    // followed by 64 strings.
    for (int i = 0; i < 64; ++i) tail = tail->rbnext = acutBuildList(1000, piece.c_str(), 0);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(entity->setXData(bulk), Acad::eOk);
    entity->close();
    acutRelRb(bulk);
    // OTHER: 8 + 4 + 4 = 16; BULK: 7 + 64 × 253 = 16199; used is 16215, leaving room = 16383 −
    // 16215 − 6 − 3 = 159 characters for APP's text.
    const int used = (2 + 6) + (2 + 2) + (2 + 2) + (2 + 5) + 64 * (2 + 251);  // OTHER, then BULK
    const int room = 16383 - used - (2 + 4) - (2 + 1);                       // APP and its text item
    // BULK is captured too, so that the accepted write is shown not to have altered it.
    const std::wstring before = stored(), bulkBefore = stored(L"BULK");
    // 160 characters would make 16384 bytes, one past the limit, so the write is refused and
    // nothing changes.
    EXPECT_TRUE(eval(L"(Ent_setXData E \"APP\" \"" + std::wstring(room + 1, L'x') + L"\")").value.isNil());
    EXPECT_EQ(stored(), before);
    // 159 characters fill the object's extended data to exactly 16383 bytes.
    EXPECT_EQ(eval(L"(Ent_setXData E \"APP\" \"" + std::wstring(room, L'x') + L"\")").value, LispValue::t());
    EXPECT_EQ(stored(L"BULK"), bulkBefore);
}

TEST_F(EntityData, AnEntityThatCannotBeOpenedGetsNoValue) {
    // Opening the line now fails, so both functions give no value at all rather than nil.
    failOpen(id, Acad::eWasOpenForWrite);
    const LispEvalResult set = eval(L"(Ent_setXData E \"APP\" 1)");
    EXPECT_TRUE(set.isVoid);
    const LispEvalResult get = eval(L"(Ent_getXData E \"OTHER\")");
    EXPECT_TRUE(get.isVoid);
    // The fault is removed before stored() opens the line to show that nothing was written.
    clearDatabaseFaults();
    EXPECT_EQ(stored(), std::wstring(L"(") + kOther + L")");
}

// A 2-D point's third value is whatever its buffer held: it is stored at height 0.
TEST_F(EntityData, ATwoDimensionalPointIsStoredAtHeightZero) {
    ads_name n = {0, 0};
    ASSERT_EQ(acdbGetAdsName(n, id), Acad::eOk);
    // The arguments are built as the evaluator passes them: an entity name, a string and an
    // RTPOINT buffer.
    resbuf* args = acutBuildList(RTENAME, n, RTSTR, L"APP", RTPOINT, nullptr, 0);
    resbuf* point = args->rbnext->rbnext;
    point->resval.rpoint[0] = 1.0;
    point->resval.rpoint[1] = 2.0;
    // A nonzero third value, so that the stored 0.0 shows it was ignored.
    point->resval.rpoint[2] = 7.0;
    // Called directly to control the buffer's third value; only the stored data is checked, not
    // the answer.
    Ent_setXData(args);
    acutRelRb(args);
    EXPECT_EQ(stored(L"APP"), L"((1001 . \"APP\") (1010 1.0 2.0 0.0))");
}

TEST_F(EntityData, EveryValueSurvivesASaveAndReopen) {
    // Each row goes under its own name, APP0 to APP8, so that every value type is present in the
    // drawing at once.
    for (int i = 0; i < static_cast<int>(std::size(kValues)); ++i)
        ASSERT_EQ(eval(L"(Ent_setXData E \"APP" + std::to_wstring(i) + L"\" " + kValues[i].value + L")").value,
                  LispValue::t());
    const std::wstring all = printLisp(eval(L"(Ent_getXData E \"\")").value);
    const std::string path = ::testing::TempDir() + "entitydata-roundtrip.dxf";
    std::wstring error;
    ASSERT_TRUE(saveDrawing(path, error));
    // The saved file is removed as soon as it has been reopened; neither step may print anything.
    ASSERT_TRUE(openDrawing(path, error));
    std::remove(path.c_str());
    EXPECT_EQ(transcript(), L"");
    ads_name n = {0, 0};
    // E is set again from the reopened drawing's last entity, and its answer must equal the one
    // from before the save, order included.
    ASSERT_EQ(acdbEntLast(n), RTNORM);
    LispValue v;
    v.kind = LispValue::Kind::Ename;
    v.name[0] = n[0];
    v.name[1] = n[1];
    setLispVariable(L"E", v);
    EXPECT_EQ(printLisp(eval(L"(Ent_getXData E \"\")").value), all);
}

}  // namespace
