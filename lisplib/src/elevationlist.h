#pragma once
// UI_FindInvalidElevate's parts: entity elevations, sample rounding, and the
// sample-elevation dialog ElevationList_dlg.
#include <map>
#include <vector>

#include "db/adsname.h"
#include "db/objectid.h"
#include "ui/dialog.h"

class SelectSetPacker;
struct resbuf;

// The elevation an entity stands at (0 for kinds without one, or when it
// cannot be opened).
double GetEntityElevation(AcDbObjectId id);
// Rounds to three decimals, halves away from zero.
double RoundTo3Decimals(double x);
// Selects with the prompt pair "选择高程实体" / "\n删除对象: " into PACKER's set.
int SelectWithPrompts(SelectSetPacker& packer, const resbuf* filter);

class ElevationList_dlg : public CAcUiDialog {
    DECLARE_DYNAMIC(ElevationList_dlg)

public:
    explicit ElevationList_dlg(CWnd* parent = nullptr);
    ~ElevationList_dlg() override;

    // Adds one sample; values equal to an earlier one come after it.
    void AddSample(double value, AcDbObjectId id);
    // Count and average from the samples added.
    void Summarise();
    void GetResult(ads_name result) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    LRESULT OnAcadKeepFocus(WPARAM, LPARAM);
    void OnInvertSelection();
    void OnFilter();
    void OnClickedOk();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void FreeResult();

    CListBox list_;
    ads_name result_ = {0, 0};
    int count_ = 0;
    double average_ = 0, maximum_ = 0, minimum_ = 0;
    int upper_ = 0, lower_ = 0;
    std::multimap<double, AcDbObjectId> samples_;
    std::vector<double> listed_;  // the value of each list item
};

// Fills and runs the dialog; sets RESULT only when it ends with IDOK.
void RunElevationListDialog(const AcDbObjectIdArray& ids, double interval, ads_name& result);
