// The drawing writer: ASCII DXF of R2000 to 2018, in the version and code page
// the drawing was read in.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/wformat.h"
#include "cadhost/resbufs.h"
#include "db/blockreference.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/line.h"
#include "db/planargeometry.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/proxy.h"
#include "db/rasterimage.h"
#include "db/slot.h"
#include "db/spline.h"
#include "db/symboltables.h"
#include "db/text.h"
#include "dxf/drawing.h"
#include "dxf/dxfpairs.h"
#include "dxf/entitykinds.h"
#include "dxf/records.h"
#include "db/owniterators.h"
#include "ed/viewwindow.h"
#include "ge/fitpoints.h"
#include "lisp/ownedchain.h"

namespace cadhost::dxf {
namespace {

// When objectOf gives no symbol table record for ID (a null id, or an object of another kind),
// getName is never called and the name written is the empty string.
std::wstring nameOf(AcDbObjectId id) {
    auto* record = objectOf<AcDbSymbolTableRecord>(id);
    const ACHAR* name = L"";
    if (record) record->getName(name);
    return name;
}

// Walks the database once, in the order a DXF file holds its sections, and builds the text in
// out_, which goes to the sink in pieces. For each entity it also tracks the groups kept from the
// read, split into runs by subclass marker, so each run can be written back under the subclass it
// came from. A Writer serves one call of write.
class Writer {
public:
    // The encoder takes the version and code page kept from the read, so text outside ASCII goes
    // out as it came in. Twice kPiece is reserved because code() flushes only once out_ has
    // reached kPiece, so the buffer can run past it by one group.
    Writer(AcDbDatabase& db, const SysVarTable& sysvars, const DrawingSink& sink)
        : db_(db), d_(db.impl()), sysvars_(sysvars), sink_(sink),
          encode_(FileFormat{d_.kept.version, d_.kept.codePage}, d_.kept.rawValues) {
        out_.reserve(2 * kPiece);
    }

    // The file to the sink; false when the sink stops it, or with ERROR when
    // the drawing holds a number that is not finite, which no reader reads,
    // or has no handles left for its markers.
    bool write(std::string& error) {
        // The markers first: the header holds the next handle.
        giveMarkers();
        // The sections follow the order of a DXF file. A SinkStopped thrown by flush() from any
        // depth ends the walk here. A fault noted in unreadable_ does not stop it.
        try {
            header();
            section("CLASSES");
            raw(d_.kept.classes);
            endSection();
            tables();
            blocks();
            section("ENTITIES");
            entitiesOf(d_.modelSpace);
            entitiesOf(d_.paperSpace);
            endSection();
            objects();
            raw(d_.kept.unknownSections);
            text(0, "EOF");
            // The last flush sends whatever is left, even when it is shorter than kPiece or empty.
            flush();
        } catch (const SinkStopped&) {
            return false;
        }
        // The sink has by now received the whole file. Only the first fault recorded by real() or
        // newHandle() is reported, and the result is still false.
        if (!unreadable_.empty()) {
            error = unreadable_;
            return false;
        }
        return true;
    }

private:
    // ---- groups ----

    // The file goes to the sink in pieces of about this size.
    static constexpr size_t kPiece = 1 << 16;
    // Thrown only by flush() when the sink returns false, and caught only in write(), so that any
    // group writer can stop the walk.
    struct SinkStopped {};
    // Hands out_ to the sink and empties it. The sink sees the buffered text in the order it was
    // written.
    void flush() {
        if (!sink_(out_)) throw SinkStopped{};
        out_.clear();
    }

    // The size check comes before the code is written, so a flush always falls between two groups
    // and no code is ever split from its value. Codes are right-aligned in three columns: 8 is
    // written as "  8", while 100 and 1071 get no padding.
    void code(int c) {
        if (out_.size() >= kPiece) flush();
        char buf[12];
        auto r = std::to_chars(buf, buf + sizeof buf, c);
        const size_t n = static_cast<size_t>(r.ptr - buf);
        if (n < 3) out_.append(3 - n, ' ');
        out_.append(buf, n);
        out_ += '\n';
    }
    // Narrow text goes out byte for byte, without the encoder. Callers use it for ASCII names,
    // digits and text already in file form.
    void text(int c, std::string_view v) {
        code(c);
        out_ += v;
        out_ += '\n';
    }
    // Wide text passes through the encoder into the code page the file was read in.
    void text(int c, std::wstring_view v) {
        code(c);
        encode_.append(v, out_);
        out_ += '\n';
    }
    void text(int c, const std::wstring& v) { text(c, std::wstring_view(v)); }
    // A null pointer is written as an empty value, so callers can pass the outputs of getter calls
    // that may have left them null.
    void text(int c, const wchar_t* v) { text(c, std::wstring_view(v ? v : L"")); }
    // The integer goes out in plain decimal through the narrow text path, for example -1 becomes
    // "-1".
    void integer(int c, long long v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        text(c, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    }
    // A value that is not finite is still written, so the file keeps its shape. Only the first one
    // is recorded, and where_ names the header variable or record it belongs to.
    void real(int c, double v) {
        if (!std::isfinite(v) && unreadable_.empty())
            unreadable_ = "the drawing holds a number that is not finite (group " + std::to_string(c) + " of " + where_ +
                          "), which no reader reads";
        char buf[32];
        // std::to_chars without a precision gives the shortest text that reads back to the same
        // double.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
        code(c);
        out_ += s;
        // A ".0" is added only when the text has no '.', 'e' or 'n': 2 becomes "2.0", 1e+20 stays
        // as it is, and "inf" and "nan" get nothing because they contain 'n'.
        if (s.find_first_of(".en") == std::string_view::npos) out_ += ".0";
        out_ += '\n';
    }
    // An angle in radians, written in degrees as it was read.
    void angle(int c, double radians) {
        // A non-finite angle goes through real(), so that the fault is recorded. degreesText would
        // not record it.
        if (!std::isfinite(radians)) return real(c, radians);
        text(c, degreesText(radians));
    }
    void handle(int c, Adesk::UInt64 h) { text(c, handleText(h)); }
    // A null id is written as handle 0, which handleText gives as "0".
    void handle(int c, AcDbObjectId id) { handle(c, id.isNull() ? 0 : static_cast<Adesk::UInt64>(id.handle())); }
    // The x, y and z of a point take groups C, C+10 and C+20, for example 10, 20 and 30, or 11, 21
    // and 31.
    void point(int c, const AcGePoint3d& p) {
        real(c, p.x);
        real(c + 10, p.y);
        real(c + 20, p.z);
    }
    void vector(int c, const AcGeVector3d& v) { point(c, AcGePoint3d(v.x, v.y, v.z)); }
    // The owner of OBJ: none for an object the file gave none, while it has none.
    void owner(const AcDbObject* obj) {
        // Group 330 is left out only while the object still has no owner and the read recorded it
        // as having had none. An object that has gained an owner writes it, and any other null
        // owner is written as "0".
        if (obj->ownerId().isNull() && d_.kept.withoutOwner.count(obj->objectId().slot())) return;
        handle(330, obj->ownerId());
    }
    // Group C of the entity being written, which the host holds as HELD,
    // made by BY from what the file gave: that as read while HELD and BY are
    // the ones it made, else CONVERTED.
    void asRead(int c, const AcGePoint3d& held, const AcGeVector3d& by, const AcGePoint3d& converted) {
        // The comparison is exact on every axis. A point moved by any amount, or a new normal or
        // pixel size, falls back to CONVERTED.
        const auto same = [](const auto& a, const auto& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        const auto kept = d_.kept.asRead.find(keptEntity_->objectId().slot());
        if (kept != d_.kept.asRead.end())
            for (const DatabaseImpl::Kept::AsRead& k : kept->second)
                if (k.code == c && same(k.held, held) && same(k.by, by)) return point(c, k.file);
        point(c, converted);
    }
    // A point of the entity being written in its own coordinate system (the
    // plane of NORMAL), from WORLD.
    void ownPoint(int c, const AcGePoint3d& world, const AcGeVector3d& normal) {
        // Here BY is the normal. A circle's centre, for example, goes back to the value in the
        // file while both the centre and the normal are as they were read.
        asRead(c, world, normal, cadhost::ownPointOf(world, normal));
    }
    void normal(const AcGeVector3d& v) {
        // Groups 210, 220 and 230 are left out for the default extrusion (0,0,1), and written for
        // any other normal.
        if (v != AcGeVector3d::kZAxis) vector(210, v);
    }
    // A value kept as read: its text outside ASCII is encoded as all text
    // is, its escapes as read.
    void keptText(int c, const std::string& utf8) {
        // Text is ASCII when no byte has its high bit set. Such text goes out unchanged. Any other
        // text is decoded from UTF-8 and encoded with the encoder's third argument set.
        const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char ch) { return (ch & 0x80) == 0; });
        if (ascii) return text(c, utf8);
        code(c);
        encode_.append(cadhost::fromUtf8(utf8), out_, true);
        out_ += '\n';
    }
    // Each group is written in the order stored, through keptText.
    void raw(const DxfGroups& groups) {
        for (const DxfGroup& g : groups) keptText(g.code, g.value);
    }
    void section(const char* name) {
        text(0, "SECTION");
        text(2, name);
    }
    void endSection() { text(0, "ENDSEC"); }

