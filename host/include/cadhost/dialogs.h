#pragma once
// Test access to the headless dialogs: the last modal dialog's controls as
// it ended, and the resource-handle stack.
#include <string>
#include <vector>

namespace cadhost {

struct DialogControlState {
    int id = 0;
    std::wstring windowClass;  // "BUTTON", "STATIC", "EDIT", "LISTBOX", "msctls_updown32"
    std::wstring text;
    bool enabled = true;
    std::vector<std::wstring> items;  // list boxes
    std::vector<bool> selected;
    int lower = 0, upper = 0, position = 0;  // up-down controls
    std::wstring font;                       // face name of a font set on the control
};

struct DialogState {
    unsigned templateId = 0;
    std::wstring caption;
    bool keepsFocus = false;  // the answer to the platform's keep-focus question
    long result = 0;
    std::vector<DialogControlState> controls;
    const DialogControlState* control(int id) const {
        for (const DialogControlState& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

// The last modal dialog, as it was when it ended.
const DialogState& lastDialog();
int dialogsRun();
// How many resource handles are pushed and not popped.
int resourceHandleDepth();
// Pops that found the stack empty.
int unbalancedResourcePops();

}  // namespace cadhost
