/*
 * Loads a text style's size, width factor and obliquing angle from a stored text style record, and
 * measures text with those settings.
 */
#include "gi/textstyle.h"

#include "db/symboltables.h"
#include "db/text.h"
#include "db/textmetric.h"

int AcGiTextStyle::loadStyleRec(AcGiWorldDraw*) const { return 0; }

// Width comes from the shared text metric at this size and X scale; height is the text size
// whatever flags are passed.
AcGePoint2d AcGiTextStyle::extents(const ACHAR* text, bool, int length, bool, AcGiWorldDraw*) const {
    return {cadhost::textWidth(text, length, textSize_, xScale_), textSize_};
}

Acad::ErrorStatus fromAcDbTextStyle(AcGiTextStyle& style, const AcDbObjectId& styleId) {
    AcDbTextStyleTableRecord* record = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(record, styleId, AcDb::kForRead);
    // If the record cannot be opened, the style is left untouched and that status is returned.
    if (es != Acad::eOk) return es;
    style.setTextSize(record->textSize());
    style.setXScale(record->xScale());
    style.setObliquingAngle(record->obliquingAngle());
    record->close();
    return Acad::eOk;
}