    // The next handle, which after the last one is 0: none is left.
    Adesk::UInt64 newHandle() {
        if (d_.nextHandle != 0) return d_.nextHandle++;
        if (unreadable_.empty()) unreadable_ = "the drawing has no handle left for the ends of its blocks and polylines";
        return 0;
    }

    // ---- header ----

    void header() {
        // $ACADVER and $DWGCODEPAGE come first and are taken from the read. $HANDSEED comes from
        // nextHandle, which is why write() runs giveMarkers before header().
        section("HEADER");
        text(9, "$ACADVER");
        text(1, d_.kept.version);
        text(9, "$DWGCODEPAGE");
        text(3, d_.kept.codePage);
        text(9, "$HANDSEED");
        handle(5, d_.nextHandle ? d_.nextHandle : kLastHandle);  // every handle used: the last, not 0
        text(9, "$CLAYER");
        text(8, nameOf(db_.clayer()));
        text(9, "$TEXTSTYLE");
        text(7, nameOf(db_.textstyle()));
        // Each saved variable is looked up in the table and written with its fixed group code. A
        // value of type RTREAL goes through real(); any other type is written as an integer.
        // where_ names the variable, so that a non-finite value can be reported.
        for (const SavedSysVar& v : savedSysVars()) {
            const SysVarValue* value = sysvars_.find(v.name);
            where_ = "$" + cadhost::toUtf8(v.name);
            text(9, where_);
            if (value->type == RTREAL) real(v.code, value->real);
            else integer(v.code, value->integer);
        }
        // Header variables the host does not model follow, as read.
        raw(d_.kept.header);
        endSection();
    }

    // ---- tables ----

    void tables() {
        section("TABLES");
        // Tables are written in tableKinds() order. Tables the host does not know follow, as read.
        for (const TableKind& kind : tableKinds()) table(kind);
        raw(d_.kept.unknownTables);
        endSection();
    }

    // The ids are collected before anything is written, so that a table can give its record count
    // in group 70 ahead of its records.
    std::vector<AcDbObjectId> recordsOf(AcDbObjectId tableId) {
        std::vector<AcDbObjectId> ids;
        for (auto it = newRecordIterator(*objectOf<AcDbSymbolTable>(tableId)); !it->done(); it->step()) {
            AcDbObjectId id;
            it->getRecordId(id);
            ids.push_back(id);
        }
        return ids;
    }

    void table(const TableKind& kind) {
        // A pointer to member: each TableKind names the DatabaseImpl field that holds its table's
        // id.
        const AcDbObjectId tableId = d_.*kind.table;
        const std::vector<AcDbObjectId> records = recordsOf(tableId);
        text(0, "TABLE");
        text(2, kind.name);
        handle(5, tableId);
        appGroups(tableId);
        reactors(objectOf(tableId));
        // A symbol table always writes owner "0".
        text(330, "0");
        text(100, "AcDbSymbolTable");
        integer(70, static_cast<long long>(records.size()));
        // Only the DIMSTYLE table carries a second subclass marker, and it comes after the count.
        if (kind.name == "DIMSTYLE") text(100, "AcDbDimStyleTable");
        for (AcDbObjectId id : records) record(kind, tableId, id);
        // Groups kept from the end of the table, after its records, go just before ENDTAB.
        auto extras = d_.kept.tableExtras.find(std::string(kind.name));
        if (extras != d_.kept.tableExtras.end()) raw(extras->second);
        text(0, "ENDTAB");
    }

    void record(const TableKind& table, AcDbObjectId tableId, AcDbObjectId id) {
        const std::string_view kind = table.name;
        // where_ holds the record kind and handle, for example "LAYER 1F", so that a non-finite
        // value can be traced to its record.
        where_ = std::string(kind) + " " + hex(id);
        text(0, kind);
        // handleCodeOf gives 105 for DIMSTYLE and 5 for every other kind.
        handle(handleCodeOf(kind), id);
        appGroups(id);
        AcDbObject* obj = objectOf(id);
        reactors(obj);
        handle(330, tableId);
        text(100, "AcDbSymbolTableRecord");
        text(100, table.recordMarker);
        text(2, nameOf(id));
        const DxfGroups* kept = keptOf(id);
        const bool hasKept = kept != nullptr;
        if (auto* layer = AcDbLayerTableRecord::cast(obj)) {
            // The file's other flags (frozen in new viewports...) as read.
            integer(70, (keptInteger(kept, 70) & ~5) | (layer->isFrozen() ? 1 : 0) | (layer->isLocked() ? 4 : 0));
            // A layer that is off writes its colour index as negative: index 3 becomes -3.
            integer(62, layer->isOff() ? -layer->color().colorIndex() : layer->color().colorIndex());
            // A layer with no linetype is written with the name of the record d_.continuous.
            text(6, nameOf(layer->linetypeObjectId().isNull() ? d_.continuous : layer->linetypeObjectId()));
            integer(370, layer->lineWeight());
        } else if (auto* style = AcDbTextStyleTableRecord::cast(obj)) {
            const ACHAR* font = nullptr;
            const ACHAR* bigFont = nullptr;
            style->fileName(font);
            style->bigFontFileName(bigFont);
            // The flags are kept whole from the read. A style with no kept groups writes 0.
            integer(70, keptInteger(kept, 70));  // vertical, a shape file... as read
            real(40, style->textSize());
            real(41, style->xScale());
            angle(50, style->obliquingAngle());
            text(3, font);
            text(4, bigFont);
            // A style that was never read has no kept groups, so groups 71 and 42, which would
            // otherwise come from them, are given fixed values.
            if (!hasKept) {
                integer(71, 0);
                real(42, 2.5);
            }
        } else if (auto* linetype = AcDbLinetypeTableRecord::cast(obj)) {
            const ACHAR* comments = nullptr;
            linetype->comments(comments);
            text(3, comments);
            // As for styles: only a linetype with no kept groups gets these fixed groups, because
            // a read one carries its own among the kept groups.
            if (!hasKept) {
                integer(70, 0);
                integer(72, 65);
                integer(73, 0);
                real(40, 0.0);
            }
        } else if (auto* vport = AcDbViewportTableRecord::cast(obj)) {
            activeView(vport, hasKept);
        } else if (auto* view = AcDbViewTableRecord::cast(obj)) {
            real(10, view->centerPoint().x);
            real(20, view->centerPoint().y);
            real(40, view->height());
            real(41, view->width());
        } else if (auto* ucs = AcDbUCSTableRecord::cast(obj)) {
            point(10, ucs->origin());
            vector(11, ucs->xAxis());
            vector(12, ucs->yAxis());
        }
        // The kept groups follow the modelled ones. For a layer or a style the kept 70 is skipped,
        // because it was merged into the 70 written above. Every other kind writes its kept 70 as
        // read.
        if (hasKept) {
            const bool flagsWritten = kind == "LAYER" || kind == "STYLE";
            for (const DxfGroup& g : *kept)
                if (!(flagsWritten && g.code == 70)) keptText(g.code, g.value);
        } else if (kind == "APPID" || kind == "DIMSTYLE" || kind == "VIEW" || kind == "UCS") {
            integer(70, 0);
        }
    }

