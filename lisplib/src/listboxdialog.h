/*
 * Declares the one-from-a-list dialog. The caller sets title, prompt, items and defaultItem before
 * DoModal, then reads GetResult.
 */
#pragma once
// simDos_listbox's dialog simDosLib_listbox_Dlg: one string chosen from a list.
#include "base/cstringarray.h"
#include "ui/dialog.h"

class simDosLib_listbox_Dlg : public CAcUiDialog {
    DECLARE_DYNAMIC(simDosLib_listbox_Dlg)

public:
    explicit simDosLib_listbox_Dlg(CWnd* parent = nullptr);
    ~simDosLib_listbox_Dlg() override;

    // Empty unless OK closed the dialog with a selection.
    CString GetResult() const { return result_; }

    CString title;
    CString prompt;
    CString defaultItem;  // preselected; empty for none
    CStringArray items;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    LRESULT OnAcadKeepFocus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Bound to control 119 in DoDataExchange.
    CListBox list_;
    CString result_;
};
