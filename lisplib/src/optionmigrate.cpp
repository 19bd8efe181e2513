/*
 * Implements UI_OptionMigrate, a two-list picker. The LISP function reads a title, a prompt, a
 * candidate string list and a chosen list (or nil) into an OptionMigrateArgs record, then runs
 * OptionMigrate_dlg on it. The dialog moves strings between its candidate and chosen lists and can
 * rebuild both from the unchanged record. On OK it copies the chosen list, in display order, into
 * result_. The function answers that list, 0 when it is empty, or nil on cancel.
 */
#include "optionmigrate.h"

#include <vector>

#include "dialogresources.h"
#include "functions.h"
#include "lisp/lispapi.h"
#include "lispargs.h"

IMPLEMENT_DYNAMIC(OptionMigrate_dlg, CAdUiDialog)

BEGIN_MESSAGE_MAP(OptionMigrate_dlg, CAdUiDialog)
    ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
    ON_BN_CLICKED(101, OnAdd)
    ON_BN_CLICKED(117, OnReset)
    ON_BN_CLICKED(103, OnRemove)
    ON_LBN_SETFOCUS(107, OnCandidateListFocus)
    ON_LBN_SETFOCUS(109, OnChosenListFocus)
    ON_BN_CLICKED(1, OnClickedOk)
END_MESSAGE_MAP()