    // The groups kept for the object of ID, or null.
    const DxfGroups* keptOf(AcDbObjectId id) const {
        // Kept groups are keyed by the object's slot.
        auto kept = d_.kept.records.find(id.slot());
        return kept == d_.kept.records.end() ? nullptr : &kept->second;
    }
    // The first group with CODE. It is null when GROUPS is null or holds no such group.
    static const DxfGroup* groupIn(const DxfGroups* groups, int code) {
        if (!groups) return nullptr;
        auto g = std::find_if(groups->begin(), groups->end(), [code](const DxfGroup& k) { return k.code == code; });
        return g == groups->end() ? nullptr : &*g;
    }
    // The integer of group CODE among GROUPS; 0 without one.
    static int keptInteger(const DxfGroups* groups, int code) {
        const DxfGroup* g = groupIn(groups, code);
        int value = 0;
        // A leading '+' is skipped because std::from_chars does not accept one, so "+4" reads as
        // 4. Text that from_chars cannot read, or a value too large for an int, leaves 0.
        if (g) std::from_chars(g->value.data() + (g->value.rfind('+', 0) == 0 ? 1 : 0), g->value.data() + g->value.size(), value);
        return value;
    }

    // A viewport: the one named *Active shows the current view.
    void activeView(const AcDbViewportTableRecord* vport, bool hasKept) {
        // The aspect is width over height, and 1 when the height is not positive.
        double cx = vport->centerPoint().x, cy = vport->centerPoint().y, height = vport->height();
        double aspect = vport->height() > 0.0 ? vport->width() / vport->height() : 1.0;
        const ACHAR* name = nullptr;
        vport->getName(name);
        // The name is compared after foldCase, so the *ACTIVE viewport is found in any letter
        // case. It takes its centre and height from the current view held in the system variables,
        // and its aspect from the screen when screenAspect gives one.
        if (foldCase(name) == L"*ACTIVE") {
            const ViewChange view = viewOf(sysvars_);
            cx = view.centerX;
            cy = view.centerY;
            height = view.height;
            if (!screenAspect(sysvars_, aspect)) aspect = 1.0;
        }
        real(12, cx);
        real(22, cy);
        real(40, height);
        real(41, aspect);
        // A read viewport ends here, because its other groups follow from the kept groups in
        // record(). Only a new one gets the fixed set below.
        if (hasKept) return;
        integer(70, 0);
        point(10, AcGePoint3d(0, 0, 0));
        point(11, AcGePoint3d(1, 1, 0));
        point(13, AcGePoint3d(0, 0, 0));
        point(14, AcGePoint3d(10, 10, 0));
        point(15, AcGePoint3d(10, 10, 0));
        point(16, AcGePoint3d(0, 0, 1));
        point(17, AcGePoint3d(0, 0, 0));
        real(42, 50.0);
        real(43, 0.0);
        real(44, 0.0);
        real(50, 0.0);
        real(51, 0.0);
        // Of groups 71 to 78, 72 gets 100, 73 and 74 get 1, and the rest get 0.
        for (int c : {71, 72, 73, 74, 75, 76, 77, 78}) integer(c, c == 72 ? 100 : c == 73 || c == 74 ? 1 : 0);
    }

    // ---- blocks ----

    // ---- markers ----

    // The handles of the BLOCK and ENDBLK records of a block, and of the
    // SEQEND closing an entity's vertices or attributes, given out on the
    // first save, in the order the file holds them.
    void giveMarkers() {
        // Block records are visited in table order, then model space and paper space, which
        // matches the order the file holds BLOCK, ENDBLK and SEQEND records. The layouts get their
        // SEQEND handles with the ENTITIES section, not here. The handles are stored in
        // d_.kept.markers, so a later save reuses them.
        for (AcDbObjectId id : recordsOf(d_.blockTable)) {
            blockMarkers(id);
            if (!objectOf<AcDbBlockTableRecord>(id)->isLayout()) seqendsOf(id);
        }
        seqendsOf(d_.modelSpace);
        seqendsOf(d_.paperSpace);
    }
    // A marker of 0 has not been given yet. If newHandle has run out, it stays 0 and is asked for
    // again on the next call.
    std::pair<Adesk::UInt64, Adesk::UInt64>& blockMarkers(AcDbObjectId id) {
        auto& markers = d_.kept.markers[id.slot()];
        if (!markers.first) markers.first = newHandle();
        if (!markers.second) markers.second = newHandle();
        return markers;
    }
    // A SEQEND shares the markers map, keyed by the owning entity's slot, and uses only the first
    // handle.
    Adesk::UInt64 seqendMarker(const AcDbEntity* owner) {
        auto& marker = d_.kept.markers[owner->objectId().slot()];
        if (!marker.first) marker.first = newHandle();
        return marker.first;
    }
    // The entities chosen here are exactly those that get a SEQEND when written: 2D and 3D
    // polylines, and inserts with at least one attribute.
    void seqendsOf(AcDbObjectId space) {
        for (auto it = newEntityIterator(*objectOf<AcDbBlockTableRecord>(space)); !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            const auto* e = objectOf<AcDbEntity>(id);
            const auto* insert = AcDbBlockReference::cast(e);
            if (AcDb2dPolyline::cast(e) || AcDb3dPolyline::cast(e) || (insert && !attributesOf(insert).empty()))
                seqendMarker(e);
        }
    }

    // ---- blocks ----

