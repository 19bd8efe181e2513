// cadhost against hostile files, arguments and scripts, in a temporary
// folder: each case ends within a time limit with a clear message and the
// right exit status, and no file is replaced that should not be.
#include <gmock/gmock.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Where the run's standard output goes: to stdout.txt, to /dev/full, where every write fails, or
// nowhere, with descriptor 1 closed.
enum class Output { File, Full, Closed };

struct Invocation {
    std::vector<std::string> args;
    Output output = Output::File;
    // Applied as both the soft and the hard RLIMIT_FSIZE. Writing past it raises SIGXFSZ, or fails
    // with EFBIG where that signal is ignored.
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

class Cadhost : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the process id so that test processes running at once keep apart; a leftover
        // folder of the same name is removed first.
        dir = fs::temp_directory_path() / ("cadhost-cli-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A drawing saved by cadhost itself, differing from the others by its view.
    std::string drawing(const std::string& name, int view) {
        // The ZOOM center takes VIEW as its x, so two different numbers give two different files,
        // which callers assert.
        write("make.scr", "ZOOM\nC\n" + std::to_string(view) + ",0\n50\n");
        EXPECT_EQ(cadhost({"--script", path("make.scr"), "--save", path(name)}), 0) << stderrText();
        return read(name);
    }
    std::string stderrText() const { return read("stderr.txt"); }
    // Sorted, so that tests can compare the folder's contents as a whole.
    std::vector<std::string> filesLeft() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs cadhost in the temporary folder with a time limit; standard output
    // to "stdout.txt" (or a full device, or closed), standard error to
    // "stderr.txt". The exit status, or minus the signal that ended it.
    int cadhost(const Invocation& run) const {
        // Paths are relative to the folder after chdir. Exit codes 126 and 127 mark a failed chdir
        // or exec, apart from the 0 and 1 the tests expect from cadhost.
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            const int err = ::open(path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            if (run.output == Output::Closed) {
                ::close(1);
            } else {
                const char* out = run.output == Output::Full ? "/dev/full" : "stdout.txt";
                ::dup2(::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            }
            // The soft and hard limits are equal, so the run cannot raise its own. The limits and
            // the 30-second alarm carry across execv, and an alarm the run does not handle ends it
            // with SIGALRM.
            const rlimit limit{run.fileSizeLimit, run.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::alarm(30);
            // argv[0] is the binary's path. The other pointers borrow run.args, whose strings stay
            // alive until execv copies them.
            std::vector<char*> argv{const_cast<char*>(CADHOST_PATH)};
            for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(CADHOST_PATH, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A normal exit gives its status, and a run ended by a signal gives minus the signal
        // number, which no exit status can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // Output goes to stdout.txt, with no file size limit.
    int cadhost(std::initializer_list<std::string> args) const { return cadhost(Invocation{args}); }

    fs::path dir;
};

// Uses lstat, so a symbolic link gives its own mode. A missing path gives 0, which matches no file
// type.
mode_t modeOf(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Saving over an existing file must keep its mode, owner and group, and must write through a
// symbolic link to its target.
TEST_F(Cadhost, SavingKeepsTheFileAUserHas) {
    const std::string before = drawing("a.dxf", 7);
    const std::string other = drawing("b.dxf", 9);
    ASSERT_NE(before, other);

    // Mode, owner and group are kept.
    ::chmod(path("a.dxf").c_str(), 0600);
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only root can give a file away, so the owner check runs only then.
        ASSERT_EQ(::chown(path("a.dxf").c_str(), 1234, 5678), 0);
    }
    ASSERT_EQ(cadhost({"--open", "b.dxf", "--save", "a.dxf"}), 0) << stderrText();
    EXPECT_EQ(read("a.dxf"), other);
    EXPECT_EQ(modeOf(path("a.dxf")) & 07777, 0600u);
    if (root) {
        struct stat st;
        ASSERT_EQ(::stat(path("a.dxf").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }

    // A symbolic link is written through and stays a link.
    const std::string third = drawing("c.dxf", 11);
    fs::create_symlink("a.dxf", path("link.dxf"));
    ASSERT_EQ(cadhost({"--open", "c.dxf", "--save", "link.dxf"}), 0) << stderrText();
    EXPECT_TRUE(fs::is_symlink(path("link.dxf")));
    EXPECT_EQ(read("a.dxf"), third);
    EXPECT_EQ(modeOf(path("a.dxf")) & 07777, 0600u);
    // No temporary or backup file may be left next to the saved ones.
    EXPECT_EQ(filesLeft(), (std::vector<std::string>{"a.dxf", "b.dxf", "c.dxf", "link.dxf", "make.scr",
                                                      "stderr.txt", "stdout.txt"}));
}

TEST_F(Cadhost, SavingRefusesWhatItMustNotReplace) {
    const std::string kept = drawing("a.dxf", 7);
    drawing("b.dxf", 9);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    write("ro.dxf", kept);
    ::chmod(path("ro.dxf").c_str(), 0444);
    write("linked.dxf", kept);
    fs::create_hard_link(path("linked.dxf"), path("other-name.dxf"));
    // Creating a device node needs privilege, so that case joins only where mknod succeeded.
    const bool device = ::mknod(path("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    struct Case {
        std::string target, message;
    };
    std::vector<Case> cases = {
        {"fifo", "fifo: not a regular file, not replaced"},
        {"ro.dxf", "ro.dxf: the file is read-only"},
        {"linked.dxf", "linked.dxf: the file has other names (hard links)"},
        {"missing/x.dxf", "missing/x.dxf: No such file or directory"},
        {"", "--save needs a file name"},
    };
    if (device) cases.push_back({"null", "null: not a regular file, not replaced"});
    for (const Case& c : cases) {
        // Each refusal exits with 1 and names its reason on standard error.
        EXPECT_EQ(cadhost({"--open", "b.dxf", "--save", c.target}), 1) << c.target;
        EXPECT_THAT(stderrText(), HasSubstr(c.message)) << c.target;
    }
    EXPECT_EQ(read("ro.dxf"), kept);
    EXPECT_EQ(read("linked.dxf"), kept);
    // Still two names: the refused save neither replaced the file nor broke its link.
    EXPECT_EQ(fs::hard_link_count(path("linked.dxf")), 2u);
    EXPECT_TRUE(S_ISFIFO(modeOf(path("fifo"))));
    if (device) {
        EXPECT_TRUE(S_ISCHR(modeOf(path("null"))));
    }
}

// With writes capped at 1000 bytes the save cannot finish, and both the old file and the folder's
// contents must come through unchanged.
TEST_F(Cadhost, AFileSizeLimitIsACleanErrorThatLeavesNoTemporaryFile) {
    const std::string kept = drawing("a.dxf", 7);
    // Taken after drawing has run cadhost, so stdout.txt and stderr.txt already count; only a new
    // file would make the lists differ.
    const std::vector<std::string> before = filesLeft();
    Invocation run{{"--open", "a.dxf", "--script", "make.scr", "--save", "a.dxf"}};
    run.fileSizeLimit = 1000;
    EXPECT_EQ(cadhost(run), 1);
    EXPECT_THAT(stderrText(), HasSubstr("a.dxf: File too large"));
    EXPECT_EQ(read("a.dxf"), kept);
    EXPECT_EQ(filesLeft(), before);
}

TEST_F(Cadhost, ATranscriptThatCannotBeWrittenFailsTheRunAndSavesNothing) {
    // Either output makes the transcript unwritable, and the run must fail before creating
    // out.dxf.
    for (Output output : {Output::Full, Output::Closed}) {
        Invocation run{{"--save", "out.dxf"}, output};
        EXPECT_EQ(cadhost(run), 1);
        EXPECT_THAT(stderrText(), HasSubstr("the transcript")) << stderrText();
        EXPECT_FALSE(fs::exists(path("out.dxf")));
    }
}

TEST_F(Cadhost, FoldersDevicesAndBareModuleNames) {
    fs::create_directories(path("folder"));
    EXPECT_EQ(cadhost({"--open", "folder"}), 1);
    EXPECT_THAT(stderrText(), HasSubstr("folder: Is a directory"));
    EXPECT_EQ(cadhost({"--script", "folder"}), 1);
    EXPECT_THAT(stderrText(), HasSubstr("cannot read the script folder: Is a directory"));
    // A device would be read for ever.
    EXPECT_EQ(cadhost({"--open", "/dev/zero"}), 1);
    EXPECT_THAT(stderrText(), HasSubstr("/dev/zero: not a file but a device"));
    // Only the status is checked: reading the device as a script must end with 1 rather than run
    // until the alarm.
    EXPECT_EQ(cadhost({"--script", "/dev/zero"}), 1);
    // A module named without a folder is the file in the current folder.
    fs::copy_file(PROBEAPP_PATH, path("probe.arx"));
    // Status 0 shows the copy was found and loaded.
    EXPECT_EQ(cadhost({"--load", "probe.arx"}), 0) << stderrText();
}

// In a script, a failed OPEN or SAVE stops it, and SAVE does not write the
// current drawing over another file unless told to.
TEST_F(Cadhost, FailedFileCommandsStopTheScriptAndNoDrawingOverwritesAnother) {
    const std::string kept = drawing("a.dxf", 7);
    const std::string other = drawing("b.dxf", 9);
    write("bad.dxf", "garbage\n");
    struct Case {
        std::string script, message;
        int status;
    };
    const Case cases[] = {
        {"OPEN\nbad.dxf\nSAVE\nbad.dxf\n", "s.scr:1: OPEN failed: bad.dxf: line 1:", 1},
        {"SAVE\nmissing/x.dxf\n", "s.scr:1: SAVE failed: missing/x.dxf: No such file or directory", 1},
        {"SAVE\nb.dxf\n", "", 0},
        {"SAVE\nb.dxf\nNo\n", "", 0},
    };
    for (const Case& c : cases) {
        write("s.scr", c.script);
        EXPECT_EQ(cadhost({"--open", "a.dxf", "--script", "s.scr"}), c.status) << c.script;
        EXPECT_THAT(stderrText(), HasSubstr(c.message)) << c.script;
        EXPECT_EQ(read("bad.dxf"), "garbage\n");
        EXPECT_EQ(read("b.dxf"), other);
    }
    // Asked and told, or its own file: written.
    write("s.scr", "SAVE\nb.dxf\nYes\nSAVE\na.dxf\n");
    EXPECT_EQ(cadhost({"--open", "a.dxf", "--script", "s.scr"}), 0) << stderrText();
    // b.dxf now holds the drawing from a.dxf, and a.dxf, saved to itself, is unchanged.
    EXPECT_EQ(read("b.dxf"), kept);
    EXPECT_EQ(read("a.dxf"), kept);
}

TEST_F(Cadhost, ScriptLinesAreReadAsTheyAreWritten) {
    struct Case {
        const char* what;
        std::string script;
        int status;
        std::string shown;  // in the transcript or on standard error
    };
    // The NUL case gives its length explicitly, so the string keeps the bytes after the NUL
    // instead of ending there.
    const Case cases[] = {
        {"byte order mark", "\xEF\xBB\xBFNEW\n", 0, "Command: NEW"},
        {"lone carriage returns", "(setq a 1)\r(setq b 2)\r!b\r", 0, "Command: !b\n2"},
        {"CRLF", "(setq a 1)\r\n!a\r\n", 0, "Command: !a\n1"},
        {"inline comment", "(setq a ;| one |; (list 1 ;| two\n more |; 2))\n!a\n", 0, "Command: !a\n(1 2)"},
        {"comment in a string", "(setq a \"x;|y\") ; z\n!a\n", 0, "\"x;|y\""},
        {"blank line in a form", "(setq a\n\n  (list 1 2))\n!a\n", 0, "(1 2)"},
        {"NUL", std::string("NEW\nLI\0NE\n", 9), 1, "s.scr:2: the line holds a NUL character"},
        {"number out of range", "(setq a 1e999)\n", 1, "number out of range: 1e999"},
    };
    for (const Case& c : cases) {
        write("s.scr", c.script);
        EXPECT_EQ(cadhost({"--script", "s.scr"}), c.status) << c.what << "\n" << stderrText();
        // stdout.txt and stderr.txt are searched together, since some expected texts are
        // transcript lines and others are error messages.
        EXPECT_THAT(read("stdout.txt") + stderrText(), HasSubstr(c.shown)) << c.what;
    }
}

}  // namespace
