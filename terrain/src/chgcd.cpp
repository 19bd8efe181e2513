// CHGCD_T2: elevation points take the elevations written in their labels;
// labels without a point become elevation points.
#include "commandobjects.h"
#include "commands.h"
#include "converter.h"
#include "convertercommands.h"
#include "docdata.h"
#include "guarded.h"
#include "pickers.h"
#include "terrainstatus.h"

namespace {

// Asks for the map scale, point radius and search factor, keeping each answer for the converter,
// then selects the points and labels to convert.
class CHGCD_Parameter : public CommandParameter {
public:
    int Collect() override;

    AcDbObjectIdArray m_entityIds;
    double m_pointRadius = 0.15;
    int m_scale = 1000;
    int m_searchFactor = 1;  // a label matches within its text height x (factor + 1)
};

int CHGCD_Parameter::Collect() {
    CDocData& settings = DocVars().docData();
    if (int status = AskMapScale(settings)) return status;
    m_scale = settings.m_scale;
    if (int status = AskPointRadius(settings)) return status;
    m_pointRadius = settings.m_pointRadius;
    // The factor is asked for between 1 and 10; with factor 3, a label is matched within 4 times
    // its text height.
    IntPicker factor(L"搜索半径系数 ", m_searchFactor, 1, 10);
    if (factor.Pick() != PickValue) return kCancelled;
    m_searchFactor = factor.GetValue();
    // Only circles, points, arcs, block references and texts are offered, as elevation points and
    // their labels.
    return SelectForConversion(L"\n选择高程点、高程标签", {L"CIRCLE", L"POINT", L"ARC", L"INSERT", L"TEXT"},
                               m_entityIds);
}

class CHGCD_Leader : public CommandLeader {
public:
    int Run() override;
};

int CHGCD_Leader::Run() {
    CHGCD_Parameter parameter;
    // Points are normalised before labels are applied, and the first nonzero status ends the
    // command with no further step.
    if (int status = parameter.Collect()) return status;
    TerravaleConverter converter;
    converter.m_scale = parameter.m_scale;
    converter.Collect(parameter.m_entityIds);
    if (int status = converter.NormalizeElevationPoints(parameter.m_pointRadius)) return status;
    return converter.ApplyLabelElevations(parameter.m_pointRadius, parameter.m_searchFactor);
}

}  // namespace

void Cmd_CHGCD_T2() {
    Guarded(kCancelled, [] {
        CHGCD_Leader leader;
        return leader.Run();
    });
}
