#pragma once
// AcGiTextStyle: a text style as the graphics system measures with it, in the
// host's text metric (see db/text.h).
#include "base/errorstatus.h"
#include "db/objectid.h"
#include "ge/point2d.h"

class AcGiWorldDraw;

class AcGiTextStyle {
public:
    AcGiTextStyle() = default;

    double textSize() const { return textSize_; }
    void setTextSize(double size) { textSize_ = size; }
    double xScale() const { return xScale_; }
    void setXScale(double scale) { xScale_ = scale; }
    double obliquingAngle() const { return obliquingAngle_; }
    void setObliquingAngle(double angle) { obliquingAngle_ = angle; }

    // Makes the style ready for measuring; 0 when it is.
    int loadStyleRec(AcGiWorldDraw* context = nullptr) const;
    // The lower-left to upper-right extents of TEXT: (width, height). LENGTH
    // -1 measures up to the terminating zero.
    AcGePoint2d extents(const ACHAR* text, bool isStandard, int length, bool isRaw,
                        AcGiWorldDraw* context = nullptr) const;

private:
    double textSize_ = 0.0;
    double xScale_ = 1.0;
    double obliquingAngle_ = 0.0;
};

// Fills STYLE from the text style record STYLEID: size, width factor and
// obliquing angle. eNullObjectId, or the status of opening the record.
Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& styleId);
