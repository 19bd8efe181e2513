#pragma once
// A result-buffer chain owned by the host's own code: released with
// acutRelRb when its owner goes.
#include <memory>

#include "lisp/resbuf.h"

namespace cadhost {
struct ReleaseChain {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
using OwnedChain = std::unique_ptr<resbuf, ReleaseChain>;
}  // namespace cadhost
