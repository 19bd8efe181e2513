/*
 * Keeps process-wide dialog state in function-local statics: the live resource tables, a stack of
 * pushed resource handles, and a record of the last dialog, the run count, unbalanced pops and a
 * pending error. Each DialogResourceTable adds itself to the table list when constructed and
 * removes itself when destroyed, so currentDialogTemplate only searches tables that are still
 * alive. raiseDialogError stores an error that takeDialogError hands out once. resetDialogRecords
 * clears the handle stack and the records but leaves the table list as it is.
 */
#include <algorithm>
#include <vector>

#include "ap/docmanager.h"
#include "ap/sessionresets.h"
#include "cadhost/transcript.h"
#include "ui/hostwindow.h"

namespace cadhost {
namespace {

std::vector<const DialogResourceTable*>& resourceTables() {
    static std::vector<const DialogResourceTable*> tables;
    return tables;
}

std::vector<HINSTANCE>& handleStack() {
    static std::vector<HINSTANCE> stack;
    return stack;
}

struct DialogRecords {
    DialogState last;
    int runs = 0;
    int unbalancedPops = 0;
    std::wstring error;
    bool errorRaised = false;
};

DialogRecords& records() {
    static DialogRecords r;
    return r;
}

}  // namespace

// Only the top of the handle stack counts: with handles A then B pushed, the dialog is looked up
// only in the table whose handle is B. The answer is null when nothing is pushed or no table has
// that handle.
const DialogTemplate* currentDialogTemplate(UINT id) {
    if (handleStack().empty()) return nullptr;
    const HINSTANCE top = handleStack().back();
    for (const DialogResourceTable* t : resourceTables())
        if (t->handle() == top) return t->findDialog(id);
    return nullptr;
}

void recordDialog(DialogState state) {
    records().last = std::move(state);
    ++records().runs;
}

void raiseDialogError(const std::wstring& why) {
    records().error = why;
    records().errorRaised = true;
}

// Answers true once per raised error and false after that until the next raise; a second raise
// before a take overwrites the first text.
bool takeDialogError(std::wstring& why) {
    if (!records().errorRaised) return false;
    why = records().error;
    records().errorRaised = false;
    return true;
}

int popResourceHandlesAbove(int depth) {
    int popped = 0;
    // With five handles pushed and DEPTH 2, three are popped and 3 is answered; a depth at or
    // above the stack size pops none and answers 0.
    for (; static_cast<int>(handleStack().size()) > depth; ++popped) handleStack().pop_back();
    return popped;
}

const DialogState& lastDialog() { return records().last; }
int dialogsRun() { return records().runs; }
int resourceHandleDepth() { return static_cast<int>(handleStack().size()); }
int unbalancedResourcePops() { return records().unbalancedPops; }
void resetDialogRecords() {
    handleStack().clear();
    records() = DialogRecords{};
}

}  // namespace cadhost

cadhost::DialogResourceTable::DialogResourceTable(std::vector<DialogTemplate> dialogs) : dialogs_(std::move(dialogs)) {
    cadhost::resourceTables().push_back(this);
}

cadhost::DialogResourceTable::~DialogResourceTable() {
    auto& tables = cadhost::resourceTables();
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

const cadhost::DialogTemplate* cadhost::DialogResourceTable::findDialog(UINT id) const {
    for (const DialogTemplate& d : dialogs_)
        if (d.id == id) return &d;
    return nullptr;
}

void AcApDocManager::pushResourceHandle(HINSTANCE handle) { cadhost::handleStack().push_back(handle); }

void AcApDocManager::popResourceHandle() {
    if (cadhost::handleStack().empty()) {
        ++cadhost::records().unbalancedPops;
        cadhost::transcriptWrite(L"\n; error: a resource handle was popped that was never pushed");
        return;
    }
    cadhost::handleStack().pop_back();
}
