/*
 * Each table keeps two views of its records: an id list in the order they were added, for
 * iteration, and a map from upper-case name to id, for lookup and the duplicate check. A record
 * reaches its table's index when its name changes. Iterators copy the id list and walk it with a
 * position object. The templates add record-typed lookup and iteration, and the macro at the end
 * stamps out eight concrete tables with a matching iterator alias for each.
 */
#pragma once
// The nine symbol tables and their records. Names are unique in a table and
// looked up without regard to case; records keep the order they were added in.
#include <map>
#include <string>

#include "db/color.h"
#include "db/idlistwalk.h"
#include "db/object.h"
#include "ge/point2d.h"
#include "ge/point3d.h"

// Holds only the name. Through the friendship declared in AcDbSymbolTable, the owning table's
// private renameRecord is within its reach, so the table's name index can follow a rename.
class AcDbSymbolTableRecord : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord)
    // A copy the caller frees with acutDelString.
    Acad::ErrorStatus getName(ACHAR*& name) const;
    Acad::ErrorStatus getName(const ACHAR*& name) const;
    // eInvalidInput for an empty name, eDuplicateRecordName when the record's
    // table holds another record of that name.
    Acad::ErrorStatus setName(const ACHAR* name);

private:
    std::wstring name_;
};

// The id vector is taken by value, so the iterator walks a snapshot: records added to the table
// after the iterator was made are not seen by it.
class AcDbSymbolTableIterator {
public:
    AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted);
    virtual ~AcDbSymbolTableIterator() = default;
    void start(bool atBeginning = true, bool skipDeleted = true) { walk_.start(ids_, atBeginning, skipDeleted); }
    bool done() const { return walk_.done(ids_); }
    void step(bool forward = true, bool skipDeleted = true) { walk_.step(ids_, forward, skipDeleted); }
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const { return walk_.id(ids_, id); }
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode, bool openErased = false) const;
    Acad::ErrorStatus seek(AcDbObjectId id) { return walk_.seek(ids_, id); }

private:
    std::vector<AcDbObjectId> ids_;
    // Holds only a position. Every call above hands it ids_, so walk_ and ids_ must stay together.
    cadhost::IdListWalk walk_;
};

namespace cadhost {

// The using-declaration keeps the base getRecord callable, because declaring a getRecord here
// would otherwise hide it under C++ name lookup.
template <class Record>
class SymbolTableIteratorOf : public AcDbSymbolTableIterator {
public:
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator;
    using AcDbSymbolTableIterator::getRecord;
    // On a failed getRecordId the status is returned before RECORD is assigned, so RECORD keeps
    // whatever the caller had in it and must not be read.
    Acad::ErrorStatus getRecord(Record*& record, AcDb::OpenMode mode, bool openErased = false) const {
        AcDbObjectId id;
        Acad::ErrorStatus es = getRecordId(id);
        if (es != Acad::eOk) return es;
        return acdbOpenObject(record, id, mode, openErased);
    }
};

}  // namespace cadhost

// Lookups go through byName_, while iteration and recordIds go through records_.
class AcDbSymbolTable : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTable)
    // eKeyNotFound when no record (no record that is not erased, unless
    // GETERASED) has that name.
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErased = false) const;
    Acad::ErrorStatus getAt(const ACHAR* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                            bool openErased = false) const;
    bool has(const ACHAR* name) const;
    // Looks the record up by id rather than by name, so an id can be tested without knowing its
    // record's name.
    bool has(AcDbObjectId id) const;
    // Adds a new record to the table, which must be in a database and open for
    // write; the record stays open for write. eWrongObjectType for a record of
    // another table, eDuplicateRecordName for a name in use.
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    // A table typed by record gets its own overload of this in SymbolTableOf, which hands out the
    // typed iterator.
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;

protected:
    // Protected so the SymbolTableOf template can give its iterators the same ordered id list.
    const std::vector<AcDbObjectId>& recordIds() const { return records_; }

private:
    // Lets a record's setName reach the private renameRecord.
    friend class AcDbSymbolTableRecord;
    // The class of the records this table holds.
    virtual AcRxClass* recordClass() const = 0;
    // A record's name changes: the index follows. eDuplicateRecordName when
    // another live record has the new name.
    Acad::ErrorStatus renameRecord(AcDbObjectId id, const std::wstring& oldName, const std::wstring& newName);

    // Record ids in the order add received them.
    std::vector<AcDbObjectId> records_;
    // One id per key, so "Walls" and "WALLS" both map to "WALLS". Setting one of those names while
    // a record of the other name is live yields eDuplicateRecordName.
    std::map<std::wstring, AcDbObjectId> byName_;  // by upper-case name
};

