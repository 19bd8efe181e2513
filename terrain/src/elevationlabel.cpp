// The plug-in's elevation label: a small circle at the point and a text with
// its elevation, bound in an anonymous group described "gcd" so that the
// parser never reads the circle back as a surveyed point. A label is written
// whole or not at all.
#include <cmath>
#include <memory>

#include "db/circle.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "db/text.h"
#include "dbroutines.h"
#include "demparser.h"
#include "ed/print.h"
#include "elevationlabel.h"
#include "guarded.h"
#include "textroutines.h"

namespace {

// Appends the entity to the current space and closes it: 0 with its id, or
// the append's status with the entity deleted.
int AppendEntity(std::unique_ptr<AcDbEntity> entity, AcDbDatabase* database, AcDbObjectId& id) {
    if (const int status = AddToCurrentSpace(entity.get(), database)) return status;
    id = entity->objectId();
    entity.release()->close();
    return Acad::eOk;
}

// Binds the circle and the text in a new anonymous group described "gcd":
// 0, or the status of the group dictionary that refused it (the group is
// then discarded).
int StoreLabelGroup(AcDbDatabase* database, AcDbObjectId circleId, AcDbObjectId textId) {
    auto group = std::make_unique<AcDbGroup>(kLabelGroupDescription);
    group->append(circleId);
    group->append(textId);
    AcDbDictionary* groups = nullptr;
    if (const Acad::ErrorStatus es = database->getGroupDictionary(groups, AcDb::kForWrite)) return es;
    AcDbObjectId groupId;
    const Acad::ErrorStatus es = groups->setAt(L"*", group.get(), groupId);
    groups->close();
    if (es != Acad::eOk) return es;
    group.release()->close();
    return Acad::eOk;
}

}  // namespace

int GxDemParser_KVT::CreateElevationPoint(const AcGePoint3d& point, double scaleFactor, double size,
                                          AcDbObjectIdArray& ids, AcDbDatabase* database) {
    // A label the drawing could not keep, or a reader could not read back.
    const double value = point.z * scaleFactor;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(value) || !(size > 0) ||
        !std::isfinite(size))
        return Acad::eInvalidInput;
    AcDbObjectId circleId;
    AcDbObjectId textId;
    const int status = Guarded<int>(Acad::eOutOfMemory, [&]() -> int {
        auto circle = std::make_unique<AcDbCircle>(point, AcGeVector3d::kZAxis, 0.1 * size);
        auto text = std::make_unique<AcDbText>(point, FormatCString(L"%.2f", value).GetString(),
                                               AcDbObjectId::kNull, size, 0.0);
        text->setVerticalMode(AcDb::kTextVertMid);
        text->setHorizontalMode(AcDb::kTextLeft);
        text->setAlignmentPoint(point + AcGeVector3d(0.5 * size, 0.0, 0.0));
        if (m_layers != L"*") {  // a layer the table refuses leaves the entity where it is
            circle->setLayer(m_layers);
            text->setLayer(m_layers);
        }
        if (const int appended = AppendEntity(std::move(circle), database, circleId)) return appended;
        if (const int appended = AppendEntity(std::move(text), database, textId)) return appended;
        const int grouped = StoreLabelGroup(database, circleId, textId);
        if (grouped != Acad::eOk) acutPrintf(L"\nERROR");
        return grouped;
    });
    if (status != Acad::eOk) {
        // Take back what was written: a circle without its group would be
        // read as a surveyed point on every later run.
        EraseEntity(textId);
        EraseEntity(circleId);
        return status;
    }
    ids.append(circleId);
    ids.append(textId);
    return Acad::eOk;
}
