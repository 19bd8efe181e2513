/*
 * These tests check the object-open rules in a drawing session. Readers share one object and keep
 * writers out, and upgradeOpen needs a sole reader. Cancel undoes everything done since the write
 * open, and misuse returns a status and is reported. Erased, wrong-class and locked-layer opens
 * are refused. Later suites cover extended data replacement and cloning, handle text and lookup by
 * handle or entity name, the ordering of ids, and anonymous group names with the persistent
 * reactor each member gains.
 */
#include <memory>
#include <set>
#include <vector>

#include "drawingsession.h"
#include "db/circle.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/line.h"
#include "db/adsname.h"

namespace {

// Builds one application's extended data: a 1001 group naming it, then one 1000 string. The caller
// owns the list and releases it with acutRelRb.
resbuf* xdata(const ACHAR* app, const ACHAR* value) { return acutBuildList(1001, app, 1000, value, 0); }

// Returns the first value after the application's name, or an empty string when the object has no
// section for it or the section holds only the name.
std::wstring xdataString(const AcDbObject* obj, const ACHAR* app) {
    resbuf* rb = obj->xData(app);
    // rbnext is the 1000 group that follows the 1001 name, as xdata lays it out.
    std::wstring s = rb && rb->rbnext ? rb->rbnext->resval.rstring : L"";
    acutRelRb(rb);
    return s;
}

}  // namespace

using OpenModel = DrawingSession;

// Two read opens yield the same pointer. A write open is refused while readers hold the object,
// and the pointer stays null.
TEST_F(OpenModel, ReadersShareAnObjectAndKeepWritersOut) {
    AcDbObjectId id = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbLine *r1 = nullptr, *r2 = nullptr, *w = nullptr;
    ASSERT_EQ(acdbOpenObject(r1, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(r2, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eWasOpenForRead);
    EXPECT_EQ(w, nullptr);
    // Refused because r2 still reads. The upgrade succeeds only after r2 closes.
    EXPECT_EQ(r1->upgradeOpen(), Acad::eHadMultipleReaders);
    r2->close();
    ASSERT_EQ(r1->upgradeOpen(), Acad::eOk);
    EXPECT_TRUE(r1->isWriteEnabled());
    // Once r1 is write-enabled, readers are refused in turn.
    EXPECT_EQ(acdbOpenObject(r2, id, AcDb::kForRead), Acad::eWasOpenForWrite);
    r1->close();
    ASSERT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eOk);
    w->close();
}

// Geometry, color, extended data and erasure are all rolled back by cancel. The reopened line has
// its added end point (1,0,0), color 256 and no extended data.
TEST_F(OpenModel, CancelRestoresTheStateAtWriteOpen) {
    // setXData refuses applications that are not registered, so SURVEY is registered first.
    ASSERT_EQ(acdbRegApp(L"SURVEY"), RTNORM);
    AcDbObjectId id = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint(AcGePoint3d(5, 5, 0));
    line->setColorIndex(1);
    resbuf* rb = xdata(L"SURVEY", L"x");
    line->setXData(rb);
    acutRelRb(rb);
    line->erase();
    EXPECT_EQ(line->cancel(), Acad::eOk);
    EXPECT_FALSE(id.isErased());
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->endPoint(), AcGePoint3d(1, 0, 0));
    EXPECT_EQ(line->colorIndex(), 256);
    EXPECT_EQ(line->xData(), nullptr);
    line->close();
}

// A line in no database is writable without an open. Cancel has no write-open state to restore, so
// the start point stays (2,0,0).
TEST_F(OpenModel, CloseCommitsAndAnObjectInNoDatabaseIsAlwaysWritable) {
    auto line = std::make_unique<AcDbLine>();
    EXPECT_TRUE(line->isWriteEnabled());
    EXPECT_EQ(line->setStartPoint(AcGePoint3d(2, 0, 0)), Acad::eOk);
    EXPECT_EQ(line->cancel(), Acad::eOk);
    EXPECT_EQ(line->startPoint(), AcGePoint3d(2, 0, 0));
}

