/*
 * Checks a three-diagonal matrix class, whose solver takes a right-hand side, and the formatter
 * for its number text. Solutions are compared with known answers or multiplied back through the
 * matrix, so the solver is not judged by its own arithmetic. Other tests fix which elements may be
 * read or written, which sizes are refused and the exact text of the output. The local helpers
 * build a sample matrix, form the product and turn an exception into comparable text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "spline/NumberFormat.h"
#include "spline/TriDiagonalMatrixF.h"

using Pelloran::FormatNumber;
using Pelloran::TriDiagonalMatrixF;

namespace {

TriDiagonalMatrixF Laplacian(int n) {
    TriDiagonalMatrixF m(n);
    for (int i = 0; i < n; ++i) {
        m.Set(i, i, 2);
        if (i > 0) m.Set(i, i - 1, -1);
        if (i + 1 < n) m.Set(i, i + 1, -1);
    }
    return m;
}

// Goes through Get for every element, so it relies on Get returning 0 off the diagonals. x needs
// at least N() values.
std::vector<float> Multiply(const TriDiagonalMatrixF& m, const std::vector<float>& x) {
    std::vector<float> d(x.size(), 0.0f);
    for (int r = 0; r < m.N(); ++r)
        for (int c = 0; c < m.N(); ++c) d[size_t(r)] += m.Get(r, c) * x[size_t(c)];
    return d;
}

// A call that throws nothing yields a marker text, so a missing exception fails the comparison
// too.
std::string FailureText(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace

TEST(TriDiagonalMatrixFTest, SolveRecoversAKnownSolution) {
    // (2 on the diagonal, −1 beside it) · (1, 2, 3, 4) = (0, 0, 0, 5).
    TriDiagonalMatrixF m = Laplacian(4);
    // Checking the last row by hand: −1·3 + 2·4 = 5.
    const std::vector<float> x = m.Solve(std::vector<float>{0, 0, 0, 5});
    const std::vector<float> want{1, 2, 3, 4};
    ASSERT_EQ(x.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(x[i], want[i], 1e-5f) << i;

    // The corner entries outside the matrix take no part.
    m.A[0] = 123.0f;
    m.C[3] = -77.0f;
    // Exact equality holds only if the first Solve left the matrix unchanged and neither corner
    // entry enters the arithmetic.
    EXPECT_EQ(m.Solve(std::vector<float>{0, 0, 0, 5}), x);
}

TEST(TriDiagonalMatrixFTest, SolveSatisfiesAnUnevenSystem) {
    TriDiagonalMatrixF m(6);
    // Entry i of each array belongs to row i, so a[0] and c[5] have no column to stand in.
    const float a[] = {0, 0.5f, -1.25f, 2, 0.75f, -0.5f};
    const float b[] = {4, -5, 6.5f, 7, -4.5f, 3};
    const float c[] = {1, 2, -1, 0.25f, 1.5f, 0};
    for (int i = 0; i < 6; ++i) {
        m.A[size_t(i)] = a[i];
        m.B[size_t(i)] = b[i];
        m.C[size_t(i)] = c[i];
    }
    const std::vector<float> d{1, -2, 3.5f, 0, 8, -1};
    const std::vector<float> x = m.Solve(d);
    const std::vector<float> back = Multiply(m, x);
    for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(back[i], d[i], 1e-5f) << i;
}

TEST(TriDiagonalMatrixFTest, TinyMatrices) {
    TriDiagonalMatrixF one(1);
    one.Set(0, 0, 4);
    // 2 / 4 is exact in binary, so no tolerance is needed.
    EXPECT_EQ(one.Solve(std::vector<float>{2}), std::vector<float>{0.5f});
    TriDiagonalMatrixF none(0);
    EXPECT_EQ(none.N(), 0);
    EXPECT_TRUE(none.Solve(std::vector<float>{}).empty());
}

TEST(TriDiagonalMatrixFTest, ElementsOffTheDiagonals) {
    TriDiagonalMatrixF m = Laplacian(4);
    EXPECT_EQ(m.Get(1, 1), 2.0f);
    EXPECT_EQ(m.Get(1, 0), -1.0f);
    EXPECT_EQ(m.Get(1, 2), -1.0f);
    EXPECT_EQ(m.Get(0, 3), 0.0f);
    EXPECT_EQ(m.Get(3, 1), 0.0f);
    // A and C are both indexed by row: (2,1) lands in A[2] and (2,3) in C[2].
    m.Set(2, 1, 9);
    EXPECT_EQ(m.A[2], 9.0f);
    m.Set(2, 3, 8);
    EXPECT_EQ(m.C[2], 8.0f);

    // These positions lie inside the matrix: reading them gives 0, but writing them throws.
    const std::vector<std::pair<int, int>> offDiagonal{{0, 2}, {3, 0}, {1, 3}, {3, 1}};
    for (auto [r, c] : offDiagonal)
        EXPECT_EQ(FailureText([&] { m.Set(r, c, 1); }), "Only the main, super, and sub diagonals can be set.")
            << r << "," << c;
    // Outside the matrix (where A[0] and C[N-1] would sit, or beyond) is refused, not read.
    const std::vector<std::pair<int, int>> outside{{0, -1}, {3, 4}, {4, 4}, {-1, 0}, {0, 4}};
    for (auto [r, c] : outside) {
        EXPECT_THROW(m.Get(r, c), std::out_of_range) << r << "," << c;
        EXPECT_THROW(m.Set(r, c, 1), std::out_of_range) << r << "," << c;
    }
}

TEST(TriDiagonalMatrixFTest, SolveRefusesAWrongSizedRightHandSide) {
    const TriDiagonalMatrixF m = Laplacian(3);
    for (const std::vector<float>& d : {std::vector<float>{}, std::vector<float>{1, 2}, std::vector<float>{1, 2, 3, 4}})
        EXPECT_EQ(FailureText([&] { m.Solve(d); }), "The input d is not the same size as this matrix.") << d.size();
}

TEST(TriDiagonalMatrixFTest, DisplayString) {
    // An empty matrix still gets the prefix, but no line end.
    EXPECT_EQ(TriDiagonalMatrixF(0).ToDisplayString(":F2", "> "), "> 0x0 Matrix");
    EXPECT_EQ(TriDiagonalMatrixF(0).ToDisplayString(), "0x0 Matrix");

    TriDiagonalMatrixF m = Laplacian(3);
    m.Set(0, 1, 0.5f);
    EXPECT_EQ(m.ToDisplayString(), "2, 0.5, 0\n-1, 2, -1\n0, -1, 2\n");
    EXPECT_EQ(m.ToDisplayString(":F2", "  "), "  2.00, 0.50, 0.00\n  -1.00, 2.00, -1.00\n  0.00, -1.00, 2.00\n");
    // Width 5 pads "2.0" with two spaces and "-1.0" with one; the prefix is not counted in it.
    EXPECT_EQ(m.ToDisplayString(",5:0.0", "|"), "|  2.0,   0.5,   0.0\n| -1.0,   2.0,  -1.0\n|  0.0,  -1.0,   2.0\n");
}

TEST(NumberFormatTest, FormatItems) {
    struct Case {
        double value;
        const char* item;
        const char* want;
    };
    // 0.1f widened to double is no longer exactly 0.1, yet must print short. A positive width
    // aligns right, a negative one left, and a width that is too small cuts nothing: "1.500" stays
    // whole in width 2.
    const std::vector<Case> cases{
        {2, "", "2"},           {0.1f, "", "0.1"},          {-1.5, "", "-1.5"},         {1e20f, "", "1E+20"},
        {3.14159, ":F2", "3.14"}, {2.5, ":F", "2.50"},       {-0.126, ":F1", "-0.1"},    {7, ":F0", "7"},
        {1234.5, ":E2", "1.23E+003"}, {0.00012, ":e1", "1.2e-004"}, {1234567.891, ":N1", "1,234,567.9"},
        {3.14159, ":G3", "3.14"}, {123456, ":G3", "1.23E+05"}, {0.5, ":0.00", "0.50"},   {0.5, ":#.##", ".5"},
        {12.345, ":0.#", "12.3"}, {1234567, ":#,##0", "1,234,567"}, {-3, ":00", "-03"},  {1.5, ",6", "   1.5"},
        {1.5, ",-6:F2", "1.50  "}, {1.5, ",2:F3", "1.500"}, 
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.item), c.want) << c.item << " of " << c.value;
    // An item must begin with a comma or colon, and a comma needs a plain or negative number after
    // it.
    for (const char* bad : {"F2", ",x", ",", ":{0}", ",+3"})
        EXPECT_THROW(FormatNumber(1, bad), std::invalid_argument) << bad;
}
