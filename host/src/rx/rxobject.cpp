/*
 * Provides the root of the runtime class tree: a parentless AcRxClass created on first use.
 * isKindOf walks from an object's class up through its parents, and a class counts as derived from
 * itself.
 */
#include "rx/rxobject.h"

AcRxClass* AcRxObject::desc() {
    static AcRxClass cls(L"AcRxObject", nullptr);
    return &cls;
}
AcRxClass* AcRxObject::isA() const { return desc(); }

bool AcRxObject::isKindOf(const AcRxClass* cls) const {
    const AcRxClass* mine = isA();
    return mine && mine->isDerivedFrom(cls);
}

ACRX_DEFINE_MEMBERS(AcRxClass, AcRxObject)

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
    for (const AcRxClass* c = this; c; c = c->myParent())
        if (c == other) return true;
    return false;
}