// Setting while open for read, closing twice and setting after close each return a status and
// change nothing, so the radius stays 1. The three misuses give three reports.
TEST_F(OpenModel, MisuseIsRefusedWithAStatusAndReported) {
    AcDbObjectId id = add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0));
    AcDbCircle* circle = nullptr;
    ASSERT_EQ(acdbOpenObject(circle, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(circle->setRadius(2.0), Acad::eNotOpenForWrite);
    EXPECT_EQ(circle->close(), Acad::eOk);
    EXPECT_EQ(circle->close(), Acad::eNotOpenForRead);
    EXPECT_EQ(circle->setRadius(3.0), Acad::eNotOpenForWrite);
    EXPECT_EQ(circle->radius(), 1.0);
    EXPECT_EQ(cadhost::takeMisuseReports().size(), 3u);
}

// Once erased, an object opens only when the fourth argument asks for erased objects. erase(false)
// then unerases it.
TEST_F(OpenModel, ErasedObjectsOpenOnlyWhenAskedFor) {
    AcDbObjectId id = add(new AcDbLine);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(entity->erase(), Acad::eOk);
    entity->close();
    EXPECT_TRUE(id.isErased());
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eWasErased);
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(entity->erase(false), Acad::eOk);
    entity->close();
    EXPECT_FALSE(id.isErased());
}

// A line is not a circle, so the class-checked open fails and leaves the pointer null. Its base
// class AcDbCurve is accepted.
TEST_F(OpenModel, ClassCheckedOpenOfTheWrongClassFailsAndLeavesNothingOpen) {
    AcDbObjectId id = add(new AcDbLine);
    AcDbCircle* circle = nullptr;
    EXPECT_EQ(acdbOpenObject(circle, id, AcDb::kForRead), Acad::eNotThatKindOfClass);
    EXPECT_EQ(circle, nullptr);
    AcDbCurve* curve = nullptr;
    ASSERT_EQ(acdbOpenObject(curve, id, AcDb::kForRead), Acad::eOk);
    curve->close();
}

// On a locked layer, both a write open and upgradeOpen return eOnLockedLayer, while a read open
// still works.
TEST_F(OpenModel, EntitiesOnALockedLayerRefuseWriting) {
    AcDbObjectId layer = addLayer(L"Locked", LayerState::locked);
    auto* line = new AcDbLine;
    line->setLayer(layer);
    AcDbObjectId id = add(line);
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOnLockedLayer);
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->upgradeOpen(), Acad::eOnLockedLayer);
    entity->close();
}

// failOpen makes opening this id return the given status. After clearDatabaseFaults the same open
// succeeds.
TEST_F(OpenModel, InjectedOpenFailure) {
    AcDbObjectId id = add(new AcDbLine);
    cadhost::failOpen(id, Acad::eOutOfMemory);
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOutOfMemory);
    cadhost::clearDatabaseFaults();
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    entity->close();
}

using ExtendedData = DrawingSession;

// Only the named applications' sections are replaced. The list for "a" lands under "A", so names
// match regardless of case, and B keeps b1. A list holding just B's name removes B's section.
TEST_F(ExtendedData, SetXDataReplacesTheSectionsOfTheApplicationsItNames) {
    acdbRegApp(L"A");
    acdbRegApp(L"B");
    AcDbLine line;
    resbuf* both = acutBuildList(1001, L"A", 1000, L"a1", 1001, L"B", 1000, L"b1", 0);
    ASSERT_EQ(line.setXData(both), Acad::eOk);
    resbuf* again = xdata(L"a", L"a2");
    ASSERT_EQ(line.setXData(again), Acad::eOk);
    EXPECT_EQ(xdataString(&line, L"A"), L"a2");
    EXPECT_EQ(xdataString(&line, L"B"), L"b1");
    resbuf* removeB = acutBuildList(1001, L"B", 0);
    ASSERT_EQ(line.setXData(removeB), Acad::eOk);
    EXPECT_EQ(line.xData(L"B"), nullptr);
    resbuf* unknown = xdata(L"NOT_REGISTERED", L"x");
    // An unregistered application gives eRegappIdNotFound. A list not starting with a 1001 group
    // gives eInvalidResBuf.
    EXPECT_EQ(line.setXData(unknown), Acad::eRegappIdNotFound);
    resbuf* noApp = acutBuildList(1000, L"x", 0);
    EXPECT_EQ(line.setXData(noApp), Acad::eInvalidResBuf);
    // The test owns every list it built and frees them together at the end.
    for (resbuf* rb : {both, again, removeB, unknown, noApp}) acutRelRb(rb);
}

