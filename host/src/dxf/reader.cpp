// The drawing reader: sections, tables, blocks, entities and objects of an
// ASCII DXF file into a new database.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "base/wformat.h"
#include "cadhost/resbufs.h"
#include "db/blockreference.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/line.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/proxy.h"
#include "db/rasterimage.h"
#include "db/spline.h"
#include "db/symboltables.h"
#include "db/text.h"
#include "dxf/drawing.h"
#include "dxf/dxfpairs.h"
#include "dxf/entitykinds.h"
#include "dxf/records.h"
#include "lisp/ownedchain.h"
#include "db/planargeometry.h"
#include "db/slot.h"

namespace cadhost::dxf {
namespace {

// What a file is refused for, in the order the faults are told: the first
// malformed pair anywhere in the file, then a file that does not start with
// a record, then the first handle that is no handle,
// then what reading the drawing found.
enum class Fault { Reading, Pairs, Start, Handles };

struct Failure {
    std::string message;
    Fault fault = Fault::Reading;
};

std::string lineText(int line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

// WHY may quote the file's own text: its control characters are shown escaped.
[[noreturn]] void fail(int line, const std::string& why, Fault fault = Fault::Reading) {
    throw Failure{lineText(line, toUtf8(shownText(fromUtf8(why)))), fault};
}

// Every real value was checked when the file was split into pairs.
double realOf(const Pair& p) {
    double v = 0.0;
    if (!parseReal(p.value, v)) fail(p.line + 1, "group " + std::to_string(p.code) + " needs a finite number");
    return v;
}

double angleOf(const Pair& p) { return radiansOf(realOf(p)); }

long long integerOf(const Pair& p) {
    std::string_view s = p.value;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

int intOf(const Pair& p, long long lo, long long hi) {
    const long long v = integerOf(p);
    if (v < lo || v > hi)
        fail(p.line + 1, "group " + std::to_string(p.code) + " value " + std::to_string(v) + " is out of range");
    return static_cast<int>(v);
}

Adesk::UInt64 handleOf(const Pair& p) {
    Adesk::UInt64 v = 0;
    auto r = std::from_chars(p.value.data(), p.value.data() + p.value.size(), v, 16);
    if (p.value.empty() || r.ec != std::errc() || r.ptr != p.value.data() + p.value.size())
        fail(p.line + 1, "\"" + std::string(p.value) + "\" is not a handle");
    return v;
}

std::wstring textOf(const Pair& p) { return unescapeText(p.value); }

// One record: the pairs from a group 0 to the next.
struct Record {
    const Pair* begin = nullptr;
    const Pair* end = nullptr;
    const Pair* data = nullptr;  // the end of the pairs before the extended data
    std::string_view type() const { return begin->value; }
    int line() const { return begin->line; }
    const Pair* find(int code) const {
        for (const Pair* p = begin + 1; p != end; ++p)
            if (p->code == code) return p;
        return nullptr;
    }
    const Pair* dataEnd() const { return data; }
    // The end of an attribute's own groups: a multi-line attribute's embedded
    // text (101, or an AcDbXrecord part before it) follows them.
    const Pair* attributeEnd() const {
        return std::find_if(begin + 1, data, [](const Pair& p) { return startsEmbeddedText(p.code, p.value); });
    }
    // The record's own handle, in the group its kind uses for it.
    const Pair* handle() const { return find(handleCodeOf(type())); }
    // Where the pairs of the extended data start: at its first group (1000
    // to 1071); groups of a code beyond them (5010) are the record's own.
    void close(const Pair* last) {
        end = last;
        data = std::find_if(begin + 1, end, [](const Pair& p) { return p.code >= 1000 && p.code <= 1071; });
    }
};

// A point from its x pair: the y and z pairs follow with codes +10 and +20.
struct PointReader {
    double x[3] = {0, 0, 0};
    void take(const Pair& p, int base) {
        const int axis = (p.code - base) / 10;
        if (axis >= 0 && axis < 3) x[axis] = realOf(p);
    }
    AcGePoint3d point() const { return AcGePoint3d(x[0], x[1], x[2]); }
    AcGeVector3d vector() const { return AcGeVector3d(x[0], x[1], x[2]); }
};

bool isAxisOf(int code, int base) { return code == base || code == base + 10 || code == base + 20; }

// A normal that gives a direction (one too short or too long for its unit
// vector to be found gives none): the entity's own coordinate system rests on it.
AcGeVector3d normalOr(const AcGeVector3d& v) { return v.normal().isUnitLength() ? v : AcGeVector3d::kZAxis; }

// The handles of an entity and of its vertices or attributes, and of the
// SEQEND that closes them.
struct EntityHandles {
    Adesk::UInt64 own = 0;
    struct Sub {
        Adesk::UInt64 handle;
        const Record* record;
    };
    std::vector<Sub> subs;
    Adesk::UInt64 seqend = 0;
    const Record* seqendRecord = nullptr;
};

class Reader {
public:
    Reader(const DecodedFile& file, Drawing& out)
        : out_(out), pairReader_(file.text), beforeR13_(file.version < "AC1012") {
        out_.database = std::make_unique<AcDbDatabase>(false);
        db_ = out_.database.get();
        d_ = &db_->impl();
        d_->reading = true;
        ensureTables(*db_);
        const FileFormat format = savedFormatOf(file);
        d_->kept.version = format.version;
        d_->kept.codePage = format.codePage;
        d_->kept.rawValues = file.raw;
    }

    void read() {
        for (;;) {
            release(records_.size(), kSection);
            if (!load()) break;
            const Record& r = records_[0];
            if (r.type() == "EOF") break;
            if (r.type() != "SECTION") fail(r.line(), "a SECTION was expected, not " + std::string(r.type()));
            const Pair* name = r.find(2);
            if (!name) fail(r.line(), "the section has no name");
            section_ = Section{name->value, r.line(), true};
            sectionEnd_ = kSection;
            readSection(name->value);
            // Every reader reads its section to the ENDSEC.
            while (before(records_.size(), kSection)) {}
        }
        finish();
    }

    // The fault the file is refused for when reading it failed with F: a
    // fault of an earlier kind further on in the file comes first, and a
    // section without an end comes before what was found inside it.
    std::string faultOf(const Failure& f) {
        if (f.fault == Fault::Pairs) return f.message;
        std::string handleFault, sectionFault;
        std::string_view type;
        bool handleSeen = true;
        Pair p;
        try {
            while (nextPair(p)) {
                if (p.code == 0) {
                    type = p.value;
                    handleSeen = false;
                    if (section_.open && (type == "ENDSEC" || type == "EOF" || type == "SECTION")) {
                        section_.open = false;
                        if (type != "ENDSEC") sectionFault = lineText(p.line, section_.noEnd());
                    }
                } else if (!handleSeen && p.code == handleCodeOf(type)) {
                    handleSeen = true;
                    if (handleFault.empty() && type != "SECTION") {
                        try {
                            noteHandle(p);
                        } catch (const Failure& h) {
                            handleFault = h.message;
                        }
                    }
                }
            }
        } catch (const Failure& pairs) {
            return pairs.message;
        }
        if (f.fault != Fault::Reading) return f.message;
        if (!handleFault.empty()) return handleFault;
        if (section_.open) sectionFault = lineText(section_.line, section_.noEnd());
        return sectionFault.empty() ? f.message : sectionFault;
    }

private:
    // ---- records ----

    // The section being read; open while its ENDSEC has not been loaded.
    struct Section {
        std::string_view name;
        int line = 0;
        bool open = false;
        std::string noEnd() const { return "section " + std::string(name) + " has no ENDSEC"; }
    };
    // An end of records that is the end of the section: the reader has
    // not seen it yet.
    static constexpr size_t kSection = static_cast<size_t>(-1);

    bool nextPair(Pair& p) {
        if (hasPending_) {
            hasPending_ = false;
            p = pending_;
            return true;
        }
        std::string error;
        if (pairReader_.next(p, error)) return true;
        if (!error.empty()) throw Failure{error, Fault::Pairs};
        return false;
    }

    // Loads the file's next record after the records held; false when the
    // file has no more. The records held stay valid.
    bool load() {
        Pair p;
        if (!nextPair(p)) return false;
        if (p.code != 0) fail(p.line, "the file does not start with a group 0", Fault::Start);
        loading_.clear();
        loading_.push_back(p);
        while (nextPair(p)) {
            if (p.code == 0) {
                pending_ = p;
                hasPending_ = true;
                break;
            }
            loading_.push_back(p);
        }
        if (pairs_.capacity() - pairs_.size() < loading_.size()) {
            const std::vector<Span> spans = spansFrom(0);
            pairs_.reserve(std::max(2 * pairs_.capacity(), pairs_.size() + loading_.size()));
            place(spans, 0);
        }
        const size_t start = pairs_.size();
        pairs_.insert(pairs_.end(), loading_.begin(), loading_.end());
        records_.push_back(Record{pairs_.data() + start, nullptr, nullptr});
        records_.back().close(pairs_.data() + pairs_.size());
        const Record& r = records_.back();
        // Every handle the file gave out, kept objects' included ($HANDSEED is not one).
        if (const Pair* h = r.handle(); h && r.type() != "SECTION") noteHandle(*h);
        if (section_.open && (r.type() == "ENDSEC" || r.type() == "EOF" || r.type() == "SECTION")) {
            section_.open = false;
            if (r.type() != "ENDSEC") fail(r.line(), section_.noEnd());
            sectionEnd_ = records_.size() - 1;
        }
        return true;
    }

    // Where the pairs of the records held from FIRST on lie in pairs_, kept
    // while pairs_ moves.
    struct Span {
        size_t begin, end, data;
    };
    std::vector<Span> spansFrom(size_t first) const {
        std::vector<Span> spans;
        for (size_t k = first; k < records_.size(); ++k) {
            const Record& r = records_[k];
            spans.push_back(Span{static_cast<size_t>(r.begin - pairs_.data()), static_cast<size_t>(r.end - pairs_.data()),
                                 static_cast<size_t>(r.data - pairs_.data())});
        }
        return spans;
    }
    // The records from FIRST on at SPANS, less DROPPED pairs.
    void place(const std::vector<Span>& spans, size_t dropped) {
        for (size_t k = 0; k < spans.size(); ++k) {
            Record& r = records_[records_.size() - spans.size() + k];
            r.begin = pairs_.data() + spans[k].begin - dropped;
            r.end = pairs_.data() + spans[k].end - dropped;
            r.data = pairs_.data() + spans[k].data - dropped;
        }
    }

    void noteHandle(const Pair& h) {
        try {
            maxHandle_ = std::max(maxHandle_, handleOf(h));
        } catch (Failure& f) {
            f.fault = Fault::Handles;
            throw;
        }
    }

    // Whether record K is held and comes before record END; with END
    // kSection, records of the section are loaded up to K, and END is its
    // ENDSEC.
    bool before(size_t k, size_t end) {
        if (end != kSection) return k < end;
        while (k >= records_.size() && section_.open)
            if (!load()) {
                section_.open = false;
                fail(section_.line, section_.noEnd());
            }
        return k < std::min(records_.size(), sectionEnd_);
    }

    // The records before K are read: while a section is read record by
    // record (END kSection), they are let go, and K becomes the first held.
    size_t release(size_t k, size_t end) {
        if (end != kSection || k == 0) return k;
        const std::vector<Span> spans = spansFrom(k);
        const size_t dropped = spans.empty() ? pairs_.size() : spans.front().begin;
        pairs_.erase(pairs_.begin(), pairs_.begin() + static_cast<long>(dropped));
        records_.erase(records_.begin(), records_.begin() + static_cast<long>(k));
        place(spans, dropped);
        if (sectionEnd_ != kSection) sectionEnd_ -= k;
        return 0;
    }

    // The section whose SECTION record is the first held, up to its ENDSEC.
    // The sections that hold the drawing's objects are read a record (or an
    // entity with its vertices or attributes) at a time; the others whole.
    void readSection(std::string_view name) {
        if (name == "TABLES") return readTables(1, kSection);
        if (name == "BLOCKS") return readBlocks(1, kSection);
        if (name == "ENTITIES") return readEntities(1, kSection, AcDbObjectId());
        if (name == "OBJECTS") return readObjects(1, kSection);
        size_t end = 1;
        while (before(end, kSection)) ++end;
        if (name == "HEADER") return readHeader(records_[0]);
        if (name == "CLASSES") return keep(d_->kept.classes, 1, end);
        // Another section (a preview image...): kept whole.
        keep(d_->kept.unknownSections, 0, end + 1);
        ++out_.kept["section " + std::string(name)];
    }

    void keep(DxfGroups& into, size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) keep(into, records_[i]);
    }
    static void keep(DxfGroups& into, const Record& r) {
        for (const Pair* p = r.begin; p != r.end; ++p) into.push_back(DxfGroup{p->code, std::string(p->value)});
    }

    // ---- header ----

    void readHeader(const Record& section) {
        const Pair* p = section.begin + 1;
        while (p != section.end && p->code != 9) ++p;
        while (p != section.end) {
            const Pair* var = p++;
            const Pair* values = p;
            while (p != section.end && p->code != 9) ++p;
            const std::string_view name = var->value;
            if (values == p) continue;
            if (name == "$ACADVER" || name == "$DWGCODEPAGE") continue;
            if (name == "$HANDSEED") {
                handseed_ = handleOf(*values);
                continue;
            }
            if (name == "$CLAYER" || name == "$TEXTSTYLE") {
                (name == "$CLAYER" ? clayer_ : textstyle_) = textOf(*values);
                continue;
            }
            if (setSysVar(name, *values)) continue;
            d_->kept.header.push_back(DxfGroup{9, std::string(name)});
            for (const Pair* v = values; v != p; ++v) d_->kept.header.push_back(DxfGroup{v->code, std::string(v->value)});
        }
    }

    bool setSysVar(std::string_view name, const Pair& value) {
        for (const SavedSysVar& v : savedSysVars()) {
            if (name != "$" + cadhost::toUtf8(v.name) || value.code != v.code) continue;
            SysVarValue* slot = out_.sysvars.find(v.name);
            if (slot->type == RTREAL) slot->real = realOf(value);
            else slot->integer = static_cast<short>(intOf(value, -32768, 32767));
            return true;
        }
        return false;
    }

    // ---- tables ----

    void readTables(size_t first, size_t end) {
        for (size_t i = first; before(i, end); i = release(i, end)) {
            const Record& table = records_[i];
            if (table.type() != "TABLE") fail(table.line(), "a TABLE was expected, not " + std::string(table.type()));
            size_t last = i + 1;
            while (before(last, end) && records_[last].type() != "ENDTAB") ++last;
            if (!before(last, end)) fail(table.line(), "the table has no ENDTAB");
            const Pair* name = table.find(2);
            const std::string kind = name ? std::string(name->value) : std::string();
            AcDbObjectId tableId = tableNamed(kind);
            if (tableId.isNull()) {
                keep(d_->kept.unknownTables, i, last + 1);
                ++out_.kept["table " + kind];
            } else {
                keepHandle(tableId, table);
                keepAppGroups(tableId, table);
                for (size_t k = i + 1; k < last; ++k) readRecord(kind, tableId, records_[k]);
            }
            i = last + 1;
        }
    }

    AcDbObjectId tableNamed(std::string_view kind) const {
        const TableKind* table = tableKindNamed(kind);
        return table ? d_->*table->table : AcDbObjectId();
    }

    static AcDbSymbolTableRecord* newRecord(std::string_view kind) { return tableKindNamed(kind)->newRecord(); }

    void readRecord(const std::string& kind, AcDbObjectId tableId, const Record& r) {
        if (r.type() != kind) fail(r.line(), "a " + kind + " record was expected, not " + std::string(r.type()));
        const Pair* name = r.find(2);
        std::unique_ptr<AcDbSymbolTableRecord> record(newRecord(kind));
        AcDbObjectId id;
        if (!name || record->setName(textOf(*name).c_str()) != Acad::eOk ||
            objectOf<AcDbSymbolTable>(tableId)->add(id, record.get()) != Acad::eOk) {
            // No name, or a second record of that name: kept as it was.
            keep(d_->kept.tableExtras[kind], r);
            return;
        }
        AcDbSymbolTableRecord* rec = record.release();
        keepHandle(id, r);
        keepAppGroups(id, r);
        fillRecord(kind, rec, r);
        DxfGroups extras;
        for (const Pair* p = r.begin + 1; p != r.end; ++p) {
            if (p->code == 102 && p->value.size() > 0 && p->value[0] == '{') {
                while (p + 1 != r.end && !(p->code == 102 && p->value == "}")) ++p;
                continue;
            }
            if (!isModelled(kind, p->code)) extras.push_back(DxfGroup{p->code, std::string(p->value)});
        }
        if (!extras.empty()) d_->kept.records[id.slot()] = std::move(extras);
        if (kind == "BLOCK_RECORD") noteSpace(id);
    }

    void fillRecord(std::string_view kind, AcDbSymbolTableRecord* rec, const Record& r) {
        PointReader a, b, c;
        double height = 1.0, width = 1.0, aspect = 1.0;
        for (const Pair* p = r.begin + 1; p != r.end; ++p) {
            const int code = p->code;
            if (auto* layer = AcDbLayerTableRecord::cast(rec)) {
                if (code == 70) {
                    const int flags = intOf(*p, -32768, 65535);
                    layer->setIsFrozen(flags & 1);
                    layer->setIsLocked(flags & 4);
                } else if (code == 62) {
                    const int color = intOf(*p, -256, 256);
                    AcCmColor cm;
                    cm.setColorIndex(static_cast<Adesk::UInt16>(std::abs(color)));
                    layer->setColor(cm);
                    layer->setIsOff(color < 0);
                } else if (code == 6) {
                    layer->setLinetypeObjectId(linetypeNamed(textOf(*p)));
                } else if (code == 370) {
                    layer->setLineWeight(static_cast<AcDb::LineWeight>(intOf(*p, -3, 211)));
                }
            } else if (auto* style = AcDbTextStyleTableRecord::cast(rec)) {
                if (code == 40) style->setTextSize(realOf(*p));
                else if (code == 41) style->setXScale(realOf(*p));
                else if (code == 50) style->setObliquingAngle(angleOf(*p));
                else if (code == 3) style->setFileName(textOf(*p).c_str());
                else if (code == 4) style->setBigFontFileName(textOf(*p).c_str());
            } else if (auto* linetype = AcDbLinetypeTableRecord::cast(rec)) {
                if (code == 3) linetype->setComments(textOf(*p).c_str());
            } else if (kind == "VPORT" || kind == "VIEW") {
                if (isAxisOf(code, kind == "VPORT" ? 12 : 10)) a.take(*p, kind == "VPORT" ? 12 : 10);
                else if (code == 40) height = realOf(*p);
                else if (code == 41) (kind == "VPORT" ? aspect : width) = realOf(*p);
            } else if (kind == "UCS") {
                if (isAxisOf(code, 10)) a.take(*p, 10);
                else if (isAxisOf(code, 11)) b.take(*p, 11);
                else if (isAxisOf(code, 12)) c.take(*p, 12);
            }
        }
        if (auto* view = AcDbAbstractViewTableRecord::cast(rec)) {
            view->setCenterPoint(AcGePoint2d(a.x[0], a.x[1]));
            view->setHeight(height);
            view->setWidth(kind == "VPORT" ? height * aspect : width);
            const ACHAR* name = nullptr;
            view->getName(name);
            if (kind == "VPORT" && !view_ && foldCase(name) == L"*ACTIVE") view_ = AcDbViewportTableRecord::cast(view);
        } else if (auto* ucs = AcDbUCSTableRecord::cast(rec)) {
            ucs->setOrigin(a.point());
            ucs->setAxes(b.vector(), c.vector());
        }
    }

    void noteSpace(AcDbObjectId id) {
        const ACHAR* name = nullptr;
        objectOf<AcDbBlockTableRecord>(id)->getName(name);
        if (foldCase(name) == foldCase(ACDB_MODEL_SPACE)) d_->modelSpace = id;
        if (foldCase(name) == foldCase(ACDB_PAPER_SPACE)) d_->paperSpace = id;
    }

    // A record by name, added when the file uses a name its tables lack.
    template <class TableRecord>
    AcDbObjectId recordNamed(AcDbObjectId tableId, const std::wstring& name) {
        auto* table = objectOf<AcDbSymbolTable>(tableId);
        AcDbObjectId id;
        if (table->getAt(name.c_str(), id) == Acad::eOk) return id;
        auto record = std::make_unique<TableRecord>();
        if (record->setName(name.c_str()) != Acad::eOk || table->add(id, record.get()) != Acad::eOk)
            return AcDbObjectId();
        record.release();  // the table holds it
        return id;
    }
    AcDbObjectId layerNamed(const std::wstring& name) { return recordNamed<AcDbLayerTableRecord>(d_->layerTable, name); }
    // The layer a group 8 names, found once for every entity on it.
    AcDbObjectId layerOf(const Pair& p) {
        auto [it, added] = layersByText_.try_emplace(p.value);
        if (added) it->second = layerNamed(textOf(p));
        return it->second;
    }
    AcDbObjectId linetypeNamed(const std::wstring& name) {
        return recordNamed<AcDbLinetypeTableRecord>(d_->linetypeTable, name);
    }
    AcDbObjectId styleNamed(const std::wstring& name) {
        return recordNamed<AcDbTextStyleTableRecord>(d_->textStyleTable, name);
    }
    AcDbObjectId blockNamed(const std::wstring& name) {
        AcDbObjectId id = recordNamed<AcDbBlockTableRecord>(d_->blockTable, name);
        if (!id.isNull()) noteSpace(id);
        return id;
    }

    // ---- handles ----

    void keepHandle(AcDbObjectId id, const Record& r) {
        if (const Pair* h = r.handle()) keepHandle(id, handleOf(*h));
    }
    // Unless HANDLE is null or taken: then the object is given a new handle.
    void keepHandle(AcDbObjectId id, Adesk::UInt64 handle) {
        if (!isFree(handle)) {
            if (handle != 0) renumbered_.emplace(id.slot(), handle);
            return;
        }
        // A handle of the file an object leaves (a table read twice) stays used.
        if (const auto old = static_cast<Adesk::UInt64>(id.handle())) givenHandles_.insert(old);
        setHandle(id, AcDbHandle(handle));
    }
    // Whether HANDLE can be given to an object or a marker: neither an
    // object's nor given before. A handle used before is counted.
    bool isFree(Adesk::UInt64 handle) {
        if (handle == 0) return false;
        if (d_->byHandle.contains(handle) || givenHandles_.count(handle)) {
            ++reusedHandles_;
            reused_.insert(handle);
            return false;
        }
        return true;
    }
    // Whether HANDLE is free, taken for a marker if so.
    bool takeMarker(Adesk::UInt64 handle) { return isFree(handle) && givenHandles_.insert(handle).second; }

    // ---- references to a handle used more than once ----

    // What a reference names: an extension dictionary (360 in the 102
    // {ACAD_XDICTIONARY group), the owner (a record's first 330, outside the
    // application groups and before its first subclass), an entry (350 or 360
    // after a 3), or anything else (reactors, members, links, 340 to 369,
    // 390, 480, 1005...).
    enum class Reference { ExtensionDictionary, Owner, Entry, Other };

    // Each reference among GROUPS, the groups of a record after its group 0
    // and handle, or runs of them: F(kind, group). A group 0 starts the
    // record of a part (a vertex of a kept polyline...).
    template <class Groups, class F>
    static void forEachReference(Groups& groups, F f) {
        std::string_view app;  // the application group the groups are in
        bool subclassed = false, ownerSeen = false;
        int previous = 0;
        for (auto& g : groups) {
            if (g.code == 0) {
                subclassed = ownerSeen = false;
            } else if (g.code == 102) {
                app = !g.value.empty() && g.value[0] == '{' ? std::string_view(g.value) : std::string_view();
            } else if (g.code == 100) {
                subclassed = true;
            } else if (g.code != 5 && g.code != 105 && valueKindOf(g.code) == ValueKind::Handle) {
                if (app == "{ACAD_XDICTIONARY" && g.code == 360) f(Reference::ExtensionDictionary, g);
                else if (app.empty() && !subclassed && g.code == 330 && !ownerSeen) f(Reference::Owner, g);
                else if ((g.code == 350 || g.code == 360) && previous == 3) f(Reference::Entry, g);
                else f(Reference::Other, g);
                ownerSeen = ownerSeen || (app.empty() && g.code == 330);
            }
            previous = g.code;
        }
    }

    // The handle the file gave the object of SLOT.
    Adesk::UInt64 fileHandleOf(const ObjectSlot* slot) const {
        const auto renumbered = renumbered_.find(slot);
        return renumbered != renumbered_.end() ? renumbered->second : static_cast<Adesk::UInt64>(slot->handle);
    }

    // The references the objects of handles used more than once make,
    // which tell which of them a reference to such a handle means: by the
    // handle of the object, the handle it names, and what a reference of
    // that kind answers (0: its owner; 1: an extension dictionary or entry;
    // 2: anything else), the objects that make one.
    using ClaimKey = std::tuple<Adesk::UInt64, Adesk::UInt64, int>;
    struct ClaimKeyHash {
        size_t operator()(const ClaimKey& k) const {
            return std::hash<Adesk::UInt64>()(std::get<0>(k) * 0x9E3779B97F4A7C15ull ^ std::get<1>(k)) ^
                   static_cast<size_t>(std::get<2>(k));
        }
    };
    static int claimClassOf(Reference kind) {
        return kind == Reference::Owner ? 0 : kind == Reference::Other ? 2 : 1;
    }
    void claim(ObjectSlot* holder, Reference kind, Adesk::UInt64 named) {
        if (named == 0) return;
        std::vector<ObjectSlot*>& holders = claims_[ClaimKey{fileHandleOf(holder), named, claimClassOf(kind)}];
        if (holders.empty() || holders.back() != holder) holders.push_back(holder);
    }
    void claimAll(ObjectSlot* holder, const DxfGroups* groups) {
        if (!groups) return;
        forEachReference(*groups, [&](Reference kind, const DxfGroup& g) { claim(holder, kind, handleIn(g.value)); });
    }
    // What MAP keeps for SLOT, or null.
    template <class Map>
    static auto* keptFor(Map& map, const ObjectSlot* slot) {
        const auto it = map.find(slot);
        return it == map.end() ? nullptr : &it->second;
    }

    // The references of every object of a handle used more than once, from
    // the groups kept for it, its extended data and the links read into the
    // host's objects: the entries of DICTIONARIES, the owners OWNERS named,
    // the members of GROUPS, reactors and images' links.
    struct Entries;
    struct Members;
    void indexHolders(const std::vector<Entries>& dictionaries,
                      const std::vector<std::pair<AcDbObjectId, Pair>>& owners, const std::vector<Members>& groups) {
        indexed_ = true;
        if (reused_.empty()) return;
        std::unordered_set<const ObjectSlot*> holders;
        for (ObjectSlot& slot : d_->slots) {
            if (!renumbered_.count(&slot) && !reused_.count(static_cast<Adesk::UInt64>(slot.handle))) continue;
            ObjectSlot* holder = &slot;
            holders.insert(holder);
            AcDbObject* obj = slot.object.get();
            if (auto* proxy = AcDbProxyObject::cast(obj)) claimAll(holder, &proxy->groups());
            if (auto* proxy = AcDbProxyEntity::cast(obj)) claimAll(holder, &proxy->groups());
            claimAll(holder, keptFor(d_->kept.appGroups, holder));
            claimAll(holder, keptFor(d_->kept.records, holder));
            if (const auto* markers = keptFor(d_->kept.markerGroups, holder))
                for (const auto& marker : *markers) {
                    claimAll(holder, &marker.apps);
                    claimAll(holder, &marker.xdata);
                }
            const cadhost::OwnedChain xdata(obj->xData());
            for (const resbuf* rb = xdata.get(); rb; rb = rb->rbnext)
                if (rb->restype == 1005 && rb->resval.rstring)
                    claim(holder, Reference::Other, handleIn(toUtf8(rb->resval.rstring)));
        }
        auto held = [&holders](AcDbObjectId id) { return holders.count(id.slot()) != 0; };
        for (const Entries& dict : dictionaries)
            if (held(dict.dictionary))
                for (const auto& entry : dict.entries)
                    claim(dict.dictionary.slot(), Reference::Entry, handleIn(entry.second.value));
        for (const auto& [id, owner] : owners)
            if (held(id)) claim(id.slot(), Reference::Owner, handleIn(owner.value));
        for (const Members& group : groups)
            if (held(group.group))
                for (const Pair& member : group.members)
                    claim(group.group.slot(), Reference::Other, handleIn(member.value));
        for (const auto& [id, handle] : reactors_)
            if (held(id)) claim(id.slot(), Reference::Other, handle);
        for (const ImageLinks& links : imageLinks_)
            if (held(links.image->objectId())) {
                claim(links.image->objectId().slot(), Reference::Other, links.definition);
                claim(links.image->objectId().slot(), Reference::Other, links.reactor);
            }
    }

    // The object a reference of KIND from the object of FROM to HANDLE
    // means. Of the objects of a handle used more than once, that is the
    // referrer itself when it names its own handle, or else the only one that
    // answers the reference: an extension dictionary or an entry is the
    // object whose owner is the referrer; an owner is the object that has the
    // referrer as its extension dictionary or entry; anything else is the
    // object that names the referrer at all. Where none or several do, it is
    // the first object of the handle, as for any other handle.
    ObjectSlot* referenced(Reference kind, ObjectSlot* from, Adesk::UInt64 handle) {
        ObjectSlot* first = handle ? d_->byHandle.find(handle) : nullptr;
        if (!from || !reused_.count(handle)) return first;
        if (!indexed_) indexHolders({}, {}, {});
        const Adesk::UInt64 self = fileHandleOf(from);
        if (self == handle) return from;
        ObjectSlot* found = nullptr;
        for (int answer = 0; answer < 3; ++answer) {
            const bool answers = kind == Reference::Other || answer == (kind == Reference::Owner ? 1 : 0);
            const auto claims = answers ? claims_.find(ClaimKey{handle, self, answer}) : claims_.end();
            if (claims == claims_.end()) continue;
            for (ObjectSlot* holder : claims->second) {
                if (found && found != holder) return first;  // several: nothing tells which
                found = holder;
            }
        }
        return found ? found : first;
    }
    // The object a reference P of KIND from the object FROM means, unless
    // none has its handle or that one was left out.
    AcDbObjectId referenced(Reference kind, AcDbObjectId from, const Pair& p) {
        ObjectSlot* slot = referenced(kind, from.slot(), handleOf(p));
        return !slot || slot->erased ? AcDbObjectId() : AcDbObjectId(slot);
    }

    // Once the objects given a new handle have it: each reference to a
    // handle used more than once that the objects keep as read (their kept
    // groups, the groups of kinds the host does not model, extended data)
    // names the object it means.
    void followRenumbering() {
        if (reused_.empty()) return;
        for (ObjectSlot& slot : d_->slots) {
            if (slot.erased) continue;
            AcDbObject* obj = slot.object.get();
            if (auto* proxy = AcDbProxyObject::cast(obj)) follow(slot, &proxy->groups());
            if (auto* proxy = AcDbProxyEntity::cast(obj)) follow(slot, &proxy->groups());
            follow(slot, keptFor(d_->kept.appGroups, &slot));
            follow(slot, keptFor(d_->kept.records, &slot));
            if (auto* markers = keptFor(d_->kept.markerGroups, &slot))
                for (auto& marker : *markers) {
                    follow(slot, &marker.apps);
                    follow(slot, &marker.xdata);
                }
            if (xdataHandles_.count(&slot)) followXData(slot);
        }
    }
    // The references among GROUPS, kept for SLOT's object.
    void follow(ObjectSlot& slot, DxfGroups* groups) {
        if (!groups) return;
        forEachReference(*groups, [&](Reference kind, DxfGroup& g) {
            const Adesk::UInt64 handle = handleIn(g.value);
            if (!reused_.count(handle)) return;
            const ObjectSlot* to = referenced(kind, &slot, handle);
            if (to && to != d_->byHandle.find(handle)) g.value = handleText(static_cast<Adesk::UInt64>(to->handle));
        });
    }
    // The handles (1005) of the extended data of SLOT's object.
    void followXData(ObjectSlot& slot) {
        AcDbObject* obj = slot.object.get();
        const cadhost::OwnedChain xdata(obj->xData());
        bool changed = false;
        for (resbuf* rb = xdata.get(); rb; rb = rb->rbnext) {
            if (rb->restype != 1005 || !rb->resval.rstring) continue;
            const Adesk::UInt64 handle = handleIn(toUtf8(rb->resval.rstring));
            const ObjectSlot* to = referenced(Reference::Other, &slot, handle);
            if (!to || to == d_->byHandle.find(handle)) continue;
            acutDelString(rb->resval.rstring);
            rb->resval.rstring = acutNewString(fromUtf8(handleText(static_cast<Adesk::UInt64>(to->handle))).c_str());
            changed = true;
        }
        if (changed) cadhost::keepXDataAsRead(*obj, xdata.get());
    }

    // ---- blocks and entities ----

    // A block is read whole: the handle of its ENDBLK is taken before its entities'.
    void readBlocks(size_t first, size_t end) {
        for (size_t i = first; before(i, end); i = release(i, end)) {
            const Record& block = records_[i];
            if (block.type() != "BLOCK") fail(block.line(), "a BLOCK was expected, not " + std::string(block.type()));
            size_t last = i + 1;
            while (before(last, end) && records_[last].type() != "ENDBLK") ++last;
            if (!before(last, end)) fail(block.line(), "the block has no ENDBLK");
            const Pair* name = block.find(2);
            if (!name) fail(block.line(), "the block has no name");
            const AcDbObjectId record = blockNamed(textOf(*name));
            if (record.isNull()) fail(name->line, "\"" + std::string(name->value) + "\" cannot name a block");
            PointReader origin;
            for (const Pair* p = block.begin + 1; p != block.end; ++p)
                if (isAxisOf(p->code, 10)) origin.take(*p, 10);
            objectOf<AcDbBlockTableRecord>(record)->setOrigin(origin.point());
            const Pair* begin = block.find(5);
            const Pair* finish = records_[last].find(5);
            if (begin && finish) {
                const Adesk::UInt64 b = handleOf(*begin), f = handleOf(*finish);
                if (takeMarker(b) && takeMarker(f)) d_->kept.markers[record.slot()] = {b, f};
            }
            keepMarkerGroups(record, 0, block);
            keepMarkerGroups(record, 1, records_[last]);
            DxfGroups head;
            for (const Pair* p = block.begin + 1; p != block.dataEnd(); ++p)
                if (p->code == 70 || (p->code == 1 && !p->value.empty()) || p->code == 4)
                    head.push_back(DxfGroup{p->code, std::string(p->value)});
            // The name the flags were read with: their anonymous bit holds while the block keeps it.
            if (block.find(70)) head.push_back(DxfGroup{2, cadhost::toUtf8(textOf(*name))});
            if (!head.empty()) d_->kept.blockHeads[record.slot()] = std::move(head);
            readEntities(i + 1, last, record);
            i = last + 1;
        }
    }

    void readEntities(size_t first, size_t end, AcDbObjectId space) {
        AcDbObjectId modelSpace, paperSpace;  // looked up by the first entity in each
        for (size_t i = first; before(i, end);) {
            const Record& r = records_[i];
            // The records that shape the file, and the members of a sequence
            // outside one, are no entities.
            for (const char* structural : {"BLOCK", "ENDBLK", "SECTION", "ENDSEC", "TABLE", "ENDTAB", "EOF",
                                           "SEQEND", "VERTEX", "ATTRIB"})
                if (r.type() == structural) fail(r.line(), "a " + std::string(structural) + " record among entities");
            const size_t sequenceEnd = sequenceEndOf(i, end);
            EntityHandles handles;
            std::unique_ptr<AcDbEntity> entity = readEntity(i, sequenceEnd, handles);
            AcDbObjectId owner = space;
            if (owner.isNull()) {
                const Pair* paper = r.find(67);
                const bool onPaper = paper && integerOf(*paper) == 1;
                AcDbObjectId& layout = onPaper ? paperSpace : modelSpace;
                if (layout.isNull()) layout = blockNamed(onPaper ? ACDB_PAPER_SPACE : ACDB_MODEL_SPACE);
                owner = layout;
            }
            append(std::move(entity), owner, r, handles);
            i = release(sequenceEnd, end);
        }
    }

    // The record after an entity and its vertices or attributes. A block
    // reference's attributes follow it when its group 66 says so, or when
    // they do without it.
    size_t sequenceEndOf(size_t i, size_t end) {
        const Record& r = records_[i];
        const Pair* follow = r.find(66);
        const bool sequence =
            r.type() == "POLYLINE" ||
            (r.type() == "INSERT" &&
             ((follow && integerOf(*follow) == 1) || (before(i + 1, end) && records_[i + 1].type() == "ATTRIB")));
        if (!sequence) return i + 1;
        const std::string_view member = r.type() == "POLYLINE" ? "VERTEX" : "ATTRIB";
        size_t k = i + 1;
        while (before(k, end) && records_[k].type() == member) ++k;
        if (!before(k, end) || records_[k].type() != "SEQEND") fail(r.line(), "the " + std::string(r.type()) + " has no SEQEND");
        return k + 1;
    }

    void append(std::unique_ptr<AcDbEntity> owned, AcDbObjectId owner, const Record& r, const EntityHandles& handles) {
        auto* space = objectOf<AcDbBlockTableRecord>(owner);
        AcDbObjectId id;
        if (space->appendAcDbEntity(id, owned.get()) != Acad::eOk) fail(r.line(), "the entity cannot be added");
        AcDbEntity* entity = owned.release();
        keepHandle(id, handles.own);
        if (auto* proxy = AcDbProxyEntity::cast(entity)) keepPartHandles(proxy);
        keepAppGroups(id, r);
        std::vector<AcDbEntity*> subs;
        if (auto* insert = AcDbBlockReference::cast(entity)) subs = entities(insert->attributeIterator());
        else if (auto* poly = AcDb2dPolyline::cast(entity)) subs = entities(poly->vertexIterator());
        else if (auto* poly3 = AcDb3dPolyline::cast(entity)) subs = entities(poly3->vertexIterator());
        keepEntityGroups(entity, r);
        for (size_t k = 0; k < subs.size() && k < handles.subs.size(); ++k) {
            const Record& sub = *handles.subs[k].record;
            keepHandle(subs[k]->objectId(), handles.subs[k].handle);
            keepAppGroups(subs[k]->objectId(), sub);
            keepEntityGroups(subs[k], sub);
            setXData(subs[k], sub);
        }
        if (handles.seqend && takeMarker(handles.seqend)) d_->kept.markers[id.slot()] = {handles.seqend, 0};
        if (handles.seqendRecord) keepMarkerGroups(id, 0, *handles.seqendRecord);
        for (const auto& [kept, value] : asRead_) d_->kept.asRead[kept->objectId().slot()].push_back(value);
        asRead_.clear();
        setXData(entity, r);
        entity->close();
    }

    // The handles of the parts of an entity kept as read (vertices,
    // attributes, SEQEND), which are written as read: taken as the file gave
    // them, or, where one was used before, given a new one once every handle
    // of the file is known.
    void keepPartHandles(AcDbProxyEntity* proxy) {
        const DxfGroups& groups = proxy->groups();
        std::string_view type;
        bool seen = true;  // the part's handle
        for (size_t k = proxy->ownGroups(); k < groups.size(); ++k) {
            if (groups[k].code == 0) {
                type = groups[k].value;
                seen = false;
            } else if (!seen && groups[k].code == handleCodeOf(type)) {
                seen = true;
                const Adesk::UInt64 handle = handleIn(groups[k].value);
                if (handle && !takeMarker(handle)) renamedParts_.emplace_back(proxy, k);
            }
        }
    }

    // The entities a new iterator visits; the iterator is taken over.
    static std::vector<AcDbEntity*> entities(AcDbObjectIterator* made) {
        const std::unique_ptr<AcDbObjectIterator> it(made);
        std::vector<AcDbEntity*> out;
        for (it->start(); !it->done(); it->step()) out.push_back(it->entity());
        return out;
    }

    void setXData(AcDbObject* obj, const Record& r) {
        cadhost::OwnedChain head;
        resbuf* last = nullptr;
        for (const Pair* p = r.dataEnd(); p != r.end; ++p) {
            const cadhost::RbValueKind kind = p->code <= 1071 ? cadhost::valueKind(p->code) : cadhost::RbValueKind::None;
            const bool loneAxis = isLoneAxis(p->code);
            if (!loneAxis && (kind == cadhost::RbValueKind::None || kind == cadhost::RbValueKind::Int64 ||
                              kind == cadhost::RbValueKind::Name))
                fail(p->line, "group " + std::to_string(p->code) + " is not extended data");
            resbuf* rb = acutNewRb(p->code);
            if (last) last->rbnext = rb;
            else head.reset(rb);
            last = rb;
            if (loneAxis) {
                rb->resval.rreal = realOf(*p);
                continue;
            }
            switch (kind) {
                case cadhost::RbValueKind::Point: {
                    const int base = p->code;
                    rb->resval.rpoint[0] = realOf(*p);
                    for (int axis = 1; axis < 3 && p + 1 != r.end && p[1].code == base + 10 * axis; ++axis) {
                        ++p;
                        rb->resval.rpoint[axis] = realOf(*p);
                    }
                    break;
                }
                case cadhost::RbValueKind::Real: rb->resval.rreal = realOf(*p); break;
                case cadhost::RbValueKind::Short: rb->resval.rint = static_cast<short>(intOf(*p, -32768, 65535)); break;
                case cadhost::RbValueKind::Long: rb->resval.rlong = intOf(*p, INT32_MIN, INT32_MAX); break;
                case cadhost::RbValueKind::Binary: {
                    const std::string bytes = bytesOf(*p);
                    rb->resval.rbinary.clen = static_cast<short>(bytes.size());
                    rb->resval.rbinary.buf = static_cast<char*>(std::malloc(bytes.size() + 1));
                    std::copy(bytes.begin(), bytes.end(), rb->resval.rbinary.buf);
                    break;
                }
                default:
                    if (p->code == 1001) recordNamed<AcDbRegAppTableRecord>(d_->regAppTable, textOf(*p));
                    rb->resval.rstring = acutNewString(textOf(*p).c_str());
                    break;
            }
        }
        if (!head) return;
        if (std::any_of(r.dataEnd(), r.end, [](const Pair& p) { return p.code == 1005; }))
            xdataHandles_.insert(obj->objectId().slot());
        if (head->restype != 1001)
            fail(r.dataEnd()->line, "the extended data does not start with a registered application (group 1001)");
        if (mergeSections(head.get())) ++mergedXData_;
        // Data beyond the platform's limits is kept as the file has it, and counted.
        if (cadhost::keepXDataAsRead(*obj, head.get()) != Acad::eOk) ++xdataBeyondLimits_;
    }

    // Sections of one application (its name in any letter case) in a chain
    // that starts with a 1001 item become one, the first, in order; true
    // when there were such.
    static bool mergeSections(resbuf* head) {
        std::map<std::wstring, resbuf*> lastOf;  // an application's last item so far
        bool merged = false;
        resbuf* before = nullptr;  // the last item before the section
        for (resbuf* start = head; start;) {
            resbuf* end = start;
            while (end->rbnext && end->rbnext->restype != 1001) end = end->rbnext;
            resbuf* next = end->rbnext;
            auto [last, first] = lastOf.try_emplace(foldCase(start->resval.rstring), end);
            if (first) {
                before = end;
                start = next;
                continue;
            }
            merged = true;
            before->rbnext = next;  // the section leaves its place
            resbuf* items = start->rbnext == next ? nullptr : start->rbnext;
            start->rbnext = nullptr;
            acutRelRb(start);  // its 1001 item
            if (items) {  // and its items follow the application's
                end->rbnext = last->second->rbnext;
                last->second->rbnext = items;
                if (before == last->second) before = end;
                last->second = end;
            }
            start = next;
        }
        return merged;
    }

    // Binary data written as hexadecimal digits.
    static std::string bytesOf(const Pair& p) {
        if (p.value.size() % 2 != 0 || p.value.size() > 254) fail(p.line + 1, "binary data needs pairs of hexadecimal digits, at most 127 bytes");
        std::string bytes;
        for (size_t k = 0; k < p.value.size(); k += 2) {
            unsigned value = 0;
            auto r = std::from_chars(p.value.data() + k, p.value.data() + k + 2, value, 16);
            if (r.ec != std::errc() || r.ptr != p.value.data() + k + 2)
                fail(p.line + 1, "\"" + std::string(p.value) + "\" is not hexadecimal data");
            bytes += static_cast<char>(value);
        }
        return bytes;
    }

    // Common properties of every entity; without a layer it is on "0". An
    // entity's vertices or attributes keep their own.
    void readCommon(AcDbEntity* e, const Record& r) {
        if (!r.find(8)) e->setLayer(layerNamed(L"0"), false);
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            switch (p->code) {
                case 8: e->setLayer(layerOf(*p), false); break;
                case 6: e->setLinetype(linetypeNamed(textOf(*p)), false); break;
                case 62: e->setColorIndex(static_cast<Adesk::UInt16>(intOf(*p, 0, 256)), false); break;
                case 370: e->setLineWeight(static_cast<AcDb::LineWeight>(intOf(*p, -3, 211)), false); break;
                case 48: e->setLinetypeScale(realOf(*p), false); break;
                case 60: e->setVisibility(intOf(*p, 0, 1) ? AcDb::kInvisible : AcDb::kVisible, false); break;
                case 102:
                    while (p + 1 != r.dataEnd() && !(p->code == 102 && p->value == "}")) ++p;
                    break;
                default: break;
            }
        }
    }

    std::unique_ptr<AcDbEntity> readEntity(size_t i, size_t sequenceEnd, EntityHandles& handles) {
        const Record& r = records_[i];
        const Pair* own = r.handle();
        if (own) handles.own = handleOf(*own);
        std::unique_ptr<AcDbEntity> e;
        try {
            e = understood(i, sequenceEnd, handles);
            if (e) readCommon(e.get(), r);
        } catch (const Failure& f) {
            // An entity whose values do not fit together is kept as read.
            out_.notes.push_back(f.message + ": the " + std::string(r.type()) + " is kept without being understood");
            e.reset();
        }
        if (e) return e;
        // Kept with every group but its handle and its owner, which follow
        // the drawing as it is when it is saved, and its extended data,
        // which it holds as every entity does.
        const Pair* owner = ownerOf(r);
        DxfGroups groups;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p)
            if (p != own && p != owner) groups.push_back(DxfGroup{p->code, std::string(p->value)});
        const size_t ownGroups = groups.size();
        for (size_t k = i + 1; k < sequenceEnd; ++k) keep(groups, records_[k]);
        e = std::make_unique<AcDbProxyEntity>(std::string(r.type()), std::move(groups), ownGroups);
        ++out_.kept[std::string(r.type())];
        handles.subs.clear();
        handles.seqend = 0;
        handles.seqendRecord = nullptr;
        asRead_.clear();
        // Its layer still counts for selections.
        const Pair* layer = r.find(8);
        e->setLayer(layerNamed(layer ? textOf(*layer) : std::wstring(L"0")));
        return e;
    }

