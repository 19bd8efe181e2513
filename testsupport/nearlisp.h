#pragma once
// NearLisp: whether two AutoLISP values are alike, their reals within a
// distance of each other (the printer shows six digits only, too few for
// survey coordinates); both are told when they are not.
#include <gtest/gtest.h>

#include <cmath>

#include "cadhost/lispvalue.h"
#include "cadhost/lisp.h"

inline bool AlikeLisp(const cadhost::LispValue& a, const cadhost::LispValue& b, double tol) {
    if (a.kind != b.kind || a.items.size() != b.items.size()) return false;
    if (a.kind == cadhost::LispValue::Kind::Real) return std::fabs(a.real - b.real) <= tol;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!AlikeLisp(a.items[i], b.items[i], tol)) return false;
    if (a.dottedTail || b.dottedTail) return a.dottedTail && b.dottedTail && AlikeLisp(*a.dottedTail, *b.dottedTail, tol);
    return a.kind == cadhost::LispValue::Kind::List || a == b;
}

inline ::testing::AssertionResult NearLisp(const cadhost::LispValue& actual, const cadhost::LispValue& expected,
                                           double tol) {
    if (AlikeLisp(actual, expected, tol)) return ::testing::AssertionSuccess();
    const std::wstring a = cadhost::printLisp(actual), e = cadhost::printLisp(expected);
    return ::testing::AssertionFailure() << std::string(a.begin(), a.end()) << " != " << std::string(e.begin(), e.end());
}
