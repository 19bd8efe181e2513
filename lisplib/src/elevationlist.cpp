/*
 * Lists the elevations of chosen entities in a modal dialog and hands back, as a selection set,
 * the entities whose values the user picks. UI_FindInvalidElevate gathers object ids from a passed
 * set or from a filtered selection. RunElevationListDialog turns each id into a value and feeds it
 * to AddSample, then calls Summarise before DoModal so that the count and average shown are final.
 * Samples sit in a multimap keyed by value, and the list box shows each distinct value once.
 * listed_ maps list rows back to keys, and OnClickedOk collects every id under each selected key
 * into result_.
 */
#include "elevationlist.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "db/blockreference.h"
#include "db/circle.h"
#include "db/entity.h"
#include "db/point.h"
#include "db/spline.h"
#include "dbroutines.h"
#include "dialogresources.h"
#include "functions.h"
#include "ed/selset.h"
#include "lisp/lispapi.h"
#include "selectsetpacker.h"

IMPLEMENT_DYNAMIC(ElevationList_dlg, CAcUiDialog)

BEGIN_MESSAGE_MAP(ElevationList_dlg, CAcUiDialog)
    ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnAcadKeepFocus)
    ON_BN_CLICKED(3, OnInvertSelection)
    ON_BN_CLICKED(2, OnFilter)
    ON_BN_CLICKED(1, OnClickedOk)
    ON_MESSAGE_VOID(WM_CLOSE, CAcUiDialog::OnCancel)
END_MESSAGE_MAP()

double GetEntityElevation(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    // The entity stays open only long enough to read one coordinate, and every path past this
    // check reaches the close below.
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return 0.0;
    double z = 0.0;
    const AcRxClass* c = e->isA();
    // Kinds that match no test, and a spline whose first control point can't be read, keep 0.0,
    // the same as an entity that would not open.
    if (c->isDerivedFrom(AcDbCircle::desc())) z = static_cast<AcDbCircle*>(e)->center().z;
    else if (c->isDerivedFrom(AcDbPoint::desc())) z = static_cast<AcDbPoint*>(e)->position().z;
    else if (c->isDerivedFrom(AcDbArc::desc())) z = static_cast<AcDbArc*>(e)->center().z;
    else if (c->isDerivedFrom(AcDbBlockReference::desc())) z = static_cast<AcDbBlockReference*>(e)->position().z;
    else if (const std::optional<PolylinePlane> plane = GetPolylinePlane(e)) z = plane->Height();
    else if (c->isDerivedFrom(AcDbSpline::desc())) {
        AcGePoint3d p;
        if (static_cast<AcDbSpline*>(e)->getControlPointAt(0, p) == Acad::eOk) z = p.z;
    }
    e->close();
    return z;
}

double RoundTo3Decimals(double x) {
    // Ten-thousandths are counted in 64 bits; beyond that a double has no
    // thousandths left to round.
    const double tenThousandths = x * 10000.0 + (x > 0 ? 5.0 : -5.0);
    // When the ten-thousandths reach 9e18, just under the int64 limit of about 9.22e18, the value
    // is rounded with std::round instead. NaN and infinities fail the comparison and come back
    // unchanged.
    if (!(std::fabs(tenThousandths) < 9.0e18)) return std::isfinite(x) ? std::round(x * 1000.0) / 1000.0 : x;
    const std::int64_t count = static_cast<std::int64_t>(tenThousandths);
    // Integer division truncates toward zero, so the ±5 added above rounds halves away from zero:
    // 1.2345 gives 12350, then 1235, then 1.235, and -1.2345 gives -12350, then -1235, then
    // -1.235.
    return static_cast<double>(count / 10) / 1000.0;
}

int SelectWithPrompts(SelectSetPacker& packer, const resbuf* filter) {
    // A set left from an earlier selection is freed first, so it is not lost when acedSSGet writes
    // a new one.
    if (packer.set[0] || packer.set[1]) acedSSFree(packer.set);
    packer.set[0] = packer.set[1] = 0;
    const ACHAR* prompts[2] = {L"选择高程实体", L"\n删除对象: "};
    packer.ModeString();
    // Any code other than the three handled, such as an error, leaves the packer cleared with
    // status SelectNone.
    switch (acedSSGet(packer.mode.GetString(), prompts, nullptr, filter, packer.set)) {
        case RTNORM: packer.status = SelectOk; break;
        case RTCAN: packer.status = SelectCancelled; break;
        case RTREJ: packer.status = SelectRejected; break;
        default:
            packer.Clear();
            packer.status = SelectNone;
    }
    return packer.status;
}

