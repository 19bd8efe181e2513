/*
 * Holds a plane transformation as a 3x3 array of entries that starts as the identity. It offers
 * composition, inversion, comparison within tolerance, and builders for translation, rotation,
 * scaling, mirroring and changes of coordinate system. The setTo builders for translation,
 * rotation, scaling, mirroring and alignment each have a static twin that returns a new matrix.
 * The free operator* overloads at the end apply a matrix to a point or a vector.
 */
#pragma once
// AcGeMatrix2d: a 3x3 homogeneous transformation of the plane. Points are
// columns: the image of p is entry * (p.x, p.y, 1).
#include "ge/point2d.h"

class AcGeMatrix2d {
public:
    // Leaves entry at its initializer, so a default-constructed matrix is the identity.
    AcGeMatrix2d() = default;

    static const AcGeMatrix2d kIdentity;

    // Because points are columns, a product A * B acts on a point with B first and then A, so
    // swapping the factors changes the result whenever the two do not commute.
    AcGeMatrix2d operator*(const AcGeMatrix2d& mat) const;
    AcGeMatrix2d& operator*=(const AcGeMatrix2d& mat);
    // Equality goes through isEqualTo with the global tolerance, so it is not exact and need not
    // be transitive.
    bool operator==(const AcGeMatrix2d& mat) const { return isEqualTo(mat); }
    bool operator!=(const AcGeMatrix2d& mat) const { return !isEqualTo(mat); }

    AcGeMatrix2d& setToIdentity();
    AcGeMatrix2d& preMultBy(const AcGeMatrix2d& leftSide);
    AcGeMatrix2d& postMultBy(const AcGeMatrix2d& rightSide);
    AcGeMatrix2d& setToProduct(const AcGeMatrix2d& mat1, const AcGeMatrix2d& mat2);

    // Inversion leaves a singular matrix unchanged.
    AcGeMatrix2d& invert();
    AcGeMatrix2d inverse() const;
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeMatrix2d& transposeIt();
    AcGeMatrix2d transpose() const;
    double det() const;
    bool isEqualTo(const AcGeMatrix2d& mat, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeMatrix2d& setTranslation(const AcGeVector2d& vec);
    AcGeVector2d translation() const;
    // The matrix that takes the world system to (origin, e0, e1).
    AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1);
    void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const;

    AcGeMatrix2d& setToTranslation(const AcGeVector2d& vec);
    AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    AcGeMatrix2d& setToScaling(double scaleAll, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    AcGeMatrix2d& setToMirroring(const AcGePoint2d& pnt);
    // Maps each point given in the first system to the point with the same
    // coordinates in the second.
    AcGeMatrix2d& setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                     const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                     const AcGeVector2d& toE0, const AcGeVector2d& toE1);

    static AcGeMatrix2d translation(const AcGeVector2d& vec);
    static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d scaling(double scaleAll, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d mirroring(const AcGePoint2d& pnt);
    static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                      const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                      const AcGeVector2d& toE0, const AcGeVector2d& toE1);

    // Both row and column index entry directly and must be 0, 1 or 2.
    double operator()(unsigned int row, unsigned int column) const { return entry[row][column]; }
    double& operator()(unsigned int row, unsigned int column) { return entry[row][column]; }

    // Stored as entry[row][column]; with the column convention, row 2 gives the homogeneous
    // coordinate of an image and starts as 0, 0, 1.
    double entry[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
};

AcGePoint2d operator*(const AcGeMatrix2d& mat, const AcGePoint2d& pnt);
AcGeVector2d operator*(const AcGeMatrix2d& mat, const AcGeVector2d& vec);
