// (ContourInterpolate first second interval): contours at every whole
// multiple of the interval above the lower contour and below the upper one.
#include "contourinterpolate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "commands.h"
#include "curvequeries.h"
#include "db/adsname.h"
#include "db/database.h"
#include "db/polyline2d.h"
#include "dbroutines.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "polygon.h"

namespace {

// Only lightweight and 2d polylines give vertices; any other curve makes its caller refuse the
// pair. The 2d polyline's points are read in world coordinates.
bool ReadVertices(const AcDbCurve* curve, AcGePoint3dArray& points) {
    if (const auto* lw = AcDbPolyline::cast(curve)) {
        GetLwPolylinePoints(lw, points);
        return true;
    }
    if (const auto* pline = AcDb2dPolyline::cast(curve)) {
        Get2dPolylineWorldPoints(pline, points);
        return true;
    }
    return false;
}

double PlanDistance(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void RemoveDuplicates(AcGePoint3dArray& points) {
    // The helper returns the end of the kept points; the logical length is cut to it so the
    // dropped tail is never read.
    const auto end = RemoveDuplicatePoints3d(points.begin(), points.end());
    points.setLogicalLength(static_cast<int>(end - points.begin()));
}

// Opens ID as a contour polyline and reads the height it lies at; null otherwise.
AcDbCurve* OpenContour(AcDbObjectId id, double& elevation) {
    AcDbCurve* curve = nullptr;
    // On success the curve stays open for read and the caller must close it; a curve not lying in
    // one plane is closed here.
    if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return nullptr;
    if (const std::optional<PolylinePlane> plane = GetPolylinePlane(curve)) {
        elevation = plane->Height();
        return curve;
    }
    curve->close();
    return nullptr;
}

}  // namespace

const AcGePoint3d* NearestVertex(const AcGePoint3d* first, const AcGePoint3d* last, const AcGePoint2d& point) {
    const AcGePoint3d* best = first;
    // Squared plan distances are compared, so no square root is needed. Because the test is
    // strict, the first of equally near points is kept.
    double bestDistance = std::numeric_limits<double>::max();
    for (const AcGePoint3d* p = first; p != last; ++p) {
        const double dx = p->x - point.x, dy = p->y - point.y;
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = p;
        }
    }
    return best;
}

int WritePoints3dToLwPolyline(AcDbPolyline* polyline, const AcGePoint3d* first, const AcGePoint3d* last,
                              double elevation) {
    const auto n = static_cast<unsigned int>(last - first);
    // Surplus vertices are removed from the end first, stopping at the first failure.
    for (unsigned int v = polyline->numVerts(); v > n; --v)
        if (polyline->removeVertexAt(v - 1) != Acad::eOk) break;
    Acad::ErrorStatus es = Acad::eOk;
    for (unsigned int k = 0; k < n; ++k) {
        // A vertex is added only when k reaches the current count, so existing ones are
        // overwritten in place. With 2 vertices and n = 4, k = 0 and 1 overwrite, and k = 2 and 3
        // add.
        if (k == polyline->numVerts()) polyline->addVertexAt(k, AcGePoint2d::kOrigin);
        es = polyline->setPointAt(k, AcGePoint2d(first[k].x, first[k].y));
        if (es == Acad::eOk) es = polyline->setBulgeAt(k, 0.0);
    }
    polyline->setClosed(false);
    polyline->setElevation(elevation);
    if (es != Acad::eOk) polyline->cancel();
    return es;
}

