#pragma once
// The call being dispatched to a module: who is talking to the host and, for
// AutoLISP calls, what was asked and what is answered. The module loader
// keeps the stack; the AutoLISP bridge (lisp/lispapi.cpp) reads it.
#include <vector>

#include "cadhost/modules.h"
#include "lisp/resbuf.h"

namespace cadhost {

struct CallContext {
    Module* module = nullptr;
    int code = RTERROR;
    resbuf* args = nullptr;
    Invocation* out = nullptr;
};
std::vector<CallContext>& callStack();

// acedDefun calls left before the injected failure, or -1.
int& defunsBeforeFailure();

}  // namespace cadhost
