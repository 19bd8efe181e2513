/*
 * Sorts the selected entities into three lists of plan records and then changes the drawing
 * through them. Collect must run first. It fills m_points with circles, block references, points
 * and arcs; m_contours with polylines and splines whose start point is not at 0; and m_labels with
 * texts that read as numbers. ResolveDuplicates asks the user about records that coincide in plan
 * and erases the ones chosen. NormalizeElevationPoints turns each point into a circle of one
 * radius and rewrites its record's id. MoveToLayer puts every listed entity on one layer. Each
 * entity is opened only for a single step and closed before it is opened again.
 */
#include "converter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "commandecho.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"
#include "dbroutines.h"
#include "ed/command.h"
#include "ed/print.h"
#include "ge/point2d.h"
#include "lispargs.h"
#include "numberreader.h"
#include "pickers.h"
#include "terrainstatus.h"
#include "textroutines.h"

namespace {

bool IsElevationPoint(const AcDbEntity* e) {
    return e->isKindOf(AcDbCircle::desc()) || e->isKindOf(AcDbBlockReference::desc()) ||
           e->isKindOf(AcDbPoint::desc()) || e->isKindOf(AcDbArc::desc());
}

bool IsContourKind(const AcDbEntity* e) {
    return e->isKindOf(AcDbPolyline::desc()) || e->isKindOf(AcDb2dPolyline::desc()) ||
           e->isKindOf(AcDb3dPolyline::desc()) || e->isKindOf(AcDbSpline::desc());
}

// Defaults to the global tolerance; IsSameCurve passes a looser one of 0.001.
bool PlanEqual(double ax, double ay, double bx, double by, const AcGeTol& tol = AcGeContext::gTol) {
    return AcGePoint2d(ax, ay).isEqualTo(AcGePoint2d(bx, by), tol);
}

// Highlights the entity of ID (ON) or removes its highlight; an entity that
// cannot be opened for write (on a locked layer) is left as it is.
void SetHighlight(AcDbObjectId id, bool on) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForWrite) != Acad::eOk) return;
    if (on) e->highlight();
    else e->unhighlight();
    e->close();
}

}  // namespace

std::optional<AcGePoint3d> TerravaleConverter::GetEntityBasePoint(const AcDbEntity* entity) {
    if (!entity) return std::nullopt;
    if (const auto* c = AcDbCircle::cast(entity)) return c->center();
    if (const auto* b = AcDbBlockReference::cast(entity)) return b->position();
    if (const auto* p = AcDbPoint::cast(entity)) return p->position();
    if (const auto* a = AcDbArc::cast(entity)) return a->center();
    if (const auto* t = AcDbText::cast(entity)) return t->position();
    if (IsContourKind(entity)) {
        AcGePoint3d start;
        if (static_cast<const AcDbCurve*>(entity)->getStartPoint(start) == Acad::eOk) return start;
    }
    return std::nullopt;
}

// Records with equal x and y compare false both ways, which is the strict weak order that
// stable_sort needs.
bool TerravaleConverter::CompareEntityPointsByXY(const EntityPoint& a, const EntityPoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

void TerravaleConverter::Collect(const AcDbObjectIdArray& ids) {
    m_points.clear();
    m_contours.clear();
    m_labels.clear();
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* e = nullptr;
        // Ids that cannot be opened are skipped, so the lists can be shorter than IDS.
        if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) continue;
        const std::optional<AcGePoint3d> base = GetEntityBasePoint(e);
        if (base) {
            const EntityPoint record{base->x, base->y, base->z, id};
            if (IsElevationPoint(e)) {
                m_points.push_back(record);
            } else if (const auto* text = AcDbText::cast(e)) {
                // Only texts whose string GetNumericKind reads as a number become labels; other
                // texts join no list.
                if (GetNumericKind(text->textStringConst()) != 0) m_labels.push_back(record);
            } else if (IsContourKind(e) && !(base->z == 0.0)) {
                m_contours.push_back(record);
            }
        }
        e->close();
    }
}

