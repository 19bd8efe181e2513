/*
 * Implements the C entry points that a loaded module uses to define functions and return values to
 * the list evaluator. Each works on the innermost entry of the shared call stack: acedDefun and
 * acedUndef edit the current document's function table, acedGetFunCode and acedGetArgs read the
 * call being answered, and each acedRet function builds a result chain and passes it to answer.
 * answer converts the chain into a LispValue stored on that call's Invocation, and outside a call
 * with an Invocation the return functions give RTERROR.
 */
#include "lisp/lispapi.h"

#include "ap/hostdocument.h"
#include "base/wformat.h"
#include "cadhost/lispvalue.h"
#include "cadhost/resbufs.h"
#include "lisp/ownedchain.h"
#include "rx/callcontext.h"

using cadhost::callStack;
using cadhost::Invocation;

namespace {

// Innermost call, or null when the stack is empty.
cadhost::CallContext* currentCall() { return callStack().empty() ? nullptr : &callStack().back(); }

// The invocation being answered, or null outside an AutoLISP call.
Invocation* answerSlot() {
    cadhost::CallContext* c = currentCall();
    return c ? c->out : nullptr;
}

// Each return overwrites the previous answer but is counted in answers, so the last return wins. A
// chain that fromResultChain cannot read sets malformed, which eval reports as a malformed list
// error.
int answer(Invocation::Answer kind, const resbuf* chain = nullptr) {
    Invocation* out = answerSlot();
    if (!out) return RTERROR;
    out->answer = kind;
    ++out->answers;
    out->value = {};
    out->malformed = false;
    if (kind == Invocation::Answer::Value) {
        auto v = cadhost::fromResultChain(chain);
        if (v) out->value = std::move(*v);
        else out->malformed = true;
    }
    return RTNORM;
}

// Wraps the freshly built rb in an OwnedChain while it is converted into the answer.
int answerItem(resbuf* rb) {
    const cadhost::OwnedChain item(rb);
    return answer(Invocation::Answer::Value, item.get());
}

}  // namespace

// Needs an active call from a module, a document and a non-empty name; the name is stored
// upper-cased, so a later definition replaces an earlier one even from another module. A
// non-negative defunsBeforeFailure counts down once per call, and the call that finds it at zero
// fails: at 1 the first defun succeeds and the second fails, and later ones succeed.
int acedDefun(const ACHAR* name, int code) {
    cadhost::CallContext* c = currentCall();
    cadhost::HostDocument* doc = cadhost::currentDocument();
    if (!c || !c->module || !doc || !name || !*name) return RTERROR;
    int& before = cadhost::defunsBeforeFailure();
    if (before >= 0 && before-- == 0) return RTERROR;
    doc->functions[cadhost::upperName(name)] = {c->module, code};
    return RTNORM;
}

// Removes a definition only if it belongs to the calling module with the same code; anything else,
// including an unknown name, is RTERROR.
int acedUndef(const ACHAR* name, int code) {
    cadhost::CallContext* c = currentCall();
    cadhost::HostDocument* doc = cadhost::currentDocument();
    if (!c || !doc || !name) return RTERROR;
    auto it = doc->functions.find(cadhost::upperName(name));
    if (it == doc->functions.end() || it->second.module != c->module || it->second.code != code) return RTERROR;
    doc->functions.erase(it);
    return RTNORM;
}

// Valid only while an Invocation is being answered.
int acedGetFunCode() {
    cadhost::CallContext* c = currentCall();
    return c && c->out ? c->code : RTERROR;
}

resbuf* acedGetArgs() {
    cadhost::CallContext* c = currentCall();
    return c && c->out ? c->args : nullptr;
}

namespace {

// Whether the chain is one list from its first RTLB to its last RTLE.
bool isOneList(const resbuf* rb) {
    // Rejects an unbalanced chain and one whose first list closes before its end, such as RTLB a
    // RTLE followed by more items.
    if (rb->restype != RTLB) return false;
    int depth = 0;
    for (; rb; rb = rb->rbnext) {
        if (rb->restype == RTLB) ++depth;
        else if (rb->restype == RTLE && --depth == 0) return rb->rbnext == nullptr;
    }
    return false;
}

}  // namespace

int acedRetList(const resbuf* rb) {
    if (!rb) return answer(Invocation::Answer::Nil);
    // A chain that is one list answers that list; any other chain is a list
    // of its items.
    if (isOneList(rb)) return answer(Invocation::Answer::Value, rb);
    // Example: a chain 1 2 becomes RTLB 1 2 RTLE and answers (1 2); the caller's const chain is
    // left as it is and a copy is wrapped.
    resbuf* list = acutNewRb(RTLB);
    resbuf* tail = list;
    tail->rbnext = cadhost::copyChain(rb);
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = acutNewRb(RTLE);
    return answerItem(list);
}

int acedRetInt(int value) {
    resbuf* rb = acutNewRb(RTSHORT);
    // Stored as a 16-bit RTSHORT.
    rb->resval.rint = static_cast<short>(value);
    return answerItem(rb);
}

int acedRetReal(ads_real value) {
    resbuf* rb = acutNewRb(RTREAL);
    rb->resval.rreal = value;
    return answerItem(rb);
}

int acedRetPoint(const ads_point pt) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = pt[i];
    return answerItem(rb);
}

int acedRetStr(const ACHAR* s) {
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = acutNewString(s);
    return answerItem(rb);
}

int acedRetName(const ads_name name, int type) {
    // Only entity and selection-set types are accepted.
    if (type != RTENAME && type != RTPICKS) return RTERROR;
    resbuf* rb = acutNewRb(type);
    rb->resval.rlname[0] = name[0];
    rb->resval.rlname[1] = name[1];
    return answerItem(rb);
}

int acedRetNil() { return answer(Invocation::Answer::Nil); }
int acedRetT() { return answer(Invocation::Answer::T); }
// Makes the evaluator report no value instead of nil.
int acedRetVoid() { return answer(Invocation::Answer::Void); }
