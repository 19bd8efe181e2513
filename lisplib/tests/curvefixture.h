#pragma once
// A drawing with one curve of every kind, each named by an AutoLISP variable,
// and the function library loaded: the fixture of the curve function tests.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/transcript.h"
#include "db/adsname.h"
#include "db/circle.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"
#include "ge/vector2d.h"
#include "drawingsession.h"
#include "loadedmodule.h"
#include "nearpoint.h"

inline constexpr double kTol = 1e-6;

// Where a drawing's curves are tested: near the origin, at survey
// coordinates, and far past the far-origin guard.
inline const AcGeVector2d kPlaces[] = {{0, 0}, {500000, 3400000}, {5e8, 3.4e9}};

inline AcGePoint3dArray Points3d(std::initializer_list<AcGePoint3d> list) {
    AcGePoint3dArray out;
    for (const AcGePoint3d& p : list) out.append(p);
    return out;
}

// The quadratic spline's length, by Simpson's rule on its Bezier form.
inline double QuadraticLength(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2) {
    auto speed = [&](double t) { return (2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1)).length(); };
    const int n = 2000;
    double sum = speed(0) + speed(1);
    for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * speed(static_cast<double>(i) / n);
    return sum / (3.0 * n);
}

class CurveFunctions : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        ASSERT_NE(LoadedModule(AMBREL_PATH), nullptr);
        // Every kind of curve, each under a variable of its own.
        name(L"LN", add(new AcDbLine({0, 0, 0}, {3, 4, 0})));
        name(L"ARC", add(new AcDbArc({10, 0, 0}, 2.0, 0.0, std::numbers::pi / 2)));
        name(L"CIR", add(new AcDbCircle({20, 0, 0}, AcGeVector3d::kZAxis, 1.0)));
        auto* lw = new AcDbPolyline;
        lw->addVertexAt(0, {0, 10}, 0.0, 0.5, 1.0);
        lw->addVertexAt(1, {4, 10}, 1.0, 1.0, 1.0);  // a half circle about (4, 12)
        lw->addVertexAt(2, {4, 14}, 0.0, 0.0, 0.0);
        lw->setElevation(5.0);
        name(L"LW", add(lw));
        name(L"P2D", add(new AcDb2dPolyline(AcDb::k2dSimplePoly, Points3d({{0, 20, 2}, {6, 20, 2}, {6, 28, 2}}), 2.0)));
        name(L"P3D", add(new AcDb3dPolyline(AcDb::k3dSimplePoly, Points3d({{0, 30, 0}, {3, 34, 12}}))));
        AcGeDoubleArray knots;
        for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
        name(L"SPL", add(new AcDbSpline(2, false, false, false, Points3d({{0, 40, 0}, {2, 44, 0}, {4, 40, 0}}), knots,
                                        AcGeDoubleArray())));
        cadhost::clearTranscript();
    }

    void name(const wchar_t* variable, AcDbObjectId id) {
        setEntityVariable(variable, id);
        ids.push_back(id);
    }

    static cadhost::LispValue eval(const std::wstring& form) {
        const cadhost::LispEvalResult r = cadhost::evalLispText(form);
        EXPECT_TRUE(r.ok) << std::string(form.begin(), form.end());
        return r.value;
    }

    // The entity a function answered, open for read (the caller closes it).
    template <class T>
    T* opened(const cadhost::LispValue& answer) {
        EXPECT_EQ(answer.kind, cadhost::LispValue::Kind::Ename);
        const ads_name n = {answer.name[0], answer.name[1]};
        AcDbObjectId id;
        T* object = nullptr;
        if (acdbGetObjectId(id, n) != Acad::eOk || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
            return nullptr;
        return object;
    }

    std::vector<AcDbObjectId> ids;
};

inline std::wstring Num(double v) {
    wchar_t text[40];
    std::swprintf(text, 40, L"%.17g", v);
    std::wstring out = text;
    if (out.find_first_of(L".e") == std::wstring::npos) out += L".0";
    return out;
}

// A quoted AutoLISP point.
inline std::wstring LispPoint(const AcGePoint3d& p) {
    return L"'(" + Num(p.x) + L" " + Num(p.y) + L" " + Num(p.z) + L")";
}

// An AutoLISP call and its answer, printed as AutoLISP prints it.
struct Call {
    const wchar_t* form;
    const wchar_t* answer;
};

// Evaluates each call's form and checks the answer printed.
inline void ExpectAnswers(std::initializer_list<Call> calls) {
    for (const Call& c : calls) {
        const cadhost::LispEvalResult r = cadhost::evalLispText(c.form);
        ASSERT_TRUE(r.ok) << std::string(c.form, c.form + std::wcslen(c.form));
        EXPECT_EQ(cadhost::printLisp(r.value), c.answer) << std::string(c.form, c.form + std::wcslen(c.form));
    }
}

inline double Real(const cadhost::LispValue& v) { return v.kind == cadhost::LispValue::Kind::Int ? v.integer : v.real; }

inline AcGePoint3d Point(const cadhost::LispValue& v) {
    if (v.kind != cadhost::LispValue::Kind::List || v.items.size() < 2) return AcGePoint3d(NAN, NAN, NAN);
    return {Real(v.items[0]), Real(v.items[1]), v.items.size() > 2 ? Real(v.items[2]) : 0.0};
}

inline ::testing::AssertionResult Near(const AcGePoint3d& actual, const AcGePoint3d& expected) {
    return Near(actual, expected, kTol);
}

