#pragma once
// Runs the cadhost program as a user would and collects what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

struct CadhostRun {
    std::string out;  // standard output and error
    int status = -1;  // exit status
};

// cadhost ARGS with SCRIPT as its script; the script goes to a file of the
// running test's own, so that tests may run in parallel processes.
inline CadhostRun RunCadhost(const std::string& cadhost, const std::string& args, const std::string& script) {
    const std::string path = ::testing::TempDir() + "run_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".scr";
    std::ofstream(path) << script;
    const std::string cmd = cadhost + " " + args + " --script " + path + " 2>&1";
    CadhostRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::remove(path.c_str());
    return r;
}

// The text of a file.
inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
