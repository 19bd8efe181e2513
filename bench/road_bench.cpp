// The whole road of GetZ on a survey drawing of 10^6 spot heights (circles on
// the layer TERRAIN, saved as DXF), phase by phase, against raw Triangle on
// the same points in the same run: opening the drawing, the crossing
// selection with the terrain filter, reading the entities into the source,
// the model, 10^5 queries and the end of the session; and the cadhost program
// running the same GetZ from the file, with its peak memory.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/readfile.h"
#include "cadhost/session.h"
#include "cadhost/view.h"
#include "dem.h"
#include "demparser.h"
#include "dtmsource.h"
#include "selectsetpacker.h"
#include "largesite.h"
#include "triangulate.h"

// posix_spawn receives this process's environment through environ, so cadhost runs with the same
// variables.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kPoints = 1000000;
constexpr int kQueries = 100000;
// The process id keeps the drawing, node and script files of concurrent runs apart; all three are
// removed after the timing loop.
const std::string kBase = "/tmp/cadhost_road_bench_" + std::to_string(::getpid());
const std::string kDrawing = kBase + ".dxf", kNodes = kBase + ".node", kScript = kBase + ".scr";

// The survey as a drawing file, made in a child process so that its database
// weighs on none of the figures.
bool SaveSurveyDrawing(const bench::Survey& survey) {
    // The child draws and saves the survey, then leaves with _exit and a status of 0 on success,
    // so none of its memory or teardown counts in the parent. The parent returns true only if the
    // fork worked, the child was reaped, and it exited normally with 0.
    const pid_t child = ::fork();
    if (child == 0) {
        cadhost::startSession();
        bench::drawSpotHeights(survey);
        const double half = survey.side / 2;
        cadhost::showView(bench::kOriginX + half, bench::kOriginY + half, survey.side * 1.1, survey.side * 1.1);
        std::wstring error;
        ::_exit(cadhost::saveDrawing(kDrawing, error) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The points as Triangle's own program reads them: "index x y elevation".
void SaveNodes(const bench::Survey& survey) {
    std::FILE* f = std::fopen(kNodes.c_str(), "w");
    // This is the header of Triangle's .node format: the point count, dimension 2, one attribute
    // (the elevation), and no boundary markers.
    std::fprintf(f, "%d 2 1 0\n", kPoints);
    for (int i = 0; i < kPoints; ++i)
        std::fprintf(f, "%d %.4f %.4f %.4f\n", i, survey.xy[2 * i], survey.xy[2 * i + 1], survey.z[i]);
    std::fclose(f);
}

std::string ReadBytes(const std::string& path) {
    std::string text, why;
    cadhost::readWholeFile(path, text, why);
    return text;
}

// Only RunTriangle is timed, not setup or freeing. On failure it returns -1, and that value goes
// straight into the counter. The vectors are taken by non-const reference because triangulateio
// holds non-const pointers into them, and they must outlive the call.
double RawTriangle(std::vector<double>& xy, std::vector<double>& z) {
    triangulateio in{};
    in.pointlist = xy.data();
    in.pointattributelist = z.data();
    in.numberofpoints = static_cast<int>(z.size());
    in.numberofpointattributes = 1;
    triangulateio out{};
    const auto start = Clock::now();
    // These are the same switches that model.Triangulate gets in BM_Road, so road_per_Triangle
    // compares equal work.
    if (!RunTriangle("cpznQ", in, out)) return -1;
    const double ms = MsSince(start);
    FreeTriangulateIo(out);
    return ms;
}

// Reading the node file and triangulating its points, as Triangle's program does.
double RawTriangleFromText() {
    // The clock starts before the file is read, so reading and parsing count in the result as well
    // as triangulating.
    const auto start = Clock::now();
    const std::string text = ReadBytes(kNodes);
    const char* p = text.c_str();
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    p = end;
    // The first strtol gave the count; this skips the other three header fields. strtol and strtod
    // skip leading whitespace, newlines included.
    for (int skip = 0; skip < 3; ++skip) std::strtol(p, &end, 10), p = end;
    std::vector<double> xy, z;
    xy.reserve(2 * static_cast<size_t>(n));
    z.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        // The per-line index is read and thrown away.
        std::strtol(p, &end, 10);
        p = end;
        xy.push_back(std::strtod(p, &end));
        p = end;
        xy.push_back(std::strtod(p, &end));
        p = end;
        z.push_back(std::strtod(p, &end));
        p = end;
    }
    if (RawTriangle(xy, z) < 0) return -1;
    return MsSince(start);
}

// The least a DXF reader does: the file's bytes read, split into group code
// and value, the codes and the real values converted. Answers the reals seen.
long MinimalDxfParse() {
    // DXF is a run of line pairs, a group code and then its value. Codes 10 to 59 carry reals
    // (coordinates and floats), and only those are converted.
    const std::string text = ReadBytes(kDrawing);
    long reals = 0;
    double sum = 0;
    const char* p = text.c_str();
    const char* const stop = p + text.size();
    while (p < stop) {
        char* end = nullptr;
        const long code = std::strtol(p, &end, 10);
        p = static_cast<const char*>(std::memchr(end, '\n', static_cast<size_t>(stop - end)));
        // A code with no newline after it ends the scan; a last value with no newline ends at
        // stop.
        if (!p) break;
        const char* value = p + 1;
        p = static_cast<const char*>(std::memchr(value, '\n', static_cast<size_t>(stop - value)));
        p = p ? p + 1 : stop;
        if (code >= 10 && code < 60) {
            sum += std::strtod(value, nullptr);
            ++reals;
        }
    }
    // The sum is kept so the conversions cannot be optimised away.
    benchmark::DoNotOptimize(sum);
    return reals;
}

// The memory the process holds now, in MB.
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// ok is set only for a normal exit with status 0. peakMb is the child's maximum resident set.
struct ChildRun {
    bool ok = false;
    double ms = 0;      // start to the end of the process
    double exitMs = 0;  // the last output to the end of the process
    double peakMb = 0;
};

// Runs cadhost with ARGS, reading its transcript as it comes.
ChildRun RunCadhost(const std::vector<std::string>& args) {
    // argv[0] is the program path. The const_casts fit posix_spawn's signature; the strings in
    // args must outlive the spawn. The list ends with a null pointer.
    std::vector<char*> argv{const_cast<char*>(CADHOST_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    ChildRun run;
    if (::pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe, and the child closes its copy of the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&child, CADHOST_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    auto lastOutput = start;
    char buffer[1 << 16];
    // The child's output is read until end of file, so it never blocks on a full pipe. lastOutput
    // records the time of the latest read that got bytes.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;)
        if (got > 0) lastOutput = Clock::now();
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto ended = Clock::now();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.ms = std::chrono::duration<double, std::milli>(ended - start).count();
    // This is the time from the last output to the child being reaped, so the teardown after the
    // transcript.
    run.exitMs = std::chrono::duration<double, std::milli>(ended - lastOutput).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

// The text matches the in-process calls: queries to three decimals, the window being the survey
// square from its origin and side. It is turned into UTF-8 for the script file.
std::string GetZCall(const bench::Survey& survey, const AcGePoint3dArray& queries) {
    std::wstring call = L"(GetZ '(";
    for (const AcGePoint3d& q : queries) call += cadhost::wformat(L"(%.3f %.3f) ", q.x, q.y);
    const double x0 = bench::kOriginX, y0 = bench::kOriginY, side = survey.side;
    call += cadhost::wformat(L") 0 '(%.3f %.3f 0.0) '(%.3f %.3f 0.0) \"TERRAIN\" 1.0)", x0, y0, x0 + side, y0 + side);
    return cadhost::toUtf8(call);
}

void BM_Road(benchmark::State& state) {
    // survey is non-const because RawTriangle takes its vectors by reference.
    bench::Survey survey = bench::MakeSurvey(kPoints);
    const AcGePoint3dArray queries = bench::MakeQueries(survey, kQueries);
    if (!SaveSurveyDrawing(survey)) {
        state.SkipWithError("the survey drawing was not saved");
        return;
    }
    SaveNodes(survey);
    // The script is a single line, the whole GetZ call.
    std::ofstream(kScript) << GetZCall(survey, queries) << "\n";
    struct stat file {};
    ::stat(kDrawing.c_str(), &file);

    for (auto _ : state) {
        state.counters["file_MB"] = static_cast<double>(file.st_size) / (1024.0 * 1024.0);
        state.counters["Triangle_build_ms"] = RawTriangle(survey.xy, survey.z);
        state.counters["Triangle_from_text_ms"] = RawTriangleFromText();
        auto start = Clock::now();
        const long reals = MinimalDxfParse();
        state.counters["minimal_parse_ms"] = MsSince(start);
        benchmark::DoNotOptimize(reals);

        // The program: opening alone, then the whole GetZ run.
        const ChildRun open = RunCadhost({"--open", kDrawing});
        const ChildRun getz = RunCadhost({"--open", kDrawing, "--load", TERRAVALE_PATH, "--script", kScript});
        if (!open.ok || !getz.ok) state.SkipWithError("cadhost failed");
        state.counters["cadhost_open_exit_ms"] = open.ms;
        state.counters["cadhost_open_peak_MB"] = open.peakMb;
        state.counters["cadhost_GetZ_ms"] = getz.ms;
        state.counters["cadhost_GetZ_exit_ms"] = getz.exitMs;
        state.counters["cadhost_GetZ_peak_MB"] = getz.peakMb;

        // The same road phase by phase in this process.
        cadhost::startSession();
        // The session's first document is closed before the survey is opened.
        cadhost::closeDocument(cadhost::documents().front());
        std::wstring error;
        // Resident memory before and after opening gives drawing_MB, a difference of resident sets
        // rather than bytes allocated.
        const double before = ResidentMb();
        start = Clock::now();
        if (!cadhost::openDrawing(kDrawing, error)) state.SkipWithError("open failed");
        state.counters["open_ms"] = MsSince(start);
        const double opened = ResidentMb();
        state.counters["drawing_MB"] = opened - before;

        start = Clock::now();
        GxDemParser_KVT parser(5.0);
        // This matches the layer TERRAIN that drawSpotHeights created. The filter built from it
        // has to be freed with acutRelRb once the selection is done.
        parser.SetLayers(L"TERRAIN");
        resbuf* filter = parser.BuildFilter(kGxAllTerrain);
        AcDbObjectIdArray ids;
        {
            SelectSetPacker packer;
            const double x0 = bench::kOriginX, y0 = bench::kOriginY, side = survey.side;
            if (packer.SelectCrossing({x0, y0, 0}, {x0 + side, y0 + side, 0}, filter) != SelectOk)
                state.SkipWithError("nothing selected");
            packer.GetObjectIds(ids);
        }
        acutRelRb(filter);
        const double selectMs = MsSince(start);
        state.counters["selection_MB"] = ResidentMb() - opened;

        start = Clock::now();
        GxDemSource source;
        for (const AcDbObjectId& id : ids) {
            AcDbEntity* entity = nullptr;
            // Entities that fail to open are skipped, so entities can be more than the number
            // parsed.
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
            parser.ParseEntity(entity, &source);
            entity->close();
        }
        // Prepare runs only after every entity has been parsed into the source.
        if (!source.Prepare()) state.SkipWithError("no source");
        const double sourceMs = MsSince(start);

        start = Clock::now();
        GxDem model;
        if (!model.Triangulate(&source, "cpznQ")) state.SkipWithError("no model");
        const double modelMs = MsSince(start);

        start = Clock::now();
        // The query array is copied because ComputeElevations fills it in place, and queries must
        // stay the same for every iteration.
        AcGePoint3dArray points = queries;
        model.ComputeElevations(points);
        const double queriesMs = MsSince(start);

        start = Clock::now();
        // Ending the session is timed separately and left out of road_ms.
        cadhost::endSession();
        state.counters["end_session_ms"] = MsSince(start);

        state.counters["select_ms"] = selectMs;
        state.counters["source_ms"] = sourceMs;
        state.counters["model_ms"] = modelMs;
        state.counters["queries_ms"] = queriesMs;
        state.counters["entities"] = static_cast<double>(ids.length());
        state.counters["answered"] = points.length();
        // The road is selection, source, model and queries; opening and ending the session are
        // excluded.
        const double road = selectMs + sourceMs + modelMs + queriesMs;
        state.counters["road_ms"] = road;
        // These ratios compare the phases with their references. For example, a road of 3,000 ms
        // against a Triangle build of 1,500 ms gives 2.
        state.counters["road_per_Triangle"] = road / state.counters["Triangle_build_ms"];
        state.counters["open_per_minimal_parse"] = state.counters["open_ms"] / state.counters["minimal_parse_ms"];
        state.counters["open_peak_per_file"] = open.peakMb / state.counters["file_MB"];
        state.counters["GetZ_run_per_Triangle_from_text"] = getz.ms / state.counters["Triangle_from_text_ms"];
    }
    // The three files are removed once, after all iterations.
    for (const std::string& path : {kDrawing, kNodes, kScript}) std::remove(path.c_str());
}
BENCHMARK(BM_Road)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