    void blocks() {
        // Every block record is written, the layouts included. A layout gets its BLOCK and ENDBLK
        // pair here, but its entities go in the ENTITIES section.
        section("BLOCKS");
        for (AcDbObjectId id : recordsOf(d_.blockTable)) {
            auto* record = objectOf<AcDbBlockTableRecord>(id);
            const auto& markers = blockMarkers(id);
            const bool paper = id == d_.paperSpace;
            // The kept groups of the markers: entry 0 belongs to BLOCK and entry 1 to ENDBLK, each
            // with its application groups and extended data.
            const auto kept = d_.kept.markerGroups.find(id.slot());
            const auto* groups = kept == d_.kept.markerGroups.end() ? nullptr : &kept->second;
            const auto head = d_.kept.blockHeads.find(id.slot());
            const DxfGroups* headGroups = head == d_.kept.blockHeads.end() ? nullptr : &head->second;
            text(0, "BLOCK");
            handle(5, markers.first);
            if (groups) raw((*groups)[0].apps);
            handle(330, id);
            text(100, "AcDbEntity");
            // Group 67 = 1 puts the markers of the paper space block in paper space, as for its
            // entities.
            if (paper) integer(67, 1);
            text(8, "0");
            text(100, "AcDbBlockBegin");
            text(2, nameOf(id));
            // The file's flags (an external reference, attribute definitions...)
            // as read, anonymous too while the block has the name read with
            // them; else anonymous by its name.
            const DxfGroup* readName = groupIn(headGroups, 2);
            const int flags = keptInteger(headGroups, 70);
            // The names are compared as UTF-8. For example, a block renamed from "*U3" to "DOOR"
            // with a kept 70 of 1 writes (1 & ~1) | 0 = 0, because it is no longer anonymous.
            if (readName && readName->value == cadhost::toUtf8(nameOf(id))) integer(70, flags);
            else integer(70, (flags & ~1) | (record->isAnonymous() ? 1 : 0));
            point(10, record->origin());
            text(3, nameOf(id));
            const DxfGroup* path = groupIn(headGroups, 1);
            // Group 1 is always written, and is empty when none was kept.
            keptText(1, path ? path->value : std::string());
            if (const DxfGroup* description = groupIn(headGroups, 4)) keptText(4, description->value);
            if (groups) raw((*groups)[0].xdata);
            if (!record->isLayout()) entitiesOf(id);
            text(0, "ENDBLK");
            handle(5, markers.second);
            if (groups) raw((*groups)[1].apps);
            handle(330, id);
            text(100, "AcDbEntity");
            if (paper) integer(67, 1);
            text(8, "0");
            text(100, "AcDbBlockEnd");
            if (groups) raw((*groups)[1].xdata);
        }
        endSection();
    }

    // ---- entities ----

    void entitiesOf(AcDbObjectId space) {
        // Entities are flagged as paper space only when SPACE is the paper space record. Entities
        // inside a block definition never are.
        for (auto it = newEntityIterator(*objectOf<AcDbBlockTableRecord>(space)); !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            entity(objectOf<AcDbEntity>(id), space == d_.paperSpace);
        }
    }

    // The groups every entity starts with.
    void common(const AcDbEntity* e, bool paper) {
        // The kind's name comes from entityKindOf, and where_ names the entity for the fault
        // message.
        const std::string_view kind = nameOf(*entityKindOf(e));
        where_ = std::string(kind) + " " + hex(e->objectId());
        text(0, kind);
        handle(5, e->objectId());
        appGroups(e->objectId());
        reactors(e);
        handle(330, e->ownerId());
        // beginKept splits the kept groups into runs and writes the AcDbEntity marker, so the
        // groups below fall within that subclass.
        beginKept(e);
        if (paper) integer(67, 1);
        text(8, nameOf(e->layerId()));
        // Each group here is left out while it holds its default: ByLayer linetype, colour 256,
        // ByLayer lineweight, scale 1.0 and visible.
        if (!e->linetypeId().isNull() && e->linetypeId() != d_.byLayer) text(6, nameOf(e->linetypeId()));
        if (e->colorIndex() != 256) integer(62, e->colorIndex());
        if (e->lineWeight() != AcDb::kLnWtByLayer) integer(370, e->lineWeight());
        if (e->linetypeScale() != 1.0) real(48, e->linetypeScale());
        if (e->visibility() == AcDb::kInvisible) integer(60, 1);
    }

    // ---- the groups kept of an understood entity ----

