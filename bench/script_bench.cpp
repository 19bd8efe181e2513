// Script input that used to cost more than its length: an AutoLISP form
// spread over many lines, and a layer pattern of many stars against a long
// name. Both should grow linearly.
#include <benchmark/benchmark.h>

#include <string>

#include "cadhost/script.h"
#include "cadhost/session.h"
#include "cadhost/wildcard.h"

namespace {

void FormOverManyLines(benchmark::State& state) {
    std::wstring script = L"(setq a (list\n";
    for (int i = 0; i < state.range(0); ++i) script += L"  " + std::to_wstring(i) + L".5 ;| value |;\n";
    script += L"))\n";
    cadhost::startSession();
    for (auto _ : state)
        if (!cadhost::runScript(script).ok) state.SkipWithError("the script failed");
    cadhost::endSession();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FormOverManyLines)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();

void StarsAgainstALongName(benchmark::State& state) {
    const std::wstring name(static_cast<size_t>(state.range(0)), L'a');
    for (auto _ : state) benchmark::DoNotOptimize(cadhost::wildcardMatch(name.c_str(), L"*a*a*a*a*a*a*a*a*b", true));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StarsAgainstALongName)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

}  // namespace
