/*
 * Loads applications as shared libraries and delivers every message to them through dispatch.
 * dispatch pushes a CallContext on the shared call stack for the call's duration and passes the
 * Module pointer as the application id. That id is what findModule, and with it the linker's
 * unlock and MDI calls, looks up, so a module is stored in modules() before its init message is
 * sent. Loading sends init, then a load-drawing message per open document. Unloading sends unload,
 * drops the module's AutoLISP functions from every document, then closes the library.
 */
#include "cadhost/modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>

#include "ap/hostdocument.h"
#include "ap/sessionresets.h"
#include "base/wformat.h"
#include "cadhost/documents.h"
#include "cadhost/resbufs.h"
#include "cadhost/transcript.h"
#include "lisp/ownedchain.h"
#include "rx/callcontext.h"
#include "rx/dynlinker.h"
#include "rx/services.h"

namespace cadhost {

using EntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
using ApiVersion = int (*)();

struct Module {
    std::string path;
    std::wstring name;  // file name, as the dynamic linker knows it
    void* handle = nullptr;
    EntryPoint entry = nullptr;
    bool unlocked = false;
    bool mdiAware = false;
};

namespace {

std::vector<std::unique_ptr<Module>>& modules() {
    static std::vector<std::unique_ptr<Module>> m;
    return m;
}

std::vector<std::wstring>& loadRequests() {
    static std::vector<std::wstring> r;
    return r;
}

// The object enablers the host provides in itself.
bool isBuiltInEnabler(const ACHAR* fileName) { return upperName(fileName) == L"ACISMOBJ19.DBX"; }

// Copying is deleted so that exactly one pop matches each push, also when dispatch returns from
// its exception handler.
struct CallScope {
    explicit CallScope(CallContext c) { callStack().push_back(c); }
    ~CallScope() { callStack().pop_back(); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

Module* findModule(void* appId) {
    for (auto& m : modules())
        if (m.get() == appId) return m.get();
    return nullptr;
}

// Any exception from the module is caught here. It is written to the transcript and turned into
// kRetError.
AcRx::AppRetCode dispatch(Module* module, AcRx::AppMsgCode msg, CallContext ctx) {
    ctx.module = module;
    CallScope scope(ctx);
    try {
        return module->entry(msg, module);
    } catch (...) {
        transcriptWrite(L"\n; error: an exception left the application " + module->name);
        return AcRx::kRetError;
    }
}

class HostDynamicLinker : public AcRxDynamicLinker {
public:
    bool unlockApplication(void* appId) const override { return setFlag(appId, &Module::unlocked, true); }
    bool registerAppMDIAware(void* appId) const override { return setFlag(appId, &Module::mdiAware, true); }
    // Records every request, then only answers; it opens no file. It reports success for the
    // built-in enabler or for a module already loaded under the same name, compared without regard
    // to case.
    bool loadModule(const ACHAR* fileName, bool printit, bool) override {
        if (!fileName || !*fileName) return false;
        loadRequests().push_back(fileName);
        if (isBuiltInEnabler(fileName)) return true;
        for (auto& m : modules())
            if (upperName(m->name.c_str()) == upperName(fileName)) return true;
        if (printit) transcriptWrite(L"\nUnable to load " + std::wstring(fileName) + L".");
        return false;
    }
    bool unloadModule(const ACHAR* fileName, bool) override {
        for (auto& m : modules())
            if (fileName && m->name == fileName) return cadhost::unloadModule(m.get());
        return false;
    }

private:
    static bool setFlag(void* appId, bool Module::*flag, bool value) {
        Module* m = findModule(appId);
        if (!m) return false;
        m->*flag = value;
        return true;
    }
};

// The current document is switched to each one in turn, so the module sees it as current while it
// handles the message, and is restored afterwards.
void sendLoadDrawingToEveryDocument(Module* module) {
    AcApDocument* current = acDocManager->curDocument();
    for (AcApDocument* doc : documents()) {
        acDocManager->setCurDocument(doc);
        dispatch(module, AcRx::kLoadDwgMsg, {});
    }
    if (current) acDocManager->setCurDocument(current);
}

void forgetFunctionsOf(Module* module) {
    AcApDocument* current = acDocManager->curDocument();
    for (AcApDocument* doc : documents()) {
        auto& fns = static_cast<HostDocument*>(doc)->functions;
        // erase returns the next iterator, so erasing while walking skips no entry.
        for (auto it = fns.begin(); it != fns.end();)
            it = it->second.module == module ? fns.erase(it) : std::next(it);
    }
    if (current) acDocManager->setCurDocument(current);
}

// ARGS are given up once they are a chain: a long list is not held twice
// while the function runs.
Invocation invoke(Module* module, int code, std::vector<LispValue> args) {
    Invocation out;
    const OwnedChain chain(toArgumentChain(args));
    args = {};
    dispatch(module, AcRx::kInvkSubrMsg, {nullptr, code, chain.get(), &out});
    return out;
}

}  // namespace

int& defunsBeforeFailure() {
    static int n = -1;
    return n;
}

std::vector<CallContext>& callStack() {
    static std::vector<CallContext> s;
    return s;
}

AcRxDynamicLinker* hostDynamicLinker() {
    static HostDynamicLinker linker;
    return &linker;
}

void broadcastToModules(AcRx::AppMsgCode msg) {
    for (auto& m : modules()) dispatch(m.get(), msg, {});
}

// Fails without loading when the same path is already loaded, the library cannot be opened, either
// entry symbol is missing, the interface version differs, or init does not return kRetOK. ERROR
// then holds the reason.
Module* loadModule(const std::string& path, std::wstring& error) {
    for (auto& m : modules())
        if (m->path == path) {
            error = L"the application is already loaded: " + fromUtf8(path);
            return nullptr;
        }
    // A bare file name is a file in the current folder, not a library to
    // look for along the loader's search path.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every undefined symbol now, so a library needing one the host lacks fails
    // here rather than at a later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = L"cannot load " + fromUtf8(path) + L": " + fromUtf8(why ? why : "unknown error");
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, "acrxEntryPoint"));
    auto version = reinterpret_cast<ApiVersion>(dlsym(handle, "acrxGetApiVersion"));
    if (!entry || !version) {
        dlclose(handle);
        error = fromUtf8(path) + L" is not an application: it lacks acrxEntryPoint or acrxGetApiVersion";
        return nullptr;
    }
    if (version() != kApiVersion) {
        dlclose(handle);
        error = fromUtf8(path) + L" was built for interface version " + std::to_wstring(version()) +
                L", the host speaks " + std::to_wstring(kApiVersion);
        return nullptr;
    }
    auto module = std::make_unique<Module>();
    module->path = path;
    // find_last_of gives npos for a path without '/', and npos + 1 wraps to 0. So "app.arx" names
    // itself, while "lib/app.arx" gives "app.arx".
    module->name = fromUtf8(path.substr(path.find_last_of('/') + 1));
    module->handle = handle;
    module->entry = entry;
    Module* m = module.get();
    modules().push_back(std::move(module));
    if (dispatch(m, AcRx::kInitAppMsg, {}) != AcRx::kRetOK) {
        error = L"the application " + m->name + L" refused to initialise";
        // The module is already in modules(), so unloadModule sends it the unload message too and
        // removes it.
        unloadModule(m);
        return nullptr;
    }
    sendLoadDrawingToEveryDocument(m);
    return m;
}

bool unloadModule(Module* module) {
    auto it = std::find_if(modules().begin(), modules().end(), [module](const auto& m) { return m.get() == module; });
    if (it == modules().end()) return false;
    dispatch(module, AcRx::kUnloadAppMsg, {});
    forgetFunctionsOf(module);
    // The handle is saved because erasing destroys the Module. dlclose comes last so the module's
    // code stays mapped through its unload message.
    void* handle = module->handle;
    modules().erase(std::find_if(modules().begin(), modules().end(), [module](const auto& m) { return m.get() == module; }));
    dlclose(handle);
    return true;
}

std::vector<Module*> loadedModules() {
    std::vector<Module*> out;
    for (auto& m : modules()) out.push_back(m.get());
    return out;
}

AcRx::AppRetCode sendMessage(Module* module, AcRx::AppMsgCode msg) { return dispatch(module, msg, {}); }
const std::vector<std::wstring>& linkerLoadRequests() { return loadRequests(); }
// Clears only the recorded load requests; loaded modules stay.
void resetModuleRecords() { loadRequests().clear(); }
void failDefun(int definitionsBefore) { defunsBeforeFailure() = definitionsBefore; }
bool isModuleUnlocked(const Module* module) { return module->unlocked; }
bool isModuleMDIAware(const Module* module) { return module->mdiAware; }

bool invokeLispFunction(const std::wstring& name, std::vector<LispValue> args, Invocation& out) {
    HostDocument* doc = currentDocument();
    if (!doc) return false;
    // Names are stored upper-cased, so lookup ignores case. False means there is no current
    // document or no such function, and OUT is then left unchanged.
    auto it = doc->functions.find(upperName(name.c_str()));
    if (it == doc->functions.end()) return false;
    out = invoke(it->second.module, it->second.code, std::move(args));
    return true;
}

Invocation invokeWithCode(Module* module, int code, std::vector<LispValue> args) {
    return invoke(module, code, std::move(args));
}

// Returns -1 when there is no current document or no function of that name.
int definedFunctionCode(const std::wstring& name) {
    HostDocument* doc = currentDocument();
    if (!doc) return -1;
    auto it = doc->functions.find(upperName(name.c_str()));
    return it == doc->functions.end() ? -1 : it->second.code;
}

std::vector<std::wstring> definedFunctions() {
    std::vector<std::wstring> out;
    if (HostDocument* doc = currentDocument())
        for (auto& [name, def] : doc->functions) out.push_back(name);
    return out;
}

}  // namespace cadhost