    // The groups kept for entity E, in runs under the subclass markers they
    // were read under, each written at the end of its subclass as the
    // writer leaves it; those of no marker with the first subclass after
    // AcDbEntity, the kind's own.
    struct KeptRun {
        // Empty for groups read before any marker, and for an embedded run that began at group
        // 101.
        std::string_view marker;
        // Pointers into the kept groups of the entity. The groups must stay in place while runs_
        // refers to them.
        const DxfGroup* begin;
        const DxfGroup* end;
        // Set once the run has been written, so that endEntity does not write it a second time.
        bool written;
        bool embedded;  // an attribute's embedded text, written last as read
    };
    // A 100 group opens a run that begins after the marker, because the marker is written again by
    // subclass() or endEntity. For example, [62 "1", 100 "AcDbX", 7 "a"] gives an unmarked run
    // [62] and a run "AcDbX" [7]. On an attribute, the first 101 (itself included) or
    // "AcDbXrecord" marker opens the embedded run, and every later group joins it.
    void beginKept(const AcDbEntity* e) {
        keptEntity_ = e;
        runs_.clear();
        subclasses_ = 0;
        const bool attribute = AcDbAttribute::cast(e) != nullptr;
        if (const DxfGroups* kept = keptOf(e->objectId()))
            for (const DxfGroup& g : *kept) {
                const bool embedded = !runs_.empty() && runs_.back().embedded;
                if (attribute && !embedded && startsEmbeddedText(g.code, g.value)) {
                    const bool marked = g.code == 100;
                    runs_.push_back(KeptRun{marked ? std::string_view(g.value) : std::string_view(),
                                            marked ? &g + 1 : &g, &g + 1, false, true});
                } else if (g.code == 100 && !embedded) {
                    runs_.push_back(KeptRun{g.value, &g + 1, &g + 1, false, false});
                } else if (!runs_.empty()) {
                    runs_.back().end = &g + 1;
                } else {
                    runs_.push_back(KeptRun{{}, &g, &g + 1, false, false});
                }
            }
        // The entity's first subclass, which brings subclasses_ to 1.
        subclass("AcDbEntity");
    }
    void subclass(std::string_view name) {
        // Entering a subclass first writes the kept groups of the one being left, so kept groups
        // always sit before the next marker.
        if (subclasses_ > 0) leaveSubclass();
        text(100, name);
        subclass_ = name;
        ++subclasses_;
    }
    void leaveSubclass() {
        writeKept(subclass_);
        // Leaving the second subclass, the kind's own, also writes the unmarked runs. For an arc,
        // entering AcDbArc writes the AcDbCircle groups and the unmarked runs. For a vertex, the
        // unmarked runs go after AcDbVertex.
        if (subclasses_ == 2) writeKept({});
    }
    // The kept groups of the subclass MARKER, which the writer writes.
    void writeKept(std::string_view marker) {
        // Every unwritten run under MARKER is written, so several runs with the same marker all
        // come out here, in the order read.
        for (KeptRun& run : runs_)
            if (!run.written && !run.embedded && run.marker == marker) writeRun(run, true);
    }
    // The groups of RUN; in a subclass the writer writes (OWN), but for what
    // it wrote itself.
    void writeRun(KeptRun& run, bool own) {
        // With OWN set, groups the host wrote itself in this subclass are skipped. Without it,
        // every group of the run is written.
        run.written = true;
        for (const DxfGroup* g = run.begin; g != run.end; ++g)
            if (!own || !writtenByHost(*g)) keptText(g->code, g->value);
    }
    // The colour index, group 70 of a kind whose flags the writer writes, a
    // lightweight polyline's vertex identifiers (written with their
    // vertices) and an image's display settings and clip boundary (written
    // in their places), both in the kind's own subclass, a vertex's tangent
    // once it uses one, and true colour and colour name unless the colour
    // index is still the one read with them.
    bool writtenByHost(const DxfGroup& g) const {
        // An image's display settings (280 to 283) and clip boundary count as written only inside
        // AcDbRasterImage. Under any other marker they stay kept groups.
        if (AcDbRasterImage::cast(keptEntity_) && (isImageBoundary(g.code) || (g.code >= 280 && g.code <= 283)) &&
            subclass_ == "AcDbRasterImage")
            return true;
        switch (g.code) {
            case 62: return true;
            // Group 70 is dropped only for kinds whose flags flagsOf gives.
            case 70: return flagsOf(keptEntity_).has_value();
            case 50: {  // a vertex's tangent, once it uses one
                const auto* vertex = AcDb2dVertex::cast(keptEntity_);
                return vertex && vertex->isTangentUsed();
            }
            case 91: return AcDbPolyline::cast(keptEntity_) && subclass_ == "AcDbPolyline";
            case 420: case 430: {
                // The kept true colour (420) or colour name (430) is dropped once the colour index
                // differs from the kept 62: a kept "1" with the index now 3 drops it. Without a
                // kept 62, it stays.
                const DxfGroup* colour = groupIn(keptOf(keptEntity_->objectId()), 62);
                return colour && colour->value != std::to_string(keptEntity_->colorIndex());
            }
            default: return false;
        }
    }
    // The groups kept in the entity's own subclass MARKER, or under none.
    std::vector<const DxfGroup*> ownKept(std::string_view marker) const {
        // Unmarked runs are included, as they share the kind's own subclass. Runs already written
        // are not excluded.
        std::vector<const DxfGroup*> groups;
        for (const KeptRun& run : runs_)
            if (!run.embedded && (run.marker.empty() || run.marker == marker))
                for (const DxfGroup* g = run.begin; g != run.end; ++g) groups.push_back(g);
        return groups;
    }
    // The groups of an image's clip boundary: its type, count and vertices.
    static bool isImageBoundary(int code) {
        return code == 71 || code == 91 || code == 14 || code == 24 || code == 34;
    }
    // The end of an entity's own groups: the kept groups of the subclasses
    // the writer does not write follow under their markers, then its
    // extended data.
    void endEntity(const AcDbEntity* e) {
        leaveSubclass();
        for (KeptRun& run : runs_) {
            if (run.written || run.begin == run.end) continue;
            if (!run.marker.empty()) keptText(100, std::string(run.marker));
            writeRun(run, false);
        }
        runs_.clear();
        xdata(e);
    }

    void appGroups(AcDbObjectId id) {
        // The 102 application groups kept for the object, as read.
        auto kept = d_.kept.appGroups.find(id.slot());
        if (kept != d_.kept.appGroups.end()) raw(kept->second);
    }

    void reactors(const AcDbObject* obj) {
        std::vector<AcDbObjectId> live;
        const AcDbVoidPtrArray* list = obj->reactors();
        // Only persistent reactors whose ids are set and not erased are written. With none, the
        // whole ACAD_REACTORS block is left out.
        for (int i = 0; i < list->length(); ++i)
            if (acdbIsPersistentReactor(list->at(i))) {
                AcDbObjectId id = acdbPersistentReactorObjectId(list->at(i));
                if (!id.isNull() && !id.isErased()) live.push_back(id);
            }
        if (live.empty()) return;
        text(102, "{ACAD_REACTORS");
        for (AcDbObjectId id : live) handle(330, id);
        text(102, "}");
    }

    void xdata(const AcDbObject* obj) {
        // The extended data is walked as a resbuf chain through cadhost::OwnedChain.
        const cadhost::OwnedChain chain(obj->xData());
        for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext) {
            switch (cadhost::valueKind(rb->restype)) {
                case cadhost::RbValueKind::Point:
                    // A point takes three groups spaced by 10: 1010 gives 1010, 1020 and 1030.
                    for (int axis = 0; axis < 3; ++axis) real(rb->restype + 10 * axis, rb->resval.rpoint[axis]);
                    break;
                case cadhost::RbValueKind::Real: real(rb->restype, rb->resval.rreal); break;
                case cadhost::RbValueKind::Short: integer(rb->restype, rb->resval.rint); break;
                case cadhost::RbValueKind::Long: integer(rb->restype, rb->resval.rlong); break;
                case cadhost::RbValueKind::Binary: {
                    // Each byte becomes two upper-case hex digits, high half first: 0x3C becomes
                    // "3C".
                    static const char digits[] = "0123456789ABCDEF";
                    std::string hex;
                    for (short i = 0; i < rb->resval.rbinary.clen; ++i) {
                        const auto byte = static_cast<unsigned char>(rb->resval.rbinary.buf[i]);
                        hex += digits[byte >> 4];
                        hex += digits[byte & 15];
                    }
                    text(rb->restype, hex);
                    break;
                }
                default:
                    // A lone y or z group holds its value in rreal, not in rstring. A null string
                    // is written as an empty one.
                    if (isLoneAxis(rb->restype)) real(rb->restype, rb->resval.rreal);
                    else text(rb->restype, rb->resval.rstring ? rb->resval.rstring : L"");
                    break;
            }
        }
    }

    void seqend(const AcDbEntity* owner, bool paper) {
        // The SEQEND's kept groups are entry 0 of its owner's marker groups.
        const auto kept = d_.kept.markerGroups.find(owner->objectId().slot());
        const auto* groups = kept == d_.kept.markerGroups.end() ? nullptr : &kept->second[0];
        text(0, "SEQEND");
        handle(5, seqendMarker(owner));
        if (groups) raw(groups->apps);
        handle(330, owner->objectId());
        text(100, "AcDbEntity");
        if (paper) integer(67, 1);
        // The SEQEND takes its owner's layer.
        text(8, nameOf(owner->layerId()));
        if (groups) raw(groups->xdata);
    }

