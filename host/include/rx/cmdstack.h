/*
 * Declares the command stack: the flag bits a command is registered with, and the abstract service
 * that adds and removes commands by group and name. Plug-ins reach the stack through acedRegCmds,
 * which looks it up in the system registry and casts it to this class.
 */
#pragma once
// The command stack: commands registered by group, global and local name.
#include "base/errorstatus.h"
#include "base/wintypes.h"
#include "rx/rxdictionary.h"

using AcRxFunctionPtr = void (*)();
class AcEdUIContext;
class AcEdCommand;

namespace Acad {
// Flags are bits to be ORed together. kModal is zero, so a modal command is one with no other bit
// set; for example kTransparent | kUsePickSet gives 0x3.
enum CommandFlags : Adesk::Int32 {
    kModal = 0x00000000,
    kTransparent = 0x00000001,
    kUsePickSet = 0x00000002,
    kRedraw = 0x00000004,
    kNoPerspective = 0x00000008,
    kNoMultiple = 0x00000010,
    kNoTileMode = 0x00000020,
    kNoPaperSpace = 0x00000040,
    kNoInternalLock = 0x00000400,
    kSession = 0x00200000,
};
}  // namespace Acad

#define ACRX_CMD_MODAL Acad::kModal
#define ACRX_CMD_TRANSPARENT Acad::kTransparent
#define ACRX_CMD_USEPICKSET Acad::kUsePickSet
#define ACRX_CMD_REDRAW Acad::kRedraw
#define ACRX_CMD_SESSION Acad::kSession

class AcEdCommandStack : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEdCommandStack)
    // Adds a command; a global or local name already used in the group fails
    // with eDuplicateKey.
    virtual Acad::ErrorStatus addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                         const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                         AcRxFunctionPtr functionAddr, AcEdUIContext* uiContext = nullptr,
                                         int fcode = -1, HINSTANCE hResourceHandle = nullptr,
                                         AcEdCommand** cmdPtrRet = nullptr) = 0;
    virtual Acad::ErrorStatus removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName) = 0;
    virtual Acad::ErrorStatus removeGroup(const ACHAR* groupName) = 0;
};

// The registry lookup runs again at each use. The result is null when the registry holds no such
// entry or the entry is not a command stack, so check it before calling.
#define acedRegCmds AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK))
