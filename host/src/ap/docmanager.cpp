/*
 * Keeps the host's open documents, the current one and the document-manager reactors in one
 * manager that is never freed, reached through acDocManagerPtr and the cadhost functions below.
 * addDocument makes the new document current, tells reactors it was created and became current,
 * then broadcasts kLoadDwgMsg to modules. closeDocument makes the closing document current while
 * modules get kUnloadDwgMsg and reactors hear of it, then restores the previous current one or
 * falls back to the last opened. Reactor calls go through notify, which skips any reactor removed
 * during the notification.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "ap/hostdocument.h"
#include "ap/sessionresets.h"
#include "cadhost/documents.h"
#include "cadhost/modules.h"
#include "ed/hostcommand.h"
#include "rx/services.h"

ACRX_DEFINE_MEMBERS(AcApDocument, AcRxObject)
ACRX_DEFINE_MEMBERS(AcApDocManager, AcRxObject)
ACRX_DEFINE_MEMBERS(AcApDocManagerReactor, AcRxObject)

namespace cadhost {
namespace {

class HostDocManager : public AcApDocManager {
public:

    AcApDocument* curDocument() const override { return current; }

    void addReactor(AcApDocManagerReactor* r) override {
        // Null and duplicate reactors are ignored, so each reactor is told of each event once.
        if (r && std::find(reactors.begin(), reactors.end(), r) == reactors.end()) reactors.push_back(r);
    }
    void removeReactor(AcApDocManagerReactor* r) override {
        reactors.erase(std::remove(reactors.begin(), reactors.end(), r), reactors.end());
    }

    Acad::ErrorStatus setCurDocument(AcApDocument* doc) override {
        for (auto& d : docs)
            if (d.get() == doc) {
                current = d.get();
                return Acad::eOk;
            }
        return Acad::eInvalidInput;
    }

    Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const ACHAR* text, bool, bool, bool) override {
        // Only the current document accepts strings; the three flags are ignored, and the text
        // joins the host's command queue.
        if (!text || doc != current) return Acad::eInvalidInput;
        queueStringToExecute(text);
        return Acad::eOk;
    }

    // Reactors may remove themselves while being told: notify a snapshot.
    template <typename F>
    void notify(F f) {
        std::vector<AcApDocManagerReactor*> snapshot = reactors;
        for (auto* r : snapshot)
            if (std::find(reactors.begin(), reactors.end(), r) != reactors.end()) f(r);
    }

    std::vector<std::unique_ptr<HostDocument>> docs;
    HostDocument* current = nullptr;
    std::vector<AcApDocManagerReactor*> reactors;
    int nextNumber = 1;
};

// Never destroyed: the drawings it holds outlive every other static of the
// host, whatever order a program's exit takes them down in.
HostDocManager& manager() {
    static HostDocManager* m = new HostDocManager;
    return *m;
}

}  // namespace

HostDocument* currentDocument() { return manager().current; }

AcApDocument* newDocument() {
    auto& m = manager();
    // Titles count up from Drawing1; resetDocumentManager restarts the count, and closing a
    // document does not.
    return addDocument(std::make_unique<HostDocument>(L"Drawing" + std::to_wstring(m.nextNumber++)));
}

AcApDocument* addDocument(std::unique_ptr<HostDocument> document) {
    auto& m = manager();
    m.docs.push_back(std::move(document));
    HostDocument* doc = m.docs.back().get();
    m.current = doc;
    m.notify([doc](AcApDocManagerReactor* r) { r->documentCreated(doc); });
    m.notify([doc](AcApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
    broadcastToModules(AcRx::kLoadDwgMsg);
    return doc;
}

void closeDocument(AcApDocument* doc) { closeDocument(doc, true); }

void closeDocument(AcApDocument* doc, bool destroy) {
    auto& m = manager();
    auto it = std::find_if(m.docs.begin(), m.docs.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it == m.docs.end()) return;
    HostDocument* previous = m.current;
    m.current = it->get();
    broadcastToModules(AcRx::kUnloadDwgMsg);
    m.notify([doc](AcApDocManagerReactor* r) { r->documentToBeDestroyed(doc); });
    std::unique_ptr<HostDocument> dying = std::move(*it);
    m.docs.erase(it);
    // With documents A, B and C open and C current, closing C leaves B current, while closing A
    // keeps C current.
    m.current = previous != dying.get() ? previous : (m.docs.empty() ? nullptr : m.docs.back().get());
    if (m.current) m.notify([&m](AcApDocManagerReactor* r) { r->documentBecameCurrent(m.current); });
    // Without DESTROY the document is released rather than deleted, so it stays in memory after
    // leaving the list.
    if (!destroy) static_cast<void>(dying.release());
}

void activateDocument(AcApDocument* doc) {
    auto& m = manager();
    // An unknown document changes nothing and notifies no one.
    if (m.setCurDocument(doc) == Acad::eOk) {
        m.notify([doc](AcApDocManagerReactor* r) { r->documentActivated(doc); });
        m.notify([doc](AcApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
    }
}

void resetDocumentManager() {
    // Open documents are left alone here; endSession closes them before its resets run.
    manager().reactors.clear();
    manager().nextNumber = 1;
}

std::vector<AcApDocument*> documents() {
    std::vector<AcApDocument*> out;
    // In opening order; each pointer stays valid until its document is closed with DESTROY.
    for (auto& d : manager().docs) out.push_back(d.get());
    return out;
}

}  // namespace cadhost

AcApDocManager* acDocManagerPtr() {
    return &cadhost::manager();
}
