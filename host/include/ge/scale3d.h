#pragma once
// AcGeScale3d: scale factors along the three axes, as a block reference keeps them.
#include "ge/matrix3d.h"

class AcGeScale3d {
public:
    AcGeScale3d() = default;
    explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    AcGeScale3d(double xFactor, double yFactor, double zFactor) : sx(xFactor), sy(yFactor), sz(zFactor) {}

    bool operator==(const AcGeScale3d& other) const { return sx == other.sx && sy == other.sy && sz == other.sz; }
    bool operator!=(const AcGeScale3d& other) const { return !(*this == other); }
    double operator[](unsigned int i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
    // The matrix scaling by the factors about the origin.
    void getMatrix(AcGeMatrix3d& mat) const {
        mat = AcGeMatrix3d();
        mat.entry[0][0] = sx;
        mat.entry[1][1] = sy;
        mat.entry[2][2] = sz;
    }

    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
};
