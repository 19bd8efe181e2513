#pragma once
// A benchmark's host session with its plug-in loaded.
#include <benchmark/benchmark.h>

#include <string>

#include "cadhost/modules.h"
#include "cadhost/session.h"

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

}  // namespace bench
