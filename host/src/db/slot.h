#pragma once
// The database's record of each object it holds, and the database's own
// state. Only the host's sources see these.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "db/database.h"
#include "db/handleindex.h"
#include "db/proxy.h"
#include "ge/point3d.h"
#include "ge/vector3d.h"

namespace cadhost {

class SpatialIndex;

// Every object has one, so it is kept small: what few objects have (persistent
// reactors, the state kept for cancel) is allocated when needed.
struct ObjectSlot {
    AcDbDatabase* db = nullptr;
    AcDbHandle handle;
    AcDbObjectId owner;
    // The object as it was at its write open, kept at the first change.
    std::unique_ptr<AcDbObject> saved;
    std::unique_ptr<AcDbVoidPtrArray> reactors;  // null while there are none
    static constexpr size_t kNoOrder = static_cast<size_t>(-1);
    size_t order = kNoOrder;  // position in the database's entity order
    // The object's entity name (ads_name) number: its place in the database's
    // slots, from 1. A handle may need 64 bits, more than a name slot holds on
    // a 32-bit build; this number never does.
    Adesk::LongPtr name = 0;
    int readers = 0;
    bool writer = false;
    bool erased = false;
    bool savedErased = false;
    std::unique_ptr<AcDbObject> object;  // last: destroyed first, while the rest is still valid

    bool isOpen() const { return readers > 0 || writer; }

    // What AcDbObject keeps private for the database.
    static ObjectSlot* of(const AcDbObject* obj) { return obj ? obj->link_.slot : nullptr; }
    static void link(AcDbObject* obj, ObjectSlot* slot) { obj->link_.slot = slot; }
    static void restore(AcDbObject* obj, const AcDbObject& saved) { obj->assignData(saved); }
    static void added(AcDbObject* obj) { obj->addedToDatabase(); }
    static void erasedChanged(AcDbObject* obj, bool erased) { obj->erasedChanged(erased); }
};

// Handles take all 64 bits, 0 being no handle. The last of them are kept for
// the markers the writer gives out (the ends of blocks and polylines): no new
// object takes them.
constexpr Adesk::UInt64 kLastHandle = ~Adesk::UInt64(0);
constexpr Adesk::UInt64 kMarkerHandles = Adesk::UInt64(1) << 20;
constexpr const char* kHandlesUsedUp = "The drawing's handles are used up: no object can be added to it";

struct DatabaseImpl {
    AcDbDatabase* self = nullptr;
    Adesk::LongPtr serial = 0;
    std::deque<ObjectSlot> slots;
    HandleIndex byHandle{slots};
    std::vector<ObjectSlot*> entityOrder;  // entities of model and paper space, as appended
    Adesk::UInt64 nextHandle = 1;  // 0 once the last handle is given out
    bool toldHandlesUsedUp = false;  // said once for a drawing
    bool handlesUsedUp() const { return nextHandle == 0 || nextHandle > kLastHandle - kMarkerHandles; }
    // While a drawing file is read, objects have no handle until the reader
    // gives them one (see the DXF reader), and byHandle holds them from then.
    bool reading = false;

    AcDbObjectId blockTable, dimStyleTable, layerTable, linetypeTable, textStyleTable, regAppTable, ucsTable,
        viewTable, viewportTable;
    AcDbObjectId namedObjects, groups;
    AcDbObjectId modelSpace, paperSpace;
    AcDbObjectId clayer, textstyle, byLayer, byBlock, continuous;

    // Entities written since the selection index last looked, while it keeps
    // one (an entity's vertices and attributes count as the entity).
    bool trackChanges = false;
    std::vector<ObjectSlot*> changed;
    std::shared_ptr<SpatialIndex> selectionIndex;  // made by the first selection

    // The blocks the dimensions are drawn with (gathered at the first
    // dimension appended after reading), those of them made for copies, and
    // the number the next anonymous dimension block's name is tried with.
    std::optional<std::set<AcDbObjectId>> dimensionBlocks;
    std::set<AcDbObjectId> madeDimensionBlocks;
    unsigned long long nextDimensionBlock = 1;

