/*
 * Stores and solves a tridiagonal system in linear time. The constructor gives the three diagonals
 * equal lengths, and element access maps a row and column to one of them by their difference, with
 * the row as the index. Solve works on scratch vectors and leaves the matrix unchanged, so it can
 * be called again with another right-hand side.
 */
#include "spline/TriDiagonalMatrixF.h"

#include <stdexcept>

#include "spline/NumberFormat.h"

namespace Pelloran {

TriDiagonalMatrixF::TriDiagonalMatrixF(int n) {
    if (n < 0) throw std::invalid_argument("The matrix size cannot be negative.");
    A.assign(size_t(n), 0.0f);
    B.assign(size_t(n), 0.0f);
    C.assign(size_t(n), 0.0f);
}

void TriDiagonalMatrixF::CheckInside(int row, int col) const {
    if (row < 0 || col < 0 || row >= N() || col >= N())
        throw std::out_of_range("The row and column must lie inside the matrix.");
}

float TriDiagonalMatrixF::Get(int row, int col) const {
    CheckInside(row, col);
    // 0 is the main diagonal, -1 the one above it and 1 the one below.
    const int di = row - col;
    if (di == 0) return B[size_t(row)];
    if (di == -1) return C[size_t(row)];
    if (di == 1) return A[size_t(row)];
    return 0.0f;
}

void TriDiagonalMatrixF::Set(int row, int col, float value) {
    CheckInside(row, col);
    const int di = row - col;
    if (di == 0) B[size_t(row)] = value;
    else if (di == -1) C[size_t(row)] = value;
    else if (di == 1) A[size_t(row)] = value;
    else throw std::invalid_argument("Only the main, super, and sub diagonals can be set.");
}

std::vector<float> TriDiagonalMatrixF::Solve(std::span<const float> d) const {
    const size_t n = B.size();
    if (d.size() != n) throw std::invalid_argument("The input d is not the same size as this matrix.");
    // Returns before C[0] is read and before n - 1 would wrap around.
    if (n == 0) return {};

    // Forward sweep: the modified super-diagonal and right-hand side.
    std::vector<float> cPrime(n), dPrime(n);
    // Rows are not swapped, so B[0] and each later m must be nonzero. With B = {2, 2}, C[0] = 1,
    // A[1] = 1 and d = {3, 3}, cPrime[0] is 0.5, dPrime[0] 1.5, m 1.5 and dPrime[1] 1, which gives
    // x = {1, 1}.
    cPrime[0] = C[0] / B[0];
    dPrime[0] = d[0] / B[0];
    for (size_t i = 1; i < n; ++i) {
        const float m = B[i] - cPrime[i - 1] * A[i];
        cPrime[i] = C[i] / m;
        dPrime[i] = (d[i] - dPrime[i - 1] * A[i]) / m;
    }
    // Back substitution.
    std::vector<float> x(n);
    x[n - 1] = dPrime[n - 1];
    // The test decrements the unsigned index after comparing it, so the loop runs from n - 2 down
    // to 0 and not at all when n is 1.
    for (size_t i = n - 1; i-- > 0;) x[i] = dPrime[i] - cPrime[i] * x[i + 1];
    return x;
}

std::string TriDiagonalMatrixF::ToDisplayString(const std::string& fmt, const std::string& prefix) const {
    if (N() == 0) return prefix + "0x0 Matrix";
    std::string s;
    for (int r = 0; r < N(); ++r) {
        s += prefix;
        for (int c = 0; c < N(); ++c) {
            s += FormatNumber(Get(r, c), fmt);
            if (c < N() - 1) s += ", ";
        }
        s += '\n';
    }
    return s;
}

}  // namespace Pelloran