namespace cadhost {

// Base of each table the macro below generates; Record fixes the record type for getAt, the
// iterator and recordClass.
template <class Record>
class SymbolTableOf : public AcDbSymbolTable {
public:
    using Iterator = SymbolTableIteratorOf<Record>;
    using AcDbSymbolTable::getAt;
    using AcDbSymbolTable::newIterator;
    Acad::ErrorStatus getAt(const ACHAR* name, Record*& record, AcDb::OpenMode mode, bool openErased = false) const {
        // RECORD is nulled first, so any failure, including eKeyNotFound, leaves the caller
        // holding null.
        record = nullptr;
        AcDbObjectId id;
        // OPENERASED doubles as the getErased flag, so an erased record is both found and opened
        // only when the caller asks for erased ones.
        Acad::ErrorStatus es = getAt(name, id, openErased);
        return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
    }
    Acad::ErrorStatus newIterator(Iterator*& it, bool atBeginning = true, bool skipDeleted = true) const {
        // The iterator gets its own copy of the ids. It is allocated with new and always reported
        // as eOk; the caller deletes it.
        it = new Iterator(recordIds(), atBeginning, skipDeleted);
        return Acad::eOk;
    }

private:
    // Record::desc() supplies the record class, so no generated table has to override recordClass
    // itself.
    AcRxClass* recordClass() const override { return Record::desc(); }
};

}  // namespace cadhost

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbLayerTableRecord)
    AcDbLayerTableRecord() = default;
    bool isOff() const { return off_; }
    Acad::ErrorStatus setIsOff(bool off);
    bool isFrozen() const { return frozen_; }
    Acad::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const { return locked_; }
    Acad::ErrorStatus setIsLocked(bool locked);
    AcCmColor color() const { return color_; }
    Acad::ErrorStatus setColor(const AcCmColor& color);
    AcDbObjectId linetypeObjectId() const { return linetype_; }
    Acad::ErrorStatus setLinetypeObjectId(AcDbObjectId id);
    AcDb::LineWeight lineWeight() const { return lineWeight_; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);

private:
    bool off_ = false;
    bool frozen_ = false;
    bool locked_ = false;
    // The default colour is index 7, set through setColorIndex inside an immediately called lambda
    // so the member can still be initialised in place.
    AcCmColor color_ = [] { AcCmColor c; c.setColorIndex(7); return c; }();
    // Null until a linetype is set.
    AcDbObjectId linetype_;
    AcDb::LineWeight lineWeight_ = AcDb::kLnWtByLwDefault;
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbTextStyleTableRecord)
    AcDbTextStyleTableRecord() = default;
    // 0: the height is asked when text is made.
    double textSize() const { return textSize_; }
    Acad::ErrorStatus setTextSize(double size);
    // The width factor.
    double xScale() const { return xScale_; }
    Acad::ErrorStatus setXScale(double scale);
    double obliquingAngle() const { return obliquingAngle_; }
    Acad::ErrorStatus setObliquingAngle(double angle);
    // Hands out a pointer into the record's own string, so it stays usable only while fileName_ is
    // unchanged and the record lives.
    Acad::ErrorStatus fileName(const ACHAR*& name) const { name = fileName_.c_str(); return Acad::eOk; }
    Acad::ErrorStatus setFileName(const ACHAR* name);
    // The pointer is into bigFont_, which holds an empty string until a big font file is set.
    Acad::ErrorStatus bigFontFileName(const ACHAR*& name) const { name = bigFont_.c_str(); return Acad::eOk; }
    Acad::ErrorStatus setBigFontFileName(const ACHAR* name);

private:
    double textSize_ = 0.0;
    double xScale_ = 1.0;
    double obliquingAngle_ = 0.0;
    std::wstring fileName_;
    std::wstring bigFont_;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbLinetypeTableRecord)
    AcDbLinetypeTableRecord() = default;
    // The pointer is into comments_, so setComments or deleting the record leaves it dangling.
    Acad::ErrorStatus comments(const ACHAR*& text) const { text = comments_.c_str(); return Acad::eOk; }
    Acad::ErrorStatus setComments(const ACHAR* text);

private:
    std::wstring comments_;
};

// Carries nothing beyond the name.
class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbRegAppTableRecord)
    AcDbRegAppTableRecord() = default;
};