// The curves must share their end parameter exactly. They are then compared in plan at 1% to 99%
// of it, and the ends themselves are not sampled. With an end parameter of 4, the samples fall at
// 0.04, 0.08 and so on up to 3.96. A sample that cannot be read counts as the origin.
bool TerravaleConverter::IsSameCurve(const AcDbCurve* a, const AcDbCurve* b) {
    double endA = 0.0, endB = 0.0;
    if (!a || !b || a->getEndParam(endA) != Acad::eOk || b->getEndParam(endB) != Acad::eOk || endA != endB)
        return false;
    AcGeTol tol;
    tol.setEqualPoint(0.001);
    for (int i = 1; i <= 99; ++i) {
        const double param = i / 100.0 * endA;
        AcGePoint3d pa, pb;
        if (a->getPointAtParam(param, pa) != Acad::eOk) pa = AcGePoint3d::kOrigin;
        if (b->getPointAtParam(param, pb) != Acad::eOk) pb = AcGePoint3d::kOrigin;
        if (!PlanEqual(pa.x, pa.y, pb.x, pb.y, tol)) return false;
    }
    return true;
}

TerravaleConverter::DuplicateChoice TerravaleConverter::AskDuplicateChoice(const EntityPoint& a,
                                                                           const EntityPoint& b) const {
    // Elevations closer than 0.001 are taken as one point, and the second is erased without
    // asking.
    if (std::fabs(a.z - b.z) < 0.001) return EraseSecond;
    // f is m_scale / 1000. With m_scale 2000, a drawing z of 12.5 is shown as 25.000.
    const double f = 1.0 / (1000.0 / m_scale);
    SetHighlight(a.id, true);
    SetHighlight(b.id, true);
    acutPrintf(L"\n发现有实体在平面上重合,高程分别是%.3f和%.3f", a.z * f, b.z * f);

    // The zoom centres on the middle of A's extents; when those cannot be read, it falls back to
    // A's record position.
    AcGePoint3d centre(a.x, a.y, 0.0);
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, a.id, AcDb::kForRead) == Acad::eOk) {
        AcDbExtents box;
        if (e->getGeomExtents(box) == Acad::eOk)
            centre = AcGePoint3d((box.minPoint().x + box.maxPoint().x) / 2, (box.minPoint().y + box.maxPoint().y) / 2, 0.0);
        e->close();
    }
    {
        // The quiet echo lives only in this block, around the zoom command.
        const QuietCommandEcho quiet;
        ads_point c = {centre.x, centre.y, centre.z};
        acedCommand(RTSTR, L"Zoom", RTSTR, L"C", RTPOINT, c, RTREAL, 30.0, 0);
    }

    CString prompt;
    prompt.Format(L"(D)全部删除/(B)删除高程%.3f<删除高程%.3f>", a.z * f, b.z * f);
    KeywordPicker question(prompt, L"D B", true);
    const PickResult answer = question.Pick();
    SetHighlight(a.id, false);
    SetHighlight(b.id, false);
    // An empty reply takes the default in the angle brackets, which erases the second entity. Any
    // other result besides a value cancels.
    if (answer == PickNone) return EraseSecond;
    if (answer != PickValue) return DuplicateCancelled;
    if (question.IsInputKeyword(L"D")) return EraseBoth;
    if (question.IsInputKeyword(L"B")) return EraseFirst;
    return DuplicateCancelled;
}

