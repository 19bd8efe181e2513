// Random argument chains against random requests of the AutoLISP argument
// reader: arguments of every kind (lists nested with dotted pairs, nil,
// points, strings and handle texts, names of live, erased and unknown
// entities, selection sets), requests of every code of the reader's table and
// others. Nothing crashes or leaks, no object is left open, and the only
// selection sets that go are those the reader read.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/wformat.h"
#include "cadhost/database.h"
#include "cadhost/resbufs.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/line.h"
#include "ed/selset.h"
#include "lispargs.h"

namespace {

// The drawing, made once: live entities, an erased one, and names and handles
// that name nothing.
struct Drawing {
    std::vector<std::array<Adesk::LongPtr, 2>> names;  // live, live, live, erased, unknown
    std::vector<std::wstring> handles;                 // as texts, with "0" and junk
};

AcDbObjectId AddLine(double y) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) std::abort();
    auto* line = new AcDbLine({0.0, y, 0.0}, {1.0, y, 0.0});
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, line) != Acad::eOk) std::abort();
    space->close();
    line->close();
    return id;
}

std::wstring HandleText(AcDbObjectId id) {
    ACHAR text[32];
    id.handle().getIntoAsciiBuffer(text, 32);
    return text;
}

const Drawing& TheDrawing() {
    static const Drawing drawing = [] {
        cadhost::startSession();
        Drawing d;
        std::vector<AcDbObjectId> ids;
        for (int i = 0; i < 4; ++i) ids.push_back(AddLine(i));
        AcDbEntity* erased = nullptr;
        if (acdbOpenObject(erased, ids.back(), AcDb::kForWrite) != Acad::eOk || erased->erase() != Acad::eOk)
            std::abort();
        erased->close();
        for (AcDbObjectId id : ids) {
            ads_name name;
            acdbGetAdsName(name, id);
            d.names.push_back({name[0], name[1]});
            d.handles.push_back(HandleText(id));
        }
        d.names.push_back({0x7fffffff, 0x7fffffff});
        d.handles.insert(d.handles.end(), {L"0", L"FFFFFFF", L"", L"xyz", L"12345678901234567"});
        return d;
    }();
    return drawing;
}

// The selection sets that one input makes.
class SelectionSets {
public:
    // A new set of some of the live and erased entities, perhaps empty. PICKS:
    // the set is given as a selection-set argument.
    std::array<Adesk::LongPtr, 2> Make(FuzzedDataProvider& data, const Drawing& drawing, bool picks) {
        ads_name set = {0, 0};
        if (acedSSAdd(nullptr, nullptr, set) != RTNORM) std::abort();
        for (std::size_t i = 0; i + 1 < drawing.names.size(); ++i)
            if (data.ConsumeBool()) acedSSAdd(drawing.names[i].data(), set, set);
        made_.push_back({{set[0], set[1]}, picks});
        return made_.back().first;
    }
    // The sets not yet freed; only those given as selection-set arguments.
    int Live(bool picksOnly) const {
        int live = 0;
        Adesk::Int32 length = 0;
        for (const auto& [set, picks] : made_) live += (picks || !picksOnly) && acedSSLength(set.data(), &length) == RTNORM;
        return live;
    }
    void FreeAll() {
        for (const auto& made : made_) acedSSFree(made.first.data());
    }

private:
    std::vector<std::pair<std::array<Adesk::LongPtr, 2>, bool>> made_;
};

constexpr int kArgumentCodes[] = {RTREAL, RTPOINT, RTSHORT, RTANG,  RTSTR, RTENAME, RTPICKS, RT3DPOINT, RTLONG,
                                  RTVOID, RTLB,    RTLE,    RTDOTE, RTNIL, RTT,     1,       10,      40,
                                  70,     90,      330,     1004,   1071,  -1};

// One result buffer of a random code with a value of its kind.
resbuf* NewArgument(FuzzedDataProvider& data, const Drawing& drawing, SelectionSets& sets) {
    const int code = data.ConsumeBool() ? data.PickValueInArray(kArgumentCodes) : data.ConsumeIntegral<int16_t>();
    const cadhost::RbValueKind kind = cadhost::valueKind(code);
    if (kind == cadhost::RbValueKind::Binary) return acutNewRb(RTNIL);  // no chunks in arguments
    resbuf* rb = acutNewRb(code);
    if (rb == nullptr) std::abort();
    switch (kind) {
        case cadhost::RbValueKind::Real: rb->resval.rreal = data.ConsumeFloatingPoint<double>(); break;
        case cadhost::RbValueKind::Point:
            for (double& c : rb->resval.rpoint) c = data.ConsumeFloatingPoint<double>();
            break;
        case cadhost::RbValueKind::Short: rb->resval.rint = data.ConsumeIntegral<short>(); break;
        case cadhost::RbValueKind::Long: rb->resval.rlong = data.ConsumeIntegral<Adesk::Int32>(); break;
        case cadhost::RbValueKind::Int64: rb->resval.mnInt64 = data.ConsumeIntegral<Adesk::Int64>(); break;
        case cadhost::RbValueKind::String:
        case cadhost::RbValueKind::Handle: {
            const std::wstring text = data.ConsumeBool()
                                          ? drawing.handles[data.ConsumeIntegralInRange<std::size_t>(
                                                0, drawing.handles.size() - 1)]
                                          : cadhost::fromUtf8(data.ConsumeRandomLengthString(16));
            rb->resval.rstring = acutNewString(text.c_str());
            break;
        }
        case cadhost::RbValueKind::Name: {
            const bool set = code == RTPICKS ? !data.ConsumeBool() : data.ConsumeIntegralInRange(0, 7) == 0;
            const auto name = set ? sets.Make(data, drawing, code == RTPICKS)
                                  : drawing.names[data.ConsumeIntegralInRange<std::size_t>(0, drawing.names.size() - 1)];
            rb->resval.rlname[0] = name[0];
            rb->resval.rlname[1] = name[1];
            break;
        }
        default: break;
    }
    return rb;
}

