/*
 * Provides matrix helpers over plain N-by-N double arrays, so matrix types of different sizes
 * share one implementation. Multiplication and inversion compute into local scratch arrays and
 * copy out at the end, which lets callers pass one array as both input and output. The determinant
 * comes as a by-product of inversion.
 */
#pragma once
// Arithmetic shared by the 3x3 and 4x4 transformation matrices.
#include <algorithm>
#include <cmath>
#include <utility>

namespace cadhost {

template <int N>
using Square = double[N][N];

template <int N>
void setIdentity(Square<N>& m) {
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

// out = a * b; out may alias a or b.
template <int N>
void multiply(const Square<N>& a, const Square<N>& b, Square<N>& out) {
    // Accumulating into result keeps a and b intact while out is written, which is what makes
    // aliasing work.
    double result[N][N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            double sum = 0.0;
            for (int k = 0; k < N; ++k) sum += a[r][k] * b[k][c];
            result[r][c] = sum;
        }
    std::copy(&result[0][0], &result[0][0] + N * N, &out[0][0]);
}

template <int N>
void transpose(Square<N>& m) {
    for (int r = 0; r < N; ++r)
        for (int c = r + 1; c < N; ++c) std::swap(m[r][c], m[c][r]);
}

// Gauss-Jordan elimination with partial pivoting. Returns the determinant and,
// when it is not zero, writes the inverse.
template <int N>
double invert(const Square<N>& m, Square<N>& inverse) {
    double a[N][N];
    std::copy(&m[0][0], &m[0][0] + N * N, &a[0][0]);
    double inv[N][N];
    setIdentity<N>(inv);
    double det = 1.0;
    for (int col = 0; col < N; ++col) {
        // Picking the largest-magnitude entry in the column limits the growth of rounding error.
        int pivot = col;
        for (int r = col + 1; r < N; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // A zero pivot means the matrix is singular; 0 is returned and inverse is left unwritten.
        if (a[pivot][col] == 0.0) return 0.0;
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
            std::swap(inv[pivot], inv[col]);
            // Each row swap flips the sign of the determinant.
            det = -det;
        }
        const double p = a[col][col];
        // The determinant is the product of the pivots with the swap signs: for {{0,2},{3,0}} the
        // rows swap (det -1), then pivots 3 and 2 give -6.
        det *= p;
        for (int c = 0; c < N; ++c) {
            a[col][c] /= p;
            inv[col][c] /= p;
        }
        for (int r = 0; r < N; ++r) {
            // Rows already zero in this column need no elimination.
            if (r == col || a[r][col] == 0.0) continue;
            const double f = a[r][col];
            for (int c = 0; c < N; ++c) {
                a[r][c] -= f * a[col][c];
                inv[r][c] -= f * inv[col][c];
            }
        }
    }
    std::copy(&inv[0][0], &inv[0][0] + N * N, &inverse[0][0]);
    return det;
}

template <int N>
double determinant(const Square<N>& m) {
    // The inverse is computed and thrown away; only the returned determinant is kept.
    double unused[N][N];
    return invert<N>(m, unused);
}

template <int N>
bool isEqual(const Square<N>& a, const Square<N>& b, double tol) {
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (std::fabs(a[r][c] - b[r][c]) > tol) return false;
    return true;
}

}  // namespace cadhost
