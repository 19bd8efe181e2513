// CHGC_T2: the user shows the terrain layers, the converter settles
// duplicates, normalises elevation points and gathers everything on one
// terrain layer.
#include <algorithm>

#include "commandobjects.h"
#include "commands.h"
#include "converter.h"
#include "convertercommands.h"
#include "db/circle.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/spline.h"
#include "db/symboltables.h"
#include "dbroutines.h"
#include "docdata.h"
#include "ed/print.h"
#include "guarded.h"
#include "pickers.h"
#include "terrainstatus.h"
#include "textroutines.h"

namespace {

// Offered again, without keywords, when U is given while the layer list is already empty.
const ACHAR* const kFirstPrompt = L"选择等高线或高程点确定打开的层,关闭其他层<退出>";

// Gives an empty string when the layer record cannot be opened, so that layer's entry in the
// printed list is blank.
CString LayerName(AcDbObjectId id) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) return CString();
    const ACHAR* name = nullptr;
    layer->getName(name);
    // Shown on the command line: control characters escaped.
    CString result = ShownText(name);
    layer->close();
    return result;
}

// Gathers the answers in order: terrain layers, map scale, point radius, then the entities to
// convert. The layer states are saved before the first switch so that they can be put back.
class CHGC_Parameter : public CommandParameter {
public:
    int Collect() override;

    AcDbObjectIdArray m_entityIds;
    int m_scale = 0;
    double m_pointRadius = 0.15;
    LayerStates m_layers;  // as they were before the command switched any

private:
    // Lets the user pick the terrain layers: 0 with at least one, kCancelled otherwise.
    int PickTerrainLayers(AcDbObjectIdArray& layers) const;
};

// Each picked entity adds its layer to LAYERS once. The keyword U, offered after the first pick,
// drops the last layer added, and Enter ends the picking.
int CHGC_Parameter::PickTerrainLayers(AcDbObjectIdArray& layers) const {
    EntityPicker pick(kFirstPrompt, nullptr);
    pick.allowNone = true;
    pick.SetMessage(L"\n只能选取LWPOLYLINE POLYLINE INSERT CIRCLE POINT TEXT ARC 实体");
    for (AcRxClass* c : {AcDbPolyline::desc(), AcDb2dPolyline::desc(), AcDbSpline::desc(), AcDbBlockReference::desc(),
                         AcDbCircle::desc(), AcDbPoint::desc(), AcDbArc::desc(), AcDbText::desc()})
        pick.classFilter.append(c);
    for (;;) {
        const PickResult r = pick.Pick();
        if (r == PickCancel) return kCancelled;
        // Enter with no layer chosen counts as a cancel, so the caller never switches to an empty
        // set of layers.
        if (r == PickNone) return layers.isEmpty() ? kCancelled : 0;
        if (r == PickValue) {
            // An entity on a locked layer cannot be highlighted; its layer still counts.
            AcDbEntity* e = nullptr;
            if (acdbOpenAcDbEntity(e, pick.GetValue(), AcDb::kForWrite) == Acad::eOk) e->highlight();
            else if (acdbOpenAcDbEntity(e, pick.GetValue(), AcDb::kForRead) != Acad::eOk) continue;
            const AcDbObjectId layer = e->layerId();
            e->close();
            // Picking another entity on a listed layer adds nothing, so each U takes back a
            // distinct layer.
            if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.append(layer);
            CString names;
            for (AcDbObjectId id : layers) names += L" <" + LayerName(id) + L">";
            acutPrintf(L"\n选择了%s ,共%d个图层视为地形图层", names.GetString(), layers.length());
            pick.SetPrompt(L"退回(U)/选择等高线或高程点确定打开的层,关闭其他层");
            pick.SetKeywords(L"U");
        } else if (layers.isEmpty()) {
            pick.SetPrompt(kFirstPrompt);
            pick.SetKeywords(nullptr);
        } else {
            layers.removeLast();
            // With the last layer taken back, the U prompt stays until U is given again or a new
            // pick is made.
            if (layers.isEmpty()) continue;
            CString names;
            for (AcDbObjectId id : layers) names += L" " + LayerName(id);
            acutPrintf(L"\n选择了 %s ,共%d个图层作为地形图层", names.GetString(), layers.length());
        }
    }
}

int CHGC_Parameter::Collect() {
    // Saved once, before any switch, so every Restore returns to the states the drawing had when
    // the command began.
    m_layers.Save();
    for (;;) {
        AcDbObjectIdArray layers;
        if (int status = PickTerrainLayers(layers)) return status;
        SwitchLayers(layers);
        KeywordPicker question(L"\n关闭层是否正确?(Y or N)<Y>", L"Y N", true);
        const PickResult answer = question.Pick();
        // Enter or Y keeps the switched layers. N restores them and the picking starts over with
        // an empty list, while a cancel restores them and ends the command.
        if (answer == PickNone || (answer == PickValue && question.IsInputKeyword(L"Y"))) break;
        // The layers go back to the states they had, not all on and unlocked.
        m_layers.Restore();
        if (answer == PickCancel) return kCancelled;
    }
    CDocData& settings = DocVars().docData();
    // The scale and radius questions are given the document's settings, and their answers are read
    // back from those settings.
    if (int status = AskMapScale(settings)) return status;
    m_scale = settings.m_scale;
    if (int status = AskPointRadius(settings)) return status;
    m_pointRadius = settings.m_pointRadius;
    return SelectForConversion(L"\n选择等高线、高程点",
                               {L"LWPOLYLINE", L"POLYLINE", L"SPLINE", L"CIRCLE", L"POINT", L"ARC", L"INSERT", L"TEXT"},
                               m_entityIds);
}

class CHGC_Leader : public CommandLeader {
public:
    int Run() override;
};

int CHGC_Leader::Run() {
    CHGC_Parameter parameter;
    int status = parameter.Collect();
    if (status == 0) {
        TerravaleConverter converter;
        converter.m_scale = parameter.m_scale;
        converter.Collect(parameter.m_entityIds);
        status = converter.ResolveDuplicates();
        if (status == 0) status = converter.NormalizeElevationPoints(parameter.m_pointRadius);
        if (status == 0) {
            // Everything is gathered on the layer of the first contour, or of the first elevation
            // point when no contour was collected.
            const auto& first = !converter.m_contours.empty() ? converter.m_contours : converter.m_points;
            AcDbEntity* e = nullptr;
            if (first.empty() || acdbOpenAcDbEntity(e, first.front().id, AcDb::kForRead) != Acad::eOk) {
                // No contour or point, or a first entity that cannot be opened, ends with
                // kNothingToConvert, which also restores the layers.
                status = kNothingToConvert;
            } else {
                const AcDbObjectId layer = e->layerId();
                e->close();
                status = converter.MoveToLayer(layer);
            }
        }
    }
    // Cancelled or nothing converted: the layers look as before the command.
    if (status == kCancelled || status == kNothingToConvert) parameter.m_layers.Restore();
    return status;
}

}  // namespace

void Cmd_CHGC_T2() {
    Guarded(kCancelled, [] {
        CHGC_Leader leader;
        return leader.Run();
    });
}
