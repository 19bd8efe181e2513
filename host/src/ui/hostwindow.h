#pragma once
// The host's state of dialog windows and the modal run that drives them.
#include <memory>
#include <string>
#include <vector>

#include "cadhost/dialogs.h"
#include "cadhost/input.h"
#include "ui/dialogrecords.h"
#include "ui/dialog.h"
#include "ui/dlgtemplate.h"

namespace cadhost {

struct WindowState {
    CDialog* dialog = nullptr;
    int id = 0;
    std::wstring windowClass;
    std::wstring text;
    DWORD style = 0;
    bool enabled = true;
    std::wstring font;
    CFont* fontObject = nullptr;      // what SetFont was given
    std::vector<std::wstring> items;  // list box
    std::vector<char> selected;       // multiple-selection list box
    int current = -1;                 // list box: selected item (single) or caret (multiple)
    int lower = 0, upper = 100, position = 0;  // up-down control
    WindowState* buddy = nullptr;
    CWnd* bound = nullptr;            // the dialog's member bound to this control
    std::unique_ptr<CWnd> wrapper;    // what GetDlgItem answers when nothing is bound

    bool is(const wchar_t* cls) const { return windowClass == cls; }
    bool multiple() const { return (style & LBS_MULTIPLESEL) != 0; }
    bool notifies() const { return (style & LBS_NOTIFY) != 0; }
    CWnd* object() { return bound ? bound : wrapper.get(); }
};

class DialogRun {
public:
    DialogRun(CDialog& dialog, const DialogTemplate& t);
    INT_PTR run();

    WindowState* find(int id);
    void setFocus(WindowState* w);
    void end(int result) { ended_ = true; result_ = result; }
    WindowState& self() { return self_; }
    DialogState state() const;

private:
    void notify(WindowState* w, UINT code);
    void keyDown(WPARAM key);
    bool act(const std::wstring& action);
    bool fail(const std::wstring& why);
    // The caption and one text per control; drawChanges writes what changed.
    std::vector<std::wstring> draw() const;
    void drawChanges();

    CDialog& dialog_;
    const DialogTemplate& template_;
    WindowState self_;
    std::vector<std::unique_ptr<WindowState>> controls_;
    WindowState* focus_ = nullptr;
    bool ended_ = false;
    int result_ = IDCANCEL;
    bool keepsFocus_ = false;
    std::vector<std::wstring> drawn_;
};

}  // namespace cadhost
