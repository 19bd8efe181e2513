/*
 * Builds and compares LispValue trees and converts them to and from resbuf chains. toArgumentChain
 * flattens a sequence of values into one chain through appendValue, which encodes lists between
 * RTLB and RTLE, dotted tails after RTDOTE, and lists of two or three reals as single point items.
 * fromResultChain walks a chain with readValue, which mirrors that encoding, turns DXF group items
 * into (code . value) pairs and stops past kMaxLispDepth nesting; several top-level items come
 * back as one list.
 */
#include "cadhost/lispvalue.h"

#include <algorithm>
#include <cwctype>

#include "cadhost/resbufs.h"

namespace cadhost {

// Symbols are upper-cased on creation, so foo and FOO make equal symbols.
LispValue LispValue::symbol(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    LispValue v;
    v.kind = Kind::Symbol;
    v.text = std::move(s);
    return v;
}

// An empty list is nil, never an empty List value.
LispValue LispValue::list(std::vector<LispValue> items) {
    if (items.empty()) return nil();
    LispValue v;
    v.kind = Kind::List;
    v.items = std::move(items);
    return v;
}

LispValue LispValue::point(double x, double y) { return list({fromReal(x), fromReal(y)}); }
LispValue LispValue::point(double x, double y, double z) { return list({fromReal(x), fromReal(y), fromReal(z)}); }

// A point is a proper list of exactly two or three reals; integers do not count, so (1 2) is not a
// point but (1.0 2.0) is.
bool LispValue::isPoint() const {
    if (kind != Kind::List || dottedTail || (items.size() != 2 && items.size() != 3)) return false;
    for (const auto& i : items)
        if (i.kind != Kind::Real) return false;
    return true;
}

// Atoms have depth 0 and a flat list 1; the dotted tail counts at the same level as the items.
// Example: ((1) 2) gives 2.
int lispDepth(const LispValue& v) {
    if (v.kind != LispValue::Kind::List) return 0;
    int deepest = v.dottedTail ? lispDepth(*v.dottedTail) : 0;
    for (const auto& item : v.items) deepest = std::max(deepest, lispDepth(item));
    return deepest + 1;
}

// Lists compare item by item, then their dotted tails must both be absent or equal; enames and
// selection sets compare both name words, and reals use exact equality.
bool operator==(const LispValue& a, const LispValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case LispValue::Kind::Nil:
        case LispValue::Kind::T: return true;
        case LispValue::Kind::Int: return a.integer == b.integer;
        case LispValue::Kind::Real: return a.real == b.real;
        case LispValue::Kind::String:
        case LispValue::Kind::Symbol: return a.text == b.text;
        case LispValue::Kind::Ename:
        case LispValue::Kind::PickSet: return a.name[0] == b.name[0] && a.name[1] == b.name[1];
        case LispValue::Kind::List:
            if (a.items != b.items) return false;
            if (!a.dottedTail || !b.dottedTail) return !a.dottedTail && !b.dottedTail;
            return *a.dottedTail == *b.dottedTail;
    }
    return false;
}

