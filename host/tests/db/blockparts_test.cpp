// What block references draw when their blocks reference themselves, directly
// or through others, or nest deeper than the host draws: nothing beyond, and
// no input crashes or hangs the host.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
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
using ::testing::Not;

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

// A drawing whose dimensions' blocks each hold a dimension drawn with the next
// block, in a chain of BLOCKS or, with CYCLE, back to the first.
std::string chainedDimensions(int blocks, bool cycle) {
    std::string dxf = "0\nSECTION\n2\nBLOCKS\n";
    int handle = 0x100;
    auto hex = [&] {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", ++handle);
        return std::string(buf);
    };
    auto dimension = [&](int block, int x) {
        return "0\nDIMENSION\n5\n" + hex() + "\n8\n0\n2\n*D" +
               std::to_string(block) + "\n10\n" + std::to_string(x) + "\n20\n0\n30\n0\n11\n" + std::to_string(x) +
               "\n21\n1\n31\n0\n70\n0\n";
    };
    for (int i = 0; i < blocks; ++i) {
        const std::string name = "*D" + std::to_string(i);
        dxf += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n1\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n";
        dxf += "0\nLINE\n5\n" + hex() + "\n8\n0\n10\n" + std::to_string(i) +
               "\n20\n0\n30\n0\n11\n" + std::to_string(i) + "\n21\n1\n31\n0\n";
        if (cycle || i + 1 < blocks) dxf += dimension((i + 1) % blocks, i);
        dxf += "0\nENDBLK\n8\n0\n";
    }
    return dxf + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + dimension(0, 0) + "0\nENDSEC\n0\nEOF\n";
}

// MOVE of a dimension moves its block's entities, and a dimension among them
// its own block's: a chain of 100000 such blocks overflowed the stack and one
// that leads back to its first block was refused, some entities moved twice.
// The blocks are moved once each, as deep as blocks are drawn.
TEST(ChainedDimensionBlocks, AMoveMovesEachBlockOnceAsDeepAsBlocksAreDrawn) {
    const struct {
        int blocks;
        bool cycle;
        const char* expected;  // where the lines of blocks *D0, *D2 and the last start
    } cases[] = {{100000, false, "100.0,50.0 102.0,50.0 99999.0,0.0"}, {3, true, "100.0,50.0 102.0,50.0 102.0,50.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        const std::string drawing = tempPath("chain.dxf"), saved = tempPath("moved.dxf");
        std::ofstream(drawing) << chainedDimensions(c.blocks, c.cycle);
        const HostRun r = runCadhost("--open " + drawing + " --save " + saved, "MOVE\nALL\n\n0,0\n100,50\n");
        ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
        EXPECT_THAT(r.out, Not(HasSubstr("could not be moved")));
        const std::string text = fileText(saved);
        std::string starts;
        for (const std::string& block : {std::string("*D0"), std::string("*D2"), "*D" + std::to_string(c.blocks - 1)}) {
            const size_t line = text.find("AcDbLine\n 10\n", text.find("AcDbBlockBegin\n  2\n" + block + "\n"));
            ASSERT_NE(line, std::string::npos) << block;
            std::istringstream groups(text.substr(line + 13, 60));
            std::string x, code, y;
            groups >> x >> code >> y;
            starts += (starts.empty() ? "" : " ") + x + "," + y;
        }
        EXPECT_EQ(starts, c.expected);
    }
}

}  // namespace
