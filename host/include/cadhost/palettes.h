#pragma once
// Test access to the windows that are not dialogs: live palette sets, the
// text command line and the keyboard focus.
#include <string>
#include <vector>

namespace cadhost {

struct PaletteSetState {
    std::wstring title;
    std::wstring name;     // SetName
    bool visible = false;
    bool floating = true;
    int opacity = 0;
    int width = 0, height = 0;
    std::wstring drawing;  // the palette set as the transcript draws it
};

// The palette sets that exist, in the order they were created.
std::vector<PaletteSetState> paletteSets();
// Resizes the palette set titled TITLE as the user would drag it, held to
// its minimum and maximum sizes; false when there is no such set or a size
// is negative.
bool resizePaletteSet(const std::wstring& title, int width, int height);
// The characters sent to the text command line (WM_CHAR), oldest first.
const std::wstring& commandLineCharacters();
// The window with the keyboard focus: "drawing view", "command line",
// "control ID", or "" when none of those.
std::wstring focusedWindow();

}  // namespace cadhost
