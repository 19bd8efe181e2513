#pragma once
// The platform's dockable palette sets and palettes, the application frame
// that docks them, its text command line and drawing view; headless.
#include <memory>
#include <vector>

#include "ui/windowmessages.h"

#define CBRS_ALIGN_ANY 0xF000u
#define AFX_IDW_DOCKBAR_LEFT 0xE81Cu

struct IUnknown;
class CAdUiPaletteSet;

class CAdUiPalette : public cadhost::HostWnd {
    DECLARE_DYNAMIC(CAdUiPalette)
public:
    BOOL Create(DWORD style, const wchar_t* name, CAdUiPaletteSet* set, DWORD paletteStyle = 0);
    CString GetName() const { return name_; }
    CAdUiPaletteSet* GetPaletteSet() const { return set_; }
    // The palette's saved state; the host keeps none and reads it back as given.
    virtual BOOL Load(IUnknown* stream) { return TRUE; }
    virtual BOOL Save(IUnknown* stream) { return TRUE; }
    virtual void OnSetActive() {}
    virtual BOOL TakesFocusWhenFloating() { return FALSE; }

private:
    CString name_;
    CAdUiPaletteSet* set_ = nullptr;
    friend class CAdUiPaletteSet;
};

class CControlBar : public cadhost::HostWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    void EnableDocking(DWORD sides) { docking_ = sides; }
    BOOL IsFloating() const { return docked_ == 0; }

protected:
    DWORD docking_ = 0;
    UINT docked_ = 0;  // the dock bar's id; 0 while floating
};

class CAdUiDockControlBar : public CControlBar {
    DECLARE_DYNAMIC(CAdUiDockControlBar)
public:
    // Docks the bar at BAR (a dock bar id) as its saved state says (the host
    // has none and docks it there); a palette set's palettes Load their state.
    BOOL RestoreControlBar(UINT bar = AFX_IDW_DOCKBAR_LEFT, CRect* rect = nullptr);
};

class CAdUiPaletteSet : public CAdUiDockControlBar {
    DECLARE_DYNAMIC(CAdUiPaletteSet)
public:
    CAdUiPaletteSet();
    // Deletes the palettes added to it, as their windows go with the set's.
    ~CAdUiPaletteSet() override;
    BOOL Create(const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent, DWORD paletteSetStyle = 0);
    int AddPalette(CAdUiPalette* palette);
    int GetPaletteCount() const { return static_cast<int>(palettes_.size()); }
    CAdUiPalette* GetPalette(int index) const;
    int GetOpacity() const { return opacity_; }
    BOOL SetOpacity(int opacity);
    void SetName(const wchar_t* name) { name_ = name ? name : L""; }
    CString GetName() const { return name_; }
    virtual void GetMinimumSize(CSize& size) {}
    virtual void GetMaximumSize(CSize& size) {}
    BOOL PreTranslateMessage(MSG* msg) override { return FALSE; }

private:
    std::vector<std::unique_ptr<CAdUiPalette>> palettes_;
    int opacity_ = 80;
    CString name_;
};

class CFrameWnd : public CWnd {
public:
    // Shows or hides a docking bar; DELAY is ignored (the host draws at once).
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
};
class CMDIFrameWnd : public CFrameWnd {};

class CView : public CWnd {};

// The platform's application frame, its text command line and its drawing view.
CMDIFrameWnd* acedGetAcadFrame();
CWnd* acedGetAcadTextCmdLine();
CView* acedGetAcadDwgView();
