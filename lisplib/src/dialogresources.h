#pragma once
// The function library's dialog templates and the resource handle that finds them.
#include "base/wintypes.h"

enum LibraryDialogId : UINT {
    IDD_OPTION_MIGRATE = 102,
    IDD_ELEVATION_LIST = 104,
    IDD_LISTBOX = 118,
};

// This module's own resources, pushed before each of its modal dialogs.
HINSTANCE LibraryResourceHandle();

// Pushes the module's resource handle for one modal run and pops it again
// (PopDialogResourceHandle) however the run is left.
class DialogResourceScope {
public:
    DialogResourceScope();
    ~DialogResourceScope();
    DialogResourceScope(const DialogResourceScope&) = delete;
    DialogResourceScope& operator=(const DialogResourceScope&) = delete;
};

void PopDialogResourceHandle();