OptionMigrate_dlg::OptionMigrate_dlg(const OptionMigrateArgs* args) : CAdUiDialog(IDD_OPTION_MIGRATE), args_(args) {
    // Created in the constructor, so the font exists before OnInitDialog gives it to both lists.
    listFont_.CreateFontW(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
}

OptionMigrate_dlg::~OptionMigrate_dlg() = default;

void OptionMigrate_dlg::DoDataExchange(CDataExchange* dx) {
    CAdUiDialog::DoDataExchange(dx);
    DDX_Control(dx, 107, candidates_);
    DDX_Control(dx, 109, chosen_);
}

LRESULT OptionMigrate_dlg::OnAcadKeepFocus(WPARAM, LPARAM) { return TRUE; }

void OptionMigrate_dlg::FillCandidateList() {
    candidates_.ResetContent();
    for (int i = 0; i < args_->candidates.GetSize(); ++i) candidates_.AddString(args_->candidates[i]);
}

void OptionMigrate_dlg::FillChosenList() {
    chosen_.ResetContent();
    for (int i = 0; i < args_->chosen.GetSize(); ++i) chosen_.AddString(args_->chosen[i]);
}

BOOL OptionMigrate_dlg::OnInitDialog() {
    CAdUiBaseDialog::OnInitDialog();
    SetWindowText(args_->title);
    SetDlgItemText(105, args_->prompt);
    candidates_.SetFont(&listFont_, TRUE);
    chosen_.SetFont(&listFont_, TRUE);
    FillCandidateList();
    FillChosenList();
    // The first candidate starts selected and the candidate list gets focus, which through
    // OnCandidateListFocus enables Add and disables Remove.
    candidates_.SetSel(0, TRUE);
    candidates_.SetFocus();
    return TRUE;
}

void OptionMigrate_dlg::OnAdd() {
    // A count of zero or less means no selection or an error, and nothing moves.
    const int n = candidates_.GetSelCount();
    if (n <= 0) return;
    std::vector<int> selected(static_cast<size_t>(n));
    // If the list fills fewer indices than it reported, nothing is moved.
    if (candidates_.GetSelItems(n, selected.data()) != n) return;
    for (int i : selected) {
        CString text;
        candidates_.GetText(i, text);
        chosen_.AddString(text);
    }
    // From the last to the first, so the indices stay right.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) candidates_.DeleteString(static_cast<UINT>(*it));
}

void OptionMigrate_dlg::OnRemove() {
    const int i = chosen_.GetCurSel();
    if (i == LB_ERR) return;
    CString text;
    chosen_.GetText(i, text);
    // The removed string goes back among the candidates.
    candidates_.AddString(text);
    chosen_.DeleteString(static_cast<UINT>(i));
}

void OptionMigrate_dlg::OnReset() {
    // Rebuilds both lists from the record, undoing every Add and Remove since the dialog opened.
    FillCandidateList();
    FillChosenList();
}

void OptionMigrate_dlg::OnCandidateListFocus() {
    GetDlgItem(101)->EnableWindow(TRUE);
    GetDlgItem(103)->EnableWindow(FALSE);
    // Focus on one list clears the other's selection, so each button acts only on the list that
    // enabled it.
    chosen_.SetCurSel(-1);
}

void OptionMigrate_dlg::OnChosenListFocus() {
    GetDlgItem(101)->EnableWindow(FALSE);
    GetDlgItem(103)->EnableWindow(TRUE);
    for (int i = 0; i < candidates_.GetCount(); ++i) candidates_.SetSel(i, FALSE);
}

void OptionMigrate_dlg::OnClickedOk() {
    // Emptied first, so a repeated OK never appends to an earlier result.
    result_.RemoveAll();
    for (int i = 0; i < chosen_.GetCount(); ++i) {
        CString text;
        chosen_.GetText(i, text);
        result_.Add(text);
    }
    CAdUiDialog::OnOK();
}

namespace {

// The strings of the list that starts at RB, up to its RTLE; false for an
// item that is not a string or a list without its end.
bool ReadStringList(const resbuf*& rb, CStringArray& out) {
    // RB starts on the list's RTLB, which the first step skips. For ("a" "b") the chain is RTLB,
    // RTSTR, RTSTR, RTLE.
    for (rb = rb->rbnext; rb && rb->restype != RTLE; rb = rb->rbnext) {
        if (rb->restype != RTSTR) return false;
        out.Add(rb->resval.rstring);
    }
    if (!rb) return false;
    // On success RB is left on the element after RTLE, possibly null.
    rb = rb->rbnext;
    return true;
}

}  // namespace

int UI_OptionMigrate(resbuf* args) {
    const resbuf* title = args;
    const resbuf* prompt = title ? title->rbnext : nullptr;
    const resbuf* rb = prompt ? prompt->rbnext : nullptr;
    // The arguments must be a string, a string and a list.
    if (!title || title->restype != RTSTR || !prompt || prompt->restype != RTSTR || !rb || rb->restype != RTLB)
        return RTERROR;
    OptionMigrateArgs record{title->resval.rstring, prompt->resval.rstring, {}, {}};
    // The candidates must be a real list, since an empty list arrives as RTNIL and fails the RTLB
    // test above. Something must also follow them.
    if (!ReadStringList(rb, record.candidates) || !rb) return RTERROR;
    // Unlike the candidates, nil is accepted for the chosen list and stands for an empty one.
    if (rb->restype == RTNIL) rb = rb->rbnext;
    else if (rb->restype != RTLB || !ReadStringList(rb, record.chosen)) return RTERROR;
    // Any element after the chosen list is an error.
    if (rb) return RTERROR;

    OptionMigrate_dlg dialog(&record);
    INT_PTR end = IDCANCEL;
    {
        DialogResourceScope resources;
        end = dialog.DoModal();
    }
    if (end != IDOK) {
        acedRetNil();
    } else if (dialog.result().IsEmpty()) {
        acedRetInt(0);
    } else {
        // A stack head collects the chain; only what follows head.rbnext is answered.
        resbuf head{};
        resbuf* tail = &head;
        for (int i = 0; i < dialog.result().GetSize(); ++i) {
            tail->rbnext = acutBuildList(RTSTR, dialog.result()[i].GetString(), 0);
            // If building a string item fails, the list stops there and the items built so far are
            // answered.
            if (!tail->rbnext) break;
            tail = tail->rbnext;
        }
        // The guardian holds the chain across acedRetList and releases it afterwards.
        RbListGuardian list(head.rbnext);
        acedRetList(list.head);
    }
    // Every path that reached the dialog has already answered through an acedRet call.
    return RTNORM;
}
