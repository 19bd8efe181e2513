#pragma once
// Finding entities the way selections find them: in the current space, not
// erased, and (but for "X" and "ALL") on layers that are on and thawed;
// window, crossing, polygon and fence selections on the real geometry seen
// from above, within the current view.
#include <optional>
#include <vector>

#include "db/objectid.h"
#include "ed/cmdinput.h"
#include "ed/entityfilter.h"
#include "ge/point2d.h"

class AcDbDatabase;
class AcDbEntity;

namespace cadhost {

// A new selection set SS of the entities IDS, each in it once.
void newSelectionSet(const std::vector<AcDbObjectId>& ids, ads_name ss);

struct Rect {
    double minX, minY, maxX, maxY;
    static Rect around(const AcGePoint3d& a, const AcGePoint3d& b);
};

// The layers a selection finds entities on: on and thawed (what the screen
// shows), thawed ("ALL"), or any ("X").
enum class LayerScope { shown, thawed, anyState };

class Selector {
public:
    // FILTER may be null; REJECTLOCKED leaves out entities on locked layers.
    Selector(AcDbDatabase* db, const EntityFilter* filter, bool rejectLocked);

    std::vector<AcDbObjectId> window(const Rect& r) const;
    std::vector<AcDbObjectId> crossing(const Rect& r) const;
    std::vector<AcDbObjectId> polygon(const std::vector<AcGePoint2d>& pts, bool crossing) const;
    std::vector<AcDbObjectId> fence(const std::vector<AcGePoint2d>& pts) const;
    // Everything selectable on the layers of SCOPE, in or out of the view.
    std::vector<AcDbObjectId> all(LayerScope scope) const;
    std::optional<AcDbObjectId> last() const;
    // The entity nearest the point within the pick aperture.
    std::optional<AcDbObjectId> pick(const AcGePoint3d& p) const;

    bool accepts(AcDbObjectId id, LayerScope scope = LayerScope::shown) const;

private:
    std::vector<AcDbObjectId> candidates(const Rect& r) const;
    AcDbDatabase* db_;
    const EntityFilter* filter_;
    bool rejectLocked_;
};

// How far P lies from ENTITY seen from above, as a pick measures it: from the
// nearest point of a curve, from the box of its extents for anything else (0
// inside the box); nullopt for an entity with neither.
std::optional<double> pickDistance(const AcDbEntity* entity, const AcGePoint3d& p);

// The current view as a world rectangle.
Rect viewRect();
// The pick aperture in drawing units at the current view scale.
double pickAperture();

// The interactive "Select objects:" dialogue: picks, W, C, WP, CP, F, ALL, L,
// handles, Add and Remove, until Enter (or after one find when SINGLE).
// Cancelled: nullopt. PROMPTS: the select and remove prompts.
struct SelectDialogue {
    std::wstring selectPrompt = L"\nSelect objects: ";
    std::wstring removePrompt = L"\nRemove objects: ";
    bool single = false;
};
std::optional<std::vector<AcDbObjectId>> selectInteractively(const Selector& selector, CommandInput& input,
                                                            const SelectDialogue& dialogue);

}  // namespace cadhost
