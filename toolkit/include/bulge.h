#pragma once
// IBulge<T>: a line-string class T with real arc segments: one stored bulge
// per vertex (the bulge of the segment that begins there, as on a lightweight
// polyline), kept in step with the vertices through every editing operation.
#include <algorithm>
#include <cmath>

#include "linestring.h"

template <class T>
class IBulge : public T {
public:
    IBulge() = default;
    IBulge(const IBulge& other) = default;

    int InsertVertexAt(int index, const AcGePoint2d& point) override {
        const int at = T::InsertVertexAt(index, point);
        bulges.insertAt(index, 0.0);
        return at;
    }
    int RemoveVertexAt(int index) override {
        if (index >= 0 && index < bulges.length()) bulges.removeAt(index);
        return T::RemoveVertexAt(index);
    }
    void Reset() override {
        T::Reset();
        bulges.removeAll();
    }
    Acad::ErrorStatus SetBulgeAt(int index, double bulge) override {
        if (index < 0 || index >= bulges.length()) return Acad::eInvalidIndex;
        bulges[index] = bulge;
        return Acad::eOk;
    }
    double GetBulgeAt(int index) const override {
        return index >= 0 && index < bulges.length() ? bulges[index] : 0.0;
    }
    IBulge* Copy() const override { return new IBulge(*this); }
    IBulge* CopyVertices(int first, int count) const override { return new IBulge(*this, first, count); }
    // Each arc stays on its segment, walked the other way.
    IBulge& Reverse() override {
        T::Reverse();
        const int n = bulges.length();
        if (n >= 2) std::reverse(bulges.begin(), bulges.begin() + (n - 1));
        for (double& b : bulges) b = b == 0.0 ? 0.0 : -b;  // no -0.0 for a straight segment
        return *this;
    }
    // An arc is cut at the parameter's fraction of its sweep.
    int InsertVertexAtParam(double param) override {
        const int i = T::InsertVertexAtParam(param);
        if (i <= 0) return i;
        const double quarterSweep = std::atan(bulges[i - 1]);
        const double f = param - (i - 1);
        bulges[i - 1] = std::tan(f * quarterSweep);
        bulges[i] = std::tan((1.0 - f) * quarterSweep);
        return i;
    }
    void RotateStart(int index) override {
        T::RotateStart(index);
        if (index != 0) std::rotate(bulges.begin(), bulges.begin() + index, bulges.end());
    }
    // Every bulge 0.
    void SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) override {
        T::SetPoints(first, last);
        bulges.setLogicalLength(this->VertexCount());
        std::fill(bulges.begin(), bulges.end(), 0.0);
    }
    // T's Append with flags 0; the other line string's arcs come with its
    // vertices when it is an IBulge<T>.
    Acad::ErrorStatus AppendWithBulges(const GxLineString& other, const AcGeTol& tol = AcGeContext::gTol) {
        const Acad::ErrorStatus es = T::Append(other, tol, 0);
        const auto* arcs = dynamic_cast<const IBulge*>(&other);
        if (es != Acad::eOk || !arcs) return es;
        const int k = other.VertexCount(), n = this->VertexCount();
        for (int j = 0; j < k; ++j) bulges[n - k + j] = arcs->GetBulgeAt(j);
        return Acad::eOk;
    }

protected:
    // CopyVertices's copy, with the vertices' bulges.
    IBulge(const IBulge& other, int first, int count)
        : T(other, first, count), bulges(SubArray(other.bulges, first, count)) {}

private:
    AcGeDoubleArray bulges;
};
