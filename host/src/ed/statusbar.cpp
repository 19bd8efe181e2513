// The progress meter has no window here: the transcript shows its label when
// it appears and each tenth of the way it advances.
#include "ed/statusbar.h"

#include <algorithm>
#include <string>

#include "cadhost/transcript.h"

namespace {
struct Meter {
    bool shown = false;
    std::wstring label;
    int minPos = 0, maxPos = 0, tenths = 0;
};
Meter meter;

void showTenths(int pos) {
    const long long span = static_cast<long long>(meter.maxPos) - meter.minPos;
    const int tenths = static_cast<int>((static_cast<long long>(pos) - meter.minPos) * 10 / span);
    if (tenths == meter.tenths) return;
    meter.tenths = tenths;
    cadhost::transcriptWrite(L" " + std::to_wstring(tenths * 10) + L"%");
}
}  // namespace

int acedSetStatusBarProgressMeter(const ACHAR* label, int minPos, int maxPos) {
    if (maxPos <= minPos) return -1;
    meter = Meter{true, label ? label : L"", minPos, maxPos, 0};
    cadhost::transcriptWrite(L"\n[" + meter.label + L"] 0%");
    return 0;
}

int acedSetStatusBarProgressMeterPos(int pos) {
    if (!meter.shown) return -1;
    showTenths(std::clamp(pos, meter.minPos, meter.maxPos));
    return 0;
}

void acedRestoreStatusBar() {
    meter = Meter{};
}
