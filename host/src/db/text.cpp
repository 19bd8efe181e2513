/*
 * Implements single-line text and attributes. Text width is estimated by a simple metric: 0.6 of
 * the height per character, or a full height for characters in the wide ranges, times the width
 * factor. Setters that affect placement call place(). For a non-default alignment, place() derives
 * the position from the alignment point; for Align and Fit it derives the rotation and then the
 * height or the width factor. Extents are a rotated box standing on the position, and transformBy
 * accepts only transforms that scale uniformly in the text's plane.
 */
#include "db/text.h"

#include <cmath>
#include <cwchar>

#include "ge/matrix3d.h"
#include "planargeometry.h"
#include "setter.h"
#include "textmetric.h"

ACDB_DEFINE_MEMBERS(AcDbText, AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDbAttribute, AcDbText)

namespace {

// Characters in these code point ranges count as a full em; every other character counts as 0.6.
bool isWide(wchar_t c) {
    const auto u = static_cast<unsigned long>(c);
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
           (u >= 0xFFE0 && u <= 0xFFE6) || (u >= 0x20000 && u <= 0x3FFFD);
}

}  // namespace

double cadhost::textWidth(const ACHAR* text, int length, double height, double widthFactor) {
    if (!text) return 0.0;
    // A negative LENGTH means the whole string, and the loop also stops at the first NUL. For
    // example, "Ab" at height 2.5 and width factor 1 gives 1.2 × 2.5 = 3.0.
    const size_t n = length < 0 ? std::wcslen(text) : static_cast<size_t>(length);
    double units = 0.0;
    for (size_t i = 0; i < n && text[i]; ++i) units += isWide(text[i]) ? 1.0 : 0.6;
    return units * height * widthFactor;
}

AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height, double rotation)
    : position_(position), text_(text ? text : L""), style_(style), height_(height), rotation_(rotation) {}

// After every change of what the placement depends on.
#define CADHOST_PLACING_SETTER(CLASS, NAME, TYPE, FIELD)            \
    Acad::ErrorStatus CLASS::NAME(TYPE value) {                     \
        if (Acad::ErrorStatus es = assertWriteEnabled()) return es; \
        cadhost::store(FIELD, value);                               \
        place();                                                    \
        return Acad::eOk;                                           \
    }

// Only these setters recompute the placement; changing the style, oblique angle, normal or
// thickness leaves position_ as it is.
CADHOST_PLACING_SETTER(AcDbText, setPosition, const AcGePoint3d&, position_)
CADHOST_PLACING_SETTER(AcDbText, setAlignmentPoint, const AcGePoint3d&, alignment_)
CADHOST_PLACING_SETTER(AcDbText, setTextString, const ACHAR*, text_)
CADHOST_PLACING_SETTER(AcDbText, setHeight, double, height_)
CADHOST_PLACING_SETTER(AcDbText, setWidthFactor, double, widthFactor_)
CADHOST_PLACING_SETTER(AcDbText, setRotation, double, rotation_)
CADHOST_PLACING_SETTER(AcDbText, setHorizontalMode, AcDb::TextHorzMode, horizontal_)
CADHOST_PLACING_SETTER(AcDbText, setVerticalMode, AcDb::TextVertMode, vertical_)
CADHOST_SETTER(AcDbText, setTextStyle, AcDbObjectId, style_)
CADHOST_SETTER(AcDbText, setOblique, double, oblique_)
CADHOST_SETTER(AcDbText, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbText, setThickness, double, thickness_)

