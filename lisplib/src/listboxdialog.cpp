/*
 * Backs simDos_listbox with a modal list-box dialog. The function copies a title, a prompt, the
 * strings and an optional default into the dialog's public fields and runs it. OnInitDialog fills
 * the list from those fields, and OnOK stores the selected text that GetResult hands back.
 */
#include "listboxdialog.h"

#include "dialogresources.h"
#include "functions.h"
#include "lisp/lispapi.h"
#include "lispargs.h"

IMPLEMENT_DYNAMIC(simDosLib_listbox_Dlg, CAcUiDialog)

BEGIN_MESSAGE_MAP(simDosLib_listbox_Dlg, CAcUiDialog)
    ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
    ON_LBN_DBLCLK(119, OnOK)
END_MESSAGE_MAP()

simDosLib_listbox_Dlg::simDosLib_listbox_Dlg(CWnd* parent) : CAcUiDialog(IDD_LISTBOX, parent) {}

simDosLib_listbox_Dlg::~simDosLib_listbox_Dlg() = default;

void simDosLib_listbox_Dlg::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, 119, list_);
}

// Answering TRUE to WM_ACAD_KEEPFOCUS keeps the input focus in the dialog while it is open.
LRESULT simDosLib_listbox_Dlg::OnAcadKeepFocus(WPARAM, LPARAM) { return TRUE; }

BOOL simDosLib_listbox_Dlg::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    SetWindowText(title);
    SetDlgItemText(120, prompt);
    for (int i = 0; i < items.GetSize(); ++i) list_.AddString(items[i]);
    if (!defaultItem.IsEmpty()) {
        // The whole list is searched, the first item included: an item equal
        // to the default before one that begins with it.
        int i = list_.FindStringExact(-1, defaultItem);
        if (i == LB_ERR) i = list_.FindString(-1, defaultItem);
        // When nothing matches, the first item is selected. With no default nothing is selected,
        // so OK then acts as cancel.
        list_.SetCurSel(i == LB_ERR ? 0 : i);
    }
    return TRUE;
}

void simDosLib_listbox_Dlg::OnOK() {
    const int i = list_.GetCurSel();
    // A double-click on the list also arrives here through the message map; with nothing selected
    // it cancels.
    if (i == LB_ERR) {
        OnCancel();
        return;
    }
    list_.GetText(i, result_);
    CAcUiDialog::OnOK();
}

void simDosLib_listbox_Dlg::OnCancel() {
    result_.Empty();
    CAcUiDialog::OnCancel();
}

int simDos_listbox(resbuf* args) {
    CString title, prompt, defaultItem;
    AcArray<CString> items;
    // Two shapes are tried: title, prompt and string list, then the same with a default string. If
    // neither unpacks, the answer is nil.
    if (!RbUnpackArgs(args, {{RTSTR, &title}, {RTSTR, &prompt}, {RbListStrings, &items}}) &&
        !RbUnpackArgs(args, {{RTSTR, &title}, {RTSTR, &prompt}, {RbListStrings, &items}, {RTSTR, &defaultItem}}))
        return acedRetNil();
    simDosLib_listbox_Dlg dialog(AcUiMainWindow());
    dialog.title = title;
    dialog.prompt = prompt;
    dialog.defaultItem = defaultItem;
    for (const CString& item : items) dialog.items.Add(item);
    INT_PTR end = IDCANCEL;
    {
        DialogResourceScope resources;
        end = dialog.DoModal();
    }
    // Only OK with a selection returns text; cancel or closing the dialog returns nil.
    return end == IDOK ? acedRetStr(dialog.GetResult()) : acedRetNil();
}