    void entity(const AcDbEntity* e, bool paper) {
        if (auto* proxy = AcDbProxyEntity::cast(e)) {
            // As read, but for its owner and the space it lives in, which
            // follow the drawing as it is now (a kept 67 would move it on the
            // next read): they come after its application groups (102).
            keptText(0, proxy->originalDxfName());
            // handleCodeOf gives 105 only when the kept kind name is DIMSTYLE.
            handle(handleCodeOf(proxy->originalDxfName()), e->objectId());
            const DxfGroups& groups = proxy->groups();
            size_t k = 0;
            // Each pass copies one complete 102 block, from its "{" group through the first "}"
            // after it. A block with no "}" ends the copying, and its groups go with the rest
            // below.
            while (k < groups.size() && groups[k].code == 102 && groups[k].value.rfind('{', 0) == 0) {
                auto close = std::find_if(groups.begin() + static_cast<long>(k), groups.end(),
                                          [](const DxfGroup& g) { return g.code == 102 && g.value == "}"; });
                if (close == groups.end()) break;  // not closed: no application group
                for (const size_t end = static_cast<size_t>(close - groups.begin()); k <= end; ++k)
                    keptText(groups[k].code, groups[k].value);
            }
            // The owner and the paper flag come from the drawing as it is now. Any 67 among the
            // kept groups is skipped, both here and after the extended data.
            handle(330, e->ownerId());
            if (paper) integer(67, 1);
            // Groups up to ownGroups() come before the extended data, and the groups after it
            // follow the extended data.
            for (; k < proxy->ownGroups(); ++k)
                if (groups[k].code != 67) keptText(groups[k].code, groups[k].value);
            xdata(e);
            for (; k < groups.size(); ++k)
                if (groups[k].code != 67) keptText(groups[k].code, groups[k].value);
            return;
        }
        if (auto* point = AcDbPoint::cast(e)) {
            common(e, paper);
            subclass("AcDbPoint");
            // this-> picks the member function point(), which the local variable named point
            // hides.
            this->point(10, point->position());
            if (point->thickness() != 0.0) real(39, point->thickness());
            normal(point->normal());
            if (point->ecsRotation() != 0.0) angle(50, point->ecsRotation());
        } else if (auto* line = AcDbLine::cast(e)) {
            common(e, paper);
            subclass("AcDbLine");
            if (line->thickness() != 0.0) real(39, line->thickness());
            this->point(10, line->startPoint());
            this->point(11, line->endPoint());
            normal(line->normal());
        } else if (auto* ray = AcDbRay::cast(e)) {
            common(e, paper);
            subclass("AcDbRay");
            this->point(10, ray->basePoint());
            vector(11, ray->unitDir());
        } else if (auto* circle = AcDbCircle::cast(e)) {
            common(e, paper);
            subclass("AcDbCircle");
            if (circle->thickness() != 0.0) real(39, circle->thickness());
            ownPoint(10, circle->center(), circle->normal());
            real(40, circle->radius());
            normal(circle->normal());
        } else if (auto* arc = AcDbArc::cast(e)) {
            common(e, paper);
            // An arc writes AcDbCircle first, so its groups kept under AcDbCircle come before the
            // AcDbArc marker.
            subclass("AcDbCircle");
            if (arc->thickness() != 0.0) real(39, arc->thickness());
            ownPoint(10, arc->center(), arc->normal());
            real(40, arc->radius());
            normal(arc->normal());
            subclass("AcDbArc");
            angle(50, arc->startAngle());
            angle(51, arc->endAngle());
        } else if (auto* attribute = AcDbAttribute::cast(e)) {
            common(e, paper);
            textBody(attribute);
            subclass("AcDbAttribute");
            text(2, attribute->tagConst());
            // The flags come from flagsOf, and writtenByHost drops the kept 70 to match.
            integer(70, *flagsOf(attribute));
            if (attribute->verticalMode() != AcDb::kTextBase) integer(74, attribute->verticalMode());
        } else if (auto* text = AcDbText::cast(e)) {
            common(e, paper);
            textBody(text);
            subclass("AcDbText");
            if (text->verticalMode() != AcDb::kTextBase) integer(73, text->verticalMode());
        } else if (auto* insert = AcDbBlockReference::cast(e)) {
            // blockReference ends the insert itself, because its attributes and SEQEND must
            // follow, so it returns before the common endEntity.
            blockReference(insert, paper);
            return;
        } else if (auto* lw = AcDbPolyline::cast(e)) {
            lwPolyline(lw, paper);
        } else if (auto* poly2 = AcDb2dPolyline::cast(e)) {
            polyline2d(poly2, paper);
            return;
        } else if (auto* poly3 = AcDb3dPolyline::cast(e)) {
            polyline3d(poly3, paper);
            return;
        } else if (auto* spline = AcDbSpline::cast(e)) {
            this->spline(spline, paper);
        } else if (auto* image = AcDbRasterImage::cast(e)) {
            rasterImage(image, paper);
        } else {
            // Returning before common() means nothing at all of such an entity is written.
            return;  // a kind the writer does not know (dimensions): not written
        }
        endEntity(e);
    }

    // Shared by TEXT and ATTRIB. Group 11 is written only for a non-default alignment, and through
    // ownPoint like group 10.
    void textBody(const AcDbText* t) {
        subclass("AcDbText");
        if (t->thickness() != 0.0) real(39, t->thickness());
        ownPoint(10, t->position(), t->normal());
        real(40, t->height());
        text(1, t->textStringConst());
        if (t->rotation() != 0.0) angle(50, t->rotation());
        if (t->widthFactor() != 1.0) real(41, t->widthFactor());
        if (t->oblique() != 0.0) angle(51, t->oblique());
        // Text with no style is written with the name of the current text style.
        text(7, nameOf(t->textStyle().isNull() ? db_.textstyle() : t->textStyle()));
        if (t->horizontalMode() != AcDb::kTextLeft) integer(72, t->horizontalMode());
        if (!t->isDefaultAlignment()) ownPoint(11, t->alignmentPoint(), t->normal());
        normal(t->normal());
    }

    // The attributes are collected first, so group 66 can say whether any follow.
    static std::vector<AcDbEntity*> attributesOf(const AcDbBlockReference* insert) {
        std::vector<AcDbEntity*> attributes;
        const std::unique_ptr<AcDbObjectIterator> it(insert->attributeIterator());
        for (it->start(); !it->done(); it->step()) attributes.push_back(it->entity());
        return attributes;
    }

    void blockReference(const AcDbBlockReference* insert, bool paper) {
        const std::vector<AcDbEntity*> attributes = attributesOf(insert);
        common(insert, paper);
        subclass("AcDbBlockReference");
        if (!attributes.empty()) integer(66, 1);
        text(2, nameOf(insert->blockTableRecord()));
        ownPoint(10, insert->position(), insert->normal());
        const AcGeScale3d scale = insert->scaleFactors();
        if (scale.sx != 1.0) real(41, scale.sx);
        if (scale.sy != 1.0) real(42, scale.sy);
        if (scale.sz != 1.0) real(43, scale.sz);
        if (insert->rotation() != 0.0) angle(50, insert->rotation());
        normal(insert->normal());
        // The insert is ended before its attributes, because writing each attribute through
        // entity() resets runs_ in beginKept.
        endEntity(insert);
        for (AcDbEntity* attribute : attributes) entity(attribute, paper);
        if (!attributes.empty()) seqend(insert, paper);
    }