    // What a drawing file held that the host keeps without an object of its
    // own, to write it back: header variables it does not keep, the classes
    // section, the groups of table records, objects and entities that it
    // does not model (by object: an entity's material, a spline's other
    // flags), records it could not add (a second "*Active" viewport) and
    // tables it does not know, and the handles of the markers around a block's or a polyline's
    // entities (BLOCK and ENDBLK, or SEQEND) by their owner, and the
    // application groups (102) of objects the host models, extension
    // dictionaries included, by object.
    struct Kept {
        // The version ($ACADVER) and code page ($DWGCODEPAGE) the drawing is
        // saved in: R2000 and ANSI_1252 unless it was read from a file.
        std::string version = "AC1015", codePage = "ANSI_1252";
        // The bytes of the file's values that held bytes that are no text in
        // its encoding, by their text as read: written so while it is the same.
        std::unordered_map<std::string, std::string> rawValues;
        DxfGroups header;
        DxfGroups classes;
        std::unordered_map<const ObjectSlot*, DxfGroups> records;
        std::unordered_map<std::string, DxfGroups> tableExtras;
        DxfGroups unknownTables;
        DxfGroups unknownSections;
        std::unordered_map<const ObjectSlot*, std::pair<Adesk::UInt64, Adesk::UInt64>> markers;
        std::unordered_map<const ObjectSlot*, DxfGroups> appGroups;
        // The application groups and extended data of those markers, as read,
        // by their owner: [0] BLOCK or SEQEND, [1] ENDBLK.
        struct MarkerGroups {
            DxfGroups apps, xdata;
        };
        std::unordered_map<const ObjectSlot*, std::array<MarkerGroups, 2>> markerGroups;
        // The groups of a block's BLOCK record the host does not model (its
        // flags with the name they were read with, an external reference's
        // path, its description), by the block.
        std::unordered_map<const ObjectSlot*, DxfGroups> blockHeads;
        // The dictionary entries the file held as owned (360, not 350): the
        // dictionary and the entry.
        std::set<std::pair<const ObjectSlot*, const ObjectSlot*>> ownedEntries;
        // The objects the file gave no owner (no 330), written so while they have none.
        std::unordered_set<const ObjectSlot*> withoutOwner;
        // Points and vectors of an entity that the file gives in a form the
        // host converts (own coordinates, held in world coordinates; an
        // image's pixel vectors, held as its width and height): the file's
        // value of group CODE, the host's value made from it and what made
        // it (the normal, the image's size in pixels). The writer writes the
        // file's value back while the host's value and what made it are
        // still those, and converts again once either changed.
        struct AsRead {
            int code;
            AcGePoint3d file, held;
            AcGeVector3d by;
        };
        std::unordered_map<const ObjectSlot*, std::vector<AsRead>> asRead;
    } kept;
};

// Notes that the object of SLOT was open for write and may have changed.
void noteWritten(ObjectSlot& slot);

// eExcessiveItemCount when DB has no handle left for a new object (before the
// handles kept for markers); the command line is told why the first time.
Acad::ErrorStatus handleLeft(AcDbDatabase& db);
// Adds OBJ (in no database) to DB, owned by OWNER, under the next handle;
// open for write when LEAVEOPEN. Sub-objects follow through addedToDatabase.
AcDbObjectId addObject(AcDbDatabase& db, AcDbObject* obj, AcDbObjectId owner, bool leaveOpen);
// The nine symbol tables DB does not have yet, open for write.
void ensureTables(AcDbDatabase& db);
// The tables, standard records and dictionaries a drawing needs that DB does
// not have yet; what it makes stays open for write.
void completeDrawing(AcDbDatabase& db);
// The objects of DB that are open, in the order they entered it.
std::vector<ObjectSlot*> openSlots(const AcDbDatabase& db);
// Closes every object of DB that is open.
void closeAll(AcDbDatabase& db);
// Gives the object of ID the handle H, which no other object of its database has.
void setHandle(AcDbObjectId id, AcDbHandle h);
// The object of ID without opening it: for the host's own bookkeeping.
AcDbObject* objectOf(AcDbObjectId id);
template <class T>
T* objectOf(AcDbObjectId id) {
    return T::cast(objectOf(id));
}
// The databases alive, and the one an entity name's number names.
std::vector<AcDbDatabase*> openDatabases();
AcDbDatabase* databaseBySerial(Adesk::LongPtr serial);

void reportMisuse(const std::wstring& what);
Acad::ErrorStatus injectedOpenFailure(AcDbObjectId id);
Acad::ErrorStatus injectedEraseFailure(AcDbObjectId id);
Acad::ErrorStatus injectedAppendFailure();
Acad::ErrorStatus injectedDictionaryFailure();

// Names compared without regard to case.
std::wstring foldCase(const ACHAR* name);

}  // namespace cadhost
