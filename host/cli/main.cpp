// cadhost: opens a drawing, loads plug-ins, runs a script of commands and
// AutoLISP forms, and saves the drawing.
#include <fcntl.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/modules.h"
#include "cadhost/readfile.h"
#include "cadhost/script.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"

namespace {

const char* kUsage =
    "usage: cadhost [--open DRAWING.dxf] [--load PLUGIN.arx]... [--script FILE | -] [--save OUT.dxf]\n";

struct Options {
    std::string open, script, save;
    std::vector<std::string> loads;
};

int fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "cadhost: %s\n", message.c_str());
    return 1;
}

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc || !*argv[i + 1]) {
                error = a + " needs a file name";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (a == "--open") { if (!value(o.open)) return false; }
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--save") { if (!value(o.save)) return false; }
        else if (a == "--load") {
            std::string path;
            if (!value(path)) return false;
            o.loads.push_back(path);
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            error = "unknown argument " + a;
            return false;
        }
    }
    return true;
}

bool readScript(const std::string& path, std::string& text, std::string& why) {
    if (path != "-") return cadhost::readWholeFile(path, text, why);
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
}

// Standard input and error closed at the start would be taken by the first
// files opened, which messages would then be written into: they read and
// write nothing instead. A closed standard output is an error, as a full one
// is: the transcript cannot be written.
bool standardStreamsOpen() {
    for (int fd : {0, 2})
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return false;
    return ::fcntl(1, F_GETFD) >= 0;
}

const char* kTranscriptLost = "the transcript could not be written to standard output";

// Whether everything written to the transcript reached standard output.
bool transcriptWritten() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace

int main(int argc, char** argv) {
    if (!standardStreamsOpen()) return fail("standard output is closed: the transcript cannot be written");
    // A reader that went away makes writing the transcript fail, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::fputs(kUsage, stderr);
        return fail(error);
    }
    std::string script, scriptError;
    if (!o.script.empty() && !readScript(o.script, script, scriptError))
        return fail("cannot read the script " + o.script + ": " + scriptError);

    cadhost::setTranscriptEcho(true);
    cadhost::startSession();
    int status = 0;
    std::wstring drawingError;
    if (!o.open.empty()) {
        // The empty drawing the session starts with gives way to the one opened.
        cadhost::closeDocument(cadhost::documents().front());
        if (!cadhost::openDrawing(o.open, drawingError)) {
            cadhost::endSession();
            return fail(cadhost::toUtf8(drawingError));
        }
    }
    for (const auto& path : o.loads) {
        std::wstring why;
        if (!cadhost::loadModule(path, why)) {
            cadhost::transcriptWrite(L"\n");
            status = fail(cadhost::toUtf8(why));
            break;
        }
    }
    if (status == 0 && !o.script.empty()) {
        std::wstring text = cadhost::fromUtf8(script);
        std::string().swap(script);
        cadhost::ScriptResult r = cadhost::runScript(std::move(text));
        cadhost::transcriptWrite(L"\n");
        if (!r.ok) status = fail(o.script + ":" + std::to_string(r.line) + ": " + cadhost::toUtf8(r.error));
    } else {
        cadhost::transcriptWrite(L"\n");
    }
    // A run whose transcript was lost has failed and saves nothing.
    if (status == 0 && !transcriptWritten()) status = fail(kTranscriptLost);
    if (status == 0 && !o.save.empty() && !cadhost::saveDrawing(o.save, drawingError))
        status = fail(cadhost::toUtf8(drawingError));
    cadhost::endSessionAtExit();
    if (status == 0 && !transcriptWritten()) status = fail(kTranscriptLost);
    return status;
}
