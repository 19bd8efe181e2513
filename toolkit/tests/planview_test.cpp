/*
 * Checks that a polyline read in plan gives the same vertices, bulges, closure and area whether it
 * was built plainly or stored mirrored with normal (0,0,-1). The check is made near the origin and
 * again with every corner shifted far out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bulge.h"
#include "db/polyline.h"
#include "hostsession.h"
#include "newpolyline.h"
#include "planview.h"
#include "ring.h"

namespace {

class PlanView : public HostSession {};

TEST_F(PlanView, AMirroredPolylineIsReadWhereItLiesInPlanWithItsArcsTurnedRound) {
    // A ring with an arc, near the origin and far out, drawn plainly and
    // stored mirrored (normal (0, 0, -1)).
    for (const AcGeVector2d shift : {AcGeVector2d(0, 0), AcGeVector2d(500000, 3400000)}) {
        const std::vector<AcGePoint2d> corners{AcGePoint2d(0, 0) + shift, AcGePoint2d(30, 2) + shift,
                                               AcGePoint2d(1, 9) + shift};
        const std::unique_ptr<AcDbPolyline> plain(NewPolyline(corners, true, {0.4}));
        // Both readings are compared vertex by vertex. Equal bulges mean that the reading undoes
        // the sign flip the arcs carry in the mirrored polyline.
        const std::unique_ptr<AcDbPolyline> mirrored(NewMirroredPolyline(corners, true, {0.4}, 12.0));
        IRing<IBulge<GxLineString>> seen, stored;
        ASSERT_EQ(SetFromEntityInPlan(seen, plain.get()), Acad::eOk);
        ASSERT_EQ(SetFromEntityInPlan(stored, mirrored.get()), Acad::eOk);
        ASSERT_EQ(stored.VertexCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(stored.Vertices()[i].isEqualTo(seen.Vertices()[i])) << i;
            EXPECT_EQ(stored.GetBulgeAt(i), seen.GetBulgeAt(i)) << i;
        }
        EXPECT_TRUE(stored.IsClosed());
        EXPECT_NEAR(stored.GetArea(), seen.GetArea(), 1e-6);
    }
}

}  // namespace