AcDbPolyline* InterpolateContour(const AcDbCurve* first, const AcDbCurve* second, double z) {
    AcGePoint3d s1, s2;
    // Equal start heights give no direction between the contours and would make t below divide by
    // zero.
    if (first->getStartPoint(s1) != Acad::eOk || second->getStartPoint(s2) != Acad::eOk || s1.z == s2.z)
        return nullptr;
    // Lower is whichever curve starts lower, so the argument order does not matter.
    const AcDbCurve* lower = s2.z > s1.z ? first : second;
    const AcDbCurve* upper = lower == first ? second : first;
    AcGePoint3dArray P, Q;
    if (!ReadVertices(lower, P) || !ReadVertices(upper, Q) || P.isEmpty() || Q.isEmpty()) return nullptr;
    RemoveDuplicates(P);
    RemoveDuplicates(Q);
    const int nP = P.length(), nQ = Q.length();

    const bool closed = first->isClosed() || second->isClosed();
    if (closed) {
        // Rings of opposite nonzero orientation are made to wind alike by reversing Q. A zero
        // orientation leaves Q as it is.
        const int oP = RingOrientation(P.begin(), P.end()), oQ = RingOrientation(Q.begin(), Q.end());
        if (oP != 0 && oQ != 0 && oP != oQ) std::reverse(Q.begin(), Q.end());
        const AcGePoint3d* start = Q.asArrayPtr();
        // Q is rotated to start at its vertex nearest P's first, so both walks begin side by side.
        const AcGePoint3d* k = NearestVertex(start, start + nQ, AcGePoint2d(P[0].x, P[0].y));
        std::rotate(Q.begin(), Q.begin() + (k - start), Q.end());
    } else if (PlanDistance(P[0], Q[nQ - 1]) + PlanDistance(P[nP - 1], Q[0]) <
               PlanDistance(P[0], Q[0]) + PlanDistance(P[nP - 1], Q[nQ - 1])) {
        // Open contours walk in a common direction: ends matched by distance.
        std::reverse(Q.begin(), Q.end());
    }

    // This is the fraction of the way from the lower contour to the upper one. With lower 10,
    // upper 20 and z 12.5, t is 0.25.
    const double t = (z - P[0].z) / (Q[0].z - P[0].z);
    // Gives the point a fraction t of the way from P[i] to Q[j] in plan, placed exactly at z.
    auto between = [&](int i, int j) {
        return AcGePoint3d(P[i].x + (Q[j].x - P[i].x) * t, P[i].y + (Q[j].y - P[i].y) * t, z);
    };
    AcGePoint3dArray R;
    R.append(between(0, 0));
    int i = 0, j = 0;
    auto plan = [](const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); };
    // Each step advances one index and adds one point, so R ends with nP + nQ - 1 points. The
    // angles at P[i+1] and Q[j+1] choose which contour to advance.
    while (i < nP - 1 && j < nQ - 1) {
        const double alpha = (plan(Q[j]) - plan(P[i + 1])).angleTo(plan(P[i]) - plan(P[i + 1]));
        const double beta = (plan(Q[j]) - plan(Q[j + 1])).angleTo(plan(P[i]) - plan(Q[j + 1]));
        if (alpha > beta) ++i;
        else ++j;
        R.append(between(i, j));
    }
    // Once one list reaches its last vertex, the rest of the other list pairs with that last
    // vertex.
    for (int k = i + 1; k < nP; ++k) R.append(between(k, j));
    for (int k = j + 1; k < nQ; ++k) R.append(between(nP - 1, k));

    auto* pline = new AcDbPolyline;
    if (WritePoints3dToLwPolyline(pline, R.asArrayPtr(), R.asArrayPtr() + R.length(), z) != Acad::eOk) {
        delete pline;
        return nullptr;
    }
    // The new polyline is closed only after WritePoints3dToLwPolyline, which always opens it.
    pline->setPropertiesFrom(first, true);
    pline->setClosed(closed);
    return pline;
}

