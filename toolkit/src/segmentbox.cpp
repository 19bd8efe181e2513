/*
 * Gives the axis-aligned box of a line or arc segment, grown by a margin on every side.
 */
#include "segmentbox.h"

#include <algorithm>

#include "ge/circarc2d.h"
#include "ge/lineseg2d.h"

SegmentBox SegmentBoxOf(const AcGeCurve2d& segment, double margin) {
    AcGePoint2d low, high;
    // An arc gets the box of its whole circle, which always holds the arc even when the sweep is
    // short.
    if (segment.isKindOf(AcGe::kCircArc2d)) {
        const auto& arc = static_cast<const AcGeCircArc2d&>(segment);
        const AcGeVector2d reach(arc.radius(), arc.radius());
        low = arc.center() - reach;
        high = arc.center() + reach;
    } else {
        // Any segment that is not a circular arc is read as a line segment and boxed by its two
        // ends.
        const auto& line = static_cast<const AcGeLineSeg2d&>(segment);
        low.set(std::min(line.startPoint().x, line.endPoint().x), std::min(line.startPoint().y, line.endPoint().y));
        high.set(std::max(line.startPoint().x, line.endPoint().x), std::max(line.startPoint().y, line.endPoint().y));
    }
    return {SegmentCorner(low.x - margin, low.y - margin), SegmentCorner(high.x + margin, high.y + margin)};
}