// Each record, in the order by x then y, is compared with the later records
// that lie within the point tolerance of it, found through an index of the
// plan positions: three or more records at one place, or a pair with a
// record of a close x between them, are all found, and a record meets only
// the records near it, however many share its x.
template <class Same>
int TerravaleConverter::SettlePairs(std::vector<EntityPoint>& list, Same same, std::vector<AcDbObjectId>& erase) const {
    namespace bg = boost::geometry;
    namespace bgi = boost::geometry::index;
    using Point = bg::model::point<double, 2, bg::cs::cartesian>;
    using Entry = std::pair<Point, std::size_t>;
    // The sort is stable, so records at equal positions keep their collected order, and the
    // earlier one is asked about as the first.
    std::stable_sort(list.begin(), list.end(), CompareEntityPointsByXY);
    const double tol = AcGeContext::gTol.equalPoint();
    // A position that is not finite equals no other.
    const auto finite = [](const EntityPoint& r) { return std::isfinite(r.x) && std::isfinite(r.y); };
    std::vector<Entry> entries;
    entries.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (finite(list[i])) entries.emplace_back(Point(list[i].x, list[i].y), i);
    // The tree is built once from every finite record. Gone records stay in it and are filtered
    // out at each query.
    const bgi::rtree<Entry, bgi::rstar<16>> index(entries.begin(), entries.end());

    std::vector<bool> gone(list.size(), false);
    std::vector<Entry> found;
    std::vector<std::size_t> later;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (gone[i] || !finite(list[i])) continue;
        // The box of half-width tol only narrows the search; PlanEqual below makes the exact
        // tolerance test.
        const bg::model::box<Point> near(Point(list[i].x - tol, list[i].y - tol), Point(list[i].x + tol, list[i].y + tol));
        found.clear();
        index.query(bgi::intersects(near), std::back_inserter(found));
        later.clear();
        for (const Entry& e : found)
            if (e.second > i && !gone[e.second]) later.push_back(e.second);
        // The query returns entries in no set order; sorting asks about them in list order.
        std::sort(later.begin(), later.end());
        for (std::size_t j : later) {
            if (!PlanEqual(list[i].x, list[i].y, list[j].x, list[j].y) || !same(list[i], list[j])) continue;
            const DuplicateChoice choice = AskDuplicateChoice(list[i], list[j]);
            // On a cancel, the list is not compacted and the queued erasures are dropped by the
            // caller.
            if (choice == DuplicateCancelled) return kCancelled;
            if (choice == EraseFirst || choice == EraseBoth) erase.push_back(list[i].id);
            if (choice == EraseSecond || choice == EraseBoth) {
                erase.push_back(list[j].id);
                gone[j] = true;
            }
            // Once record i is erased, it meets no further records.
            if (choice == EraseFirst || choice == EraseBoth) {
                gone[i] = true;
                break;
            }
        }
    }
    // Survivors are packed to the front in sorted order, so the list no longer holds erased
    // entities.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!gone[i]) list[kept++] = list[i];
    list.resize(kept);
    return 0;
}

int TerravaleConverter::ResolveDuplicates() {
    std::vector<AcDbObjectId> erase;
    // For elevation points, any plan coincidence counts as a duplicate.
    if (SettlePairs(m_points, [](const EntityPoint&, const EntityPoint&) { return true; }, erase)) return kCancelled;
    const auto sameCurve = [](const EntityPoint& a, const EntityPoint& b) {
        AcDbCurve* ca = nullptr;
        AcDbCurve* cb = nullptr;
        // Both curves are closed on every path, including when the second one cannot be opened.
        if (acdbOpenObject(ca, a.id, AcDb::kForRead) != Acad::eOk) return false;
        bool same = false;
        if (acdbOpenObject(cb, b.id, AcDb::kForRead) == Acad::eOk) {
            same = IsSameCurve(ca, cb);
            cb->close();
        }
        ca->close();
        return same;
    };
    if (SettlePairs(m_contours, sameCurve, erase)) return kCancelled;
    // Erasing waits until both lists are settled, so a cancel in either erases nothing. The first
    // erase error stops the loop, and the later ids stay.
    for (AcDbObjectId id : erase)
        if (int es = EraseEntity(id)) return es;
    return 0;
}

