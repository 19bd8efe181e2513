#pragma once
// Documents: each open drawing with its database and its own state.
#include "rx/rxobject.h"

class AcDbDatabase;

class AcApDocument : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcApDocument)
    virtual const ACHAR* fileName() const = 0;
    virtual const ACHAR* docTitle() const = 0;
    virtual AcDbDatabase* database() const = 0;
};