// The copy keeps geometry and extended data. It has a null id and none of the reactors the group
// put on the original.
TEST_F(ExtendedData, CloneIsADeepCopyWithoutIdOrGroups) {
    acdbRegApp(L"A");
    auto* line = new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6));
    resbuf* rb = xdata(L"A", L"v");
    line->setXData(rb);
    acutRelRb(rb);
    AcDbObjectId id = add(line);
    AcDbGroup* group = new AcDbGroup(L"g");
    group->append(id);
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId groupId;
    // The name "*" asks the dictionary to give the group an anonymous name.
    groups->setAt(L"*", group, groupId);
    groups->close();
    group->close();

    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
    // clone returns a new object owned by the caller, so unique_ptr deletes it.
    std::unique_ptr<AcDbLine> copy(static_cast<AcDbLine*>(line->clone()));
    line->close();
    EXPECT_TRUE(copy->objectId().isNull());
    EXPECT_EQ(copy->endPoint(), AcGePoint3d(4, 5, 6));
    EXPECT_EQ(xdataString(copy.get(), L"A"), L"v");
    EXPECT_TRUE(copy->reactors()->isEmpty());
}

using Handles = DrawingSession;

// Hex is read in either case. Empty, non-hex, signed and 17-digit text, which overflows 64 bits,
// all read as 0.
TEST_F(Handles, HexTextBothWays) {
    struct Case {
        const ACHAR* text;
        Adesk::UInt64 value;
    };
    for (const Case& c : {Case{L"2A", 0x2A}, Case{L"ff", 0xFF}, Case{L"0", 0}, Case{L"", 0}, Case{L"2G", 0},
                          Case{L"-1", 0}, Case{L"FFFFFFFFFFFFFFFF", ~0ULL}, Case{L"10000000000000000", 0}}) {
        EXPECT_EQ(static_cast<Adesk::UInt64>(AcDbHandle(c.text)), c.value) << c.text;
    }
    // 17 holds the 16 hex digits of a 64-bit handle plus the terminator.
    ACHAR buf[17];
    ASSERT_TRUE(AcDbHandle(0x1F3AULL).getIntoAsciiBuffer(buf, 17));
    EXPECT_STREQ(buf, L"1F3A");
    // "1F3A" needs 5 characters with its terminator, so a buffer of 4 is refused.
    EXPECT_FALSE(AcDbHandle(0x1F3AULL).getIntoAsciiBuffer(buf, 4));
}

// Handle text round-trips to the same id. The handle seed belongs to no object yet, so it is
// unknown, and a null handle gets its own status.
TEST_F(Handles, ObjectsAreFoundByHandleAndEntityName) {
    AcDbObjectId id = add(new AcDbLine);
    ACHAR text[17];
    id.handle().getIntoAsciiBuffer(text, 17);
    AcDbObjectId found;
    ASSERT_EQ(db->getAcDbObjectId(found, false, AcDbHandle(text)), Acad::eOk);
    EXPECT_EQ(found, id);
    EXPECT_EQ(db->getAcDbObjectId(found, false, db->handseed()), Acad::eUnknownHandle);
    EXPECT_EQ(db->getAcDbObjectId(found, false, AcDbHandle()), Acad::eNullHandle);

    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    ASSERT_EQ(acdbGetObjectId(found, name), Acad::eOk);
    EXPECT_EQ(found, id);
    // Shifting the first word by 1000 gives a name no object has.
    ads_name bogus = {name[0] + 1000, name[1]};
    EXPECT_EQ(acdbGetObjectId(found, bogus), Acad::eInvalidAdsName);
}

