#pragma once
// Runtime classes: every platform object knows its class, and classes form a
// single-inheritance tree that isKindOf and cast follow.
#include "base/adesk.h"

class AcRxClass;

class AcRxObject {
public:
    virtual ~AcRxObject() = default;
    static AcRxClass* desc();
    virtual AcRxClass* isA() const;
    bool isKindOf(const AcRxClass* cls) const;
    // A copy of the object, owned by the caller; null for objects that cannot be copied.
    virtual AcRxObject* clone() const { return nullptr; }
    static AcRxObject* cast(const AcRxObject* obj) { return const_cast<AcRxObject*>(obj); }
};

class AcRxClass : public AcRxObject {
public:
    AcRxClass(const ACHAR* name, AcRxClass* parent) : name_(name), parent_(parent) {}
    static AcRxClass* desc();
    AcRxClass* isA() const override;
    const ACHAR* name() const { return name_; }
    AcRxClass* myParent() const { return parent_; }
    bool isDerivedFrom(const AcRxClass* other) const;

private:
    const ACHAR* name_;
    AcRxClass* parent_;
};

// Declares desc(), isA() and cast() in a class body.
#define ACRX_DECLARE_MEMBERS(CLASS)                                                   \
    static AcRxClass* desc();                                                         \
    AcRxClass* isA() const override;                                                  \
    static CLASS* cast(const AcRxObject* obj) {                                       \
        return obj && obj->isKindOf(desc()) ? const_cast<CLASS*>(static_cast<const CLASS*>(obj)) : nullptr; \
    }

// Defines them in one source file, naming the parent class.
#define ACRX_DEFINE_MEMBERS(CLASS, PARENT)                                            \
    AcRxClass* CLASS::desc() {                                                        \
        static AcRxClass cls(L## #CLASS, PARENT::desc());                             \
        return &cls;                                                                  \
    }                                                                                 \
    AcRxClass* CLASS::isA() const { return desc(); }
