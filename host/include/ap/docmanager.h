#pragma once
// The document manager, its reactors and the per-document data template.
#include <map>

#include "ap/document.h"
#include "base/errorstatus.h"
#include "base/wintypes.h"

class AcApDocManagerReactor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcApDocManagerReactor)
    virtual void documentCreated(AcApDocument*) {}
    virtual void documentToBeDestroyed(AcApDocument*) {}
    virtual void documentActivated(AcApDocument*) {}
    virtual void documentBecameCurrent(AcApDocument*) {}
};

class AcApDocManager : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcApDocManager)
    virtual AcApDocument* curDocument() const = 0;
    virtual void addReactor(AcApDocManagerReactor* reactor) = 0;
    virtual void removeReactor(AcApDocManagerReactor* reactor) = 0;
    virtual Acad::ErrorStatus setCurDocument(AcApDocument* doc) = 0;
    // Queues TEXT to run, as typed, once the current command has ended.
    virtual Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const ACHAR* text, bool activate = true,
                                                  bool wrapUpInactiveDoc = false, bool echoString = true) = 0;
    // The resource-handle stack: dialogs take their templates from the
    // resources whose handle was pushed last.
    virtual void pushResourceHandle(HINSTANCE handle);
    virtual void popResourceHandle();
};

// The document manager.
AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

// Keeps one T per open document, made on first use and dropped when the
// document is about to be destroyed.
template <class T>
class AcApDataManager : public AcApDocManagerReactor {
public:
    AcApDataManager() {
        if (acDocManager) acDocManager->addReactor(this);
    }
    ~AcApDataManager() override {
        if (acDocManager) acDocManager->removeReactor(this);
    }
    AcApDataManager(const AcApDataManager&) = delete;
    AcApDataManager& operator=(const AcApDataManager&) = delete;

    T& docData() { return docData(acDocManager->curDocument()); }
    T& docData(AcApDocument* doc) { return data_[doc]; }

    void documentToBeDestroyed(AcApDocument* doc) override { data_.erase(doc); }

private:
    std::map<AcApDocument*, T> data_;
};
