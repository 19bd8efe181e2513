/*
 * Allocates, copies, frees and builds result-buffer chains in C heap memory. valueKind maps a
 * restype to the union member it carries, and that one classification decides which nodes own heap
 * memory: String and Handle kinds own a wide string, and Binary kinds own a byte buffer. acutNewRb
 * zero-fills each node, so owned pointers start null and acutRelRb can free a node whose value was
 * never set.
 */
#include "lisp/resbuf.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "cadhost/resbufs.h"

// The switch matches named codes first. Other values are classified by numeric range, checked in
// order, and the first match wins. Example: 40, if the switch does not match it, misses the
// Handle, Binary, String and Point ranges and falls in 38..59, so it is Real. -1 and -2 are Name
// and -4 is String. Any other value below 0, or from 5000 up, is None.
cadhost::RbValueKind cadhost::valueKind(int t) {
    switch (t) {
        case RTREAL: case RTANG: case RTORINT: return RbValueKind::Real;
        case RTPOINT: case RT3DPOINT: return RbValueKind::Point;
        case RTSHORT: return RbValueKind::Short;
        case RTLONG: return RbValueKind::Long;
        case RTSTR: case RTDXF0: return RbValueKind::String;
        case RTENAME: case RTPICKS: return RbValueKind::Name;
        default: break;
    }
    if (t == -1 || t == -2) return RbValueKind::Name;
    if (t == -4) return RbValueKind::String;
    if (t < 0 || t >= 5000) return RbValueKind::None;
    if (t == 105 || (t >= 320 && t <= 369) || (t >= 390 && t <= 399) || t == 480 || t == 481 || t == 1005)
        return RbValueKind::Handle;
    if ((t >= 310 && t <= 319) || t == 1004) return RbValueKind::Binary;
    if (t <= 9 || (t >= 100 && t <= 102) || (t >= 300 && t <= 309) || (t >= 410 && t <= 419) ||
        (t >= 430 && t <= 439) || (t >= 470 && t <= 479) || t == 999 || (t >= 1000 && t <= 1009))
        return RbValueKind::String;
    if ((t >= 10 && t <= 17) || (t >= 110 && t <= 119) || (t >= 210 && t <= 219) || (t >= 1010 && t <= 1013))
        return RbValueKind::Point;
    if ((t >= 38 && t <= 59) || (t >= 140 && t <= 149) || (t >= 220 && t <= 239) || (t >= 460 && t <= 469) ||
        (t >= 1040 && t <= 1042))
        return RbValueKind::Real;
    if ((t >= 60 && t <= 79) || (t >= 170 && t <= 179) || (t >= 270 && t <= 299) || (t >= 370 && t <= 389) ||
        (t >= 400 && t <= 409) || (t >= 1060 && t <= 1070))
        return RbValueKind::Short;
    if ((t >= 90 && t <= 99) || (t >= 420 && t <= 429) || (t >= 440 && t <= 459) || t == 1071) return RbValueKind::Long;
    if (t >= 160 && t <= 169) return RbValueKind::Int64;
    return RbValueKind::None;
}

namespace {
// True for the kinds whose rstring points at a string the node owns and acutRelRb must free.
bool ownsString(int t) {
    cadhost::RbValueKind k = cadhost::valueKind(t);
    return k == cadhost::RbValueKind::String || k == cadhost::RbValueKind::Handle;
}
}  // namespace

// A null TEXT yields an empty string. The copy includes the terminator and is released with
// std::free.
ACHAR* acutNewString(const ACHAR* text) {
    if (!text) text = L"";
    size_t n = std::wcslen(text) + 1;
    auto* s = static_cast<ACHAR*>(std::malloc(n * sizeof(ACHAR)));
    if (s) std::wmemcpy(s, text, n);
    return s;
}

void acutDelString(ACHAR*& text) {
    std::free(text);
    text = nullptr;
}

resbuf* acutNewRb(int restype) {
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    if (rb) rb->restype = static_cast<short>(restype);
    return rb;
}

// Releases every node from RB to the chain's end, together with the buffers they own. Returns
// RTNORM even for a null RB.
int acutRelRb(resbuf* rb) {
    while (rb) {
        resbuf* next = rb->rbnext;
        if (ownsString(rb->restype)) std::free(rb->resval.rstring);
        else if (cadhost::valueKind(rb->restype) == cadhost::RbValueKind::Binary) std::free(rb->resval.rbinary.buf);
        std::free(rb);
        rb = next;
    }
    return RTNORM;
}

