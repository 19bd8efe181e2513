// cadhost: opens a drawing, loads plug-ins, runs a script of commands and
// AutoLISP forms, and saves the drawing.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/modules.h"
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
            if (i + 1 >= argc) {
                error = a + " needs a value";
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

bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::fputs(kUsage, stderr);
        return fail(error);
    }
    std::string script;
    if (!o.script.empty() && !readScript(o.script, script))
        return fail("cannot read the script " + o.script + ": " + std::strerror(errno));

    cadhost::setTranscriptEcho(true);
    cadhost::startSession();
    int status = 0;
    std::wstring drawingError;
    if (!o.open.empty()) {
        // The empty drawing the session starts with gives way to the one opened.
        cadhost::closeDocument(cadhost::documents().front());
        if (!cadhost::openDrawing(o.open, drawingError)) {
            cadhost::endSession();
            return fail(acToUtf8(drawingError));
        }
    }
    for (const auto& path : o.loads) {
        std::wstring why;
        if (!cadhost::loadModule(path, why)) {
            cadhost::transcriptWrite(L"\n");
            status = fail(acToUtf8(why));
            break;
        }
    }
    if (status == 0 && !o.script.empty()) {
        cadhost::ScriptResult r = cadhost::runScript(acFromUtf8(script));
        cadhost::transcriptWrite(L"\n");
        if (!r.ok) status = fail(o.script + ":" + std::to_string(r.line) + ": " + acToUtf8(r.error));
    } else {
        cadhost::transcriptWrite(L"\n");
    }
    if (status == 0 && !o.save.empty() && !cadhost::saveDrawing(o.save, drawingError))
        status = fail(acToUtf8(drawingError));
    cadhost::endSession();
    std::fflush(stdout);
    return status;
}