// The chain: mostly single values, sometimes a whole list, well formed or not.
resbuf* NewChain(FuzzedDataProvider& data, const Drawing& drawing, SelectionSets& sets) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    const auto append = [&tail](resbuf* rb) {
        *tail = rb;
        tail = &rb->rbnext;
    };
    const int count = data.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < count; ++i) {
        if (data.ConsumeIntegralInRange(0, 3) != 0) {
            append(NewArgument(data, drawing, sets));
            continue;
        }
        // A list of items of one kind, perhaps led by nils, perhaps unclosed.
        append(acutNewRb(RTLB));
        const int items = data.ConsumeIntegralInRange(0, 6);
        for (int k = 0; k < items; ++k) append(NewArgument(data, drawing, sets));
        if (data.ConsumeIntegralInRange(0, 7) != 0) append(acutNewRb(RTLE));
    }
    return head;
}

constexpr int kRequestCodes[] = {RTREAL,         RTPOINT,      RTSHORT,        RTSTR,          RTENAME,
                                 RTPICKS,        RT3DPOINT,    RTLONG,         RbListReals,    RbListPoints2d,
                                 RbListShorts,   RbListStrings, RbListPoints3d, RbListInts,     RTANG,
                                 RTLB,           RTNIL,        1,              10,             40,
                                 70,             90,           330,            1004,           RTLONG + 10033 + 1};

// Outputs of every type, one set for one request.
struct Outputs {
    double real = 0;
    AcGePoint2d point2d;
    short shortValue = 0;
    CString string;
    AcDbObjectId id;
    AcDbObjectIdArray ids;
    AcGePoint3d point3d;
    int intValue = 0;
    AcGeDoubleArray reals;
    AcGePoint2dArray points2d;
    AcArray<short> shorts;
    AcArray<CString> strings;
    AcGePoint3dArray points3d;
    AcArray<int> ints;

    // The output of the type that CODE reads into, or, when WHICH is not -1,
    // the output of that index, whatever the code.
    RbArg For(int code, int which) {
        const int type = which >= 0 ? which : TypeIndex(RbValueType(code));
        switch (type) {
            case 0: return {code, &real};
            case 1: return {code, &point2d};
            case 2: return {code, &shortValue};
            case 3: return {code, &string};
            case 4: return {code, &id};
            case 5: return {code, &ids};
            case 6: return {code, &point3d};
            case 7: return {code, &intValue};
            case 8: return {code, &reals};
            case 9: return {code, &points2d};
            case 10: return {code, &shorts};
            case 11: return {code, &strings};
            case 12: return {code, &points3d};
            default: return {code, &ints};
        }
    }
    static int TypeIndex(int type) {
        constexpr int kTypes[] = {RTREAL,      RTPOINT,        RTSHORT,      RTSTR,         RTENAME,
                                  RTPICKS,     RT3DPOINT,      RTLONG,       RbListReals,   RbListPoints2d,
                                  RbListShorts, RbListStrings, RbListPoints3d, RbListInts};
        for (int i = 0; i < 14; ++i)
            if (kTypes[i] == type) return i;
        return 0;
    }
};

constexpr std::size_t kMostPairs = 8;

template <std::size_t... I>
bool UnpackWith(const resbuf* args, const RbArg* pairs, std::index_sequence<I...>) {
    return RbUnpackArgs(args, {pairs[I]...});
}

template <std::size_t N>
bool UnpackFirst(const resbuf* args, const RbArg* pairs) {
    return UnpackWith(args, pairs, std::make_index_sequence<N>());
}

using UnpackCall = bool (*)(const resbuf*, const RbArg*);
template <std::size_t... N>
constexpr std::array<UnpackCall, sizeof...(N)> UnpackCalls(std::index_sequence<N...>) {
    return {&UnpackFirst<N>...};
}

// RbUnpackArgs with every pair of the array, in order.
bool Unpack(const resbuf* args, const std::vector<RbArg>& pairs) {
    static constexpr auto calls = UnpackCalls(std::make_index_sequence<kMostPairs + 1>());
    return calls[pairs.size()](args, pairs.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const Drawing& drawing = TheDrawing();
    FuzzedDataProvider data(bytes, size);
    SelectionSets sets;
    resbuf* args = data.ConsumeBool() ? NewChain(data, drawing, sets) : nullptr;

    Outputs outputs;
    std::vector<RbArg> pairs;
    const std::size_t count = data.ConsumeIntegralInRange<std::size_t>(0, kMostPairs);
    for (std::size_t i = 0; i < count; ++i) {
        const int code = data.ConsumeBool() ? data.PickValueInArray(kRequestCodes) : data.ConsumeIntegral<int16_t>();
        const int which = data.ConsumeIntegralInRange(0, 15) == 0 ? data.ConsumeIntegralInRange(0, 13) : -1;
        pairs.push_back(outputs.For(code, which));
    }
    const bool read = Unpack(args, pairs);
    acutRelRb(args);

    // Nothing is left open. The reader frees only the sets that it reads, and
    // when it succeeds it has read every selection-set argument (no list
    // reader takes one as an item).
    if (!cadhost::openObjects().empty() || !cadhost::takeMisuseReports().empty()) std::abort();
    if (cadhost::liveSelectionSetCount() != sets.Live(false) || (read && sets.Live(true) != 0)) std::abort();
    sets.FreeAll();
    if (cadhost::liveSelectionSetCount() != 0) std::abort();
    cadhost::clearTranscript();
    return 0;
}
