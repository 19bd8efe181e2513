#pragma once
// Running the cadhost program (or another shell command) from a test, time-limited,
// with what it printed and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

struct HostRun {
    std::string out;
    int status = -1;
};

// Runs the shell command COMMAND and reads its output; a run longer than a
// minute is killed (status 124).
inline HostRun runShell(const std::string& command) {
    HostRun r;
    FILE* p = popen(("timeout 60 " + command).c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 4096> buf{};
    for (size_t n = 0; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file of the running test's own (tests run in parallel processes).
inline std::string tempPath(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string own = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& ch : own)
        if (ch == '/') ch = '_';
    return ::testing::TempDir() + own + "_" + name;
}

// Runs cadhost with ARGS, its standard error joined to its output.
inline HostRun runCadhost(const std::string& args) {
    return runShell(std::string(CADHOST_PATH) + " " + args + " 2>&1");
}

// Runs cadhost with ARGS and the script SCRIPT.
inline HostRun runCadhost(const std::string& args, const std::string& script) {
    const std::string path = tempPath("script.scr");
    std::ofstream(path) << script;
    return runCadhost(args + " --script " + path);
}

// The bytes of a file.
inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
