#pragma once
// The host's side of windows that are not dialogs: the live palette sets,
// their drawing in the transcript, script actions on them and the focus.
#include <string>

class CWnd;
class CAdUiPaletteSet;

namespace cadhost {

void registerPaletteSet(CAdUiPaletteSet* set);
void unregisterPaletteSet(CAdUiPaletteSet* set);
// Writes each shown palette set that changed since it was last drawn.
void drawPaletteChanges();
// A script line "<verb ...>" given at the command prompt: true when it is
// one, with OK false and WHY set when it cannot be done.
bool isWindowAction(const std::wstring& line);
bool actOnPalettes(const std::wstring& line, std::wstring& why);
// CWnd::SetFocus on a window that is not in a dialog.
void setModelessFocus(CWnd* window);
// A window going away loses the focus.
void forgetFocus(const CWnd* window);

}  // namespace cadhost
