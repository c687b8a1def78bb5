/*
 * Tests linear equations, each a list of factors and a constant, and the elimination that brings a
 * system of them into diagonal form. The first tests cover the row operations and the checks for
 * zero rows on single equations. The later ones run crateDiagonalForm, which works in place, and
 * read solutions from the constants. Rows left without factors show whether the system had
 * dependent or contradicting equations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "algorithms/nLinearEquation/cLinearEquation.h"
#include "algorithms/nLinearEquation/crateDiagonalForm.h"

using qel::algorithms::nLinearEquation::cLinearEquation;
using qel::algorithms::nLinearEquation::crateDiagonalForm;
using tEquation = cLinearEquation<double>;
using tSystem = std::vector<tEquation>;

namespace {

// The constructor fixes the number of factors and the constant; the factors start at 0 and are
// filled in afterwards.
tEquation equation(std::vector<double> factors, double constant) {
    tEquation result(factors.size(), constant);
    result.vecFactors = factors;
    return result;
}

// The rows' constants and factors, compared exactly.
void expectRows(const tSystem& system, const std::vector<std::vector<double>>& factors,
                const std::vector<double>& constants) {
    // The loop indexes both expected lists with the row number, so it must not run when the sizes
    // differ.
    ASSERT_EQ(system.size(), constants.size());
    for (size_t i = 0; i < system.size(); ++i) {
        EXPECT_EQ(system[i].vecFactors, factors[i]) << "row " << i;
        EXPECT_EQ(system[i].constant, constants[i]) << "row " << i;
    }
}

}  // namespace

TEST(cLinearEquationTest, ConstructsAddsAndMultiplies) {
    tEquation a(3, 2.0);
    EXPECT_EQ(a.vecFactors, (std::vector<double>{0, 0, 0}));
    a.vecFactors = {1, 2, 3};
    // Scaling covers the constant too, otherwise the equation would change its solutions.
    a.mult(-2);
    EXPECT_EQ(a.vecFactors, (std::vector<double>{-2, -4, -6}));
    EXPECT_EQ(a.constant, -4.0);
    // Only the common factors are added; a sum that cancels within the
    // tolerance is exactly 0.
    a += equation({2, 4 + 1e-15}, 4);
    // The first two sums cancel, the second one despite a remainder near 1e-15, and the third
    // factor has no partner and stays -6.
    EXPECT_EQ(a.vecFactors, (std::vector<double>{0, 0, -6}));
    EXPECT_EQ(a.constant, 0.0);
    tEquation b = equation({1}, 1);
    // The left side keeps its length, so the factors 5 and 7 of the longer equation are dropped.
    b += equation({1, 5, 7}, 1);
    EXPECT_EQ(b.vecFactors, (std::vector<double>{2}));
    EXPECT_EQ(b.constant, 2.0);
}

TEST(cLinearEquationTest, SolvableAndNullTellZeroRowsApart) {
    // The two flags separate three situations: a usable row is solvable and not null, 0 = 0 is
    // both, and 0 = 3 is neither.
    struct Case {
        tEquation equation;
        bool bSolvable;
        bool bNull;
    };
    const std::vector<Case> cases = {
        {equation({0, 0}, 0), true, true},
        {equation({0, 0}, 3), false, false},
        {equation({0, 1e-301}, 3), false, false},  // a factor within 1e-300 counts as null
        {equation({0, 2}, 3), true, false},
        {equation({0, 2}, 0), true, false},
        {equation({}, 0), true, true},
        {equation({}, 1), false, false},
        {equation({1e-301}, -1e-301), true, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].equation.isSolvebel(), cases[i].bSolvable) << "case " << i;
        EXPECT_EQ(cases[i].equation.isNull(), cases[i].bNull) << "case " << i;
    }
}

TEST(cLinearEquationTest, DiagonalFormOfTwoUnknowns) {
    tSystem system = {equation({1, 1}, 3), equation({1, -1}, 1)};
    // The returned reference is the argument itself, so callers can chain on it without a copy.
    EXPECT_EQ(&crateDiagonalForm(system), &system);
    // Adding the equations gives 2 * x0 = 4, so x0 = 2 and x1 = 1.
    expectRows(system, {{1, 0}, {0, 1}}, {2, 1});
}

TEST(cLinearEquationTest, PivotlessFirstRowIsReplacedByTheLastRowWithThatFactor) {
    // Row 0 has no factor in column 0; the search from the bottom takes the
    // last equation, so x0 = 4 wins over the contradicting x0 = 3.
    tSystem system = {equation({0, 1}, 2), equation({1, 0}, 3), equation({1, 0}, 4)};
    crateDiagonalForm(system);
    // The row with constant 4 becomes the pivot row. Taking it from the one with 3 leaves 0 = -1,
    // which marks the contradiction.
    expectRows(system, {{1, 0}, {0, 1}, {0, 0}}, {4, 2, -1});
    EXPECT_FALSE(system[2].isSolvebel());
}

TEST(cLinearEquationTest, DependentRowsEndAsZeroRows) {
    tSystem equal = {equation({1, 2}, 3), equation({1, 2}, 3)};
    crateDiagonalForm(equal);
    // Subtracting equal rows leaves 0 = 0. In the next system 5 - 3 = 2 remains instead, so that
    // row cannot be solved.
    EXPECT_TRUE(equal[1].isNull());
    EXPECT_EQ(equal[0].vecFactors, (std::vector<double>{1, 2}));

    tSystem contradicting = {equation({1, 2}, 3), equation({1, 2}, 5)};
    crateDiagonalForm(contradicting);
    EXPECT_FALSE(contradicting[1].isSolvebel());
    EXPECT_EQ(contradicting[1].constant, 2.0);

    // Factors that differ by a remainder within the relative tolerance give
    // no pivot in their column.
    tSystem nearlyEqual = {equation({1, 1}, 1), equation({1, 1 + 1e-15}, 1)};
    crateDiagonalForm(nearlyEqual);
    // Without the tolerance the remainder of about 1e-15 would become a pivot and fix x1 from
    // rounding noise.
    EXPECT_TRUE(nearlyEqual[1].isNull());
}

TEST(cLinearEquationTest, NegativePivotIsNormalisedToExactlyOne) {
    tSystem system = {equation({-2}, 5)};
    crateDiagonalForm(system);
    // Dividing by the pivot -2 gives x0 = 5 / -2 = -2.5.
    expectRows(system, {{1}}, {-2.5});
}

TEST(cLinearEquationTest, MoreEquationsThanUnknowns) {
    tSystem system = {equation({1}, 2), equation({2}, 4), equation({3}, 7)};
    crateDiagonalForm(system);
    // With x0 = 2 the second row leaves 4 - 2 * 2 = 0 and the third 7 - 3 * 2 = 1.
    expectRows(system, {{1}, {0}, {0}}, {2, 0, 1});
    EXPECT_TRUE(system[1].isNull());
    EXPECT_FALSE(system[2].isSolvebel());
}

TEST(cLinearEquationTest, FreeUnknownKeepsItsColumnAndSolvesTheOthers) {
    // x0 + x1 + x2 = 6, 2x0 + 2x1 + x2 = 9: x1 is free, x0 = 3 - x1, x2 = 3.
    tSystem system = {equation({1, 1, 1}, 6), equation({2, 2, 1}, 9)};
    crateDiagonalForm(system);
    // Taking twice row 0 from row 1 leaves -x2 = -3. Column 1 then has no pivot, so the same row
    // serves column 2, and x2 = 3 is removed from row 0.
    expectRows(system, {{1, 1, 0}, {0, 0, 1}}, {3, 3});
}

TEST(cLinearEquationTest, ThreeByThreeSystemIsSolved) {
    // Solution x = (1, -2, 3).
    tSystem system = {equation({0, 2, 1}, -1), equation({1, 1, 1}, 2), equation({4, -1, 2}, 12)};
    crateDiagonalForm(system);
    const std::vector<double> solution = {1, -2, 3};
    ASSERT_EQ(system.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(system[i].constant, solution[i], 1e-12);
        // The factors are compared exactly and the constants with a margin: pivots and cleared
        // entries end as exact 1 and 0, while the constants carry rounding errors.
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(system[i].vecFactors[k], i == k ? 1.0 : 0.0);
    }
}

TEST(cLinearEquationTest, EmptyAndRaggedSystems) {
    tSystem empty;
    EXPECT_TRUE(crateDiagonalForm(empty).empty());
    // A shorter equation counts as one with zero factors at the end.
    tSystem ragged = {equation({1, 1}, 3), equation({1}, 1)};
    crateDiagonalForm(ragged);
    // The short equation gives x0 = 1 and leaves x1 = 2. Both rows end with two factors, so the
    // short one has been padded.
    expectRows(ragged, {{1, 0}, {0, 1}}, {1, 2});
}