    void lwPolyline(const AcDbPolyline* pl, bool paper) {
        common(pl, paper);
        subclass("AcDbPolyline");
        integer(90, pl->numVerts());
        integer(70, *flagsOf(pl));
        double width = 0.0;
        // With a constant width, group 43 is written once and no vertex writes 40 or 41. Otherwise
        // each vertex writes both.
        const bool constant = pl->getConstantWidth(width) == Acad::eOk;
        if (constant) real(43, width);
        if (pl->elevation() != 0.0) real(38, pl->elevation());
        if (pl->thickness() != 0.0) real(39, pl->thickness());
        // The vertex identifiers read, one a vertex, while there are as many vertices.
        std::vector<const DxfGroup*> identifiers;
        for (const DxfGroup* g : ownKept("AcDbPolyline"))
            if (g->code == 91) identifiers.push_back(g);
        // With 5 identifiers kept and 6 vertices now, none is written. When the counts match, each
        // vertex gets the identifier at its position.
        if (identifiers.size() != pl->numVerts()) identifiers.clear();
        for (unsigned i = 0; i < pl->numVerts(); ++i) {
            AcGePoint2d p;
            double bulge = 0.0, start = 0.0, end = 0.0;
            pl->getPointAt(i, p);
            pl->getBulgeAt(i, bulge);
            pl->getWidthsAt(i, start, end);
            real(10, p.x);
            real(20, p.y);
            if (!constant) {
                real(40, start);
                real(41, end);
            }
            if (bulge != 0.0) real(42, bulge);
            // The kept 91 groups are skipped in this subclass by writtenByHost, so they are not
            // written twice.
            if (!identifiers.empty()) keptText(91, identifiers[i]->value);
        }
        normal(pl->normal());
    }

    void polyline2d(const AcDb2dPolyline* pl, bool paper) {
        // Indexed by polyType: types 2 and 3 write 75 as 5 and 6, and types 0 and 1 write no 75.
        static const int smooth[] = {0, 0, 5, 6};
        common(pl, paper);
        subclass("AcDb2dPolyline");
        integer(66, 1);
        // The polyline's point holds only its elevation, in z.
        point(10, AcGePoint3d(0, 0, pl->elevation()));
        if (pl->thickness() != 0.0) real(39, pl->thickness());
        const int type = pl->polyType();
        integer(70, *flagsOf(pl));
        if (pl->defaultStartWidth() != 0.0) real(40, pl->defaultStartWidth());
        if (pl->defaultEndWidth() != 0.0) real(41, pl->defaultEndWidth());
        if (type >= 2) integer(75, smooth[type]);
        normal(pl->normal());
        // The polyline is ended before its vertices, which are entities of their own and reset the
        // kept runs.
        endEntity(pl);
        const std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            auto* v = AcDb2dVertex::cast(it->entity());
            common(v, paper);
            subclass("AcDbVertex");
            // AcDbVertex is the vertex's second subclass, so its unmarked kept runs are written
            // there.
            subclass("AcDb2dVertex");
            point(10, v->position());
            // Widths other than the polyline's default, zero included.
            if (v->startWidth() != pl->defaultStartWidth()) real(40, v->startWidth());
            if (v->endWidth() != pl->defaultEndWidth()) real(41, v->endWidth());
            if (v->bulge() != 0.0) real(42, v->bulge());
            integer(70, *flagsOf(v));
            if (v->isTangentUsed()) angle(50, v->tangent());
            endEntity(v);
        }
        seqend(pl, paper);
    }

