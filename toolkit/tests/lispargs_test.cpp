/*
 * Tests the helpers that read AutoLISP argument chains (resbuf lists) into typed outputs and build
 * result chains from point arrays. RbValueType maps a DXF group code or result code to the kind of
 * value it carries. RbUnpackArgs walks the chain, checks each argument against its code and stores
 * it. The list readers consume a bracketed list and report where reading stopped. Object arguments
 * come from handles, entity names or selection sets inside a DrawingSession fixture, and the tests
 * check that selection sets are freed once read.
 */
#include "lispargs.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "db/adsname.h"
#include "db/line.h"
#include "ed/selset.h"
#include "drawingsession.h"

namespace {

using Chain = std::unique_ptr<resbuf, int (*)(resbuf*)>;
// Releases the chain with acutRelRb when it leaves scope, even when a failed ASSERT returns early.
Chain chain(resbuf* rb) { return Chain(rb, acutRelRb); }

// Shared coordinates for point arguments; the tests compare read points against (1, 2, 3).
const ads_real kP[3] = {1.0, 2.0, 3.0};

// One argument of each kind.
enum class Arg { Real, Point2d, Point3d, Short, Long, String, Nil, T, List, Ename };

// Builds a one-item chain of the given kind, owned by the caller. The entity name is used only for
// its result type.
resbuf* makeArg(Arg a) {
    static const ads_name bogusName = {0x7fffffff, 0x7fffffff};
    switch (a) {
        case Arg::Real: return acutBuildList(RTREAL, 2.5, 0);
        case Arg::Point2d: return acutBuildList(RTPOINT, kP, 0);
        case Arg::Point3d: return acutBuildList(RT3DPOINT, kP, 0);
        case Arg::Short: return acutBuildList(RTSHORT, -3, 0);
        case Arg::Long: return acutBuildList(RTLONG, 70000, 0);
        case Arg::String: return acutBuildList(RTSTR, L"s", 0);
        case Arg::Nil: return acutBuildList(RTNIL, 0);
        case Arg::T: return acutBuildList(RTT, 0);
        case Arg::List: return acutBuildList(RTLB, RTREAL, 1.0, RTLE, 0);
        case Arg::Ename: return acutBuildList(RTENAME, bogusName, 0);
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

// Reads one argument for CODE into an output of the type the code reads.
bool readOne(int code, const resbuf* args) {
    double d;
    AcGePoint2d p2;
    short s;
    CString str;
    AcGePoint3d p3;
    int i;
    // The output type follows the value class of the code, so a refusal reflects the argument
    // rather than a mismatched output.
    switch (RbValueType(code)) {
        case RTREAL: return RbUnpackArgs(args, {{code, &d}});
        case RTPOINT: return RbUnpackArgs(args, {{code, &p2}});
        case RTSHORT: return RbUnpackArgs(args, {{code, &s}});
        case RTSTR: return RbUnpackArgs(args, {{code, &str}});
        case RT3DPOINT: return RbUnpackArgs(args, {{code, &p3}});
        case RTLONG: return RbUnpackArgs(args, {{code, &i}});
        // Codes with no class of their own, such as RTANG and RTT, are read into a double. The
        // acceptance table expects them to refuse every argument.
        default: return RbUnpackArgs(args, {{code, &d}});
    }
}

}  // namespace

TEST(RbValueType, GroupCodesMapToTheirValueClass) {
    const std::pair<int, int> cases[] = {
        {0, RTSTR},         {9, RTSTR},        {10, RT3DPOINT},   {17, RT3DPOINT}, {18, 18},
        {37, 37},           {38, RTREAL},      {59, RTREAL},      {60, RTSHORT},   {79, RTSHORT},
        {80, 80},           {89, 89},          {90, RTLONG},      {99, RTLONG},    {100, RTSTR},
        {103, 103},         {105, RTSTR},      {110, RTSTR},      {112, RTSTR},    {113, 113},
        {140, RTREAL},      {170, RTSHORT},    {210, RT3DPOINT},  {270, RTSHORT},  {299, RTSHORT},
        {300, RTSTR},       {310, 310},        {319, 319},        {320, RTSTR},    {330, RTENAME},
        {369, RTENAME},     {370, RTSHORT},    {390, RTENAME},    {400, RTSHORT},  {410, RTSTR},
        {999, RTSTR},       {1003, RTSTR},     {1004, 1004},      {1005, RTSTR},   {1009, RTSTR},
        {1010, RT3DPOINT},  {1013, RT3DPOINT}, {1014, 1014},      {1038, RTREAL},  {1059, RTREAL},
        {1060, RTSHORT},    {1070, RTSHORT},   {1071, RTLONG},    {-1, -1},        {RTREAL, RTREAL},
        {RTPICKS, RTPICKS}, {RbListReals, RbListReals},
    };
    // Group codes map to the class of value they carry. Codes in no range (18, 37, 80, 103, 310,
    // 1004, ...) map to themselves, and so do -1 and result codes such as RTREAL and RTPICKS.
    for (const auto& c : cases) EXPECT_EQ(RbValueType(c.first), c.second) << c.first;
}

TEST(RbUnpackArgs, EachCodeAcceptsOnlyItsKindsOfArgument) {
    using A = Arg;
    // Each code is paired with the argument kinds it must accept; every other kind must be
    // refused.
    struct Case {
        int code;
        std::set<Arg> accepted;
    };
    // RTLONG and group 90 also take a short, widened to an int. Either point code takes a 2-D or a
    // 3-D point.
    const Case cases[] = {
        {RTREAL, {A::Real}},
        {40, {A::Real}},
        {RTPOINT, {A::Point2d, A::Point3d}},
        {RTSHORT, {A::Short}},
        {70, {A::Short}},
        {RTSTR, {A::String}},
        {1, {A::String}},
        {RT3DPOINT, {A::Point2d, A::Point3d}},
        {10, {A::Point2d, A::Point3d}},
        {RTLONG, {A::Short, A::Long}},
        {90, {A::Short, A::Long}},
        {RTANG, {}},
        {RTT, {}},
    };
    for (const Case& c : cases)
        for (Arg a : {A::Real, A::Point2d, A::Point3d, A::Short, A::Long, A::String, A::Nil, A::T, A::List, A::Ename}) {
            Chain args = chain(makeArg(a));
            EXPECT_EQ(readOne(c.code, args.get()), c.accepted.count(a) == 1)
                << "code " << c.code << ", argument " << static_cast<int>(a);
        }
}

TEST(RbUnpackArgs, ValuesAreStoredAsRead) {
    ads_real p2[3] = {1.0, 2.0, 7.0};
    // The short -3 appears twice: once read as a short and once into an RTLONG output, to show
    // that widening keeps the sign.
    Chain args = chain(acutBuildList(RTREAL, 2.5, RTSTR, L"文字", RTSHORT, -3, RTSHORT, -3, RT3DPOINT, kP, 0));
    resbuf* point2 = acutBuildList(RTPOINT, p2, 0);
    point2->resval.rpoint[2] = 7.0;  // what a 2-D point carries in its third real is copied as it is
    double d = 0;
    CString s;
    short sh = 0;
    int widened = 0;
    AcGePoint3d p3;
    // Group code 10 reads a point just as RT3DPOINT does.
    ASSERT_TRUE(RbUnpackArgs(args.get(), {{RTREAL, &d}, {RTSTR, &s}, {RTSHORT, &sh}, {RTLONG, &widened}, {10, &p3}}));
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, L"文字");
    EXPECT_EQ(sh, -3);
    EXPECT_EQ(widened, -3);
    EXPECT_EQ(p3, AcGePoint3d(1, 2, 3));
    Chain two = chain(point2);
    ASSERT_TRUE(RbUnpackArgs(two.get(), {{RT3DPOINT, &p3}}));
    EXPECT_EQ(p3, AcGePoint3d(1, 2, 7));
}

TEST(RbUnpackArgs, ArgumentCountMustMatch) {
    Chain args = chain(acutBuildList(RTREAL, 1.0, RTSTR, L"a", 0));
    double d = 0;
    CString s;
    short sh = 0;
    EXPECT_TRUE(RbUnpackArgs(args.get(), {{RTREAL, &d}, {RTSTR, &s}}));
    // Too few or too many outputs both fail: the count must match the chain exactly.
    EXPECT_FALSE(RbUnpackArgs(args.get(), {{RTREAL, &d}}));
    EXPECT_FALSE(RbUnpackArgs(args.get(), {{RTREAL, &d}, {RTSTR, &s}, {RTSHORT, &sh}}));
    // An empty spec or a null chain is refused, even when both are empty.
    EXPECT_FALSE(RbUnpackArgs(args.get(), {}));
    EXPECT_FALSE(RbUnpackArgs(nullptr, {}));
    EXPECT_FALSE(RbUnpackArgs(nullptr, {{RTREAL, &d}}));
    // An output of the wrong type for its code is refused.
    EXPECT_FALSE(RbUnpackArgs(args.get(), {{RTSTR, &d}, {RTSTR, &s}}));
}

TEST(RbUnpackArgs, ReadingGoesOnAfterAList) {
    Chain args = chain(acutBuildList(RTLB, RTREAL, 1.0, RTREAL, 2.0, RTLE, RTSTR, L"after", 0));
    AcGeDoubleArray reals;
    CString s;
    // RbListReals takes the whole bracketed list as one argument, so the next output reads the
    // string after RTLE.
    ASSERT_TRUE(RbUnpackArgs(args.get(), {{RbListReals, &reals}, {RTSTR, &s}}));
    EXPECT_EQ(reals, (AcGeDoubleArray{1.0, 2.0}));
    EXPECT_EQ(s, L"after");
    double d = 0;
    // The first item is RTLB, so a plain real output refuses it.
    EXPECT_FALSE(RbUnpackArgs(args.get(), {{RTREAL, &d}, {RTSTR, &s}}));  // a list where a value is expected
}

TEST(RbListReaders, ListShapes) {
    struct Case {
        const char* name;
        std::function<resbuf*()> make;
        bool ok;
        AcGeDoubleArray values;
    };
    // Each case gives a chain builder, whether reading succeeds, and what the output holds
    // afterwards.
    const Case cases[] = {
        {"nil in a list", [] { return acutBuildList(RTLB, RTNIL, RTLE, 0); }, true, {}},
        {"leading nil", [] { return acutBuildList(RTLB, RTNIL, RTREAL, 2.0, RTLE, 0); }, true, {2.0}},
        {"trailing nil", [] { return acutBuildList(RTLB, RTREAL, 2.0, RTNIL, RTLE, 0); }, false, {}},
        {"integer item", [] { return acutBuildList(RTLB, RTREAL, 1.0, RTSHORT, 2, RTLE, 0); }, false, {}},
        {"unterminated", [] { return acutBuildList(RTLB, RTREAL, 1.0, 0); }, false, {}},
        {"nested", [] { return acutBuildList(RTLB, RTLB, RTREAL, 1.0, RTLE, RTLE, 0); }, false, {}},
        {"a point is no real", [] { return acutBuildList(RTLB, RT3DPOINT, kP, RTLE, 0); }, false, {}},
    };
    for (const Case& c : cases) {
        Chain rb = chain(c.make());
        // Prefilled with 9.0: every case expects only the values read. A failed read leaves the
        // output empty, even after a 2.0 was read.
        AcGeDoubleArray out{9.0};
        // Starts non-null so that seeing it become null after a list that ends the chain is a real
        // check.
        const resbuf* next = rb.get();
        EXPECT_EQ(RbListToDoubleArray(rb.get(), out, next), c.ok) << c.name;
        EXPECT_EQ(out, c.values) << c.name;
        if (c.ok) {
            EXPECT_EQ(next, nullptr) << c.name;
        }
    }
    AcGeDoubleArray kept{9.0};
    const resbuf* next = nullptr;
    Chain nil = chain(acutBuildList(RTNIL, 0));
    // A bare nil or a null chain is no list: the reader fails without touching the output, so 9.0
    // survives.
    EXPECT_FALSE(RbListToDoubleArray(nil.get(), kept, next));
    EXPECT_FALSE(RbListToDoubleArray(nullptr, kept, next));
    EXPECT_EQ(kept, (AcGeDoubleArray{9.0}));
}

TEST(RbListReaders, EachListCodeReadsItsItems) {
    Chain ints = chain(acutBuildList(RTLB, RTSHORT, -3, RTLONG, 70000, RTLE, 0));
    Chain shorts = chain(acutBuildList(RTLB, RTSHORT, 4, RTSHORT, 5, RTLE, 0));
    Chain strings = chain(acutBuildList(RTLB, RTSTR, L"a", RTSTR, L"b", RTLE, 0));
    Chain points = chain(acutBuildList(RTLB, RTPOINT, kP, RT3DPOINT, kP, RTLE, 0));
    AcArray<int> i;
    AcArray<short> s;
    AcArray<CString> t;
    AcGePoint3dArray p3;
    AcGePoint2dArray p2;
    // RbListInts takes shorts and longs alike; RbListShorts refuses the same list because it holds
    // an RTLONG.
    EXPECT_TRUE(RbUnpackArgs(ints.get(), {{RbListInts, &i}}));
    EXPECT_EQ(i, (AcArray<int>{-3, 70000}));
    EXPECT_FALSE(RbUnpackArgs(ints.get(), {{RbListShorts, &s}}));
    EXPECT_TRUE(RbUnpackArgs(shorts.get(), {{RbListShorts, &s}}));
    EXPECT_EQ(s, (AcArray<short>{4, 5}));
    EXPECT_TRUE(RbUnpackArgs(strings.get(), {{RbListStrings, &t}}));
    EXPECT_EQ(t, (AcArray<CString>{L"a", L"b"}));
    // In a 3-D list the RTPOINT item reads back with z = 0; in a 2-D list the 3-D item drops its
    // z.
    EXPECT_TRUE(RbUnpackArgs(points.get(), {{RbListPoints3d, &p3}}));
    EXPECT_EQ(p3, (AcGePoint3dArray{AcGePoint3d(1, 2, 0), AcGePoint3d(1, 2, 3)}));
    EXPECT_TRUE(RbUnpackArgs(points.get(), {{RbListPoints2d, &p2}}));
    EXPECT_EQ(p2, (AcGePoint2dArray{AcGePoint2d(1, 2), AcGePoint2d(1, 2)}));
}

TEST(RbListReaders, TwoDimensionalPointsAcceptOnlyPoints) {
    // Puts each non-point kind alone in a list; the 2-D point reader must refuse it and leave the
    // output empty.
    for (Arg a : {Arg::Real, Arg::String, Arg::Short, Arg::Ename, Arg::T}) {
        resbuf* item = makeArg(a);
        // Links the acutNewRb buffers into one chain so Chain frees them together with the item.
        resbuf* list = acutNewRb(RTLB);
        list->rbnext = item;
        item->rbnext = acutNewRb(RTLE);
        Chain rb = chain(list);
        AcGePoint2dArray out;
        EXPECT_FALSE(RbUnpackArgs(rb.get(), {{RbListPoints2d, &out}})) << static_cast<int>(a);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(ResultLists, PointArraysBecomeChains) {
    // An empty array still yields a list, written as RTLB RTNIL RTLE, while the plain form gives
    // no chain at all.
    Chain empty = chain(Point3dArrayToRbList({}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->restype, RTLB);
    EXPECT_EQ(empty->rbnext->restype, RTNIL);
    EXPECT_EQ(empty->rbnext->rbnext->restype, RTLE);
    EXPECT_EQ(empty->rbnext->rbnext->rbnext, nullptr);
    EXPECT_EQ(Point3dArrayToRbPoints({}), nullptr);

    const AcGePoint3dArray points{AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)};
    Chain list = chain(Point3dArrayToRbList(points));
    AcGePoint3dArray back;
    const resbuf* next = nullptr;
    // The bracketed list reads back to the same points.
    ASSERT_TRUE(RbListToPoint3dArray(list.get(), back, next));
    EXPECT_EQ(back, points);
    // The plain form is one RT3DPOINT buffer per point with no brackets; the second holds (4, 5,
    // 6) and ends the chain.
    Chain plain = chain(Point3dArrayToRbPoints(points));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->restype, RT3DPOINT);
    EXPECT_EQ(AcGePoint3d(plain->rbnext->resval.rpoint[0], plain->rbnext->resval.rpoint[1],
                          plain->rbnext->resval.rpoint[2]),
              points[1]);
    EXPECT_EQ(plain->rbnext->rbnext, nullptr);
}

TEST(ResultLists, GuardianReleasesUnlessReleasedFromDuty) {
    resbuf* kept = acutBuildList(RTREAL, 1.0, 0);
    {
        RbListGuardian guardian(kept);
        // Clearing head takes the chain back, so leaving the scope releases nothing and kept stays
        // readable.
        guardian.head = nullptr;
    }
    EXPECT_EQ(kept->resval.rreal, 1.0);  // still ours
    // This guardian keeps head and frees the chain at the end of the test.
    RbListGuardian owner(kept);
}

using ObjectArguments = DrawingSession;

namespace {
std::wstring hexOf(AcDbObjectId id) {
    // The length passed matches the buffer size.
    ACHAR text[17];
    id.handle().getIntoAsciiBuffer(text, 17);
    return text;
}

// Hands USE the name of a line in a drawing of its own, then closes that
// drawing: afterwards the name names nothing.
template <class Use>
void WithNameInAnotherDrawing(Use use) {
    // A separate drawing, destroyed on return along with the line it owns, so any name copied out
    // by USE stops resolving.
    AcDbDatabase other;
    AcDbObjectId id;
    auto* line = new AcDbLine;
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, other.currentSpaceId(), AcDb::kForWrite);
    space->appendAcDbEntity(id, line);
    space->close();
    // After appendAcDbEntity the database owns the line, so it is closed, not deleted.
    line->close();
    ads_name name;
    acdbGetAdsName(name, id);
    // USE runs while the drawing still exists; the name goes stale only after return.
    use(name);
}
}  // namespace

TEST_F(ObjectArguments, HandlesAndNames) {
    // One live line and one erased line, both in the session's drawing.
    const AcDbObjectId live = add(new AcDbLine), erased = add(new AcDbLine);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, erased, AcDb::kForWrite), Acad::eOk);
    e->erase();
    e->close();
    ads_name liveName;
    acdbGetAdsName(liveName, live);
    ads_name goneName;
    // Copies both elements of the name out so it can be tried after its drawing is gone.
    WithNameInAnotherDrawing([&](const ads_name name) { std::copy_n(name, 2, goneName); });
    struct Case {
        const char* name;
        resbuf* arg;
        bool ok;
        AcDbObjectId id;
    };
    const Case cases[] = {
        {"live handle", acutBuildList(RTSTR, hexOf(live).c_str(), 0), true, live},
        {"erased handle", acutBuildList(RTSTR, hexOf(erased).c_str(), 0), true, erased},
        {"unknown handle", acutBuildList(RTSTR, L"FFFFFF", 0), false, {}},
        {"handle 0", acutBuildList(RTSTR, L"0", 0), false, {}},
        {"not hex", acutBuildList(RTSTR, L"xyz", 0), false, {}},
        {"entity name", acutBuildList(RTENAME, liveName, 0), true, live},
        {"name of a closed drawing", acutBuildList(RTENAME, goneName, 0), false, {}},
        {"real", acutBuildList(RTREAL, 1.0, 0), false, {}},
    };
    for (const Case& c : cases) {
        Chain arg = chain(c.arg);
        AcDbObjectId id;
        // An erased object's handle still resolves. Unknown, zero and non-hex handles fail, as do
        // stale names and non-object values.
        EXPECT_EQ(RbUnpackArgs(arg.get(), {{RTENAME, &id}}), c.ok) << c.name;
        // On failure the id stays null.
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(ObjectArguments, SelectionSetsAreReadAndFreed) {
    ads_name set, a, b, c;
    acdbGetAdsName(a, add(new AcDbLine));
    acdbGetAdsName(b, add(new AcDbLine));
    acdbGetAdsName(c, add(new AcDbLine));
    // Counts live selection sets, to show that reading frees the set it was given.
    const int before = cadhost::liveSelectionSetCount();
    // With a null set argument acedSSAdd starts a new set holding a; the later calls add to it.
    acedSSAdd(a, nullptr, set);
    acedSSAdd(b, set, set);
    acedSSAdd(c, set, set);
    Chain args = chain(acutBuildList(RTPICKS, set, RTSHORT, 4, 0));
    AcDbObjectIdArray ids;
    short after = 0;
    // The whole set is one argument, and reading goes on to the short after it.
    ASSERT_TRUE(RbUnpackArgs(args.get(), {{RTPICKS, &ids}, {RTSHORT, &after}}));
    EXPECT_EQ(ids.length(), 3);
    EXPECT_EQ(after, 4);
    // Back to the starting count: RbUnpackArgs freed the set after reading its three members.
    EXPECT_EQ(cadhost::liveSelectionSetCount(), before);

    ads_name emptySet;
    // A null entity and a null set make an empty set.
    acedSSAdd(nullptr, nullptr, emptySet);
    Chain none = chain(acutBuildList(RTPICKS, emptySet, 0));
    AcDbObjectIdArray noIds;
    // An empty selection is refused, yet the count shows it is still freed.
    EXPECT_FALSE(RbUnpackArgs(none.get(), {{RTPICKS, &noIds}}));
    EXPECT_EQ(cadhost::liveSelectionSetCount(), before);

    // RTPICKS also accepts a bracketed list of entity names and handle strings, read in order.
    Chain list = chain(acutBuildList(RTLB, RTENAME, a, RTSTR, hexOf(ids[1]).c_str(), RTLE, 0));
    AcDbObjectIdArray listed;
    ASSERT_TRUE(RbUnpackArgs(list.get(), {{RTPICKS, &listed}}));
    EXPECT_EQ(listed, (AcDbObjectIdArray{ids[0], ids[1]}));
}

TEST_F(ObjectArguments, SelectionToObjectIdsAppendsReportsAndFrees) {
    ads_name set, name;
    acedSSAdd(nullptr, nullptr, set);
    for (int i = 0; i < 3; ++i) {
        acdbGetAdsName(name, add(new AcDbLine));
        acedSSAdd(name, set, set);
    }
    // Two null ids are already present. Members are appended, and the result is the array's new
    // length, 2 + 3 = 5.
    AcDbObjectIdArray ids{AcDbObjectId(), AcDbObjectId()};
    EXPECT_EQ(SelectionToObjectIds(set, ids), 5);
    Adesk::Int32 length = 0;
    // The set was freed after reading, so asking its length fails.
    EXPECT_EQ(acedSSLength(set, &length), RTERROR);

    // A member whose drawing has gone is reported and skipped.
    WithNameInAnotherDrawing([&](const ads_name gone) { acedSSAdd(gone, nullptr, set); });
    acedSSAdd(name, set, set);
    AcDbObjectIdArray more;
    // Only the live line is appended; the stale member adds nothing.
    EXPECT_EQ(SelectionToObjectIds(set, more), 1);
    // The skipped member is reported in the transcript with this prefix.
    EXPECT_NE(cadhost::transcript().find(L"\nARX ERROR: "), std::wstring::npos);
}

// Group codes 110-112 read as text, but their buffers hold points.
TEST(RbUnpackArgs, TextIsReadOnlyFromBuffersThatHoldText) {
    const ads_real origin[3] = {1.0, 2.0, 3.0};
    Chain args = chain(acutBuildList(110, origin, 0));
    ASSERT_NE(args.get(), nullptr);
    CString text;
    AcDbObjectId id;
    // Neither a text read nor an object-id read may take the point this buffer holds, even though
    // RbValueType gives 110 the text class.
    EXPECT_FALSE(RbUnpackArgs(args.get(), {{RTSTR, &text}}));
    EXPECT_FALSE(RbToObjectId(args.get(), id));
}
