#pragma once
// AutoLISP values as the host's reader, evaluator and printer see them, and
// their conversion to and from result-buffer chains.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lisp/resbuf.h"

namespace cadhost {

// How deeply lists may nest, in text, in lists built by evaluation and in
// result chains: deeper ones are refused rather than read, copied or printed
// by a recursion that could exhaust the stack.
constexpr int kMaxLispDepth = 256;

struct LispValue {
    enum class Kind { Nil, T, Int, Real, String, Symbol, Ename, PickSet, List };
    Kind kind = Kind::Nil;
    Adesk::Int32 integer = 0;
    double real = 0.0;
    std::wstring text;           // string contents or symbol name (upper case)
    Adesk::LongPtr name[2] = {0, 0};
    std::vector<LispValue> items;            // list elements
    std::shared_ptr<LispValue> dottedTail;   // (a b . c): c

    static LispValue nil() { return {}; }
    static LispValue t() { LispValue v; v.kind = Kind::T; return v; }
    static LispValue fromInt(Adesk::Int32 i) { LispValue v; v.kind = Kind::Int; v.integer = i; return v; }
    static LispValue fromReal(double r) { LispValue v; v.kind = Kind::Real; v.real = r; return v; }
    static LispValue fromString(std::wstring s) { LispValue v; v.kind = Kind::String; v.text = std::move(s); return v; }
    static LispValue symbol(std::wstring s);
    static LispValue list(std::vector<LispValue> items);
    static LispValue point(double x, double y);
    static LispValue point(double x, double y, double z);

    bool isNil() const { return kind == Kind::Nil; }
    // A list of exactly two or three reals: passed to functions as a point.
    bool isPoint() const;
};

// How deeply V's lists nest: 0 for an atom, 1 for a list of atoms.
int lispDepth(const LispValue& v);

bool operator==(const LispValue& a, const LispValue& b);
inline bool operator!=(const LispValue& a, const LispValue& b) { return !(a == b); }

// Arguments of a call: each value in turn, lists as RTLB ... RTLE (points as
// RTPOINT or RT3DPOINT, dotted pairs with RTDOTE), integers that fit 16 bits
// as RTSHORT and larger ones as RTLONG. The caller releases the chain.
resbuf* toArgumentChain(const std::vector<LispValue>& args);
// What a function answered with acedRetList or acedRetVal. A chain of several
// items is a list of them; malformed nesting gives nullopt.
std::optional<LispValue> fromResultChain(const resbuf* chain);

}  // namespace cadhost