ElevationList_dlg::ElevationList_dlg(CWnd* parent) : CAcUiDialog(IDD_ELEVATION_LIST, parent) {}

ElevationList_dlg::~ElevationList_dlg() = default;

void ElevationList_dlg::AddSample(double value, AcDbObjectId id) {
    if (samples_.empty()) {
        average_ = maximum_ = minimum_ = value;
    } else {
        // Until Summarise divides it, average_ holds a running sum; the first sample seeds the
        // sum, the maximum and the minimum alike.
        average_ += value;
        if (value < minimum_) minimum_ = value;
        if (value > maximum_) maximum_ = value;
    }
    samples_.emplace(value, id);  // behind the entries of the same value
}

void ElevationList_dlg::Summarise() {
    count_ = static_cast<int>(samples_.size());
    if (count_ > 0) average_ /= count_;
}

void ElevationList_dlg::GetResult(ads_name result) const {
    result[0] = result_[0];
    result[1] = result_[1];
}

void ElevationList_dlg::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, 110, list_);
    DDX_Text(dx, 106, upper_);
    DDX_Text(dx, 108, lower_);
}

BOOL ElevationList_dlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        // Esc closes the dialog; it never reaches button 2, the range filter.
        SendMessage(WM_CLOSE);
        return TRUE;
    }
    return CAdUiBaseDialog::PreTranslateMessage(msg);
}

LRESULT ElevationList_dlg::OnAcadKeepFocus(WPARAM, LPARAM) { return TRUE; }

void ElevationList_dlg::FillList() {
    listed_.clear();
    // upper_bound skips every later entry with the same key, so each distinct value becomes one
    // row: samples 1.2, 1.2 and 3.0 give the rows "1.200" and "3.000". listed_ keeps the exact
    // double of each row in the order the rows were added, and OnFilter and OnClickedOk index it
    // by row.
    for (auto it = samples_.begin(); it != samples_.end(); it = samples_.upper_bound(it->first)) {
        CString text;
        text.Format(L"%.3lf", it->first);
        list_.AddString(text);
        listed_.push_back(it->first);
    }
}