namespace {

// The contours appended by one call: erased again unless the call succeeds,
// so that a call that fails adds nothing.
struct AppendedContours {
    AcDbObjectIdArray ids;
    // Until kept is set, the destructor erases every appended id, on a normal return and when an
    // exception leaves the scope. Because copying is deleted, each id is erased only once.
    bool kept = false;
    AppendedContours() = default;
    AppendedContours(const AppendedContours&) = delete;
    AppendedContours& operator=(const AppendedContours&) = delete;
    ~AppendedContours() {
        if (!kept)
            for (AcDbObjectId& id : ids) EraseEntity(id);
    }
};

// Whether the contours from LOWER to UPPER every INTERVAL between FIRST and
// SECOND stay within the bounds on their count and their vertices.
bool WithinBounds(const AcDbCurve* first, const AcDbCurve* second, double lower, double upper, double interval) {
    // Each elevation is lower + k interval, so no rounding piles up; a step
    // that is not positive, or far too many contours, is refused.
    const double count = (upper - lower) / interval;
    // The negated form also refuses NaN heights or intervals. With lower 10, upper 20 and interval
    // 2.5, count is 4.
    if (!(lower < upper && interval > 0 && std::isfinite(count) && count <= kMaxInterpolatedContours + 1))
        return false;
    AcGePoint3dArray P, Q;
    if (!ReadVertices(first, P) || !ReadVertices(second, Q)) return false;
    // The estimate uses the raw vertex counts, before duplicate points are removed.
    return (count + 1) * (static_cast<double>(P.length()) + Q.length()) <= kMaxInterpolatedVertices;
}

// Answers the new contours' entity names, lowest first: RTNORM, or RTERROR
// (nothing answered) when one cannot be had.
int AnswerContours(const AcDbObjectIdArray& ids) {
    RbListGuardian answer(nullptr);
    // tail always points at the link to fill next, so the answer keeps the order of IDS.
    resbuf** tail = &answer.head;
    for (AcDbObjectId id : ids) {
        *tail = acutNewRb(RTENAME);
        if (!*tail || acdbGetAdsName((*tail)->resval.rlname, id) != Acad::eOk) return RTERROR;
        tail = &(*tail)->rbnext;
    }
    return acedRetList(answer.head);
}

}  // namespace

int ContourInterpolate(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        AcDbObjectId firstId, secondId;
        double interval = 0;
        if (!RbUnpackArgs(args, {{RTENAME, &firstId}, {RTENAME, &secondId}, {RTREAL, &interval}}))
            return acedRetNil();
        double z1 = 0, z2 = 0;
        AcDbCurve* first = OpenContour(firstId, z1);
        // The second curve is opened only when the first was, so no curve stays open on failure.
        AcDbCurve* second = first ? OpenContour(secondId, z2) : nullptr;
        AppendedContours made;
        bool failed = false;
        const double lower = std::min(z1, z2), upper = std::max(z1, z2);
        try {
            if (second && WithinBounds(first, second, lower, upper, interval)) {
                AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
                // Heights run strictly below upper. For 10 to 20 every 2.5, the loop makes 12.5,
                // 15 and 17.5, and it stops at the first failure.
                for (int k = 1; lower + k * interval < upper && !failed; ++k) {
                    AcDbPolyline* contour = InterpolateContour(first, second, lower + k * interval);
                    // A level the pair cannot be interpolated at is skipped without failing the
                    // call.
                    if (!contour) continue;
                    failed = AddToCurrentSpace(contour, db) != Acad::eOk;
                    if (failed) {
                        // The contour never joined the database, so it is deleted here. The
                        // failure then makes made erase the earlier ones.
                        delete contour;
                    } else {
                        made.ids.append(contour->objectId());
                        contour->close();
                    }
                }
            }
        } catch (...) {
            // Any exception counts as a failure; the curves are still closed below.
            failed = true;
        }
        if (second) second->close();
        if (first) first->close();
        if (failed || made.ids.isEmpty()) return acedRetNil();
        const int answered = AnswerContours(made.ids);
        // Only a successful answer keeps the contours. Otherwise made erases them all and the call
        // answers nil.
        made.kept = answered == RTNORM;
        return made.kept ? answered : acedRetNil();
    });
}
