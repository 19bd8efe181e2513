#pragma once
// A drawing of spot heights (circles on the layer "T", every 20 units over
// [-20, 140] x [-20, 120]) on the plane z = 10 + 0.1 x + 0.2 y, so that every
// label's height is known exactly, with the terrain plug-in loaded and the
// view on it; and the labels GETZ_T2 wrote into it.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/modules.h"
#include "cadhost/script.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "db/circle.h"
#include "db/polyline.h"
#include "drawingsession.h"
#include "elevationlabels.h"
#include "loadedmodule.h"
#include "newpolyline.h"

inline double Ground(double x, double y) { return 10 + 0.1 * x + 0.2 * y; }

class PlaneTerrain : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        ASSERT_NE(LoadedModule(TERRAVALE_PATH), nullptr);
        addLayer(L"T");
        addLayer(L"ZH");
        for (int i = -1; i <= 7; ++i)
            for (int j = -1; j <= 6; ++j) {
                auto* spot = new AcDbCircle({i * 20.0, j * 20.0, Ground(i * 20.0, j * 20.0)}, AcGeVector3d::kZAxis, 0.5);
                spot->setLayer(L"T");
                add(spot);
            }
        cadhost::showView(60, 50, 180, 180);
    }

    AcDbObjectId addOn(const ACHAR* layer, AcDbEntity* entity) {
        entity->setLayer(layer);
        return add(entity);
    }
    static AcDbPolyline* Polyline(std::initializer_list<AcGePoint2d> points, bool closed, double elevation) {
        auto* polyline = NewPolyline(points, closed);
        polyline->setElevation(elevation);
        return polyline;
    }

    // Runs the script; the transcript.
    static std::wstring Run(const std::wstring& script) {
        cadhost::clearTranscript();
        cadhost::runScript(script);
        return cadhost::transcript();
    }

    // Each label stands on the ground at the point, its text the height
    // times the factor; their plan positions in order.
    std::vector<AcGePoint2d> CheckedPositions(double factor) {
        std::vector<AcGePoint2d> at;
        for (const Label& label : Labels()) {
            EXPECT_NEAR(label.at.z, Ground(label.at.x, label.at.y), 1e-9);
            EXPECT_EQ(label.text, acFormat(L"%.2f", label.at.z * factor));
            at.emplace_back(label.at.x, label.at.y);
        }
        return at;
    }
    static bool Same(std::vector<AcGePoint2d> got, std::vector<AcGePoint2d> expected) {
        if (got.size() != expected.size()) return false;
        for (size_t i = 0; i < got.size(); ++i)
            if (!got[i].isEqualTo(expected[i], AcGeTol())) return false;
        return true;
    }
};
