#pragma once
// The host's document: a drawing with its system variables, AutoLISP state and
// earlier views.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "ap/document.h"
#include "cadhost/lispvalue.h"
#include "cadhost/view.h"
#include "db/database.h"
#include "ed/sysvartable.h"

namespace cadhost {

struct Module;

struct LispDefinition {
    Module* module = nullptr;
    int code = 0;
};

class HostDocument : public AcApDocument {
public:
    explicit HostDocument(std::wstring title) : title_(std::move(title)) {}
    // A drawing read from FILENAME.
    HostDocument(std::wstring title, std::unique_ptr<AcDbDatabase> database, std::wstring fileName)
        : database_(std::move(database)), title_(std::move(title)), fileName_(std::move(fileName)) {}
    const ACHAR* fileName() const override { return fileName_.c_str(); }
    const ACHAR* docTitle() const override { return title_.c_str(); }
    AcDbDatabase* database() const override { return database_.get(); }

    std::map<std::wstring, LispDefinition> functions;  // by upper-case name
    std::map<std::wstring, LispValue> variables;       // by upper-case name
    SysVarTable sysvars;
    std::deque<ViewChange> earlierViews;               // for ZOOM Previous, the latest last

private:
    std::unique_ptr<AcDbDatabase> database_ = std::make_unique<AcDbDatabase>();
    std::wstring title_;
    std::wstring fileName_;
};

HostDocument* currentDocument();
// DOCUMENT becomes current, as a new drawing does.
AcApDocument* addDocument(std::unique_ptr<HostDocument> document);
// closeDocument; unless DESTROY, the document and its drawing are left in
// memory for the operating system to reclaim as the process ends.
void closeDocument(AcApDocument* doc, bool destroy);

}  // namespace cadhost
