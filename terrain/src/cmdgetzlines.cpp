// GETZ_T2's keyword "b": labels along a picked line, along station lines, and
// at a polyline's vertices and its crossings with the station lines.
#include <memory>
#include <unordered_set>

#include "cmdgetz.h"
#include "curvequeries.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "ed/print.h"
#include "ed/selset.h"
#include "guarded.h"
#include "lispargs.h"
#include "pickers.h"
#include "selectsetpacker.h"
#include "terrainstatus.h"
#include "viewroutines.h"

namespace {

// Lines on the station layer "ZH".
resbuf* StationLineFilter() {
    // Group 8 selects the layer and group 0 the entity type, and both must match.
    return acutBuildList(-4, L"<AND", 8, L"ZH", RTDXF0, L"LINE", -4, L"AND>", 0);
}

// Selects what crosses one piece of an exploded curve into PACKER.
int SelectAlongPiece(const AcDbEntity* piece, SelectSetPacker& packer, const resbuf* filter) {
    // A straight piece selects by a two-point fence, so only what crosses the segment itself is
    // taken. Other pieces use a crossing window over their extents, which can also take entities
    // that merely lie near them.
    if (const auto* line = AcDbLine::cast(piece)) {
        AcGePoint3dArray fence;
        fence.append(line->startPoint());
        fence.append(line->endPoint());
        return packer.SelectFence(fence, filter);
    }
    AcDbExtents ext;
    if (piece->getGeomExtents(ext) != Acad::eOk) return SelectNone;
    // Window selection finds only what is on screen, so the view is zoomed to the piece when it
    // lies outside.
    if (!IsExtentsInView(ext)) ZoomExtents(ext, 0.95);
    return packer.SelectCrossing(ext.minPoint(), ext.maxPoint(), filter);
}

}  // namespace

// Explodes CURVE into temporary pieces and selects along each one. The set is seeded with IDS, so
// an entity found by several pieces, or already in IDS, is appended only once.
int SelectLinesCrossingCurve(AcDbCurve* curve, AcDbObjectIdArray& ids, resbuf* filter) {
    return Guarded(0, [&] {
        AcDbVoidPtrArray pieces;
        // A null curve, or one that cannot be exploded, leaves IDS as it was and still gives 0.
        if (!curve || curve->explode(pieces) != Acad::eOk) return 0;
        std::unordered_set<AcDbObjectId> found(ids.begin(), ids.end());
        for (void* p : pieces) {
            // Each piece is owned here and deleted at the end of its turn.
            std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(p));
            SelectSetPacker packer;
            // A piece whose selection finds nothing or fails is skipped.
            if (SelectAlongPiece(piece.get(), packer, filter) != SelectOk) continue;
            AcDbObjectIdArray selected;
            packer.GetObjectIds(selected);
            for (AcDbObjectId id : selected)
                if (found.insert(id).second) ids.append(id);
        }
        return 0;
    });
}

int Cmd_GetZ::AskSampleDistance(double& distance) {
    DoublePicker picker(L"给定距离(m)", distance, RangePositive);
    if (picker.Pick() != PickValue) return kCancelled;
    distance = picker.GetValue();
    return 0;
}

// Labels points spaced along CURVE; the drawing's curve is not changed.
int Cmd_GetZ::LabelCurve(AcDbCurve* curve) {
    const double length = GetCurveLength(curve);
    // A curve whose length cannot be measured is reported and gives 0, so the command goes on.
    if (length == kMissingLength) {
        acutPrintf(L"\n无法量取所选线的长度, 未标注");
        return 0;
    }
    // Drawing length times the factor gives metres: 400 units at 1:500 are shown as 200 m.
    acutPrintf(L"\n可设置高程点的线长为: %.2fm", length * m_scaleFactor);
    double distance = 20;
    if (const int status = AskSampleDistance(distance)) return status;
    AcGePoint3dArray samples;
    // SampleCurve refuses to give more than kMaxCurveSamples points, and the spacing is the
    // distance in metres turned into drawing units.
    if (SampleCurve(curve, DrawingLength(distance), samples) != 0) {
        acutPrintf(L"\n距离过小, 线上的点将多于 %d 个, 未标注", kMaxCurveSamples);
        return 0;
    }
    return LabelPoints(samples);
}