    // The owner's handle of a record: its first group 330 outside the
    // application groups (102) and before its first subclass (100).
    static const Pair* ownerOf(const Record& r) {
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            if (p->code == 100) return nullptr;
            if (p->code == 102 && !p->value.empty() && p->value[0] == '{') {
                while (p + 1 != r.dataEnd() && !(p->code == 102 && p->value == "}")) ++p;
                continue;
            }
            if (p->code == 330) return p;
        }
        return nullptr;
    }

    // The entity of a kind the host models, or null.
    std::unique_ptr<AcDbEntity> understood(size_t i, size_t sequenceEnd, EntityHandles& handles) {
        const Record& r = records_[i];
        const std::optional<EntityKind> kind = entityKindNamed(r.type());
        if (!kind) return nullptr;
        switch (*kind) {
            case EntityKind::Point: return readPoint(r);
            case EntityKind::Line: return readLine(r);
            case EntityKind::Ray: return readRay(r);
            case EntityKind::Circle: case EntityKind::Arc: return readCircle(r, *kind);
            case EntityKind::Text: return readText(r, std::make_unique<AcDbText>());
            case EntityKind::LwPolyline: return readLwPolyline(r);
            case EntityKind::Spline: return readSpline(r);
            case EntityKind::Insert: return readInsert(i, sequenceEnd, handles);
            case EntityKind::Polyline: return readPolyline(i, sequenceEnd, handles);
            case EntityKind::Image: return readImage(r);
            // Dimensions are kept as read; attributes and vertices belong to an entity.
            case EntityKind::Dimension: case EntityKind::Attribute: case EntityKind::Vertex: return nullptr;
        }
        return nullptr;
    }

