// What block references draw when their blocks reference themselves, directly
// or through others, or nest deeper than the host draws: nothing beyond, and
// no input crashes or hangs the host.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "db/blockparts.h"
#include "db/blockreference.h"
#include "db/circle.h"
#include "db/ownedparts.h"
#include "db/slot.h"
#include "cadhostrun.h"
#include "drawingsession.h"

using ::testing::HasSubstr;

namespace {

const std::string kSelfReferencing = std::string(DXF_FILES_PATH) + "/self-referencing-blocks.dxf";

// Opened, selected by window, crossing and fence near the origin and at survey
// coordinates, zoomed, moved and saved twice: the second save is the first,
// and ezdxf reads the references and their blocks back (the mirrored
// reference's x in its own coordinates).
TEST(SelfReferencingBlocks, ADrawingOfThemIsSelectedZoomedMovedAndSaved) {
    const std::string saved = tempPath("out.dxf"), again = tempPath("again.dxf");
    const HostRun r = runCadhost("--open " + kSelfReferencing + " --save " + saved,
                                 "(ssget \"W\" (quote (5.0 5.0)) (quote (30.0 20.0)))\n"
                                 "(ssget \"C\" (quote (9.0 9.0)) (quote (11.0 11.0)))\n"
                                 "(ssget \"F\" (list (quote (5.0 10.0)) (quote (30.0 10.0))))\n"
                                 "ZOOM\nE\n"
                                 "(ssget \"C\" (quote (499990.0 3399990.0)) (quote (500010.0 3400010.0)))\n"
                                 "MOVE\nALL\n\n0,0\n1,1\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("4 found"));
    ASSERT_EQ(runCadhost("--open " + saved + " --save " + again).status, 0);
    EXPECT_EQ(fileText(saved), fileText(again));
    const HostRun checked = runShell(std::string("/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('") + saved +
                                     "'); print([e.dxf.name for e in d.blocks.get('A') if e.dxftype() == 'INSERT'], "
                                     "[e.dxf.insert.x for e in d.modelspace() if e.dxftype() == 'INSERT'])\" 2>&1");
    EXPECT_EQ(checked.out, "['A'] [11.0, 500001.0, 19.0]\n");
}

class BlockNesting : public DrawingSession {
protected:
    // A block NAME holding a circle of radius 1 at the origin.
    AcDbObjectId ring(const ACHAR* name) {
        return addBlock(name, {new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0)});
    }
    Acad::ErrorStatus append(AcDbObjectId block, AcDbObjectId referenced) {
        AcDbBlockTableRecord* record = nullptr;
        EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
        auto* reference = new AcDbBlockReference({1, 0, 0}, referenced);
        const Acad::ErrorStatus es = record->appendAcDbEntity(reference);
        if (es == Acad::eOk) reference->close();
        else delete reference;
        record->close();
        return es;
    }
};

// A plug-in appending a reference of a block into itself, or into a block
// the first one's references lead to, is refused; the drawing draws on.
TEST_F(BlockNesting, AReferenceThatWouldDrawABlockInsideItselfIsRefused) {
    const AcDbObjectId a = ring(L"A"), b = ring(L"B"), c = ring(L"C");
    EXPECT_EQ(append(a, a), Acad::eSelfReference);
    EXPECT_EQ(append(b, c), Acad::eOk);
    EXPECT_EQ(append(c, b), Acad::eSelfReference);
    EXPECT_EQ(append(a, b), Acad::eOk);
    const AcDbObjectId ref = add(new AcDbBlockReference({500000, 3400000, 0}, a));
    AcDbExtents box;
    EXPECT_EQ(cadhost::objectOf<AcDbEntity>(ref)->getGeomExtents(box), Acad::eOk);
    EXPECT_NEAR(box.maxPoint().x, 500003.0, 1e-6);
}

// A chain of 10000 blocks, each holding a circle and a reference of the next:
// a reference draws kMaxBlockNesting levels of it, explodes one level at a
// time down to them, and an explosion beyond gives nothing.
TEST_F(BlockNesting, ADeepChainIsDrawnToTheNestingLimit) {
    constexpr int kBlocks = 10000;
    std::vector<AcDbObjectId> blocks;
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(ring((L"B" + std::to_wstring(i)).c_str()));
    for (int i = 0; i + 1 < kBlocks; ++i) ASSERT_EQ(append(blocks[i], blocks[i + 1]), Acad::eOk);
    const AcDbObjectId ref = add(new AcDbBlockReference({500000, 3400000, 0}, blocks[0]));
    AcDbExtents box;
    ASSERT_EQ(cadhost::objectOf<AcDbEntity>(ref)->getGeomExtents(box), Acad::eOk);
    EXPECT_NEAR(box.maxPoint().x, 500000.0 + cadhost::kMaxBlockNesting, 1e-6);
    std::unique_ptr<AcDbEntity> part(static_cast<AcDbEntity*>(cadhost::objectOf<AcDbEntity>(ref)->clone()));
    unsigned levels = 0;
    for (;;) {
        cadhost::OwnedParts parts;
        ASSERT_EQ(cadhost::explodeOwned(*part, parts), Acad::eOk);
        if (parts.empty()) break;
        ++levels;
        ASSERT_EQ(parts.size(), 2u);
        part = std::move(parts[1]);
    }
    EXPECT_EQ(levels, cadhost::kMaxBlockNesting);
}

}  // namespace
