#pragma once
// Dimensions: the defining points and text, and the anonymous block that
// holds the parts it is drawn with (lines, arrows, text).
#include <string>

#include "db/entity.h"
#include "ge/point3d.h"

class AcDbDimension : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbDimension)

    Acad::ErrorStatus setDimBlockId(AcDbObjectId id);
    Acad::ErrorStatus setDimensionText(const ACHAR* text);
    Acad::ErrorStatus setDimensionStyle(AcDbObjectId style);
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

    // The parts of the dimension's block (eNotApplicable before it is drawn).
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

protected:
    AcDbDimension() = default;

private:
    AcDbObjectId block_;
    AcGePoint3d textPosition_;
    std::wstring text_;
    AcDbObjectId style_;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
};

// A dimension measuring the distance between two points along their line.
class AcDbAlignedDimension : public AcDbDimension {
public:
    ACDB_DECLARE_MEMBERS(AcDbAlignedDimension)
    AcDbAlignedDimension() = default;
    AcDbAlignedDimension(const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                         const AcGePoint3d& dimLinePoint, const ACHAR* dimText = nullptr,
                         AcDbObjectId dimStyle = AcDbObjectId::kNull);

    AcGePoint3d xLine1Point() const { return xLine1_; }
    AcGePoint3d xLine2Point() const { return xLine2_; }
    AcGePoint3d dimLinePoint() const { return dimLine_; }

private:
    AcGePoint3d xLine1_;
    AcGePoint3d xLine2_;
    AcGePoint3d dimLine_;
};