namespace {

// Links rb at tail and returns the address of its next pointer, where the following item goes.
resbuf** append(resbuf** tail, resbuf* rb) {
    *tail = rb;
    return &rb->rbnext;
}

// Ints from -32768 to 32767 go out as RTSHORT and wider ones as RTLONG; strings and symbols both
// become RTSTR, so the symbol kind is not kept. Example: (1.0 2.0) becomes one RTPOINT item, while
// (1 2) becomes RTLB, RTSHORT, RTSHORT, RTLE.
resbuf** appendValue(resbuf** tail, const LispValue& v) {
    using K = LispValue::Kind;
    resbuf* rb = nullptr;
    switch (v.kind) {
        case K::Nil: return append(tail, acutNewRb(RTNIL));
        case K::T: return append(tail, acutNewRb(RTT));
        case K::Int:
            if (v.integer >= -32768 && v.integer <= 32767) {
                rb = acutNewRb(RTSHORT);
                rb->resval.rint = static_cast<short>(v.integer);
            } else {
                rb = acutNewRb(RTLONG);
                rb->resval.rlong = v.integer;
            }
            return append(tail, rb);
        case K::Real:
            rb = acutNewRb(RTREAL);
            rb->resval.rreal = v.real;
            return append(tail, rb);
        case K::String:
        case K::Symbol:
            rb = acutNewRb(RTSTR);
            rb->resval.rstring = acutNewString(v.text.c_str());
            return append(tail, rb);
        case K::Ename:
        case K::PickSet:
            rb = acutNewRb(v.kind == K::Ename ? RTENAME : RTPICKS);
            rb->resval.rlname[0] = v.name[0];
            rb->resval.rlname[1] = v.name[1];
            return append(tail, rb);
        case K::List:
            if (v.isPoint()) {
                rb = acutNewRb(v.items.size() == 2 ? RTPOINT : RT3DPOINT);
                for (size_t i = 0; i < v.items.size(); ++i) rb->resval.rpoint[i] = v.items[i].real;
                return append(tail, rb);
            }
            tail = append(tail, acutNewRb(RTLB));
            for (const auto& item : v.items) tail = appendValue(tail, item);
            // (a . b) becomes RTLB a RTDOTE b RTLE.
            if (v.dottedTail) {
                tail = append(tail, acutNewRb(RTDOTE));
                tail = appendValue(tail, *v.dottedTail);
            }
            return append(tail, acutNewRb(RTLE));
    }
    return tail;
}

// Reads one value starting at RB; advances RB past it. False on malformed
// nesting.
bool readValue(const resbuf*& rb, LispValue& out, int depth = 0) {
    using K = LispValue::Kind;
    // depth counts nested RTLB levels; past kMaxLispDepth or at the end of the chain, reading
    // fails.
    if (!rb || depth > kMaxLispDepth) return false;
    const resbuf* item = rb;
    // RB moves past this item first, so the list case below starts at the item after RTLB.
    rb = rb->rbnext;
    switch (item->restype) {
        // Void and none items read as nil.
        case RTNIL: case RTVOID: case RTNONE: out = LispValue::nil(); return true;
        case RTT: out = LispValue::t(); return true;
        case RTSHORT: out = LispValue::fromInt(item->resval.rint); return true;
        case RTLONG: out = LispValue::fromInt(item->resval.rlong); return true;
        // Angles and orientations are read as plain reals.
        case RTREAL: case RTANG: case RTORINT: out = LispValue::fromReal(item->resval.rreal); return true;
        // A null string pointer reads as the empty string.
        case RTSTR: out = LispValue::fromString(item->resval.rstring ? item->resval.rstring : L""); return true;
        case RTPOINT: out = LispValue::point(item->resval.rpoint[0], item->resval.rpoint[1]); return true;
        case RT3DPOINT:
            out = LispValue::point(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
            return true;
        case RTENAME: case RTPICKS:
            out = {};
            out.kind = item->restype == RTENAME ? K::Ename : K::PickSet;
            out.name[0] = item->resval.rlname[0];
            out.name[1] = item->resval.rlname[1];
            return true;
        case RTLB: {
            std::vector<LispValue> items;
            std::shared_ptr<LispValue> dotted;
            for (;;) {
                if (!rb) return false;
                if (rb->restype == RTLE) { rb = rb->rbnext; break; }
                // A dot must follow at least one item and be followed by exactly one value and
                // then RTLE.
                if (rb->restype == RTDOTE) {
                    rb = rb->rbnext;
                    LispValue tailValue;
                    if (items.empty() || !readValue(rb, tailValue, depth + 1) || !rb || rb->restype != RTLE)
                        return false;
                    rb = rb->rbnext;
                    dotted = std::make_shared<LispValue>(std::move(tailValue));
                    break;
                }
                LispValue v;
                if (!readValue(rb, v, depth + 1)) return false;
                items.push_back(std::move(v));
            }
            out = LispValue::list(std::move(items));
            if (dotted && out.kind == K::List) out.dottedTail = dotted;
            return true;
        }
        // A stray list end or dot at item level is malformed.
        case RTLE: case RTDOTE: return false;
        default: break;
    }
    // A DXF group: (code . value)
    int code = item->restype == RTDXF0 ? 0 : item->restype;
    LispValue value;
    switch (valueKind(code)) {
        case RbValueKind::Real: value = LispValue::fromReal(item->resval.rreal); break;
        case RbValueKind::Point:
            value = LispValue::point(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
            break;
        case RbValueKind::Short: value = LispValue::fromInt(item->resval.rint); break;
        case RbValueKind::Long: value = LispValue::fromInt(item->resval.rlong); break;
        // 64-bit groups come back as reals.
        case RbValueKind::Int64: value = LispValue::fromReal(static_cast<double>(item->resval.mnInt64)); break;
        case RbValueKind::String:
        case RbValueKind::Handle:
            value = LispValue::fromString(item->resval.rstring ? item->resval.rstring : L"");
            break;
        case RbValueKind::Name:
            value.kind = K::Ename;
            value.name[0] = item->resval.rlname[0];
            value.name[1] = item->resval.rlname[1];
            break;
        case RbValueKind::Binary:
        // Binary and unknown groups leave value default-built in the pair.
        case RbValueKind::None: break;
    }
    if (value.kind == K::List) {  // a point group reads as (code x y z)
        value.items.insert(value.items.begin(), LispValue::fromInt(code));
        out = value;
    } else {
        // Every other group reads as a dotted pair: an RTDXF0 item with string LINE gives (0 .
        // "LINE").
        out = LispValue::list({LispValue::fromInt(code)});
        out.dottedTail = std::make_shared<LispValue>(value);
    }
    return true;
}

}  // namespace

// Values are appended one after another with no enclosing list; no arguments give a null chain.
resbuf* toArgumentChain(const std::vector<LispValue>& args) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (const auto& a : args) tail = appendValue(tail, a);
    return head;
}

// A null chain reads as nil; one item returns that value, several return a list of them, and any
// malformed item empties the whole result. Example: RTSHORT 1, RTSHORT 2 gives (1 2), and RTLB 1 2
// RTLE gives the same (1 2) as a single item.
std::optional<LispValue> fromResultChain(const resbuf* chain) {
    if (!chain) return LispValue::nil();
    std::vector<LispValue> items;
    const resbuf* rb = chain;
    while (rb) {
        LispValue v;
        if (!readValue(rb, v)) return std::nullopt;
        items.push_back(std::move(v));
    }
    if (items.size() == 1) return std::move(items.front());
    return LispValue::list(std::move(items));
}

}  // namespace cadhost
