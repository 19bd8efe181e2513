#pragma once
// Runs a toolkit routine's body so that no exception leaves the routine: an
// exception gives ON_ERROR instead.
#include <utility>

template <class R, class F>
R Guarded(R onError, F&& body) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        return onError;
    }
}