namespace {
int ClampToInt(double v) {
    // The comparisons are negated so that NaN falls to int's minimum; 3.0e10, for example, clamps
    // to int's maximum.
    if (!(v > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(v < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}
}  // namespace

BOOL ElevationList_dlg::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    if (!samples_.empty()) FillList();
    CString text;
    text.Format(L"样本共有%d项.", count_);
    SetDlgItemText(111, text);
    // With no samples there is no average to show.
    if (count_ > 0) text.Format(L"平均高程:%.3f.", average_);
    else text = L"平均高程:无.";
    SetDlgItemText(112, text);
    text.Format(L"最大高程:%.3f.", maximum_);
    SetDlgItemText(113, text);
    text.Format(L"最小高程:%.3f.", minimum_);
    SetDlgItemText(114, text);
    // The spin ranges span whole numbers around the samples: a minimum of 1.25 and a maximum of
    // 3.5 give 1..4, with the upper spin at 4 and the lower at 1. With no samples both extremes
    // are 0 and the range is 0..0.
    const int lo = ClampToInt(std::floor(minimum_)), hi = ClampToInt(std::ceil(maximum_));
    auto* upper = static_cast<CSpinButtonCtrl*>(GetDlgItem(115));
    auto* lower = static_cast<CSpinButtonCtrl*>(GetDlgItem(116));
    upper->SetRange32(lo, hi);
    lower->SetRange32(lo, hi);
    upper->SetPos32(hi);
    lower->SetPos32(lo);
    GotoDlgCtrl(GetDlgItem(1));
    return TRUE;
}

void ElevationList_dlg::OnFilter() {
    const int upper = static_cast<CSpinButtonCtrl*>(GetDlgItem(115))->GetPos32();
    const int lower = static_cast<CSpinButtonCtrl*>(GetDlgItem(116))->GetPos32();
    for (int i = 0; i < static_cast<int>(listed_.size()); ++i) {
        const double v = listed_[static_cast<size_t>(i)];
        // Rows whose value lies within the spins' whole-number bounds, ends included, are selected
        // and all other rows are deselected: bounds 1 and 3 keep 3.000 but drop 3.001.
        list_.SetSel(i, lower <= v && v <= upper);
    }
}

void ElevationList_dlg::OnInvertSelection() {
    const int n = list_.GetSelCount();
    // With nothing selected it returns without changing anything. Otherwise the old selection is
    // read first, everything is selected, and the old rows are then deselected one by one.
    if (n <= 0) return;
    std::vector<int> selected(static_cast<size_t>(n));
    if (list_.GetSelItems(n, selected.data()) != n) return;
    list_.SelItemRangeEx(0, list_.GetCount() - 1);
    for (int i : selected) list_.SetSel(i, FALSE);
}

void ElevationList_dlg::FreeResult() {
    // A set from an earlier OK is freed, so its names are not lost when the new set is made.
    if (result_[0] || result_[1]) acedSSFree(result_);
    result_[0] = result_[1] = 0;
}

void ElevationList_dlg::OnClickedOk() {
    // The bounds are read back first: when the exchange refuses them the
    // dialog stays open, and no selection set is made for nothing.
    if (!UpdateData(TRUE)) return;
    FreeResult();
    const int n = list_.GetSelCount();
    std::vector<int> selected(static_cast<size_t>(n > 0 ? n : 0));
    // acedSSAdd with no entity makes an empty set in result_. The keys come from listed_, which
    // holds the same doubles stored in samples_, so equal_range finds each row's entities by exact
    // match. With no row selected, result_ stays {0, 0} and the caller answers nil.
    if (n > 0 && list_.GetSelItems(n, selected.data()) == n && acedSSAdd(nullptr, nullptr, result_) == RTNORM) {
        for (int i : selected) {
            const auto range = samples_.equal_range(listed_[static_cast<size_t>(i)]);
            for (auto it = range.first; it != range.second; ++it) {
                ads_name name;
                if (it->second.isValid() && acdbGetAdsName(name, it->second) == Acad::eOk)
                    acedSSAdd(name, result_, result_);
            }
        }
    }
    EndDialog(IDOK);
}

void RunElevationListDialog(const AcDbObjectIdArray& ids, double interval, ads_name& result) {
    ElevationList_dlg dialog(AcUiMainWindow());
    // Each value is the elevation counted in intervals: an elevation of 12.3456 with an interval
    // of 0.5 gives 24.6912, which is listed as 24.691.
    for (const AcDbObjectId& id : ids) dialog.AddSample(RoundTo3Decimals(GetEntityElevation(id) / interval), id);
    dialog.Summarise();
    INT_PTR end = IDCANCEL;
    {
        // The resource handle is pushed only for the modal run and is popped when this block ends.
        DialogResourceScope resources;
        end = dialog.DoModal();
    }
    // The dialog never frees result_, so the set passes into RESULT and from then on the caller
    // owns it.
    if (end == IDOK) dialog.GetResult(result);
}

int UI_FindInvalidElevate(resbuf* args) {
    // The arguments are the interval as a real, then optionally a selection set; any other first
    // or second argument answers nil.
    if (!args || args->restype != RTREAL) return acedRetNil();
    const resbuf* second = args->rbnext;
    if (second && second->restype != RTPICKS) return acedRetNil();
    const double interval = args->resval.rreal;
    AcDbObjectIdArray ids;
    {
        SelectSetPacker packer;
        if (second) {
            // The set read as an argument is freed with the packer, as every set read as one is.
            packer.set[0] = second->resval.rlname[0];
            packer.set[1] = second->resval.rlname[1];
            packer.GetObjectIds(ids);
        } else {
            // Without a set, the user selects only from these entity types, which are grouped by
            // an OR filter on the DXF type name.
            resbuf* filter = acutBuildList(-4, L"<OR", RTDXF0, L"LINE", RTDXF0, L"LWPOLYLINE", RTDXF0, L"POLYLINE",
                                           RTDXF0, L"SPLINE", RTDXF0, L"ARC", RTDXF0, L"CIRCLE", RTDXF0, L"INSERT",
                                           RTDXF0, L"POINT", -4, L"OR>", 0);
            if (SelectWithPrompts(packer, filter) == SelectOk) packer.GetObjectIds(ids);
            if (filter) acutRelRb(filter);
        }
    }
    ads_name result = {0, 0};
    // A zero or negative interval falls back to 1.0, which keeps the division in
    // RunElevationListDialog away from zero.
    RunElevationListDialog(ids, interval > 0 ? interval : 1.0, result);
    if (result[0] || result[1]) return acedRetName(result, RTPICKS);
    return acedRetNil();
}
