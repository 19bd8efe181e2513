#pragma once
// Block table records hold entities: model space, paper space and block
// definitions. The block table lists them.
#include "db/entity.h"
#include "db/idlistwalk.h"
#include "db/symboltables.h"

class AcDbBlockTableRecordIterator {
public:
    AcDbBlockTableRecordIterator(const std::vector<AcDbObjectId>* ids, bool atBeginning, bool skipDeleted);
    void start(bool atBeginning = true, bool skipDeleted = true) { walk_.start(*ids_, atBeginning, skipDeleted); }
    bool done() const { return walk_.done(*ids_); }
    void step(bool forward = true, bool skipDeleted = true) { walk_.step(*ids_, forward, skipDeleted); }
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const { return walk_.id(*ids_, id); }
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;
    Acad::ErrorStatus seek(AcDbObjectId id) { return walk_.seek(*ids_, id); }

private:
    const std::vector<AcDbObjectId>* ids_;
    cadhost::IdListWalk walk_;
};

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbBlockTableRecord)
    AcDbBlockTableRecord() = default;

    // Appends a new entity (in no database) at the end; the record must be in
    // a database and open for write. The entity gets the database's defaults
    // for the properties it has not set and stays open for write. A block
    // reference that would draw this block inside itself, its block this one
    // or one whose references lead to this one, is refused (eSelfReference).
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;

    AcGePoint3d origin() const { return origin_; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
    // Model space and paper space.
    bool isLayout() const;
    bool isAnonymous() const;
    // Whether references to the block may be taken apart (true unless set).
    bool explodable() const { return explodable_; }
    Acad::ErrorStatus setExplodable(bool explodable);

private:
    // The entities belong to the record's place in the database: clones and
    // cancel leave them alone, so appending stays cheap in large drawings.
    struct Entities {
        std::vector<AcDbObjectId> ids;
        Entities() = default;
        Entities(const Entities&) {}
        Entities& operator=(const Entities&) { return *this; }
    };
    Entities entities_;
    AcGePoint3d origin_;
    bool explodable_ = true;
};

class AcDbBlockTable : public cadhost::SymbolTableOf<AcDbBlockTableRecord> {
public:
    ACDB_DECLARE_MEMBERS(AcDbBlockTable)
    AcDbBlockTable() = default;
};
using AcDbBlockTableIterator = cadhost::SymbolTableIteratorOf<AcDbBlockTableRecord>;

#define ACDB_MODEL_SPACE L"*Model_Space"
#define ACDB_PAPER_SPACE L"*Paper_Space"