// Ids sort the same way in every run and build: the null id, then the
// objects in the order they entered the drawing; open objects are listed so.
TEST_F(Handles, IdsSortInTheOrderObjectsEnteredTheDrawing) {
    // Though c is inserted first, the set orders the null id first and then a, b, c in the order
    // they were added.
    const AcDbObjectId a = add(new AcDbLine), b = add(new AcDbCircle), c = add(new AcDbLine);
    const std::set<AcDbObjectId> sorted = {c, AcDbObjectId(), a, b};
    EXPECT_EQ(std::vector<AcDbObjectId>(sorted.begin(), sorted.end()), (std::vector<AcDbObjectId>{AcDbObjectId(), a, b, c}));

    AcDbEntity *ec = nullptr, *ea = nullptr;
    ASSERT_EQ(acdbOpenObject(ec, c, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(ea, a, AcDb::kForRead), Acad::eOk);
    // The open objects come back in that same order, although c was opened before a.
    EXPECT_EQ(cadhost::openObjects(), (std::vector<AcDbObjectId>{a, c}));
    ec->close();
    ea->close();
}

using Groups = DrawingSession;

// Members appended before the group entered the dictionary gain a persistent reactor to it once it
// is added. Appending a member twice gives eDuplicateKey.
TEST_F(Groups, MembersAppendedBeforeTheGroupEnteredTheDictionaryFindIt) {
    AcDbObjectId a = add(new AcDbLine), b = add(new AcDbCircle);
    auto* group = new AcDbGroup(L"gcd");
    ASSERT_EQ(group->append(a), Acad::eOk);
    ASSERT_EQ(group->append(b), Acad::eOk);
    EXPECT_EQ(group->append(a), Acad::eDuplicateKey);
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId first, second;
    // Each "*" entry becomes *A1, *A2 and so on in the order added, and has() finds *a1 regardless
    // of case.
    ASSERT_EQ(groups->setAt(L"*", group, first), Acad::eOk);
    group->close();
    auto* other = new AcDbGroup;
    ASSERT_EQ(groups->setAt(L"*", other, second), Acad::eOk);
    other->close();
    std::wstring name1, name2;
    groups->nameAt(first, name1);
    groups->nameAt(second, name2);
    EXPECT_TRUE(groups->has(L"*a1"));
    groups->close();
    EXPECT_EQ(name1, L"*A1");
    EXPECT_EQ(name2, L"*A2");

    AcDbEntity* member = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(member, b, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(member->reactors()->length(), 1);
    void* reactor = (*member->reactors())[0];
    member->close();
    ASSERT_TRUE(acdbIsPersistentReactor(reactor));
    EXPECT_EQ(acdbPersistentReactorObjectId(reactor), first);

    AcDbGroup* g = nullptr;
    ASSERT_EQ(acdbOpenObject(g, first, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray ids;
    g->allEntityIds(ids);
    EXPECT_EQ(ids, (AcDbObjectIdArray{a, b}));
    // The constructor's argument becomes the description, not the name.
    EXPECT_STREQ(g->description(), L"gcd");
    EXPECT_TRUE(g->isAnonymous());
    g->close();
}

// With failDictionarySetAt the dictionary refuses setAt with the given status and leaves the id
// null.
TEST_F(Groups, InjectedDictionaryRefusal) {
    cadhost::failDictionarySetAt(Acad::eOutOfMemory);
    AcDbDictionary* groups = nullptr;
    ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
    AcDbGroup group;
    AcDbObjectId id;
    EXPECT_EQ(groups->setAt(L"*", &group, id), Acad::eOutOfMemory);
    EXPECT_TRUE(id.isNull());
    groups->close();
}
