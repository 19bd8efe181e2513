#include "docdata.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ed/userio.h"
#include "pickers.h"
#include "terrainstatus.h"

AcApDataManager<CDocData>& DocVars() {
    static AcApDataManager<CDocData> store;
    // A session's end takes the document manager's reactors away: watch the
    // documents again (adding a reactor twice adds it once), so that each
    // drawing's record goes when the drawing does.
    acDocManager->addReactor(&store);
    return store;
}

const int CommonMapScales[10] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};

int AskMapScale(CDocData& data) {
    for (;;) {
        IntPicker scale(L"给定比例1:", 1000, RangePositive);
        if (scale.Pick() == PickCancel) return kCancelled;
        const int v = scale.GetValue();
        if (std::find(std::begin(CommonMapScales), std::end(CommonMapScales), v) != std::end(CommonMapScales)) {
            data.m_scale = v;
            return 0;
        }
        CString question;
        question.Format(L"\n输入的数值不是常用的比例尺,确认使用 1:%d 作为比例尺?(Y or N)<N>", v);
        KeywordPicker confirm(question, L"Y N", true);
        const PickResult answer = confirm.Pick();
        if (answer == PickCancel) return kCancelled;
        if (answer == PickValue && confirm.IsInputKeyword(L"Y")) {
            data.m_scale = v;
            return 0;
        }
    }
}

int AskPointRadius(CDocData& data) {
    DoublePicker radius(L"给定高程点半径", 0.15, RangeMinMax);
    // Open at 0: no circle has radius 0, and the message names the range so.
    radius.minValue = std::nextafter(0.0, 1.0);
    radius.maxValue = 5.0;
    ACHAR lo[64] = L"0", hi[64] = L"5";
    acdbRToS(0.0, -1, -1, lo, 64);
    acdbRToS(radius.maxValue, -1, -1, hi, 64);
    radius.message.Format(L"\n输入值应大于 %s 且不大于 %s", lo, hi);
    if (radius.Pick() != PickValue) return kCancelled;
    data.m_pointRadius = radius.GetValue();
    return 0;
}
