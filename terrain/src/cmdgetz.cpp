/*
 * Runs GETZ_T2. It settles three things: a map scale, kept in USERR4 as the denominator over 1000;
 * a terrain layer; and a label height, kept in TEXTSIZE and the document's data. It then asks for
 * points until the user stops. Each point goes through LabelPoints, which selects the terrain in a
 * window around the points, has m_parser build a terrain model from it, takes each point's
 * elevation from that model and writes one elevation label per point. Keyword c asks every setting
 * again through Reset, and keyword b passes to the line labelling.
 */
#include "cmdgetz.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "commands.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/extents.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "dem.h"
#include "docdata.h"
#include "ed/print.h"
#include "ed/selset.h"
#include "ed/sysvars.h"
#include "guarded.h"
#include "lispargs.h"
#include "pickers.h"
#include "selectsetpacker.h"
#include "terrainstatus.h"
#include "viewroutines.h"
#include "textroutines.h"

namespace {

// Gives false and leaves VALUE untouched when the variable cannot be read or is not a real.
bool ReadReal(const ACHAR* name, double& value) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTREAL) return false;
    value = rb.resval.rreal;
    return true;
}

void SetReal(const ACHAR* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    acedSetVar(name, &rb);
}

}  // namespace

// Stops at the first failing point and prints it: a z of 1e308 times a factor of 10 overflows to
// infinity.
bool ScaledElevationsFinite(const AcGePoint3dArray& points, double factor) {
    for (const AcGePoint3d& p : points)
        if (!std::isfinite(p.z * factor)) {
            acutPrintf(L"\n高程 %g 乘以比例 %g 超出数值范围, 未标注", p.z, factor);
            return false;
        }
    return true;
}

Cmd_GetZ::Cmd_GetZ() {
    // A USERR4 that cannot be read as a real leaves the factor at 1.0, that is 1:1000.
    if (!ReadReal(L"USERR4", m_scaleFactor)) m_scaleFactor = 1.0;
    const CDocData& settings = DocVars().docData();
    m_terrainLayer = settings.m_terrainLayer;
    m_textHeight = settings.m_textHeight;
    m_parser.SetLayers(m_terrainLayer);
}

void Cmd_GetZ::PrintStatus() const {
    acutPrintf(L"\n当前地形图层为: %s, 比例: 1:%d, 字高%.2f", ShownText(m_terrainLayer).GetString(),
               static_cast<int>(std::lround(m_scaleFactor * 1000)), m_textHeight);
}

int Cmd_GetZ::Run() {
    return Guarded(kCancelled, [&] {
        int status = AskScale();
        // The layer is asked for only when none is stored and the scale was given.
        if (m_terrainLayer.IsEmpty() && status == 0) status = PickTerrainLayer();
        double textSize = 0;
        if (!ReadReal(L"TEXTSIZE", textSize)) textSize = 0;
        // The height is asked for only when it differs from TEXTSIZE. AskTextHeight writes both,
        // so a later run asks again only after TEXTSIZE has changed.
        if (m_textHeight != textSize) {
            if (status != 0) return status;
            status = AskTextHeight();
        }
        if (status != 0) return status;
        PrintStatus();
        // Labelling prints why nothing was labelled and gives 0, so the loop goes on. Enter, a
        // cancel or a failing step ends it.
        while (status == 0) {
            PointPicker pick(L"(c)重新设定图层和比例/(b)获得线上高程点/给定一点<退出>", L"c b");
            pick.allowNone = true;
            const PickResult r = pick.Pick();
            if (r == PickValue) {
                AcGePoint3dArray points;
                points.append(pick.GetValue());
                status = LabelPoints(points);
            } else if (r == PickKeyword && pick.IsInputKeyword(L"b")) {
                status = LabelAlongLines();
            } else if (r == PickKeyword && pick.IsInputKeyword(L"c")) {
                status = Reset();
            } else {
                status = kCancelled;
            }
        }
        return status;
    });
}

bool Cmd_GetZ::IsLabelHeight(double height) { return height >= kMinTextHeight && height <= kMaxTextHeight; }

double Cmd_GetZ::DrawingLength(double metres) const {
    // At 1:500 (factor 0.5), 20 m become 40 drawing units. A factor so small that the quotient
    // overflows to infinity gives the largest double instead.
    return std::min(metres / m_scaleFactor, std::numeric_limits<double>::max());
}

int Cmd_GetZ::AskScale() {
    // A factor that is not positive, as Reset leaves it, skips USERR4 and starts from 1.0,
    // offering 1:1000.
    if (!(m_scaleFactor > 0) || !ReadReal(L"USERR4", m_scaleFactor)) m_scaleFactor = 1.0;
    // The denominator is rounded as a double: a scale that would round to
    // 1:0, or beyond any map, is not offered.
    const double offered = std::round(m_scaleFactor * 1000);
    // A USERR4 of 0.5 offers 500, while 0.0004 rounds to 0 and is not offered.
    IntPicker scale(L"给定比例", 0, RangePositive);
    if (offered >= 1 && offered <= kMaxScale) {
        scale.defaultValue = static_cast<int>(offered);
    } else {
        scale.hasDefault = false;
        acutPrintf(L"\nUSERR4 中的比例 1:%g 不可用, 请给定比例", offered);
    }
    if (scale.Pick() != PickValue || scale.GetValue() < 1) return kCancelled;
    // An answer of 2000 becomes the factor 2.0, which is stored back in USERR4 for the next run.
    m_scaleFactor = scale.GetValue() / 1000.0;
    SetReal(L"USERR4", m_scaleFactor);
    return 0;
}