// The old entity is erased first and put back when the circle cannot join
// the drawing, so a failure never leaves both or neither.
int TerravaleConverter::ReplaceWithCircle(EntityPoint& record, const AcGePoint3d& centre, double radius) {
    AcDbEntity* old = nullptr;
    // A nonzero ErrorStatus is returned as the status, and the record stays as it was.
    if (Acad::ErrorStatus es = acdbOpenAcDbEntity(old, record.id, AcDb::kForWrite)) return es;
    if (Acad::ErrorStatus es = old->erase()) {
        old->cancel();
        return es;
    }
    auto* circle = new AcDbCircle(centre, AcGeVector3d::kZAxis, radius);
    circle->setLayer(old->layerId());
    // A nonzero result means the circle is not in the drawing: it is deleted, the old entity is
    // unerased, and the record keeps its old id.
    if (AddToCurrentSpace(circle, acdbHostApplicationServices()->workingDatabase()) != 0) {
        delete circle;
        old->erase(false);
        old->close();
        return 0;
    }
    // The record now stands for the new circle at CENTRE.
    record = {centre.x, centre.y, centre.z, circle->objectId()};
    circle->close();
    old->close();
    return 0;
}

int TerravaleConverter::NormalizeElevationPoints(double radius) {
    // The negated test also refuses a NaN radius.
    if (!(radius > 0.0)) return Acad::eInvalidInput;  // no circle has a radius of 0
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (EntityPoint& r : m_points) {
        AcDbEntity* e = nullptr;
        if (acdbOpenAcDbEntity(e, r.id, AcDb::kForRead) != Acad::eOk) continue;
        int status = 0;
        if (const auto* reference = AcDbBlockReference::cast(e)) {
            BlockElevation found = ReadBlockElevation(reference);
            // The block is closed before ReplaceWithCircle opens it for write.
            e->close();
            if (found.label) {
                AcDbText* label = found.label.release();
                if (AddToCurrentSpace(label, db) == 0) {
                    // The label joins m_labels at its label point, so later steps see it as a
                    // label.
                    m_labels.push_back({found.labelPoint.x, found.labelPoint.y, found.labelPoint.z, label->objectId()});
                    label->close();
                } else {
                    delete label;
                }
            }
            // Z is divided by m_scale / 1000. With m_scale 2000, a block at z 50 yields a circle
            // at z 25.
            found.base.z /= ScaleFactor();
            status = ReplaceWithCircle(r, found.base, radius);
        } else if (const auto* circle = AcDbCircle::cast(e)) {
            // The radius is compared exactly. Only a differing circle is reopened for write, and a
            // matching one is left untouched.
            const bool differs = circle->radius() != radius;
            e->close();
            AcDbCircle* writable = nullptr;
            if (differs && acdbOpenObject(writable, r.id, AcDb::kForWrite) == Acad::eOk) {
                status = writable->setRadius(radius);
                writable->close();
            }
        } else {
            e->close();
            // Points and arcs are replaced by circles at their record position, which for an arc
            // is its centre.
            status = ReplaceWithCircle(r, AcGePoint3d(r.x, r.y, r.z), radius);
        }
        // The first failure stops the loop; the records already replaced stay replaced.
        if (status != 0) return status;
    }
    return 0;
}

