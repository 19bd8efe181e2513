#include "docdata.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "pickers.h"
#include "terrainstatus.h"

AcApDataManager<CDocData>& DocVars() {
    static AcApDataManager<CDocData> store;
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
    // Open at 0: no circle has radius 0, so the range message (0 to 5) refuses it.
    radius.minValue = std::nextafter(0.0, 1.0);
    radius.maxValue = 5.0;
    if (radius.Pick() != PickValue) return kCancelled;
    data.m_pointRadius = radius.GetValue();
    return 0;
}