int Cmd_GetZ::AskTextHeight() {
    // A TEXTSIZE that cannot be read leaves the height as it was; after Reset that is 0, so it is
    // reported as out of range.
    ReadReal(L"TEXTSIZE", m_textHeight);
    if (!IsLabelHeight(m_textHeight))  // then not offered
        acutPrintf(L"\n字高 %g 超出范围(%g 到 %g), 请给定字高", m_textHeight, kMinTextHeight, kMaxTextHeight);
    DoublePicker height(L"给定字高", m_textHeight, RangeMinMax);
    height.minValue = kMinTextHeight;
    height.maxValue = kMaxTextHeight;
    if (height.Pick() != PickValue) return kCancelled;
    m_textHeight = height.GetValue();
    // Both copies are written so that Run's comparison with TEXTSIZE finds them equal next time.
    DocVars().docData().m_textHeight = m_textHeight;
    SetReal(L"TEXTSIZE", m_textHeight);
    return 0;
}

int Cmd_GetZ::PickTerrainLayer() {
    EntityPicker pick(L"确定层选择等高线或高程点", nullptr);
    pick.classFilter.append(AcDbPolyline::desc());
    pick.classFilter.append(AcDb2dPolyline::desc());
    pick.classFilter.append(AcDbCircle::desc());
    if (pick.Pick() != PickValue) return kCancelled;
    AcDbEntity* entity = nullptr;
    // A null or unopenable pick still gives 0 and leaves the layer as it was, possibly empty.
    if (!pick.GetValue().isNull() && acdbOpenObject(entity, pick.GetValue(), AcDb::kForRead) == Acad::eOk) {
        ACHAR* layer = entity->layer();
        m_terrainLayer = layer;
        acutDelString(layer);
        DocVars().docData().m_terrainLayer = m_terrainLayer;
        m_parser.SetLayers(m_terrainLayer);
        entity->close();
    }
    return 0;
}

int Cmd_GetZ::Reset() {
    // Each setting is cleared first so that its question does not reuse the old answer. The search
    // radius is asked for only here, between 2 and 1000 label heights.
    m_scaleFactor = 0;
    if (int status = AskScale()) return status;
    m_terrainLayer.Empty();
    if (int status = PickTerrainLayer()) return status;
    m_textHeight = 0;
    if (int status = AskTextHeight()) return status;
    IntPicker radius(L"给定搜索半径", 50, 2, 1000);
    if (radius.Pick() != PickValue) return kCancelled;
    m_searchRadius = radius.GetValue();
    PrintStatus();
    return 0;
}

int Cmd_GetZ::LabelPoints(AcGePoint3dArray& points) {
    return Guarded(kCancelled, [&] {
        if (points.isEmpty()) return 0;
        AcDbExtents box;
        for (const AcGePoint3d& p : points) box.addPoint(p);
        // The window is the points' box widened in x and y by the search radius in label heights:
        // 50 heights of 2.5 units add 125 units on each side.
        const double m = m_searchRadius * m_textHeight;
        const AcGePoint3d c1(box.minPoint().x - m, box.minPoint().y - m, box.minPoint().z);
        const AcGePoint3d c2(box.maxPoint().x + m, box.maxPoint().y + m, box.maxPoint().z);
        RbListGuardian filter(m_parser.BuildFilter(kGxAllTerrain));
        SelectSetPacker packer;
        const int selected = packer.SelectCrossing(c1, c2, filter.head);
        if (selected == SelectNone) {
            acutPrintf(L"\n搜索范围内没有地形(高程点、等高线), 未标注");
            return 0;
        }
        if (selected != SelectOk) return kCancelled;
        AcDbObjectIdArray ids;
        packer.GetObjectIds(ids);
        const int asked = points.length();
        // Any nonzero status means that no point is labelled.
        if (ComputeElevations(ids, points) != 0) {
            acutPrintf(L"\n搜索范围内的地形不足以构成三角网(至少需要三个不共线的点), 未标注");
            return 0;
        }
        // ComputeElevations removes the points that lie off the terrain: if 5 points are asked and
        // 3 remain, the message reports 2.
        if (points.length() < asked)
            acutPrintf(L"\n%d 个点不在地形三角网范围内, 未标注", asked - points.length());
        // One non-finite elevation stops the whole batch before any label is written.
        if (!ScaledElevationsFinite(points, m_scaleFactor)) return 0;
        int result = 0;
        AcDbObjectIdArray written;
        // The first failing label stops the loop and its status is returned; nothing here removes
        // the labels already written.
        for (const AcGePoint3d& p : points) {
            result = m_parser.CreateElevationPoint(p, m_scaleFactor, m_textHeight, written,
                                                   acdbHostApplicationServices()->workingDatabase());
            if (result != 0) break;
        }
        return result;
    });
}

int Cmd_GetZ::ComputeElevations(const AcDbObjectIdArray& ids, AcGePoint3dArray& points) {
    return Guarded(kNoModel, [&] {
        // An empty id list gives eInvalidInput without building a model, and a failure from
        // BuildDem is passed on as it is.
        if (ids.isEmpty()) return static_cast<int>(Acad::eInvalidInput);
        GxDem model;
        if (int status = m_parser.BuildDem(ids, model)) return status;
        model.ComputeElevations(points);
        return 0;
    });
}

void Cmd_GETZ_T2() {
    Cmd_GetZ command;
    command.Run();
}
