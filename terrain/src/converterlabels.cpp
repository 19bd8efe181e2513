// The label matching of the elevation converter: each elevation circle takes
// the elevation of the nearest fitting text label.
#include <cmath>

#include "converter.h"
#include "db/circle.h"
#include "db/database.h"
#include "dbroutines.h"
#include "ed/print.h"
#include "kdtree.h"
#include "lispargs.h"
#include "numberreader.h"

namespace {

// Sets OBJ's "EP_Label" data to HANDLE.
void MarkWithLabel(AcDbObject* obj, const ACHAR* handle) {
    // Group 1001 names the registered application EP_Label and group 1000 carries the handle text;
    // the guardian releases the chain once it is set.
    RbListGuardian xdata(acutBuildList(1001, L"EP_Label", 1000, handle, 0));
    SetXDataWithRegApp(obj, xdata.head);
}

}  // namespace

// Each label gets one entry in out, in m_labels order. Only labels with a finite elevation go into
// the tree. Each circle then takes the first free label from FindClosest that lies within the
// label's height times (searchFactor + 1) of its centre in plan. With height 2.5 and searchFactor
// 1, that reach is 5 units. Always returns 0.
int TerravaleConverter::MatchLabels(int searchFactor, MatchLabelList& out) {
    out.clear();
    std::vector<MatchLabelData*> items;
    items.reserve(m_labels.size());
    for (const EntityPoint& label : m_labels) {
        // The entry is pushed before the text is opened, so a label whose text fails to open still
        // has an entry.
        out.push_back(std::make_unique<MatchLabelData>(label));
        MatchLabelData& data = *out.back();
        AcDbText* text = nullptr;
        if (acdbOpenObject(text, label.id, AcDb::kForRead) != Acad::eOk) continue;
        data.m_height = text->height();
        // The leading number is divided by ScaleFactor(); with a factor of 2, a text "100" gives
        // 50.
        data.m_elevation = ReadLeadingNumber(text->textStringConst()) / ScaleFactor();
        text->close();
        data.m_usable = std::isfinite(data.m_elevation);
        if (data.m_usable) items.push_back(&data);
    }
    KDTree<MatchLabelData*> tree;
    tree.Build(items);
    const double reach = static_cast<double>(searchFactor + 1);
    std::vector<MatchLabelData*> found;
    for (const EntityPoint& p : m_points) {
        AcDbCircle* circle = nullptr;
        if (acdbOpenObject(circle, p.id, AcDb::kForRead) != Acad::eOk) continue;
        // The circle is only opened to check that it still opens.
        circle->close();
        if (!tree.FindClosest(AcGePoint3d(p.x, p.y, p.z), found)) continue;
        for (MatchLabelData* label : found) {
            const double d = std::hypot(label->x - p.x, label->y - p.y);
            // The first circle to reach a label keeps it, and later circles pass it over. The
            // order of found decides which of the free labels a circle takes.
            if (label->m_point.isNull() && d <= label->m_height * reach) {
                label->m_point = p.id;
                break;
            }
        }
    }
    return 0;
}

// A matched label moves its circle to the label's elevation; an unmatched one gets a new circle of
// the given radius at the text's position. Either circle is marked with the text's handle.
int TerravaleConverter::ApplyLabelElevations(double radius, int searchFactor) {
    // The negated test also rejects NaN.
    if (!(radius > 0.0)) return Acad::eInvalidInput;  // no circle has a radius of 0
    MatchLabelList labels;
    if (int status = MatchLabels(searchFactor, labels)) return status;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    int unusable = 0;
    for (const auto& label : labels) {
        AcDbText* text = nullptr;
        if (acdbOpenObject(text, label->m_text, AcDb::kForRead) != Acad::eOk) continue;
        if (!label->m_usable) {
            text->close();
            ++unusable;
            continue;
        }
        AcDbHandle handle;
        text->getAcDbHandle(handle);
        ACHAR handleText[32] = L"";
        handle.getIntoAsciiBuffer(handleText, 32);
        const double e = label->m_elevation;
        if (!label->m_point.isNull()) {
            text->close();
            AcDbCircle* circle = nullptr;
            if (acdbOpenObject(circle, label->m_point, AcDb::kForWrite) != Acad::eOk) continue;
            const AcGePoint3d c = circle->center();
            // Only z changes; the centre keeps its plan position.
            circle->setCenter(AcGePoint3d(c.x, c.y, e));
            MarkWithLabel(circle, handleText);
            circle->close();
            continue;
        }
        const AcGePoint3d at = text->position();
        auto* circle = new AcDbCircle(AcGePoint3d(at.x, at.y, e), AcGeVector3d::kZAxis, radius);
        circle->setPropertiesFrom(text, true);
        circle->setLayer(text->layerId());
        text->close();
        MarkWithLabel(circle, handleText);
        // A circle the drawing refused is not owned by the database, so it is deleted here.
        if (AddToCurrentSpace(circle, db) != 0) {
            delete circle;
            continue;
        }
        circle->close();
    }
    // Unusable labels are counted and reported once at the end.
    if (unusable > 0) acutPrintf(L"\n%d 个高程标签的数值超出范围, 未使用", unusable);
    return 0;
}
