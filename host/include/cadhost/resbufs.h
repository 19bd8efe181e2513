#pragma once
// The host's own helpers on result buffers, not platform calls: the kind of
// value a result type or DXF group code holds, deep copies, and chains built
// from an argument list.
#include <cstdarg>

#include "lisp/resbuf.h"

namespace cadhost {

enum class RbValueKind { None, Real, Point, Short, Long, Int64, String, Name, Binary, Handle };
RbValueKind valueKind(int restype);

// A deep copy of one item (next is null) and of a whole chain.
resbuf* copyRb(const resbuf* rb);
resbuf* copyChain(const resbuf* rb);
// The chain acutBuildList builds, from its arguments after RESTYPE.
resbuf* buildListV(int restype, va_list ap);

}  // namespace cadhost