    void polyline3d(const AcDb3dPolyline* pl, bool paper) {
        common(pl, paper);
        subclass("AcDb3dPolyline");
        integer(66, 1);
        point(10, AcGePoint3d(0, 0, 0));
        const int type = pl->polyType();
        integer(70, *flagsOf(pl));
        // A simple polyline writes no 75. A quadratic one writes 5, and any other writes 6.
        if (type != AcDb::k3dSimplePoly) integer(75, type == AcDb::k3dQuadSplinePoly ? 5 : 6);
        endEntity(pl);
        const std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            auto* v = AcDb3dPolylineVertex::cast(it->entity());
            common(v, paper);
            subclass("AcDbVertex");
            subclass("AcDb3dPolylineVertex");
            point(10, v->position());
            integer(70, *flagsOf(v));
            endEntity(v);
        }
        seqend(pl, paper);
    }

    void spline(const AcDbSpline* s, bool paper) {
        int degree = 0;
        bool rational = false, closed = false, periodic = false;
        AcGePoint3dArray controls, fits;
        AcGeDoubleArray knots, weights;
        double controlTol = 0.0, knotTol = 0.0, fitTol = 0.0;
        // A spline read with fit data only is not asked for NURBS data. Its knot and control point
        // counts (72, 73) are then 0, and its degree comes from the fit data.
        const bool fitDataOnly = s->asRead() && s->asRead()->fitDataOnly;
        if (!fitDataOnly) s->getNurbsData(degree, rational, closed, periodic, controls, knots, weights, controlTol, knotTol);
        bool tangents = false;
        AcGeVector3d startTangent, endTangent;
        int fitDegree = 0;
        if (s->hasFitData()) s->getFitData(fits, fitDegree, fitTol, tangents, startTangent, endTangent);
        AcGeVector3d planeNormal;
        const bool planar = splineShapeOf(s, planeNormal) & SplineFlags::kPlanar;
        common(s, paper);
        subclass("AcDbSpline");
        // The plane's normal is written only for a planar spline, and before the flags.
        if (planar) vector(210, planeNormal);
        integer(70, *flagsOf(s));
        integer(71, fitDataOnly ? fitDegree : s->degree());
        integer(72, knots.length());
        integer(73, controls.length());
        integer(74, fits.length());
        real(42, knotTol);
        real(43, controlTol);
        if (!fits.isEmpty()) real(44, fitTol);
        if (isGiven(startTangent)) vector(12, startTangent);
        if (isGiven(endTangent)) vector(13, endTangent);
        for (double k : knots) real(40, k);
        // Weights are written only for a rational spline, one 41 per weight.
        if (rational)
            for (double w : weights) real(41, w);
        for (const AcGePoint3d& p : controls) point(10, p);
        for (const AcGePoint3d& p : fits) point(11, p);
    }

    // ---- raster images ----

    // The pixel size of an image's definition; 1 x 1 when it is unknown.
    static AcGeVector2d pixelSize(AcDbObjectId defId) {
        const AcDbRasterImageDef* def =
            defId.isNull() || !defId.slot() ? nullptr : AcDbRasterImageDef::cast(defId.slot()->object.get());
        const AcGeVector2d size = def ? def->size() : AcGeVector2d(0, 0);
        // Each axis that is not positive becomes 1: (640, 0) gives (640, 1).
        return {size.x > 0 ? size.x : 1.0, size.y > 0 ? size.y : 1.0};
    }

    void rasterImage(const AcDbRasterImage* image, bool paper) {
        AcGePoint3d origin;
        AcGeVector3d u, v;
        image->getOrientation(origin, u, v);
        const AcGeVector2d size = pixelSize(image->imageDefId());
        common(image, paper);
        subclass("AcDbRasterImage");
        integer(90, 0);
        point(10, origin);
        // One pixel along the width and along the height.
        const AcGeVector3d pixels(size.x, size.y, 0.0);
        // The host holds the full width and height vectors, but the file writes one pixel's worth.
        // u = (64,0,0) over 640 pixels writes (0.1,0,0). The file's own value is kept while u and
        // the pixel size are unchanged.
        asRead(11, AcGePoint3d::kOrigin + u, pixels, AcGePoint3d::kOrigin + u / size.x);
        asRead(12, AcGePoint3d::kOrigin + v, pixels, AcGePoint3d::kOrigin + v / size.y);
        point(13, AcGePoint3d(size.x, size.y, 0));
        handle(340, image->imageDefId());
        integer(70, *flagsOf(image));
        // Its clipping, brightness, contrast, fade and clip boundary as read,
        // or else the defaults (the boundary is the whole image).
        const std::vector<const DxfGroup*> kept = ownKept("AcDbRasterImage");
        auto keptGroup = [&kept](int code) {
            const auto g = std::find_if(kept.begin(), kept.end(), [code](const DxfGroup* k) { return k->code == code; });
            return g == kept.end() ? nullptr : *g;
        };
        // 280 and 283 default to 0, and 281 and 282 default to 50. A kept value is written as
        // read.
        for (const auto& [code, value] : {std::pair{280, 0}, {281, 50}, {282, 50}, {283, 0}}) {
            if (const DxfGroup* g = keptGroup(code)) keptText(code, g->value);
            else integer(code, value);
        }
        handle(360, image->reactorId());
        // A kept boundary type means the boundary was read. All its groups are written in read
        // order, and writtenByHost keeps endEntity from repeating them.
        if (keptGroup(71)) {
            for (const DxfGroup* g : kept)
                if (isImageBoundary(g->code)) keptText(g->code, g->value);
            return;
        }
        integer(71, 1);
        integer(91, 2);
        point(14, AcGePoint3d(-0.5, -0.5, 0));
        // The default boundary runs from (-0.5,-0.5) to (w-0.5, h-0.5). A 640 by 480 image gives
        // (639.5, 479.5).
        point(14, AcGePoint3d(size.x - 0.5, size.y - 0.5, 0));
    }

    void rasterImageDef(const AcDbRasterImageDef* def) {
        const DxfGroups* kept = keptOf(def->objectId());
        text(0, "IMAGEDEF");
        handle(5, def->objectId());
        appGroups(def->objectId());
        reactors(def);
        owner(def);
        text(100, "AcDbRasterImageDef");
        integer(90, 0);
        text(1, def->sourceFileName());
        point(10, AcGePoint3d(def->size().x, def->size().y, 0));
        integer(280, def->isLoaded() ? 1 : 0);
        // The size of a pixel and its unit, unless the file gave them.
        if (!groupIn(kept, 11)) point(11, AcGePoint3d(1, 1, 0));
        if (!groupIn(kept, 281)) integer(281, 0);
        keptGroups(def);
        xdata(def);
    }

    void rasterImageReactor(const AcDbRasterImageDefReactor* reactor) {
        text(0, "IMAGEDEF_REACTOR");
        handle(5, reactor->objectId());
        appGroups(reactor->objectId());
        reactors(reactor);
        owner(reactor);
        text(100, "AcDbRasterImageDefReactor");
        // Group 90 here is 2, while IMAGEDEF writes 0.
        integer(90, 2);
        handle(330, reactor->ownerId());
        keptGroups(reactor);
        xdata(reactor);
    }

    // ---- objects ----

    void objects() {
        section("OBJECTS");
        // Objects go out in slot order, skipping erased slots. Only proxies, dictionaries, image
        // definitions, their reactors and groups are written; any other object matches no branch
        // and is left out of this section.
        for (ObjectSlot& slot : d_.slots) {
            if (slot.erased) continue;
            AcDbObject* obj = slot.object.get();
            if (auto* proxy = AcDbProxyObject::cast(obj)) {
                keptText(0, proxy->originalDxfName());
                handle(handleCodeOf(proxy->originalDxfName()), obj->objectId());
                // A proxy's groups are written as read after its kind and handle. Its owner and
                // reactors are not rebuilt.
                raw(proxy->groups());
            } else if (auto* dict = AcDbDictionary::cast(obj)) {
                text(0, "DICTIONARY");
                handle(5, obj->objectId());
                appGroups(obj->objectId());
                reactors(obj);
                owner(obj);
                text(100, "AcDbDictionary");
                keptGroups(obj);
                for (const std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator()); !it->done(); it->next()) {
                    text(3, it->name());
                    // An entry the read recorded as owned by this dictionary writes 360, and any
                    // other writes 350.
                    const bool owned = d_.kept.ownedEntries.count({obj->objectId().slot(), it->objectId().slot()});
                    handle(owned ? 360 : 350, it->objectId());
                }
                xdata(obj);
            } else if (auto* def = AcDbRasterImageDef::cast(obj)) {
                rasterImageDef(def);
            } else if (auto* reactor = AcDbRasterImageDefReactor::cast(obj)) {
                rasterImageReactor(reactor);
            } else if (auto* group = AcDbGroup::cast(obj)) {
                text(0, "GROUP");
                handle(5, obj->objectId());
                appGroups(obj->objectId());
                reactors(obj);
                owner(obj);
                text(100, "AcDbGroup");
                text(300, group->description());
                const DxfGroups* kept = keptOf(obj->objectId());
                // The kept 70 is written as read when there is one, and a new group takes it from
                // isAnonymous.
                if (const DxfGroup* unnamed = groupIn(kept, 70)) keptText(70, unnamed->value);
                else integer(70, group->isAnonymous() ? 1 : 0);
                integer(71, group->isSelectable() ? 1 : 0);
                // The other kept groups follow the flags. The kept 70 is skipped so it is not
                // written twice.
                if (kept)
                    for (const DxfGroup& g : *kept)
                        if (g.code != 70) keptText(g.code, g.value);
                AcDbObjectIdArray members;
                group->allEntityIds(members);
                // One 340 per member, in the order allEntityIds gives.
                for (AcDbObjectId id : members) handle(340, id);
                xdata(obj);
            }
        }
        endSection();
    }

    void keptGroups(const AcDbObject* obj) {
        if (const DxfGroups* kept = keptOf(obj->objectId())) raw(*kept);
    }

    AcDbDatabase& db_;
    // Gives the id's handle as handleText writes it, for where_.
    static std::string hex(AcDbObjectId id) { return handleText(static_cast<Adesk::UInt64>(id.handle())); }

    // The database's own store: kept groups, markers, slots, the next handle and the ids of the
    // tables and spaces.
    DatabaseImpl& d_;
    const SysVarTable& sysvars_;
    const DrawingSink& sink_;
    TextEncoder encode_;
    std::string out_;  // what has not gone to the sink yet
    std::string where_;      // the header variable or entity being written
    std::string unreadable_;  // why the file cannot be written: the first fault found
    // The entity being written, the runs of groups kept for it, and the
    // subclass it is in with how many it has entered.
    const AcDbEntity* keptEntity_ = nullptr;
    std::vector<KeptRun> runs_;
    // Views the name passed to subclass(). Every call passes a string literal, so the view stays
    // valid.
    std::string_view subclass_;
    int subclasses_ = 0;
};

}  // namespace

// A new Writer serves each call. The result is false when the sink stops the file or a fault is
// recorded, and ERROR is set only for a fault.
bool writeDrawing(AcDbDatabase& db, const SysVarTable& sysvars, const DrawingSink& sink, std::string& error) {
    return Writer(db, sysvars, sink).write(error);
}

std::string writeDrawing(AcDbDatabase& db, const SysVarTable& sysvars, std::string* error) {
    std::string file, why;
    // The sink never stops the file, so the only failure is a recorded fault.
    const DrawingSink append = [&file](std::string_view piece) {
        file += piece;
        return true;
    };
    // On failure, the text gathered so far is discarded and an empty string is returned. The
    // reason is passed on only when ERROR is given.
    if (writeDrawing(db, sysvars, append, why)) return file;
    if (error) *error = why;
    return {};
}

}  // namespace cadhost::dxf
