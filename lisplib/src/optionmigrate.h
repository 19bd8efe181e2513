#pragma once
// UI_OptionMigrate's dialog OptionMigrate_dlg: strings picked from a sorted
// list into an ordered one.
#include "base/cstringarray.h"
#include "ui/dialog.h"

struct OptionMigrateArgs {
    const wchar_t* title;
    const wchar_t* prompt;
    CStringArray candidates;
    CStringArray chosen;
};

class OptionMigrate_dlg : public CAdUiDialog {
    DECLARE_DYNAMIC(OptionMigrate_dlg)

public:
    explicit OptionMigrate_dlg(const OptionMigrateArgs* args);
    ~OptionMigrate_dlg() override;

    // The right list's strings in order, filled on "确定".
    const CStringArray& result() const { return result_; }
    void FillCandidateList();
    void FillChosenList();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    LRESULT OnAcadKeepFocus(WPARAM, LPARAM);
    void OnAdd();
    void OnReset();
    void OnRemove();
    void OnCandidateListFocus();
    void OnChosenListFocus();
    void OnClickedOk();
    DECLARE_MESSAGE_MAP()

private:
    CStringArray result_;
    CFont listFont_;
    const OptionMigrateArgs* args_;
    CListBox candidates_;
    CDragListBox chosen_;
};