resbuf* cadhost::copyRb(const resbuf* src) {
    if (!src) return nullptr;
    resbuf* rb = acutNewRb(src->restype);
    if (!rb) return nullptr;
    // The union is copied whole first, then owned pointers are replaced with fresh copies, so the
    // two chains never share a buffer.
    rb->resval = src->resval;
    if (ownsString(src->restype)) {
        rb->resval.rstring = src->resval.rstring ? acutNewString(src->resval.rstring) : nullptr;
    } else if (valueKind(src->restype) == RbValueKind::Binary) {
        // Only the buffer is reallocated; clen comes from the union copy. A source with clen 0 or
        // a null buf gives a copy with a null buf.
        short n = src->resval.rbinary.clen;
        rb->resval.rbinary.buf = nullptr;
        if (n > 0 && src->resval.rbinary.buf) {
            rb->resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<size_t>(n)));
            if (rb->resval.rbinary.buf) std::memcpy(rb->resval.rbinary.buf, src->resval.rbinary.buf, static_cast<size_t>(n));
        }
    }
    return rb;
}

resbuf* cadhost::copyChain(const resbuf* src) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (; src; src = src->rbnext) {
        *tail = copyRb(src);
        // A failed copy releases the nodes copied so far, so the caller gets null rather than a
        // partial chain.
        if (!*tail) { acutRelRb(head); return nullptr; }
        tail = &(*tail)->rbnext;
    }
    return head;
}

resbuf* acutBuildList(int restype, ...) {
    va_list ap;
    va_start(ap, restype);
    resbuf* head = cadhost::buildListV(restype, ap);
    va_end(ap);
    return head;
}

resbuf* cadhost::buildListV(int restype, va_list ap) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    // Arguments are read as type, value, type, value, up to a type of 0 or RTNONE. Kinds without a
    // value consume no argument. Example: (RTSTR, L"a", RTSHORT, 3, 0) gives two nodes.
    for (int t = restype; t != 0 && t != RTNONE; t = va_arg(ap, int)) {
        resbuf* rb = acutNewRb(t);
        if (!rb) { acutRelRb(head); head = nullptr; break; }
        switch (valueKind(t)) {
            case RbValueKind::Real: rb->resval.rreal = va_arg(ap, double); break;
            case RbValueKind::Point: {
                const ads_real* p = va_arg(ap, const ads_real*);
                if (p) {
                    rb->resval.rpoint[0] = p[0];
                    rb->resval.rpoint[1] = p[1];
                    // A 2D point reads only two reals from the caller's array, so its third
                    // coordinate is set to 0 instead of being read.
                    rb->resval.rpoint[2] = t == RTPOINT ? 0.0 : p[2];
                }
                break;
            }
            // short values are promoted to int when passed through varargs, so they are read as
            // int and narrowed.
            case RbValueKind::Short: rb->resval.rint = static_cast<short>(va_arg(ap, int)); break;
            case RbValueKind::Long: rb->resval.rlong = va_arg(ap, Adesk::Int32); break;
            case RbValueKind::Int64: rb->resval.mnInt64 = va_arg(ap, Adesk::Int64); break;
            case RbValueKind::String:
            case RbValueKind::Handle: rb->resval.rstring = acutNewString(va_arg(ap, const ACHAR*)); break;
            case RbValueKind::Name: {
                const Adesk::LongPtr* n = va_arg(ap, const Adesk::LongPtr*);
                if (n) { rb->resval.rlname[0] = n[0]; rb->resval.rlname[1] = n[1]; }
                break;
            }
            case RbValueKind::Binary: {
                const auto* b = va_arg(ap, const ads_u_val::ads_binary*);
                rb->resval.rbinary.clen = 0;
                rb->resval.rbinary.buf = nullptr;
                if (b && b->clen > 0 && b->buf) {
                    rb->resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<size_t>(b->clen)));
                    if (rb->resval.rbinary.buf) {
                        std::memcpy(rb->resval.rbinary.buf, b->buf, static_cast<size_t>(b->clen));
                        rb->resval.rbinary.clen = b->clen;
                    }
                }
                break;
            }
            case RbValueKind::None: break;  // RTLB, RTLE, RTDOTE, RTNIL, RTT, RTVOID carry no value
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    return head;
}
