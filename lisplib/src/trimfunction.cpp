// Cur_TRDWG: trims the drawing by a closed, clockwise boundary polyline and
// answers what lies inside as a selection set.
#include "curvefunctionsupport.h"
#include "curveroutines.h"
#include "db/adsname.h"
#include "ed/command.h"
#include "ed/selset.h"
#include "functions.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "trimdriver.h"
#include "trimhandlers.h"

namespace {

// In place: pieces inside and outside added, crossing entities erased. Cut
// out: inside entities copied with their groups, inside pieces added.
constexpr int kTrimInPlace = kAppendInsidePieces | kAppendOutsidePieces | kEraseCrossing;
constexpr int kCutOut = kCopyInside | kAppendInsidePieces;

enum class Command { None, EraseAllBut, Move, Erase };

struct TrimMode {
    int flags;
    bool answerBoundary;  // the boundary itself joins the answer
    Command command;
};

bool ModeOf(short mode, TrimMode& out) {
    static const TrimMode modes[] = {
        {kTrimInPlace, true, Command::EraseAllBut},
        {kTrimInPlace | kCopyBoundary, false, Command::Move},
        {kCutOut | kCopyBoundary, false, Command::Move},
        {kTrimInPlace, false, Command::None},
        {kTrimInPlace, false, Command::Erase},
        {kCutOut, false, Command::None},
        {kCutOut | kCopyBoundary, false, Command::None},
    };
    if (mode < 1 || mode > 7) return false;
    out = modes[mode - 1];
    return true;
}

// Trims by the boundary as the mode asks; false on any failure.
bool Trim(AcDbObjectId boundaryId, const TrimMode& mode, AcDbObjectIdArray& ids, TrimChanges& changes) {
    GxPointer<AcDbPolyline> boundary;
    if (!OpenForRead(boundaryId, boundary) || !boundary->isClosed() || PolylineOrientation(boundary.get()) != -1)
        return false;
    if (TrimByBoundary(boundary.get(), mode.flags, ids, changes) != 0) return false;
    if (mode.answerBoundary) ids.append(boundaryId);
    return true;
}

// A new selection set of the ids, in order; false (nothing left) when one cannot be added.
bool MakeSet(const AcDbObjectIdArray& ids, ads_name set) {
    if (acedSSAdd(nullptr, nullptr, set) != RTNORM) return false;
    for (AcDbObjectId id : ids) {
        ads_name name = {0, 0};
        if (acdbGetAdsName(name, id) != Acad::eOk || acedSSAdd(name, set, set) != RTNORM) {
            acedSSFree(set);
            return false;
        }
    }
    return true;
}

void SendCommand(Command command, const ads_name set) {
    switch (command) {
        case Command::EraseAllBut:
            acedCommand(RTSTR, L"ERASE", RTSTR, L"ALL", RTSTR, L"REMOVE", RTPICKS, set, RTSTR, L"", RTNONE);
            break;
        case Command::Move: acedCommand(RTSTR, L"MOVE", RTPICKS, set, RTSTR, L"", RTNONE); break;
        case Command::Erase: acedCommand(RTSTR, L"ERASE", RTPICKS, set, RTSTR, L"", RTNONE); break;
        case Command::None: break;
    }
}

}  // namespace

int Cur_TRDWG(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId boundaryId;
        short modeNumber = 0;
        TrimMode mode{};
        if (!RbUnpackArgs(args, {{RTENAME, &boundaryId}, {RTSHORT, &modeNumber}}) || !ModeOf(modeNumber, mode))
            return acedRetNil();
        AcDbObjectIdArray ids;
        ads_name set = {0, 0};
        TrimChanges changes;  // taken back unless the set is made
        if (!Trim(boundaryId, mode, ids, changes) || !MakeSet(ids, set)) return acedRetNil();
        changes.Keep();
        SendCommand(mode.command, set);
        return acedRetName(set, RTPICKS);
    });
}
