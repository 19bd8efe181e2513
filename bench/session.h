#pragma once
// A benchmark's host session with its plug-in loaded.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/session.h"
#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/polyline.h"

namespace bench {

// Starts a session and loads the module at PATH; when it does not load, the
// session ends and the benchmark is skipped with "the NAME did not load".
inline bool startSessionWith(benchmark::State& state, const char* path, const std::string& name) {
    cadhost::startSession();
    std::wstring error;
    if (cadhost::loadModule(path, error)) return true;
    cadhost::endSession();
    state.SkipWithError(("the " + name + " did not load").c_str());
    return false;
}

// Sets the AutoLISP variable VARIABLE to the entity ID, for the forms a
// benchmark evaluates.
inline void nameForLisp(const std::wstring& variable, AcDbObjectId id) {
    ads_name name = {0, 0};
    acdbGetAdsName(name, id);
    cadhost::LispValue value;
    value.kind = cadhost::LispValue::Kind::Ename;
    value.name[0] = name[0];
    value.name[1] = name[1];
    cadhost::setLispVariable(variable, value);
}

// Appends the closed polyline through POINTS to SPACE (open for write) and
// names it B, the boundary of the forms a benchmark evaluates.
inline void appendBoundary(AcDbBlockTableRecord* space, const std::vector<AcGePoint2d>& points) {
    auto* boundary = new AcDbPolyline;
    for (const AcGePoint2d& p : points) boundary->addVertexAt(boundary->numVerts(), p);
    boundary->setClosed(true);
    AcDbObjectId id;
    space->appendAcDbEntity(id, boundary);
    boundary->close();
    nameForLisp(L"B", id);
}

}  // namespace bench