int Cmd_GetZ::LabelAlongLines() {
    return Guarded(kCancelled, [&] {
        EntityPicker pick(L"(a)窗选桩号线/(b)获取多段线顶点及桩号线交点高程/点选线line.pline", L"a b");
        // The prompt names lines beside polylines.
        pick.classFilter.append(AcDbLine::desc());
        pick.classFilter.append(AcDbPolyline::desc());
        pick.classFilter.append(AcDb2dPolyline::desc());
        const PickResult r = pick.Pick();
        if (r == PickKeyword && pick.IsInputKeyword(L"a")) return LabelAlongStationLines();
        if (r == PickKeyword && pick.IsInputKeyword(L"b")) return LabelPolylineCrossings();
        if (r != PickValue) return kCancelled;
        AcDbCurve* picked = nullptr;
        // Opening as a curve fails for an entity that is not one; this is reported and gives 0.
        if (acdbOpenObject(picked, pick.GetValue(), AcDb::kForRead) != Acad::eOk) {
            acutPrintf(L"\n所选实体不是线, 未标注");
            return 0;
        }
        // Labels lie on the ground, so a contour is sampled in plan: on a copy
        // at elevation 0, leaving the drawing's polyline as it was.
        std::unique_ptr<AcDbCurve> copy(static_cast<AcDbCurve*>(picked->clone()));
        picked->close();
        // A failed clone ends the labelling as a cancel.
        if (!copy) return kCancelled;
        if (auto* pl = AcDbPolyline::cast(copy.get())) pl->setElevation(0);
        else if (auto* pl2 = AcDb2dPolyline::cast(copy.get())) pl2->setElevation(0);
        return LabelCurve(copy.get());
    });
}

int Cmd_GetZ::LabelAlongStationLines() {
    return Guarded(kCancelled, [&] {
        RbListGuardian filter(StationLineFilter());
        SelectSetPacker packer;
        // The user makes the selection, and only lines on ZH pass the filter.
        const int selected = packer.Select(filter.head);
        if (selected == SelectNone) {
            acutPrintf(L"\n没有选到桩号线(ZH 层上的直线), 未标注");
            return 0;
        }
        if (selected != SelectOk) return kCancelled;
        AcDbObjectIdArray ids;
        packer.GetObjectIds(ids);
        AcDbLine* first = nullptr;
        if (!ids.isEmpty() && acdbOpenObject(first, ids[0], AcDb::kForRead) == Acad::eOk) {
            // Only the first line's length is shown, as a guide for the spacing.
            acutPrintf(L"\n可设置高程点的线长为: %.2fm", first->startPoint().distanceTo(first->endPoint()) * m_scaleFactor);
            first->close();
        }
        double distance = 20;
        // A cancelled distance skips the loop and its status is returned.
        int status = AskSampleDistance(distance);
        // One spacing, in drawing units, serves every line.
        const double step = DrawingLength(distance);
        AcGePoint3dArray samples;
        int unsampled = 0;
        for (int i = 0; status == 0 && i < ids.length(); ++i) {
            AcDbLine* line = nullptr;
            status = acdbOpenObject(line, ids[i], AcDb::kForRead);
            // A line that cannot be opened ends the loop and its status is returned, so no point
            // on any line is labelled.
            if (status != 0) break;
            AcGePoint3dArray points;
            if (SampleCurve(line, step, points) == 0) samples.append(points);
            else ++unsampled;
            line->close();
        }
        if (unsampled > 0)
            acutPrintf(L"\n距离过小, %d 条桩号线上的点将多于 %d 个, 未标注", unsampled, kMaxCurveSamples);
        return status == 0 ? LabelPoints(samples) : status;
    });
}

int Cmd_GetZ::LabelPolylineCrossings() {
    return Guarded(kCancelled, [&] {
        EntityPicker pick(L"选择多段线PLINE", nullptr);
        pick.classFilter.append(AcDbPolyline::desc());
        if (pick.Pick() != PickValue) return kCancelled;
        AcDbPolyline* pline = nullptr;
        if (acdbOpenObject(pline, pick.GetValue(), AcDb::kForRead) != Acad::eOk) {
            acutPrintf(L"\n所选实体不是多段线, 未标注");
            return 0;
        }
        AcGePoint3dArray points;
        // The polyline's vertices come first, then its crossings with each station line.
        GetLwPolylinePoints(pline, points);
        AcDbObjectIdArray lines;
        {
            RbListGuardian filter(StationLineFilter());
            SelectLinesCrossingCurve(pline, lines, filter.head);
        }
        for (AcDbObjectId id : lines) {
            AcDbLine* line = nullptr;
            if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) continue;
            AcGePoint3dArray crossings;
            // A line whose intersection fails adds no point.
            if (ShiftedIntersectWith(pline, line, crossings) == Acad::eOk) points.append(crossings);
            line->close();
        }
        // The polyline stays open for read until every crossing has been found.
        pline->close();
        return LabelPoints(points);
    });
}