// Only visible attributes are read. A "height" or "ELEV" attribute of numeric kind 2 gives the
// label at once. Otherwise, kind-1 "integer"/"ZS" and "decimal"/"XS" attributes are joined as
// integer.decimal, so "12" and "35" give 12.35. Without either, only the block's position is
// returned.
TerravaleConverter::BlockElevation TerravaleConverter::ReadBlockElevation(const AcDbBlockReference* reference) {
    BlockElevation result;
    result.base = reference->position();
    const AcDbObjectId layer = reference->layerId();
    const auto labelFrom = [&](const AcDbAttribute* source, const AcGePoint3d& at, const ACHAR* text) {
        auto label = std::make_unique<AcDbText>(at, text, source->textStyle(), source->height(), source->rotation());
        label->setPropertiesFrom(source);
        label->setWidthFactor(source->widthFactor());
        label->setLayer(layer);
        return label;
    };
    AcDbObjectIterator* it = reference->attributeIterator();
    // The iterator is owned here and deleted on every return.
    std::unique_ptr<AcDbObjectIterator> owned(it);
    // Each held attribute is closed by its deleter when it is replaced or when the function
    // returns.
    std::unique_ptr<AcDbAttribute, void (*)(AcDbAttribute*)> integer(nullptr, [](AcDbAttribute* a) { a->close(); });
    std::unique_ptr<AcDbAttribute, void (*)(AcDbAttribute*)> decimal(nullptr, [](AcDbAttribute* a) { a->close(); });
    for (it->start(); !it->done(); it->step()) {
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        std::unique_ptr<AcDbAttribute, void (*)(AcDbAttribute*)> held(attribute, [](AcDbAttribute* a) { a->close(); });
        if (attribute->isInvisible()) continue;
        const std::wstring tag = attribute->tagConst();
        const int kind = GetNumericKind(attribute->textStringConst());
        if ((tag == L"height" || tag == L"ELEV") && kind == 2) {
            result.label = labelFrom(attribute, attribute->position(), attribute->textStringConst());
            result.labelPoint = attribute->position();
            return result;
        }
        // A later attribute with a matching tag takes over the slot, and the earlier one is
        // closed.
        if ((tag == L"integer" || tag == L"ZS") && kind == 1) integer = std::move(held);
        else if ((tag == L"decimal" || tag == L"XS") && kind == 1) decimal = std::move(held);
        if (integer && decimal) {
            CString s;
            s.Format(L"%s.%s", integer->textStringConst(), decimal->textStringConst());
            // A value beyond the reals is no height: the label stands at the
            // block's height, and the matching leaves it unused.
            const double read = ReadLeadingNumber(s.GetString());
            const double value = std::isfinite(read) ? read : result.base.z;
            const double w = GetTextExtents(integer->textStringConst(), integer->height(), integer->textStyle()).x;
            const double angle = integer->rotation();
            // The text starts the integer part's width before the base point, along its rotation,
            // so the integer digits end at the base.
            const AcGePoint3d at(result.base.x - w * std::cos(angle), result.base.y - w * std::sin(angle), value);
            result.label = labelFrom(integer.get(), at, s.GetString());
            AcDbExtents box;
            // The label point is the middle of the new text's extents at the label's value, or its
            // insertion point when the extents cannot be read.
            result.labelPoint = result.label->getGeomExtents(box) == Acad::eOk
                                    ? AcGePoint3d((box.minPoint().x + box.maxPoint().x) / 2,
                                                  (box.minPoint().y + box.maxPoint().y) / 2, value)
                                    : at;
            return result;
        }
    }
    return result;
}

int TerravaleConverter::MoveToLayer(AcDbObjectId layerId) {
    for (const std::vector<EntityPoint>* list : {&m_points, &m_contours, &m_labels}) {
        for (const EntityPoint& r : *list) {
            AcDbEntity* e = nullptr;
            if (acdbOpenAcDbEntity(e, r.id, AcDb::kForRead) != Acad::eOk) continue;
            // Reading first means entities already on the layer are never opened for write.
            const bool there = e->layerId() == layerId;
            e->close();
            if (there || acdbOpenAcDbEntity(e, r.id, AcDb::kForWrite) != Acad::eOk) continue;
            ACHAR* former = e->layer();
            // The former layer name goes into the extended data under the "原图层" application; the
            // returned string is freed right after.
            RbListGuardian xdata(acutBuildList(1001, L"原图层", 1000, former, 0));
            acutDelString(former);
            SetXDataWithRegApp(e, xdata.head);
            e->setLayer(layerId, true);
            e->close();
        }
    }
    return 0;
}
