#pragma once
// The side menu: a dockable palette set with one palette holding the command
// tree (from "Command.xml") and a description box; the command SMenu_T2.
#include "commandtreefile.h"
#include "ui/controls.h"
#include "ui/palette.h"
#include "ui/treectrl.h"

class CSMenuPaletteSet : public CAdUiPaletteSet {
    DECLARE_DYNAMIC(CSMenuPaletteSet)
public:
    BOOL PreTranslateMessage(MSG* msg) override;
    void GetMinimumSize(CSize& size) override;
    void GetMaximumSize(CSize& size) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()
};

class GxUiSMenuPalette : public CAdUiPalette {
    DECLARE_DYNAMIC(GxUiSMenuPalette)
public:
    // The tree; each item owns its PaletteCommandItem.
    class CCommandTree : public CTreeCtrl {
    public:
        ~CCommandTree() override;

    protected:
        void PreSubclassWindow() override;
        afx_msg void OnDeleteItem(NMHDR* hdr, LRESULT* result);
        DECLARE_MESSAGE_MAP()

    private:
        CImageList m_images;
    };

    BOOL Load(IUnknown* stream) override;
    BOOL Save(IUnknown* stream) override;
    void OnSetActive() override;
    BOOL TakesFocusWhenFloating() override;
    // Empties the tree and fills it from "Command.xml" beside the module: 0
    // when the file has no "Commands" element, else 1 (also when it cannot
    // be used: the tree stays empty and the command line says why).
    virtual int FillCommandTree();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTreeGetDispInfo(NMHDR* hdr, LRESULT* result);
    afx_msg void OnTreeDblClick(NMHDR* hdr, LRESULT* result);
    afx_msg void OnTreeSelChanged(NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The fill; LOADED tells whether the file was read and had a menu. SAY:
    // a file that cannot be used is named on the command line.
    int fill(bool& loaded, bool say);

    CCommandTree m_tree;
    CStatic m_description;
};

// Appends the items NODES and their sub-items under PARENT.
void AddCommandTreeItems(CTreeCtrl& tree, HTREEITEM parent, const std::vector<CommandTreeNode>& nodes);
int CreateSMenuPaletteSet(CMDIFrameWnd* frame);
// Runs TEXT on the command line as typed there; 1.
int RunPaletteCommand(const CString& text);
// Takes the palette set down when the plug-in unloads.
void DestroySMenuPaletteSet();

extern CSMenuPaletteSet* g_pSMenuPaletteSet;
