// The last error, injected failures and global memory blocks.
#include "win/winbase.h"

#include <cerrno>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "sys/sysfaults.h"
#include "sys/syssession.h"

namespace {

// Each thread has its own last error.
thread_local DWORD lastError = ERROR_SUCCESS;

// callsBefore is how many calls still succeed before this fault starts failing them with error.
struct Fault {
    DWORD error = 0;
    int callsBefore = 0;
};
std::map<cadhost::SysCall, Fault>& faults() {
    static std::map<cadhost::SysCall, Fault> f;
    return f;
}

struct GlobalBlock {
    std::vector<char> bytes;
    int locks = 0;
};
// The blocks not yet freed, owned, by handle.
std::map<HGLOBAL, std::unique_ptr<GlobalBlock>>& liveBlocks() {
    static std::map<HGLOBAL, std::unique_ptr<GlobalBlock>> blocks;
    return blocks;
}
// An unknown handle also sets ERROR_INVALID_HANDLE.
GlobalBlock* findBlock(HGLOBAL block) {
    auto it = liveBlocks().find(block);
    if (it != liveBlocks().end()) return it->second.get();
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}
// The handle is the block's own address, which stays the same once the map owns it.
HGLOBAL keep(std::unique_ptr<GlobalBlock> block) {
    const HGLOBAL handle = block.get();
    liveBlocks().emplace(handle, std::move(block));
    return handle;
}

}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    if (cadhost::sysCallFails(cadhost::SysCall::GlobalAlloc)) return nullptr;
    try {
        auto block = std::make_unique<GlobalBlock>();
        // A request for zero bytes gets one byte, so GlobalSize then reports 1.
        block->bytes.assign(bytes ? bytes : 1, '\0');
        return keep(std::move(block));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL handle) {
    GlobalBlock* block = findBlock(handle);
    // The handle is checked first, so an unknown handle does not use up a fault's countdown.
    if (!block || cadhost::sysCallFails(cadhost::SysCall::GlobalLock)) return nullptr;
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    GlobalBlock* block = findBlock(handle);
    if (!block) return FALSE;
    // Unlocking an unlocked block leaves the count at zero.
    if (block->locks > 0) --block->locks;
    SetLastError(ERROR_SUCCESS);
    // TRUE while locks remain. The cleared last error separates reaching zero from a failure.
    return block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL handle) {
    GlobalBlock* block = findBlock(handle);
    return block ? block->bytes.size() : 0;
}

// Returns the handle on failure and null on success. Locks do not stop the free.
HGLOBAL GlobalFree(HGLOBAL handle) {
    if (!findBlock(handle)) return handle;
    liveBlocks().erase(handle);
    return nullptr;
}

namespace cadhost {

// With failSysCall(X, e, 2), the first two calls pass as the countdown goes 2, 1, 0, and every
// later call fails with e until the faults are cleared.
bool sysCallFails(SysCall call) {
    auto it = faults().find(call);
    if (it == faults().end()) return false;
    if (it->second.callsBefore > 0) {
        --it->second.callsBefore;
        return false;
    }
    SetLastError(it->second.error);
    return true;
}

// Replaces any earlier fault for the same call.
void failSysCall(SysCall call, DWORD error, int callsBefore) { faults()[call] = {error, callsBefore}; }
void clearSysFaults() { faults().clear(); }
// Unlike findBlock, an unknown handle leaves the last error as it was.
std::vector<char>* globalBlockBytes(HGLOBAL handle) {
    auto it = liveBlocks().find(handle);
    return it == liveBlocks().end() ? nullptr : &it->second->bytes;
}

// Injected faults are not checked here. The block's size is the byte count plus one.
HGLOBAL globalBlockWith(const std::string& bytes) {
    auto block = std::make_unique<GlobalBlock>();
    block->bytes.assign(bytes.begin(), bytes.end());
    block->bytes.push_back('\0');
    return keep(std::move(block));
}

int liveGlobalBlockCount() { return static_cast<int>(liveBlocks().size()); }

DWORD windowsError(int e) {
    switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EROFS: case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC: case EDQUOT: case EFBIG: return ERROR_DISK_FULL;
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: case ETXTBSY: return ERROR_SHARING_VIOLATION;
    // Any errno not listed becomes ERROR_GEN_FAILURE.
    default: return ERROR_GEN_FAILURE;
    }
}

void resetSystemServices() {
    clearSysFaults();
    resetEnvironment();
    resetClipboard();
    resetUserName();
    // Frees every block, so handles from before the reset are unknown afterwards.
    liveBlocks().clear();
    closeOpenFinds();
    SetLastError(ERROR_SUCCESS);
}

}  // namespace cadhost
