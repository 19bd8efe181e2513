// The side menu with a large command tree: SMenu_T2 fills the tree from a
// Command.xml of N items beside the plug-in, and unloading the plug-in takes
// the palette down, deleting every item with its record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cadhost/commands.h"
#include "cadhost/modules.h"
#include "cadhost/session.h"

namespace {

void BM_SideMenu(benchmark::State& state) {
    namespace fs = std::filesystem;
    const int count = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("sidemenu_bench_" + std::to_string(count));
    fs::create_directories(dir);
    fs::copy_file(TERRAVALE_PATH, dir / "Terravale.arx", fs::copy_options::overwrite_existing);
    {
        std::ofstream menu(dir / "Command.xml", std::ios::binary);
        menu << "<Menu><Commands>";
        for (int i = 0; i < count; ++i) menu << "<a Cmd=\"DBT\"/>";
        menu << "</Commands></Menu>";
    }
    for (auto _ : state) {
        state.PauseTiming();
        cadhost::startSession();
        std::wstring error;
        cadhost::Module* module = cadhost::loadModule((dir / "Terravale.arx").string(), error);
        if (!module) {
            cadhost::endSession();
            state.SkipWithError("the terrain plug-in did not load");
            break;
        }
        state.ResumeTiming();
        cadhost::runCommand(L"SMenu_T2");
        cadhost::unloadModule(module);
        state.PauseTiming();
        cadhost::endSession();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SideMenu)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
