#pragma once
// ExactCrossing: where two straight segments given by double coordinates
// share a point, decided in rational arithmetic, the reference the
// floating-point geometry is held to.
#include <boost/multiprecision/cpp_int.hpp>

#include "ge/point2d.h"

namespace exactcrossing {

using Rational = boost::multiprecision::cpp_rational;

// (a - o) x (b - o), exactly.
inline Rational Cross(const AcGePoint2d& o, const AcGePoint2d& a, const AcGePoint2d& b) {
    return (Rational(a.x) - Rational(o.x)) * (Rational(b.y) - Rational(o.y)) -
           (Rational(a.y) - Rational(o.y)) * (Rational(b.x) - Rational(o.x));
}

}  // namespace exactcrossing

// Whether the closed segments PQ and RS share exactly one point, and AT that
// point rounded to doubles; collinear segments answer false.
inline bool ExactCrossing(const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r, const AcGePoint2d& s,
                          AcGePoint2d& at) {
    using exactcrossing::Cross;
    using exactcrossing::Rational;
    const Rational cr = Cross(p, q, r), cs = Cross(p, q, s), cp = Cross(r, s, p), cq = Cross(r, s, q);
    if (cr.sign() == 0 && cs.sign() == 0) return false;
    if (cr.sign() * cs.sign() > 0 || cp.sign() * cq.sign() > 0) return false;
    const Rational u = cp / (cp - cq);
    at.x = static_cast<double>(Rational(p.x) + u * (Rational(q.x) - Rational(p.x)));
    at.y = static_cast<double>(Rational(p.y) + u * (Rational(q.y) - Rational(p.y)));
    return true;
}
