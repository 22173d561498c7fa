#pragma once
#include <span>
#include <string>
#include <vector>

namespace Pelloran {

// A square tridiagonal matrix stored as its three diagonals, solved with the Thomas algorithm.
class TriDiagonalMatrixF {
public:
    // A[i] is the element (i, i-1), B[i] is (i, i), C[i] is (i, i+1). A[0] and C[N-1] take no part.
    std::vector<float> A, B, C;

    explicit TriDiagonalMatrixF(int n);

    int N() const { return int(B.size()); }

    // Element (row, col): zero off the three diagonals. Outside the matrix throws std::out_of_range.
    float Get(int row, int col) const;
    // Only the three diagonals can be set; anything else throws std::invalid_argument.
    void Set(int row, int col, float value);

    // x with M·x = d. d must have N entries.
    std::vector<float> Solve(std::span<const float> d) const;

    // One line per row, each element formatted as "{0" + fmt + "}" (for example fmt = ":F2").
    std::string ToDisplayString(const std::string& fmt = "", const std::string& prefix = "") const;

private:
    void CheckInside(int row, int col) const;
};

}  // namespace Pelloran