    // ---- raster images ----

    // An image's links to its definition and reactor, made once the objects are read.
    struct ImageLinks {
        AcDbRasterImage* image;
        Adesk::UInt64 definition, reactor;
    };

    // An image whose pixel vectors and size give a usable orientation, or null.
    std::unique_ptr<AcDbEntity> readImage(const Record& r) {
        PointReader origin, u, v, pixels;
        ImageLinks links{nullptr, 0, 0};
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            if (isAxisOf(p->code, 10)) origin.take(*p, 10);
            else if (isAxisOf(p->code, 11)) u.take(*p, 11);
            else if (isAxisOf(p->code, 12)) v.take(*p, 12);
            else if (isAxisOf(p->code, 13)) pixels.take(*p, 13);
            else if (p->code == 340) links.definition = handleOf(*p);
            else if (p->code == 360) links.reactor = handleOf(*p);
        }
        const AcGeVector3d width = u.vector() * pixels.x[0], height = v.vector() * pixels.x[1];
        auto image = std::make_unique<AcDbRasterImage>();
        if (!(pixels.x[0] > 0 && pixels.x[1] > 0) || !std::isfinite(width.length()) ||
            !std::isfinite(height.length()) || image->setOrientation(origin.point(), width, height) != Acad::eOk)
            return nullptr;
        const AcGeVector3d size(pixels.x[0], pixels.x[1], 0.0);
        keepAsRead(*image, 11, u.point(), AcGePoint3d::kOrigin + width, size);
        keepAsRead(*image, 12, v.point(), AcGePoint3d::kOrigin + height, size);
        links.image = image.get();
        imageLinks_.push_back(links);
        return image;
    }

    AcDbObject* readImageDef(const Record& r) {
        auto* def = new AcDbRasterImageDef;
        PointReader pixels;
        bool loaded = false;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            if (p->code == 1) def->setSourceFileName(textOf(*p).c_str());
            else if (isAxisOf(p->code, 10)) pixels.take(*p, 10);
            else if (p->code == 280) loaded = integerOf(*p) != 0;
        }
        auto count = [](double n) { return n >= 0 && n < 1e9 ? static_cast<int>(n) : 0; };
        cadhost::keepImageSize(*def, count(pixels.x[0]), count(pixels.x[1]), loaded);
        return def;
    }

    // Each image to its definition and reactor, the reactor to its image as
    // owner and to the definition as its persistent reactor.
    void linkImages() {
        for (const ImageLinks& links : imageLinks_) {
            auto objectAt = [&](Adesk::UInt64 handle) -> AcDbObject* {
                const ObjectSlot* slot = referenced(Reference::Other, links.image->objectId().slot(), handle);
                return slot ? slot->object.get() : nullptr;
            };
            auto* def = AcDbRasterImageDef::cast(objectAt(links.definition));
            auto* reactor = AcDbRasterImageDefReactor::cast(objectAt(links.reactor));
            if (!def && reused_.count(links.definition) && lostDefinitions_++ == 0)
                firstLostDefinition_ = "IMAGE " + handleText(static_cast<Adesk::UInt64>(links.image->objectHandle())) +
                                       " names " + handleText(links.definition);
            AcDbRasterImage* image = nullptr;
            if (acdbOpenObject(image, links.image->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
            if (def) image->setImageDefId(def->objectId());
            if (reactor) {
                image->setReactorId(reactor->objectId());
                reactor->setOwnerId(image->objectId());
                if (def) def->addPersistentReactor(reactor->objectId());
            }
            image->close();
        }
    }

    std::unique_ptr<AcDbEntity> readPoint(const Record& r) {
        PointReader pos, normal;
        normal.x[2] = 1.0;
        double thickness = 0.0, rotation = 0.0;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            if (isAxisOf(p->code, 10)) pos.take(*p, 10);
            else if (isAxisOf(p->code, 210)) normal.take(*p, 210);
            else if (p->code == 39) thickness = realOf(*p);
            else if (p->code == 50) rotation = angleOf(*p);
        }
        auto e = std::make_unique<AcDbPoint>(pos.point());
        e->setNormal(normalOr(normal.vector()));
        e->setThickness(thickness);
        e->setEcsRotation(rotation);
        return e;
    }

    std::unique_ptr<AcDbEntity> readLine(const Record& r) {
        PointReader a, b, normal;
        normal.x[2] = 1.0;
        double thickness = 0.0;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            if (isAxisOf(p->code, 10)) a.take(*p, 10);
            else if (isAxisOf(p->code, 11)) b.take(*p, 11);
            else if (isAxisOf(p->code, 210)) normal.take(*p, 210);
            else if (p->code == 39) thickness = realOf(*p);
        }
        auto e = std::make_unique<AcDbLine>(a.point(), b.point());
        e->setNormal(normalOr(normal.vector()));
        e->setThickness(thickness);
        return e;
    }

    std::unique_ptr<AcDbEntity> readRay(const Record& r) {
        PointReader a, b;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            if (isAxisOf(p->code, 10)) a.take(*p, 10);
            else if (isAxisOf(p->code, 11)) b.take(*p, 11);
        }
        auto e = std::make_unique<AcDbRay>();
        e->setBasePoint(a.point());
        e->setUnitDir(b.vector());
        return e;
    }

    // An arc's angle. Only its direction counts: one of more than a
    // thousand turns, where a double no longer holds the sweep, is taken as
    // less than a turn (as read otherwise, to be written back as it was).
    static double arcAngleOf(const Pair& p) {
        const double degrees = realOf(p);
        return radiansOf(std::abs(degrees) <= 360000.0 ? degrees : std::fmod(degrees, 360.0));
    }

    // E's group CODE, the value FILE that the host holds as HELD, made by
    // BY: written back as read while E holds HELD made by BY (a normal along
    // z or a single pixel changes nothing, and nothing is kept).
    void keepAsRead(const AcDbEntity& e, int code, const AcGePoint3d& file, const AcGePoint3d& held,
                    const AcGeVector3d& by) {
        if (file.x != held.x || file.y != held.y || file.z != held.z)
            asRead_.emplace_back(&e, DatabaseImpl::Kept::AsRead{code, file, held, by});
    }

    std::unique_ptr<AcDbEntity> readCircle(const Record& r, EntityKind kind) {
        PointReader c, normal;
        normal.x[2] = 1.0;
        double radius = 0.0, thickness = 0.0, start = 0.0, end = radiansOf(360.0);
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            if (isAxisOf(p->code, 10)) c.take(*p, 10);
            else if (isAxisOf(p->code, 210)) normal.take(*p, 210);
            else if (p->code == 40) radius = realOf(*p);
            else if (p->code == 39) thickness = realOf(*p);
            else if (p->code == 50) start = arcAngleOf(*p);
            else if (p->code == 51) end = arcAngleOf(*p);
        }
        if (!(radius > 0.0)) return nullptr;  // kept as read
        const AcGeVector3d n = normalOr(normal.vector());
        const AcGePoint3d centre = cadhost::worldPointOf(c.point(), n);
        std::unique_ptr<cadhost::CircularCurve> e;
        if (kind == EntityKind::Circle) e = std::make_unique<AcDbCircle>(centre, n, radius);
        else e = std::make_unique<AcDbArc>(centre, n, radius, start, end);
        e->setThickness(thickness);
        keepAsRead(*e, 10, c.point(), centre, n);
        return e;
    }

    template <class Text>
    std::unique_ptr<Text> readText(const Record& r, std::unique_ptr<Text> e) {
        PointReader pos, align, normal;
        normal.x[2] = 1.0;
        bool hasAlign = false;
        const bool attribute = r.type() == nameOf(EntityKind::Attribute);
        double height = 0.0, widthFactor = 1.0, rotation = 0.0;
        for (const Pair* p = r.begin + 1; p != (attribute ? r.attributeEnd() : r.dataEnd()); ++p) {
            switch (p->code) {
                case 1: e->setTextString(textOf(*p).c_str()); break;
                case 7: e->setTextStyle(styleNamed(textOf(*p))); break;
                case 39: e->setThickness(realOf(*p)); break;
                case 40: e->setHeight(height = realOf(*p)); break;
                case 41: e->setWidthFactor(widthFactor = realOf(*p)); break;
                case 50: e->setRotation(rotation = angleOf(*p)); break;
                case 51: e->setOblique(angleOf(*p)); break;
                case 72: e->setHorizontalMode(static_cast<AcDb::TextHorzMode>(intOf(*p, 0, 5))); break;
                case 73:
                    if (!attribute) e->setVerticalMode(static_cast<AcDb::TextVertMode>(intOf(*p, 0, 3)));
                    break;
                case 74:
                    if (attribute) e->setVerticalMode(static_cast<AcDb::TextVertMode>(intOf(*p, 0, 3)));
                    break;
                default:
                    if (isAxisOf(p->code, 10)) pos.take(*p, 10);
                    else if (isAxisOf(p->code, 11)) { align.take(*p, 11); hasAlign = true; }
                    else if (isAxisOf(p->code, 210)) normal.take(*p, 210);
                    break;
            }
        }
        if (!r.find(7)) e->setTextStyle(styleNamed(L"STANDARD"));  // the format's default
        const AcGeVector3d n = normalOr(normal.vector());
        const AcGePoint3d position = cadhost::worldPointOf(pos.point(), n);
        const AcGePoint3d alignment = hasAlign ? cadhost::worldPointOf(align.point(), n) : position;
        e->setNormal(n);
        e->setPosition(position);
        e->setAlignmentPoint(alignment);
        // Placed as the file wrote it, not by the host's metric.
        keepTextPlacement(*e, position, height, widthFactor, rotation);
        keepAsRead(*e, 10, pos.point(), position, n);
        if (hasAlign) keepAsRead(*e, 11, align.point(), alignment, n);
        return e;
    }

    std::unique_ptr<AcDbEntity> readLwPolyline(const Record& r) {
        auto e = std::make_unique<AcDbPolyline>();
        PointReader normal;
        normal.x[2] = 1.0;
        double constantWidth = -1.0;
        int n = -1;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            switch (p->code) {
                case 10: ++n; e->addVertexAt(static_cast<unsigned>(n), AcGePoint2d(realOf(*p), 0.0)); break;
                case 20: {
                    AcGePoint2d pt;
                    if (n >= 0 && e->getPointAt(static_cast<unsigned>(n), pt) == Acad::eOk)
                        e->setPointAt(static_cast<unsigned>(n), AcGePoint2d(pt.x, realOf(*p)));
                    break;
                }
                case 40: case 41: {
                    double s = 0, w = 0;
                    if (n >= 0 && e->getWidthsAt(static_cast<unsigned>(n), s, w) == Acad::eOk)
                        (p->code == 40 ? s : w) = realOf(*p), e->setWidthsAt(static_cast<unsigned>(n), s, w);
                    break;
                }
                case 42: if (n >= 0) e->setBulgeAt(static_cast<unsigned>(n), realOf(*p)); break;
                case 43: constantWidth = realOf(*p); break;
                case 38: e->setElevation(realOf(*p)); break;
                case 39: e->setThickness(realOf(*p)); break;
                case 70: {
                    const int flags = intOf(*p, -32768, 65535);
                    e->setClosed(flags & PolylineFlags::kClosed);
                    e->setPlinegen(flags & PolylineFlags::kLinetypeGeneration);
                    break;
                }
                default:
                    if (isAxisOf(p->code, 210)) normal.take(*p, 210);
                    break;
            }
        }
        if (constantWidth > 0.0 && !e->hasWidth()) e->setConstantWidth(constantWidth);
        e->setNormal(normalOr(normal.vector()));
        return e;
    }

    std::unique_ptr<AcDbEntity> readSpline(const Record& r) {
        int flags = 0, degree = 3;
        double knotTol = 0.0, controlTol = 0.0, fitTol = 0.0;
        AcGeDoubleArray knots, weights;
        AcGePoint3dArray controls, fits;
        PointReader start, end;
        bool hasStart = false, hasEnd = false;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            switch (p->code) {
                case 70: flags = intOf(*p, -32768, 65535); break;
                case 71: degree = intOf(*p, -32768, 32767); break;
                case 40: knots.append(realOf(*p)); break;
                case 41: weights.append(realOf(*p)); break;
                case 42: knotTol = realOf(*p); break;
                case 43: controlTol = realOf(*p); break;
                case 44: fitTol = realOf(*p); break;
                case 10: case 11: {
                    const int base = p->code;
                    PointReader point;
                    point.take(*p, base);
                    while (p + 1 != r.dataEnd() && (p[1].code == base + 10 || p[1].code == base + 20)) {
                        ++p;
                        point.take(*p, base);
                    }
                    (base == 10 ? controls : fits).append(point.point());
                    break;
                }
                default:
                    if (isAxisOf(p->code, 12)) { start.take(*p, 12); hasStart = true; }
                    else if (isAxisOf(p->code, 13)) { end.take(*p, 13); hasEnd = true; }
                    break;
            }
        }
        if (degree < 1 || degree > 25) fail(r.line(), "degree " + std::to_string(degree) + " is no spline degree (1 to 25)");
        auto e = std::make_unique<AcDbSpline>();
        const bool rational = flags & SplineFlags::kRational, closed = flags & SplineFlags::kClosed;
        // The fit data first: they make NURBS data of their own, which the
        // file's, when it has them, replace.
        if (!fits.isEmpty())
            e->setFitData(fits, degree, fitTol, hasStart ? start.vector() : AcGeVector3d(),
                          hasEnd ? end.vector() : AcGeVector3d(), closed,
                          flags & SplineFlags::kUniform     ? AcGe::kUniform
                          : flags & SplineFlags::kSqrtChord ? AcGe::kSqrtChord
                                                            : AcGe::kChord);
        if (!controls.isEmpty() &&
            e->setNurbsData(degree, rational, closed, flags & SplineFlags::kPeriodic, controls, knots,
                            rational ? weights : AcGeDoubleArray(), controlTol, knotTol) != Acad::eOk)
            return nullptr;  // kept as read
        if (e->isNull()) return nullptr;
        // Written with its fit data only, as read, while the curve the host
        // makes of them is the one other programs make: not when it closes
        // a curve whose first fit point is not repeated.
        const bool fitDataOnly = controls.isEmpty() && !(closed && fits.first() != fits.last());
        e->keepAsRead({flags & (SplineFlags::kPlanar | SplineFlags::kLinear), fitDataOnly});
        return e;
    }

    std::unique_ptr<AcDbEntity> readInsert(size_t i, size_t sequenceEnd, EntityHandles& handles) {
        const Record& r = records_[i];
        PointReader pos, normal;
        normal.x[2] = 1.0;
        double rotation = 0.0;
        AcGeScale3d scale;
        const Pair* name = nullptr;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            switch (p->code) {
                case 2: name = p; break;
                case 50: rotation = angleOf(*p); break;
                case 41: scale.sx = realOf(*p); break;
                case 42: scale.sy = realOf(*p); break;
                case 43: scale.sz = realOf(*p); break;
                // Arrayed insertions are kept as read.
                case 70: case 71: if (integerOf(*p) > 1) return nullptr; break;
                default:
                    if (isAxisOf(p->code, 10)) pos.take(*p, 10);
                    else if (isAxisOf(p->code, 210)) normal.take(*p, 210);
                    break;
            }
        }
        if (!name) return nullptr;
        const AcDbObjectId block = blockNamed(textOf(*name));
        if (block.isNull()) return nullptr;
        const AcGeVector3d n = normalOr(normal.vector());
        const AcGePoint3d position = cadhost::worldPointOf(pos.point(), n);
        auto e = std::make_unique<AcDbBlockReference>(position, block);
        e->setRotation(rotation);
        e->setNormal(n);
        keepAsRead(*e, 10, pos.point(), position, n);
        if (e->setScaleFactors(scale) != Acad::eOk) return nullptr;  // a zero factor: kept as read
        for (size_t k = i + 1; k + 1 < sequenceEnd; ++k) {
            const Record& a = records_[k];
            auto attribute = readText(a, std::make_unique<AcDbAttribute>());
            readCommon(attribute.get(), a);
            for (const Pair* p = a.begin + 1; p != a.attributeEnd(); ++p) {
                if (p->code == 2) attribute->setTag(textOf(*p).c_str());
                else if (p->code == 70) attribute->setInvisible(intOf(*p, -32768, 65535) & AttributeFlags::kInvisible);
            }
            e->appendAttribute(attribute.release());
            const Pair* h = a.find(5);
            handles.subs.push_back({h ? handleOf(*h) : 0, &a});
        }
        if (sequenceEnd > i + 1) {
            handles.seqendRecord = &records_[sequenceEnd - 1];
            if (const Pair* h = handles.seqendRecord->find(5)) handles.seqend = handleOf(*h);
        }
        return e;
    }

    std::unique_ptr<AcDbEntity> readPolyline(size_t i, size_t sequenceEnd, EntityHandles& handles) {
        const Record& r = records_[i];
        int flags = 0, smooth = 0;
        double elevation = 0.0, thickness = 0.0, startWidth = 0.0, endWidth = 0.0;
        PointReader normal;
        normal.x[2] = 1.0;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            switch (p->code) {
                case 30: elevation = realOf(*p); break;
                case 39: thickness = realOf(*p); break;
                case 40: startWidth = realOf(*p); break;
                case 41: endWidth = realOf(*p); break;
                case 70: flags = intOf(*p, -32768, 65535); break;
                case 75: smooth = intOf(*p, -32768, 65535); break;
                default:
                    if (isAxisOf(p->code, 210)) normal.take(*p, 210);
                    break;
            }
        }
        // Meshes and polyface meshes are kept as read.
        if (flags & (PolylineFlags::kMesh | PolylineFlags::kPolyfaceMesh)) return nullptr;
        const bool is3d = flags & PolylineFlags::k3d;
        const bool splined = flags & PolylineFlags::kSplineFit;
        const bool closed = flags & PolylineFlags::kClosed;
        std::unique_ptr<AcDbCurve> curve;
        if (is3d) {
            curve = std::make_unique<AcDb3dPolyline>(smooth == 5 && splined   ? AcDb::k3dQuadSplinePoly
                                         : smooth == 6 && splined ? AcDb::k3dCubicSplinePoly
                                                                  : AcDb::k3dSimplePoly,
                                         AcGePoint3dArray(), closed);
        } else {
            auto e = std::make_unique<AcDb2dPolyline>(flags & PolylineFlags::kCurveFit ? AcDb::k2dFitCurvePoly
                                         : smooth == 5 && splined ? AcDb::k2dQuadSplinePoly
                                         : smooth == 6 && splined ? AcDb::k2dCubicSplinePoly
                                                                  : AcDb::k2dSimplePoly,
                                         AcGePoint3dArray(), elevation, closed, startWidth, endWidth);
            e->setThickness(thickness);
            e->setNormal(normalOr(normal.vector()));
            if (flags & PolylineFlags::kLinetypeGeneration) e->setLinetypeGenerationOn();
            curve = std::move(e);
        }
        for (size_t k = i + 1; k + 1 < sequenceEnd; ++k) {
            const Record& v = records_[k];
            if (v.type() != "VERTEX") fail(v.line(), "a VERTEX was expected, not " + std::string(v.type()));
            PointReader pos;
            int vflags = 0;
            double bulge = 0.0, sw = startWidth, ew = endWidth, tangent = 0.0;
            bool hasTangent = false;
            for (const Pair* p = v.begin + 1; p != v.dataEnd(); ++p) {
                switch (p->code) {
                    case 40: sw = realOf(*p); break;
                    case 41: ew = realOf(*p); break;
                    case 42: bulge = realOf(*p); break;
                    case 50: tangent = angleOf(*p); hasTangent = true; break;
                    case 70: vflags = intOf(*p, -32768, 65535); break;
                    default:
                        if (isAxisOf(p->code, 10)) pos.take(*p, 10);
                        break;
                }
            }
            if (is3d) {
                auto v3 = std::make_unique<AcDb3dPolylineVertex>(pos.point());
                v3->setVertexType(vflags & VertexFlags::kSplineFit        ? AcDb::k3dFitVertex
                                  : vflags & VertexFlags::kSplineControl ? AcDb::k3dControlVertex
                                                                         : AcDb::k3dSimpleVertex);
                AcDb3dPolylineVertex* vertex = v3.release();
                static_cast<AcDb3dPolyline*>(curve.get())->appendVertex(vertex);
                readCommon(vertex, v);  // its own properties, not the polyline's it took
            } else {
                auto v2 = std::make_unique<AcDb2dVertex>(AcGePoint3d(pos.x[0], pos.x[1], elevation), bulge, sw, ew);
                v2->setVertexType(vflags & VertexFlags::kCurveFitExtra   ? AcDb::k2dCurveFitVertex
                                  : vflags & VertexFlags::kSplineFit      ? AcDb::k2dSplineFitVertex
                                  : vflags & VertexFlags::kSplineControl ? AcDb::k2dSplineCtlVertex
                                                                          : AcDb::k2dVertex);
                // A tangent is the vertex's with its flag; either alone is kept as read.
                if (hasTangent && (vflags & VertexFlags::kTangent)) v2->setTangent(tangent);
                AcDb2dVertex* vertex = v2.release();
                static_cast<AcDb2dPolyline*>(curve.get())->appendVertex(vertex);
                readCommon(vertex, v);  // its own properties, not the polyline's it took
            }
            const Pair* h = v.find(5);
            handles.subs.push_back({h ? handleOf(*h) : 0, &v});
        }
        handles.seqendRecord = &records_[sequenceEnd - 1];
        if (const Pair* h = handles.seqendRecord->find(5)) handles.seqend = handleOf(*h);
        return curve;
    }

    // ---- objects ----

    // Pairs kept by value: their records are let go, their text is not.
    struct Entries {
        AcDbObjectId dictionary;
        std::vector<std::pair<std::wstring, Pair>> entries;
    };
    struct Members {
        AcDbObjectId group;
        std::vector<Pair> members;
    };

    void readObjects(size_t first, size_t end) {
        std::vector<Entries> dictionaries;
        std::vector<Members> groups;
        std::vector<std::pair<AcDbObjectId, Pair>> owners;
        for (size_t i = first; before(i, end); i = release(i + 1, end)) {
            const Record& r = records_[i];
            // Symbol-table records and the records that shape the file are no
            // objects.
            for (const char* misplaced : {"LAYER", "LTYPE", "STYLE", "VIEW", "UCS", "VPORT", "APPID", "DIMSTYLE",
                                          "BLOCK_RECORD", "BLOCK", "ENDBLK", "SECTION", "TABLE", "ENDTAB", "EOF"})
                if (r.type() == misplaced) fail(r.line(), "a " + std::string(misplaced) + " record among objects");
            AcDbObject* obj = nullptr;
            if (r.type() == "DICTIONARY") {
                obj = new AcDbDictionary;
            } else if (r.type() == "IMAGEDEF") {
                obj = readImageDef(r);
            } else if (r.type() == "IMAGEDEF_REACTOR") {
                obj = new AcDbRasterImageDefReactor;
            } else if (r.type() == "GROUP") {
                const Pair* description = r.find(300);
                const Pair* selectable = r.find(71);
                obj = new AcDbGroup(description ? textOf(*description).c_str() : L"",
                                    !selectable || integerOf(*selectable) != 0);
            } else {
                DxfGroups kept;
                const Pair* own = r.handle();
                for (const Pair* p = r.begin + 1; p != r.end; ++p)
                    if (p != own) kept.push_back(DxfGroup{p->code, std::string(p->value)});
                obj = new AcDbProxyObject(std::string(r.type()), std::move(kept));
                ++out_.kept[std::string(r.type())];
            }
            AcDbObjectId id;
            db_->addAcDbObject(id, obj);
            keepHandle(id, r);
            if (!AcDbProxyObject::cast(obj)) {
                keepAppGroups(id, r);
                if (const Pair* owner = ownerOf(r)) owners.emplace_back(id, *owner);
                else d_->kept.withoutOwner.insert(id.slot());
                DxfGroups extras;
                for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
                    if (p->code == 102 && !p->value.empty() && p->value[0] == '{') {
                        while (p + 1 != r.dataEnd() && !(p->code == 102 && p->value == "}")) ++p;
                        continue;
                    }
                    if (!isModelled(r.type(), p->code)) extras.push_back(DxfGroup{p->code, std::string(p->value)});
                }
                if (!extras.empty()) d_->kept.records[id.slot()] = std::move(extras);
                setXData(obj, r);
            }
            if (r.type() == "DICTIONARY") {
                Entries entries{id, {}};
                std::wstring key;
                for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
                    if (p->code == 3) key = textOf(*p);
                    else if (p->code == 350 || p->code == 360) entries.entries.emplace_back(key, *p);
                }
                dictionaries.push_back(std::move(entries));
                if (d_->namedObjects.isNull()) d_->namedObjects = id;
            } else if (r.type() == "GROUP") {
                Members members{id, {}};
                for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p)
                    if (p->code == 340) members.members.push_back(*p);
                groups.push_back(std::move(members));
            }
        }
        if (beforeR13_) dropWhatPointsNowhere();
        indexHolders(dictionaries, owners, groups);
        // An object is owned by the dictionary its file names (330) when
        // that one holds it, or else by the first that holds it; an object no
        // dictionary holds (an extension dictionary) by the object its file names.
        std::set<std::pair<const ObjectSlot*, const ObjectSlot*>> held;
        std::unordered_set<const ObjectSlot*> placed;  // in a dictionary
        for (const Entries& dict : dictionaries) {
            auto* dictionary = objectOf<AcDbDictionary>(dict.dictionary);
            for (const auto& entry : dict.entries) {
                AcDbObjectId id = referenced(Reference::Entry, dict.dictionary, entry.second);
                if (id.isNull() || entry.first.empty() || id == dict.dictionary) continue;
                AcDbObjectId added;
                dictionary->setAt(entry.first.c_str(), objectOf(id), added);
                // (An entity stays its block's.)
                if (!AcDbEntity::cast(objectOf(id)) && placed.insert(id.slot()).second) id.slot()->owner = dict.dictionary;
                held.emplace(dict.dictionary.slot(), id.slot());
                if (entry.second.code == 360) d_->kept.ownedEntries.emplace(dict.dictionary.slot(), id.slot());
                if (dict.dictionary == d_->namedObjects && foldCase(entry.first.c_str()) == L"ACAD_GROUP" &&
                    AcDbDictionary::cast(objectOf(id)))
                    d_->groups = id;
            }
        }
        for (const auto& owner : owners) {
            const AcDbObjectId by = referenced(Reference::Owner, owner.first, owner.second);
            if (by.isNull() || by == owner.first) continue;
            if (!placed.count(owner.first.slot()) || held.count({by.slot(), owner.first.slot()}))
                owner.first.slot()->owner = by;
        }
        for (const Members& group : groups)
            for (const Pair& member : group.members) {
                AcDbObjectId id = referenced(Reference::Other, group.group, member);
                if (AcDbEntity::cast(objectOf(id))) objectOf<AcDbGroup>(group.group)->append(id);
            }
    }

    // The application groups (102) of a record the host models but for its
    // reactors, which follow the drawing: an extension dictionary and the
    // groups of other applications.
    void keepAppGroups(AcDbObjectId id, const Record& r) {
        DxfGroups groups = appGroupsOf(r);
        // The reactors become the object's persistent reactors once every
        // object is read.
        for (auto g = groups.begin(); g != groups.end();) {
            const auto close =
                std::find_if(g, groups.end(), [](const DxfGroup& c) { return c.code == 102 && c.value == "}"; });
            if (g->value != "{ACAD_REACTORS") {
                g = close + 1;
                continue;
            }
            for (auto reactor = g + 1; reactor != close; ++reactor)
                if (reactor->code == 330) reactors_.emplace_back(id, handleIn(reactor->value));
            g = groups.erase(g, close + 1);
        }
        if (!groups.empty()) d_->kept.appGroups[id.slot()] = std::move(groups);
    }

    // The application groups (102) of a record, each closed and not empty.
    static DxfGroups appGroupsOf(const Record& r) {
        DxfGroups groups;
        for (const Pair* p = r.begin + 1; p != r.dataEnd(); ++p) {
            if (p->code != 102 || p->value.empty() || p->value[0] != '{') continue;
            const Pair* close =
                std::find_if(p, r.dataEnd(), [](const Pair& g) { return g.code == 102 && g.value == "}"; });
            if (close == r.dataEnd()) break;  // not closed: no application group
            if (close > p + 1)
                for (const Pair* g = p; g <= close; ++g) groups.push_back(DxfGroup{g->code, std::string(g->value)});
            p = close;
        }
        return groups;
    }

    // A handle's value, or 0 for a value that is no handle.
    static Adesk::UInt64 handleIn(std::string_view value) {
        Adesk::UInt64 h = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), h, 16);
        return r.ec == std::errc() && r.ptr == value.data() + value.size() ? h : 0;
    }

    // The application groups and extended data of marker WHICH (0: BLOCK or
    // SEQEND, 1: ENDBLK) of the object of OWNER, as read.
    void keepMarkerGroups(AcDbObjectId owner, int which, const Record& r) {
        DxfGroups apps = appGroupsOf(r), xdata;
        for (const Pair* p = r.dataEnd(); p != r.end; ++p) xdata.push_back(DxfGroup{p->code, std::string(p->value)});
        if (apps.empty() && xdata.empty()) return;
        d_->kept.markerGroups[owner.slot()][static_cast<size_t>(which)] = {std::move(apps), std::move(xdata)};
    }

    // The groups of an entity the host does not model, kept to be written
    // back as read, each run of them after the subclass marker (100) it
    // stood under; groups before any marker go under AcDbEntity when every
    // entity has them, else under no marker (the kind's own). Kept so are
    // true colour and colour name (with the colour index read, 62: they
    // are left out once it changes), transparency, material, plot style,
    // text generation flags, vertex identifiers, an image's display
    // settings and clip boundary, a block reference's counts and spacing,
    // the flags of group 70 the host does not make, and an attribute's
    // multi-line groups and the embedded text that follows its own groups.
    // Proxy graphics are left out.
    void keepEntityGroups(const AcDbEntity* e, const Record& r) {
        const EntityKind kind = *entityKindOf(e);
        const Pair* own = kind == EntityKind::Attribute ? r.attributeEnd() : r.dataEnd();
        DxfGroups groups;
        std::string_view subclass;
        bool marked = false, colours = false;
        std::optional<std::string_view> runOf;  // the marker of the last group kept
        auto keepIn = [&](std::string_view marker, int code, std::string value) {
            if (runOf != marker) groups.push_back(DxfGroup{100, std::string(marker)});
            runOf = marker;
            groups.push_back(DxfGroup{code, std::move(value)});
        };
        for (const Pair* p = r.begin + 1; p != own; ++p) {
            if (p->code == 102 && !p->value.empty() && p->value[0] == '{') {
                while (p + 1 != own && !(p->code == 102 && p->value == "}")) ++p;
                continue;
            }
            if (p->code == 100) {
                subclass = p->value;
                marked = true;
                continue;
            }
            const std::string_view marker = marked ? subclass : isCommonGroup(p->code) ? "AcDbEntity" : "";
            if (marker == "AcDbEntity" && isProxyGraphics(p->code)) continue;
            const bool partFlags = kind == EntityKind::Spline || kind == EntityKind::Attribute ||
                                   kind == EntityKind::Image || kind == EntityKind::Polyline ||
                                   kind == EntityKind::Vertex;
            if (p->code == 70 && partFlags) {
                // (a polyline's and a vertex's: those the host makes of what it read)
                const long long made = kind == EntityKind::Spline      ? SplineFlags::kMade
                                       : kind == EntityKind::Attribute ? AttributeFlags::kInvisible
                                       : kind == EntityKind::Image     ? 0
                                                                       : *flagsOf(e);
                const long long other = integerOf(*p) & ~made;
                if (other != 0 || kind == EntityKind::Image) keepIn(marker, 70, std::to_string(other));
                continue;
            }
            if (isModelledGroup(kind, p->code) && !isUnusedGroup(e, p->code)) continue;
            colours = colours || p->code == 420 || p->code == 430;
            keepIn(marker, p->code, std::string(p->value));
        }
        // The colour index the true colour and colour name go with.
        if (colours) keepIn("AcDbEntity", 62, std::to_string(e->colorIndex()));
        // An attribute's embedded text comes last, as read.
        for (const Pair* p = own; p != r.dataEnd(); ++p) groups.push_back(DxfGroup{p->code, std::string(p->value)});
        if (!groups.empty()) d_->kept.records[e->objectId().slot()] = std::move(groups);
    }

    // The persistent reactors the file named, to the objects it holds.
    void addReactors() {
        for (const auto& [id, handle] : reactors_) {
            ObjectSlot* slot = referenced(Reference::Other, id.slot(), handle);
            if (slot && !slot->erased && slot != id.slot()) objectOf(id)->addPersistentReactor(AcDbObjectId(slot));
        }
    }

    // Objects in a drawing before R13, which has none, that programs wrote
    // anyway: kept objects that point at records the file gave no handle
    // (block records, layouts) are left out, and then what pointed at them.
    void dropWhatPointsNowhere() {
        std::vector<ObjectSlot*> kept;
        for (ObjectSlot& slot : d_->slots)
            if (AcDbProxyObject::cast(slot.object.get())) kept.push_back(&slot);
        for (bool again = true; again;) {
            again = false;
            for (ObjectSlot*& slot : kept) {
                auto* proxy = slot ? AcDbProxyObject::cast(slot->object.get()) : nullptr;
                if (!proxy || !pointsNowhere(proxy->groups())) continue;
                slot->erased = true;
                ++dropped_[proxy->originalDxfName()];
                slot = nullptr;
                again = true;
            }
        }
    }
    bool pointsNowhere(const DxfGroups& groups) const {
        return std::any_of(groups.begin(), groups.end(), [this](const DxfGroup& g) { return isDangling(g); });
    }
    // A reference to a handle no object of the drawing has.
    bool isDangling(const DxfGroup& g) const {
        if (g.code == 5 || g.code == 105 || valueKindOf(g.code) != ValueKind::Handle) return false;
        const Adesk::UInt64 h = handleIn(g.value);
        if (h == 0) return false;
        const ObjectSlot* slot = d_->byHandle.find(h);
        return !slot || slot->erased;
    }

    // ---- the end ----

    void finish() {
        completeDrawing(*db_);
        if (!clayer_.empty()) db_->setClayer(layerNamed(clayer_));
        if (!textstyle_.empty()) db_->setTextstyle(styleNamed(textstyle_));
        auto name = [](AcDbObjectId id) {
            const ACHAR* n = nullptr;
            objectOf<AcDbSymbolTableRecord>(id)->getName(n);
            return std::wstring(n);
        };
        out_.sysvars.find(L"CLAYER")->text = name(db_->clayer());
        out_.sysvars.find(L"TEXTSTYLE")->text = name(db_->textstyle());
        out_.hasView = view_ != nullptr;
        if (view_) {
            SysVarValue* center = out_.sysvars.find(L"VIEWCTR");
            center->point[0] = view_->centerPoint().x;
            center->point[1] = view_->centerPoint().y;
            center->point[2] = 0.0;
            out_.sysvars.find(L"VIEWSIZE")->real = view_->height();
        }
        if (beforeR13_)
            for (auto* kept : {&d_->kept.records, &d_->kept.appGroups})
                for (auto& record : *kept) {
                    DxfGroups& groups = record.second;
                    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                                [this](const DxfGroup& g) { return isDangling(g); }),
                                 groups.end());
                    dropEmptyAppGroups(groups);
                }
        // Objects the file gave no handle, or a handle used before, and the
        // parts of kept entities of a handle used before, are numbered after
        // every handle it used, from its seed if that leaves room for new
        // objects too (a seed among the markers' handles does not); then the
        // writer gives out the markers the file did not have (block ends,
        // SEQEND).
        std::vector<ObjectSlot*> unnumbered;
        for (ObjectSlot& slot : d_->slots)
            if (!static_cast<Adesk::UInt64>(slot.handle)) unnumbered.push_back(&slot);
        const Adesk::UInt64 numbered = unnumbered.size() + renamedParts_.size();
        const Adesk::UInt64 needed = numbered + markersToGive();
        Adesk::UInt64 next = maxHandle_ + 1;  // 0 past the last handle
        if (handseed_ > maxHandle_ && handlesFrom(handseed_) >= needed &&
            handlesFrom(handseed_) - numbered > kMarkerHandles)
            next = handseed_;
        if (handlesFrom(next) < needed) fail(1, "the file's handles leave none for the objects it gave no handle");
        for (ObjectSlot* slot : unnumbered) setHandle(AcDbObjectId(slot), AcDbHandle(next++));
        for (const auto& [proxy, k] : renamedParts_) proxy->groups()[k].value = handleText(next++);
        d_->nextHandle = next;
        followRenumbering();
        addReactors();
        linkImages();
        d_->reading = false;
        closeAll(*db_);
        if (std::string absent = pairReader_.note(); !absent.empty()) out_.notes.push_back(std::move(absent));
        if (d_->handlesUsedUp()) {
            out_.notes.push_back(kHandlesUsedUp);
            d_->toldHandlesUsedUp = true;
        }
        if (reusedHandles_ > 0)
            out_.notes.push_back(std::to_string(reusedHandles_) +
                                 (reusedHandles_ == 1 ? " object had a handle used before: it was given a new one"
                                                      : " objects had a handle used before: they were given new ones"));
        if (lostDefinitions_ > 0)
            out_.notes.push_back(lostDefinitions_ == 1
                                     ? "1 image lost its definition to a handle used before (" + firstLostDefinition_ + ")"
                                     : std::to_string(lostDefinitions_) +
                                           " images lost their definitions to handles used before (the first, " +
                                           firstLostDefinition_ + ")");
        if (mergedXData_ > 0)
            out_.notes.push_back("Extended data of one application in two sections was joined into one on " +
                                 std::to_string(mergedXData_) + (mergedXData_ == 1 ? " object" : " objects"));
        if (xdataBeyondLimits_ > 0)
            out_.notes.push_back("Extended data beyond the platform's limits kept as read on " +
                                 std::to_string(xdataBeyondLimits_) + (xdataBeyondLimits_ == 1 ? " object" : " objects"));
        for (const auto& kind : dropped_)
            out_.notes.push_back("The drawing is older than R13, which has no objects: " + std::to_string(kind.second) + " " +
                                 kind.first + (kind.second == 1 ? " that pointed at nothing was" : " that pointed at nothing were") +
                                 " left out");
    }

    // Application groups (102) left with nothing inside are left out. A
    // group runs from its "{" to the first "}", as the format reads it, so a
    // "{" left inside one (of a group nested in it) is no content.
    static void dropEmptyAppGroups(DxfGroups& groups) {
        const auto isMarker = [](const DxfGroup& g) { return g.code == 102; };
        const auto isClose = [](const DxfGroup& g) { return g.code == 102 && g.value == "}"; };
        for (auto g = groups.begin(); g != groups.end();) {
            if (g->code != 102 || g->value.rfind('{', 0) != 0) {
                ++g;
                continue;
            }
            const auto close = std::find_if(g + 1, groups.end(), isClose);
            if (close == groups.end()) break;
            g = std::all_of(g + 1, close, isMarker) ? groups.erase(g, close + 1) : close + 1;
        }
    }

    // How many handles there are from FIRST to the last; none from 0.
    static Adesk::UInt64 handlesFrom(Adesk::UInt64 first) { return first ? kLastHandle - first + 1 : 0; }

    // How many BLOCK, ENDBLK and SEQEND markers the first save gives handles.
    Adesk::UInt64 markersToGive() const {
        Adesk::UInt64 n = 0;
        for (const ObjectSlot& slot : d_->slots) {
            const AcDbObject* obj = slot.object.get();
            if (slot.erased || d_->kept.markers.count(&slot)) continue;
            const auto* insert = AcDbBlockReference::cast(obj);
            if (AcDbBlockTableRecord::cast(obj)) n += 2;
            else if (AcDb2dPolyline::cast(obj) || AcDb3dPolyline::cast(obj)) n += 1;
            else if (insert && hasAttributes(*insert)) n += 1;
        }
        return n;
    }
    static bool hasAttributes(const AcDbBlockReference& insert) {
        std::unique_ptr<AcDbObjectIterator> it(insert.attributeIterator());
        it->start();
        return !it->done();
    }

    Drawing& out_;
    std::vector<ImageLinks> imageLinks_;
    // The reactors (102 {ACAD_REACTORS) of the records the host models: the
    // object and the handle its file named.
    std::vector<std::pair<AcDbObjectId, Adesk::UInt64>> reactors_;
    // The file is read a record at a time: the records held, their pairs,
    // and the pair that starts the next record, read while loading the last.
    PairReader pairReader_;
    std::deque<Record> records_;  // a deque: a record stays put while more are loaded
    std::vector<Pair> pairs_, loading_;
    Pair pending_;
    bool hasPending_ = false;
    Section section_;
    size_t sectionEnd_ = kSection;  // the ENDSEC among the records held
    AcDbDatabase* db_ = nullptr;
    DatabaseImpl* d_ = nullptr;
    Adesk::UInt64 maxHandle_ = 0;
    const bool beforeR13_;
    // The handles of the file given out that no object holds: markers'.
    std::unordered_set<Adesk::UInt64> givenHandles_;
    std::unordered_map<std::string_view, AcDbObjectId> layersByText_;
    int reusedHandles_ = 0;
    std::unordered_set<Adesk::UInt64> reused_;  // handles the file used more than once
    // The parts of kept entities whose handle was used before: the entity and the group of the handle.
    std::vector<std::pair<AcDbProxyEntity*, size_t>> renamedParts_;
    // The objects given a new handle for one used before, with the handle the file gave them.
    std::unordered_map<const ObjectSlot*, Adesk::UInt64> renumbered_;
    std::unordered_map<ClaimKey, std::vector<ObjectSlot*>, ClaimKeyHash> claims_;
    bool indexed_ = false;
    // The objects whose extended data holds handles (1005).
    std::unordered_set<const ObjectSlot*> xdataHandles_;
    int lostDefinitions_ = 0;                   // images whose definition's handle was one of them
    std::string firstLostDefinition_;
    // Objects whose extended data the platform would refuse, kept as read.
    int xdataBeyondLimits_ = 0;
    // Objects whose extended data held an application twice, joined.
    int mergedXData_ = 0;
    std::map<std::string, int> dropped_;
    // The values of the entity being read that the host holds converted,
    // kept by the entity (or its attribute) once it is in the database.
    std::vector<std::pair<const AcDbEntity*, DatabaseImpl::Kept::AsRead>> asRead_;
    Adesk::UInt64 handseed_ = 0;
    std::wstring clayer_, textstyle_;
    AcDbViewportTableRecord* view_ = nullptr;
};

}  // namespace

bool readDrawing(std::string bytes, Drawing& out, std::string& error) {
    DecodedFile file;
    if (!decodeDxf(std::move(bytes), file, error)) return false;
    Drawing drawing;
    drawing.notes = std::move(file.notes);
    Reader reader(file, drawing);
    try {
        reader.read();
    } catch (const Failure& f) {
        error = reader.faultOf(f);
        return false;
    }
    out = std::move(drawing);
    return true;
}

}  // namespace cadhost::dxf
