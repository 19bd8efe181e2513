#pragma once
// AcDbText and AcDbAttribute. The host's text metric: every character
// advances 0.6 x height x width factor (1.0 x for CJK characters) and stands
// one height tall. A text that is not left-baseline aligned is placed from
// its alignment point, and its position follows from the metric; aligned
// text gets the height, fitted text the width factor, that fills the
// baseline from its position to its alignment point.
#include <string>

#include "db/entity.h"
#include "ge/point3d.h"

class AcDbText;
namespace cadhost {
// Gives TEXT the placement a drawing file wrote for it, as it is: the host's
// metric places the text again only when it changes.
void keepTextPlacement(AcDbText& text, const AcGePoint3d& position, double height, double widthFactor,
                       double rotation);
}  // namespace cadhost

class AcDbText : public AcDbEntity {
public:
    ACDB_DECLARE_MEMBERS(AcDbText)
    AcDbText() = default;
    AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull,
             double height = 0.0, double rotation = 0.0);

    AcGePoint3d position() const { return position_; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGePoint3d alignmentPoint() const { return alignment_; }
    Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
    bool isDefaultAlignment() const { return horizontal_ == AcDb::kTextLeft && vertical_ == AcDb::kTextBase; }

    const ACHAR* textStringConst() const { return text_.c_str(); }
    Acad::ErrorStatus setTextString(const ACHAR* text);

    AcDbObjectId textStyle() const { return style_; }
    Acad::ErrorStatus setTextStyle(AcDbObjectId style);
    double height() const { return height_; }
    Acad::ErrorStatus setHeight(double height);
    double widthFactor() const { return widthFactor_; }
    Acad::ErrorStatus setWidthFactor(double factor);
    double rotation() const { return rotation_; }
    Acad::ErrorStatus setRotation(double angle);
    double oblique() const { return oblique_; }
    Acad::ErrorStatus setOblique(double angle);
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return thickness_; }
    Acad::ErrorStatus setThickness(double thickness);

    AcDb::TextHorzMode horizontalMode() const { return horizontal_; }
    Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
    AcDb::TextVertMode verticalMode() const { return vertical_; }
    Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);

    // The box of the characters by the host's metric.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Moves, turns and scales alike in every direction
    // (eCannotScaleNonUniformly otherwise).
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

private:
    friend void cadhost::keepTextPlacement(AcDbText&, const AcGePoint3d&, double, double, double);
    void place();

    AcGePoint3d position_;
    AcGePoint3d alignment_;
    std::wstring text_;
    AcDbObjectId style_;
    double height_ = 0.0;
    double widthFactor_ = 1.0;
    double rotation_ = 0.0;
    double oblique_ = 0.0;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    double thickness_ = 0.0;
    AcDb::TextHorzMode horizontal_ = AcDb::kTextLeft;
    AcDb::TextVertMode vertical_ = AcDb::kTextBase;
};

class AcDbAttribute : public AcDbText {
public:
    ACDB_DECLARE_MEMBERS(AcDbAttribute)
    AcDbAttribute() = default;

    // A copy the caller frees with acutDelString.
    ACHAR* tag() const;
    const ACHAR* tagConst() const { return tag_.c_str(); }
    Acad::ErrorStatus setTag(const ACHAR* tag);
    bool isInvisible() const { return invisible_; }
    Acad::ErrorStatus setInvisible(bool invisible);

private:
    std::wstring tag_;
    bool invisible_ = false;
};
