// The selection filters of the terrain entities. Group 8 takes the terrain
// layers as a pattern that matches their names only.
#include "demparser.h"
#include "guarded.h"
#include "layerpattern.h"

namespace {

// HEAD with CHAIN linked after its end; null, with both released, when
// either is missing (an allocation failed).
resbuf* Append(resbuf* head, resbuf* chain) {
    // Releasing both pieces lets a failure carry through chained calls. Once one piece is null,
    // every later Append frees its new piece and returns null, so BuildFilter yields null with
    // nothing left allocated.
    if (!head || !chain) {
        acutRelRb(head);
        acutRelRb(chain);
        return nullptr;
    }
    resbuf* last = head;
    while (last->rbnext) last = last->rbnext;
    last->rbnext = chain;
    return head;
}

resbuf* Operator(const ACHAR* text) { return acutBuildList(-4, text, 0); }

}  // namespace

// Flags kGxElevationPoints | kGxBreakLines give <OR, the point filter, the 3-D polyline filter,
// OR>. Flags 0 give only the empty <OR OR> pair.
resbuf* GxDemParser_KVT::BuildFilter(int flags) const {
    resbuf* filter = Operator(L"<OR");
    if (flags & kGxElevationPoints) filter = Append(filter, GetPointFilter());
    if (flags & kGxContours) filter = Append(filter, GetContourFilter());
    if (flags & kGxBreakLines) filter = Append(filter, GetPolyline3dFilter());
    return Append(filter, Operator(L"OR>"));
}

resbuf* GxDemParser_KVT::GetPointFilter() const {
    return Guarded<resbuf*>(nullptr, [&] {
        const CString layers = LayerPattern(GetPointLayers());
        return acutBuildList(-4, L"<AND", 8, layers.GetString(), RTDXF0, L"CIRCLE", -4, L"AND>", 0);
    });
}

resbuf* GxDemParser_KVT::GetPolylineContourFilter() const {
    return Guarded<resbuf*>(nullptr, [&] {
        const CString layers = LayerPattern(GetContourLayers());
        // Group 38 is the elevation; the NOT group keeps polylines whose elevation is not 0.
        return acutBuildList(-4, L"<AND", 8, layers.GetString(), RTDXF0, L"POLYLINE,LWPOLYLINE", -4, L"<NOT", 38,
                             0.0, -4, L"NOT>", -4, L"AND>", 0);
    });
}

resbuf* GxDemParser_KVT::GetContourFilter() const {
    return Guarded<resbuf*>(nullptr, [&] {
        const CString layers = LayerPattern(GetContourLayers());
        // Group 70 must equal 8 exactly, so a spline with further flag bits set does not pass.
        resbuf* splines = acutBuildList(-4, L"<AND", 8, layers.GetString(), RTDXF0, L"SPLINE", 70, 8, -4,
                                        L"AND>", 0);
        // The contour filter nests its own OR group, which sits inside BuildFilter's OR.
        return Append(Append(Append(Operator(L"<OR"), GetPolylineContourFilter()), splines), Operator(L"OR>"));
    });
}

resbuf* GxDemParser_KVT::GetPolyline3dFilter() const {
    return Guarded<resbuf*>(nullptr, [&] {
        const CString layers = LayerPattern(GetPolyline3dLayers());
        // As with splines, group 70 must equal 8 exactly, so a closed 3-D polyline does not pass.
        return acutBuildList(-4, L"<AND", 8, layers.GetString(), RTDXF0, L"POLYLINE", 70, 8, -4, L"AND>", 0);
    });
}