class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbDimStyleTableRecord)
    AcDbDimStyleTableRecord() = default;
};

class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbUCSTableRecord)
    AcDbUCSTableRecord() = default;
    AcGePoint3d origin() const { return origin_; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
    AcGeVector3d xAxis() const { return xAxis_; }
    AcGeVector3d yAxis() const { return yAxis_; }
    // Both axes are set in one call.
    Acad::ErrorStatus setAxes(const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);

private:
    AcGePoint3d origin_;
    // With the defaults, the UCS matches the world axes at the origin.
    AcGeVector3d xAxis_ = AcGeVector3d::kXAxis;
    AcGeVector3d yAxis_ = AcGeVector3d::kYAxis;
};

// A saved view or a viewport: the centre and size of what it shows.
class AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord {
public:
    // Declared with ACRX_DECLARE_MEMBERS, unlike the concrete records, and serves as the shared
    // base of the view and viewport records.
    ACRX_DECLARE_MEMBERS(AcDbAbstractViewTableRecord)
    AcGePoint2d centerPoint() const { return center_; }
    Acad::ErrorStatus setCenterPoint(const AcGePoint2d& center);
    double height() const { return height_; }
    Acad::ErrorStatus setHeight(double height);
    double width() const { return width_; }
    Acad::ErrorStatus setWidth(double width);
    AcGePoint3d target() const { return target_; }
    Acad::ErrorStatus setTarget(const AcGePoint3d& target);
    Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
    Acad::ErrorStatus setViewTwist(double angle);
    double lensLength() const { return lensLength_; }
    Acad::ErrorStatus setLensLength(double length);
    double frontClipDistance() const { return frontClip_; }
    Acad::ErrorStatus setFrontClipDistance(double distance);
    Acad::ErrorStatus setBackClipDistance(double distance);
    Acad::ErrorStatus setPerspectiveEnabled(bool enabled);
    bool frontClipEnabled() const { return frontClipOn_; }
    Acad::ErrorStatus setFrontClipEnabled(bool enabled);
    Acad::ErrorStatus setBackClipEnabled(bool enabled);
    bool frontClipAtEye() const { return frontClipAtEye_; }
    Acad::ErrorStatus setFrontClipAtEye(bool atEye);

private:
    AcGePoint2d center_;
    double height_ = 1.0;
    double width_ = 1.0;
    AcGePoint3d target_;
    // By default the view looks along +Z.
    AcGeVector3d viewDirection_{0, 0, 1};
    double viewTwist_ = 0.0;
    double lensLength_ = 50.0;
    double frontClip_ = 0.0;
    double backClip_ = 0.0;
    bool perspective_ = false;
    bool frontClipOn_ = false;
    bool backClipOn_ = false;
    // The front clip starts at the eye, even though front clipping itself starts disabled.
    bool frontClipAtEye_ = true;
};

class AcDbViewTableRecord : public AcDbAbstractViewTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbViewTableRecord)
    AcDbViewTableRecord() = default;
    bool isPaperspaceView() const { return paperspace_; }
    Acad::ErrorStatus setIsPaperspaceView(bool paperspace);

private:
    bool paperspace_ = false;
};

class AcDbViewportTableRecord : public AcDbAbstractViewTableRecord {
public:
    ACDB_DECLARE_MEMBERS(AcDbViewportTableRecord)
    AcDbViewportTableRecord() = default;
};

class AcDbBlockTableRecord;

// For example, CADHOST_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord) declares AcDbLayerTable
// over SymbolTableOf<AcDbLayerTableRecord>, and AcDbLayerTableIterator as
// SymbolTableIteratorOf<AcDbLayerTableRecord>.
#define CADHOST_SYMBOL_TABLE(TABLE, RECORD)               \
    class TABLE : public cadhost::SymbolTableOf<RECORD> { \
    public:                                               \
        ACDB_DECLARE_MEMBERS(TABLE)                       \
        TABLE() = default;                                \
    };                                                    \
    using TABLE##Iterator = cadhost::SymbolTableIteratorOf<RECORD>;

// Eight tables are generated here. The #undef that follows keeps the macro from leaking into files
// that include this header.
CADHOST_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord)
CADHOST_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord)
CADHOST_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord)
CADHOST_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord)
CADHOST_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord)
CADHOST_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord)
CADHOST_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord)
CADHOST_SYMBOL_TABLE(AcDbViewportTable, AcDbViewportTableRecord)
#undef CADHOST_SYMBOL_TABLE
