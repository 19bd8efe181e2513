// Result lists built from arrays, and entity pointers that close what they
// opened and delete what was made in memory.
#include <gtest/gtest.h>

#include "cadhost/lisp.h"
#include "db/adsname.h"
#include "db/line.h"
#include "drawingsession.h"
#include "entitypointer.h"
#include "lisp/lispapi.h"
#include "resultlists.h"

using namespace cadhost;

namespace {

// Follows rbnext until null, collecting each restype; a null chain gives an empty vector.
std::vector<int> TypesOf(const resbuf* chain) {
    std::vector<int> out;
    for (; chain; chain = chain->rbnext) out.push_back(chain->restype);
    return out;
}

// Each of the five builders turns an empty array into RTLB, RTNIL, RTLE rather than null, so there
// is always a chain to release.
TEST(ResultLists, EmptyArraysGiveAListHoldingNil) {
    for (resbuf* chain : {IntArrayToRbList({}), DoubleArrayToRbList({}), StringArrayToRbList({}),
                          Point2dArrayToRbList({}), ObjectIdArrayToRbList({})}) {
        EXPECT_EQ(TypesOf(chain), (std::vector<int>{RTLB, RTNIL, RTLE}));
        acutRelRb(chain);
    }
}

// A 2D point goes out as RTPOINT with its third coordinate 0. 70000, beyond a 16-bit short, comes
// out as RTLONG.
TEST(ResultLists, ItemsKeepTheirValuesInOrder) {
    AcGePoint2dArray points;
    points.append(AcGePoint2d(1, 2));
    resbuf* chain = Point2dArrayToRbList(points);
    ASSERT_EQ(TypesOf(chain), (std::vector<int>{RTLB, RTPOINT, RTLE}));
    EXPECT_EQ(chain->rbnext->resval.rpoint[0], 1.0);
    EXPECT_EQ(chain->rbnext->resval.rpoint[2], 0.0);
    acutRelRb(chain);
    AcArray<CString> texts;
    texts.append(CString(L"高程"));
    texts.append(CString(L"b"));
    chain = StringArrayToRbList(texts);
    // The chain is turned back into a Lisp value for printing, and the non-ASCII text survives the
    // round trip.
    EXPECT_EQ(printLisp(*fromResultChain(chain)), L"(\"高程\" \"b\")");
    acutRelRb(chain);
    AcArray<int> ints;
    ints.append(70000);
    chain = IntArrayToRbList(ints);
    EXPECT_EQ(chain->rbnext->restype, RTLONG);
    EXPECT_EQ(chain->rbnext->resval.rlong, 70000);
    acutRelRb(chain);
}

// The null id is dropped and only the line's id becomes an RTENAME, so the list holds one item.
TEST_F(DrawingSession, ObjectIdsWithoutANameAreLeftOut) {
    AcDbObjectIdArray ids;
    ids.append(AcDbObjectId());
    ids.append(add(new AcDbLine({0, 0, 0}, {1, 0, 0})));
    resbuf* chain = ObjectIdArrayToRbSelection(ids);
    EXPECT_EQ(TypesOf(chain), (std::vector<int>{RTLB, RTENAME, RTLE}));
    acutRelRb(chain);
}

// Reset on a held curve that was opened closes it and takes the clone; leaving the scope deletes
// the clone.
TEST_F(DrawingSession, EntityPointersCloseWhatWasOpenedAndDeleteWhatWasMade) {
    const AcDbObjectId id = add(new AcDbLine({0, 0, 0}, {1, 0, 0}));
    {
        AcDbCurve* curve = nullptr;
        ASSERT_EQ(acdbOpenObject(curve, id, AcDb::kForRead), Acad::eOk);
        GxEntityPointer<AcDbCurve> held(curve);
        held.Reset(static_cast<AcDbCurve*>(curve->clone()));  // closes the line, holds a copy
        EXPECT_TRUE(cadhost::openObjects().empty());
    }  // the copy is deleted (leaks show under the sanitizers)
    GxEntityPointer<AcDbCurve> made(new AcDbLine({0, 0, 0}, {2, 0, 0}));
    AcDbObjectId newId;
    // Appending to a null record fails with an error code and the pointer keeps the line, which
    // the next append then adds.
    EXPECT_EQ(made.AppendToRecord(nullptr, newId), 222);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(made.AppendToRecord(space, newId), Acad::eOk);
    space->close();
    // Reset after the append closes the line rather than deleting it, so it can be opened again
    // below.
    made.Reset();  // closed now that it is in the drawing
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, newId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(line->endPoint(), AcGePoint3d(2, 0, 0));
    line->close();
}

}  // namespace
