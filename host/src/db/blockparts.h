#pragma once
// Entities made of a block's contents (block references, dimensions): copies
// of a block's entities, and the extents of the parts an entity explodes into.
#include <memory>

#include "db/entity.h"

namespace cadhost {

// How many levels of blocks a block reference or dimension of a drawing
// draws: its block's entities are the first level, those of a reference in
// that block the second, and a reference nested deeper draws nothing further.
// Each level followed in (extents, intersections, selections, a plug-in's
// trimming) costs the stack about half a kilobyte to a kilobyte in a release
// build, several times that under the sanitizers; 64 levels keep it far
// within any thread's stack, and drawings nest a few.
inline constexpr unsigned kMaxBlockNesting = 64;

// A level of what a block reference or dimension draws: the block whose
// entities its parts are, and the level the one drawing it lies at. Every
// part carries its level, so that whatever follows references into their
// blocks through parts (extents, explosions exploded in turn, intersections,
// selections, a plug-in's own) stops where a block would be drawn inside
// itself or too deep.
struct BlockLevel {
    AcDbObjectId block;
    std::shared_ptr<const BlockLevel> outer;  // null at the first level
    unsigned depth = 1;

    // The level of the parts of BLOCK that OWNER draws; null when it draws
    // none: when OWNER is itself a part drawn from BLOCK at some level (a
    // block that references itself, directly or through others, has its
    // entities drawn once and its reference to itself draws nothing), or
    // lies kMaxBlockNesting levels deep.
    static std::shared_ptr<const BlockLevel> inside(const AcDbEntity& owner, AcDbObjectId block);
    // PART is made at LEVEL.
    static void place(AcDbEntity& part, std::shared_ptr<const BlockLevel> level) { part.drawnFrom_ = std::move(level); }
    // STANDIN, made to stand for ENTITY, lies at its level.
    static void standFor(AcDbEntity& standIn, const AcDbEntity& entity) { standIn.drawnFrom_ = entity.drawnFrom_; }
};

// Whether a reference of block FROM draws block TO through the live
// references of the blocks it holds (FROM itself included).
bool blockDraws(AcDbObjectId from, AcDbObjectId to);

// The block of DB named NAME (UTF-8), or null; ERASEDTOO finds an erased one.
AcDbObjectId blockNamed(AcDbDatabase& db, const std::string& name, bool erasedToo = false);
// Whether a reference draws ENTITY of its block: all but an attribute
// definition that is not constant (the reference's attribute shows it).
bool drawnInReference(const AcDbEntity& entity);
// The box of what BLOCK's entities draw under XFORM for OWNER: each
// entity's transformed copy's, or where one cannot follow XFORM, the box of
// its own extents under XFORM; eInvalidExtents when none has extents or
// OWNER draws nothing of BLOCK (BlockLevel::inside).
Acad::ErrorStatus placedBlockExtents(const AcDbEntity& owner, AcDbObjectId block, const AcGeMatrix3d& xform,
                                     AcDbExtents& extents);
// Copies of the live entities of BLOCK under XFORM, appended to OUT: parts
// of OWNER, none when it draws nothing of BLOCK (BlockLevel::inside); with
// no OWNER, copies the drawing takes in whole (a dimension's own block).
Acad::ErrorStatus copyBlockEntities(const AcDbEntity* owner, AcDbObjectId block, const AcGeMatrix3d& xform,
                                   AcDbVoidPtrArray& out);
// The extents of the entities ENTITY explodes into.
Acad::ErrorStatus extentsOfParts(const AcDbEntity& entity, AcDbExtents& extents);

}  // namespace cadhost
