// acedSSGet: the selection methods and mode flags programs ask for.
#include <cwctype>
#include <string>
#include <vector>

#include "db/adsname.h"
#include "db/database.h"
#include "ed/selection.h"
#include "ed/selset.h"

namespace {

// What parseMode fills in: single from ":S", rejectLocked from ":L", prompts from ":$".
struct Mode {
    std::wstring method;  // upper case, without "_"; empty: the user selects
    bool single = false;
    bool rejectLocked = false;
    bool prompts = false;
};

// Splits a mode string into its method and two-character flags (":S", "+.").
bool parseMode(const ACHAR* str, Mode& mode) {
    // Each ':' or '+' takes the next character as a flag, and flags other than the three known
    // ones are skipped. Each '_' is dropped and every other character is upper-cased into the
    // method. For example, "_wp:s" gives method "WP" with single set, and ":S" alone leaves the
    // method empty. A ':' or '+' at the very end fails the whole string.
    const std::wstring s = str ? str : L"";
    for (size_t i = 0; i < s.size();) {
        const wchar_t c = s[i];
        if (c == L':' || c == L'+') {
            if (i + 1 >= s.size()) return false;
            const wchar_t f = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(s[i + 1])));
            if (c == L':' && f == L'S') mode.single = true;
            if (c == L':' && f == L'L') mode.rejectLocked = true;
            if (c == L':' && f == L'$') mode.prompts = true;
            i += 2;
        } else if (c == L'_') {
            ++i;
        } else {
            mode.method += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
            ++i;
        }
    }
    return true;
}

// Appends only the x and y of each point in the chain. Any entry that is not a 2D or 3D point
// fails the call. A null chain adds nothing and succeeds.
bool pointsOf(const void* chain, std::vector<AcGePoint2d>& pts) {
    for (auto* rb = static_cast<const resbuf*>(chain); rb; rb = rb->rbnext) {
        if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return false;
        pts.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1]);
    }
    return true;
}

}  // namespace

int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
    using namespace cadhost;
    if (!ss) return RTERROR;
    // The name is cleared first, so every failure below leaves the caller an empty selection name.
    ss[0] = ss[1] = 0;
    Mode mode;
    EntityFilter entityFilter;
    std::wstring why;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db || !parseMode(str, mode) || !entityFilter.parse(filter, why)) return RTERROR;
    const Selector selector(db, &entityFilter, mode.rejectLocked);

    std::vector<AcDbObjectId> found;
    const std::wstring& m = mode.method;
    if (m.empty()) {
        SelectDialogue dialogue;
        dialogue.single = mode.single;
        // With ":$", pt1 is read as an array of two strings: the select prompt, then the remove
        // prompt. Either one may be null to keep the dialogue's own prompt.
        if (mode.prompts && pt1) {
            auto* prompts = static_cast<const ACHAR* const*>(pt1);
            if (prompts[0]) dialogue.selectPrompt = prompts[0];
            if (prompts[1]) dialogue.removePrompt = prompts[1];
        }
        CommandInput fromUser;
        auto chosen = selectInteractively(selector, fromUser, dialogue);
        // No result from the dialogue means the user cancelled, which is reported as RTCAN rather
        // than RTERROR.
        if (!chosen) return RTCAN;
        found = *chosen;
    } else if (m == L"W" || m == L"C") {
        if (!pt1 || !pt2) return RTERROR;
        auto* a = static_cast<const ads_real*>(pt1);
        auto* b = static_cast<const ads_real*>(pt2);
        // The two corners may come in either order, and z is ignored.
        const Rect r = Rect::around({a[0], a[1], 0}, {b[0], b[1], 0});
        found = m == L"W" ? selector.window(r) : selector.crossing(r);
    } else if (m == L"WP" || m == L"CP" || m == L"F") {
        std::vector<AcGePoint2d> pts;
        if (!pointsOf(pt1, pts)) return RTERROR;
        // The flag passed to polygon is true only for "CP", so "WP" selects by window polygon.
        found = m == L"F" ? selector.fence(pts) : selector.polygon(pts, m == L"CP");
    } else if (m == L"X") {
        found = selector.all(LayerScope::anyState);
    } else if (m == L"L") {
        if (auto id = selector.last()) found.push_back(*id);
    } else {
        return RTERROR;  // a method the host does not offer
    }
    // An empty result is an error and creates no selection set.
    if (found.empty()) return RTERROR;
    newSelectionSet(found, ss);
    return RTNORM;
}
