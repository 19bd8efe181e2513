#pragma once
// What 2-D and 3-D polylines do alike with their vertex lists: straightening
// a fitted polyline.
#include <vector>

#include "db/subentities.h"

namespace cadhost {

// Straightens a fitted polyline: the generated vertices (IS_FIT) go, the
// others are kept and made plain (MAKE_PLAIN).
template <class Vertex, class IsFit, class MakePlain>
void straighten(cadhost::SubEntityList<Vertex>& list, IsFit isFit, MakePlain makePlain) {
    std::vector<Vertex*> kept;
    for (Vertex* v : list.items()) {
        if (isFit(v->vertexType())) {
            cadhost::dropSubentity(v);
            continue;
        }
        makePlain(*v);
        kept.push_back(v);
    }
    list.items() = std::move(kept);
}

}  // namespace cadhost