void AcDbText::place() {
    // With default alignment, position_ is the placement itself and there is nothing to derive.
    if (isDefaultAlignment()) return;
    // In the text's own plane, where its rotation is measured.
    const AcGePoint3d alignment = cadhost::ownPointOf(alignment_, normal_);
    const double width = cadhost::textWidth(text_.c_str(), -1, height_, widthFactor_);
    if (horizontal_ == AcDb::kTextAlign || horizontal_ == AcDb::kTextFit) {
        // The baseline runs from the position to the alignment point.
        const AcGePoint3d position = cadhost::ownPointOf(position_, normal_);
        const double dx = alignment.x - position.x, dy = alignment.y - position.y;
        const double length = std::hypot(dx, dy);
        // When the text is empty or the two points coincide, everything is left unchanged.
        if (width <= 0.0 || length <= 0.0) return;
        rotation_ = std::atan2(dy, dx);
        // Example: 10 characters at height 1 and factor 1 are 6 wide; with the points 12 apart,
        // Align doubles the height to 2, while Fit doubles the width factor instead.
        if (horizontal_ == AcDb::kTextAlign) height_ *= length / width;
        else widthFactor_ *= length / width;
        return;
    }
    double along = 0.0, up = 0.0;
    switch (horizontal_) {
        case AcDb::kTextCenter: case AcDb::kTextMid: along = width / 2; break;
        case AcDb::kTextRight: along = width; break;
        default: break;
    }
    // Mid centres the text both ways, whatever the vertical mode says.
    if (horizontal_ == AcDb::kTextMid || vertical_ == AcDb::kTextVertMid) up = height_ / 2;
    else if (vertical_ == AcDb::kTextTop) up = height_;
    const double c = std::cos(rotation_), s = std::sin(rotation_);
    // The position is the alignment point moved back by the rotated offset. Example: Right, width
    // 6, rotation 0, alignment (10,0) gives a position of (4,0).
    position_ = cadhost::worldPointOf(
        AcGePoint3d(alignment.x - (along * c - up * s), alignment.y - (along * s + up * c), alignment.z), normal_);
}

// Writes the fields directly, with no write check and no call to place(), so a stored placement is
// kept exactly as given.
void cadhost::keepTextPlacement(AcDbText& text, const AcGePoint3d& position, double height, double widthFactor,
                                double rotation) {
    text.position_ = position;
    text.height_ = height;
    text.widthFactor_ = widthFactor;
    text.rotation_ = rotation;
}

// Hands back a new copy that the caller owns.
ACHAR* AcDbAttribute::tag() const { return acutNewString(tag_.c_str()); }
CADHOST_SETTER(AcDbAttribute, setTag, const ACHAR*, tag_)
CADHOST_SETTER(AcDbAttribute, setInvisible, bool, invisible_)

// ---- geometry ----

using cadhost::setPlanar;

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
    // The four corners are the position, one text width along the rotated baseline from it, one
    // height up from it, and both offsets together; the oblique angle is not taken into account.
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal_);
    const AcGeVector3d along = toWorld * AcGeVector3d(std::cos(rotation_), std::sin(rotation_), 0.0);
    const AcGeVector3d up = toWorld * AcGeVector3d(-std::sin(rotation_), std::cos(rotation_), 0.0);
    const AcGeVector3d width = along * cadhost::textWidth(text_.c_str(), -1, height_, widthFactor_);
    const AcGeVector3d height = up * height_;
    extents = AcDbExtents();
    for (const AcGePoint3d& corner : {position_, position_ + width, position_ + height, position_ + width + height})
        extents.addPoint(corner);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
    double scale = 0.0;
    // A transform that scales non-uniformly in the plane is refused before the write check, and
    // nothing changes.
    if (!cadhost::isUniformInPlane(xform, normal_, scale)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // The baseline direction is taken in the old plane, before normal_ is replaced.
    const AcGeVector3d along =
        AcGeMatrix3d::planeToWorld(normal_) * AcGeVector3d(std::cos(rotation_), std::sin(rotation_), 0.0);
    position_ = xform * position_;
    alignment_ = xform * alignment_;
    normal_ = cadhost::transformedNormal(xform, normal_);
    rotation_ = cadhost::angleInPlane(normal_, xform * along);
    // Because the scale is uniform, the width factor stays the same and only the height scales.
    height_ *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    // The plane passes through the position and is perpendicular to the normal.
    setPlanar(plane, planarity, position_, normal_);
    return Acad::eOk;
}
