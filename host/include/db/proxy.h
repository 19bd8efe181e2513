#pragma once
// Objects and entities of kinds the host does not understand, kept as they
// were read from a drawing file so that saving writes them back unchanged.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "db/entity.h"

namespace cadhost {
// One group of a drawing file: its code and its value as the file wrote it
// (UTF-8, text escapes left as they were).
struct DxfGroup {
    int code = 0;
    std::string value;
    bool operator==(const DxfGroup& o) const { return code == o.code && value == o.value; }
};
using DxfGroups = std::vector<DxfGroup>;
}  // namespace cadhost

class AcDbProxyObject : public AcDbObject {
public:
    ACDB_DECLARE_MEMBERS(AcDbProxyObject)
    AcDbProxyObject() = default;
    // DXFNAME is the kind the file named (e.g. "IMAGEDEF"); GROUPS everything
    // after it except the handle.
    AcDbProxyObject(std::string dxfName, cadhost::DxfGroups groups)
        : dxfName_(std::move(dxfName)), groups_(std::move(groups)) {}
    const std::string& originalDxfName() const { return dxfName_; }
    const cadhost::DxfGroups& groups() const { return groups_; }
    // The groups, for the drawing reader to make their handles follow its renumbering.
    cadhost::DxfGroups& groups() { return groups_; }

private:
    std::string dxfName_;
    cadhost::DxfGroups groups_;
};

class AcDbProxyEntity : public AcDbEntity {
public:
    ACDB_DECLARE_MEMBERS(AcDbProxyEntity)
    AcDbProxyEntity() = default;
    // GROUPS are those of its own record but its extended data, which it
    // holds as every entity does, then those of the records that belong to
    // it (vertices, attributes, SEQEND) from OWNGROUPS on.
    AcDbProxyEntity(std::string dxfName, cadhost::DxfGroups groups, size_t ownGroups = SIZE_MAX)
        : dxfName_(std::move(dxfName)), groups_(std::move(groups)), ownGroups_(std::min(ownGroups, groups_.size())) {}
    const std::string& originalDxfName() const { return dxfName_; }
    const cadhost::DxfGroups& groups() const { return groups_; }
    // The groups, for the drawing reader to make their handles follow its renumbering.
    cadhost::DxfGroups& groups() { return groups_; }
    // Where its own record's groups end: its extended data follows them.
    size_t ownGroups() const { return ownGroups_; }
    // The box the points of its groups cover (an arrayed reference's: that
    // of its whole array), so selections find it.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // A displacement moves the groups that are points (not those that are
    // directions or sizes) of the kinds whose groups are known. Other
    // transformations move points and turn directions of the kinds whose
    // groups are all known; sizes and angles follow a transformation that
    // scales the own plane alike, which the kinds that have them need
    // (eCannotScaleNonUniformly otherwise). The records that belong to it
    // (an arrayed reference's attributes) follow. A kind whose groups are
    // not known, or a dimension under anything but a displacement, is
    // refused with eNotApplicable; nothing changes when it is refused.
    // A DIMENSION's block is moved with it.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    // Names the block a DIMENSION is drawn with (its group 2).
    Acad::ErrorStatus setDimensionBlockName(const std::string& name);

protected:
    // A DIMENSION appended as a copy takes the block made for it along.
    void erasedChanged(bool erased) override;

private:
    std::string dxfName_;
    cadhost::DxfGroups groups_;
    size_t ownGroups_ = 0;
};
