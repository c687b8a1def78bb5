/*
 * Checks the steps that turn data ranges into ranges for the factors of a function, and then solve
 * as a whole. A constraint row states constant + x factors times x - y factors times y = 0. The
 * steps drop unused columns, bring the rows into diagonal form, fold fixed unknowns into the
 * constants, write each row as two inequations and narrow the ranges with these. The tests of
 * solve feed it polynomial rows over data points and compare the resulting ranges with ones worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "algorithms/nD1/cDataPointRange.h"
#include "algorithms/nLinearInequation/crateDiagonalForm.h"
#include "algorithms/nLinearInequation/reduceBounderies.h"
#include "algorithms/nLinearInequation/solve.h"

using namespace qel::algorithms::nLinearInequation;
using qel::algorithms::nD1::cDataPointRange;
using tConstraint = cLinearConstrainFix<double>;
using tRange = cRangeFactor<double>;
using tInequation = cInequation<double>;

namespace {

// The two flags open both ends; the numbers beside them do not act as bounds.
const tRange UNBOUNDED = {0, true, 0, true};

tInequation inequation(double constant, std::vector<double> factors, std::vector<long> indexes) {
    tInequation result;
    result.constant = constant;
    result.vecFactors = factors;
    result.vecIndexes = indexes;
    return result;
}

// Builds a row with positive sign. The sizes given to the constructor come from the same vectors
// that then replace its factors, so both always agree.
tConstraint constraint(std::vector<double> factorsX, double constant,
                       std::vector<double> factorsY) {
    tConstraint result(static_cast<unsigned int>(factorsX.size()),
                       static_cast<unsigned int>(factorsY.size()));
    result.vecFactorsX = factorsX;
    result.constant = constant;
    result.vecFactorsY = factorsY;
    return result;
}

// The constraints of a polynomial with numberOfX factors through the
// positions of the data ranges.
template <class tX>
std::vector<tConstraint> polynomConstraints(const std::vector<cDataPointRange<tX, double>>& ranges,
                                            unsigned int numberOfX) {
    std::vector<tConstraint> result;
    for (size_t j = 0; j < ranges.size(); ++j) {
        tConstraint c(numberOfX, static_cast<unsigned int>(ranges.size()));
        double power = 1;
        for (unsigned int i = 0; i < numberOfX; ++i) {
            // Column i holds the position to the power i, so the x factors are the polynomial's
            // coefficients, beginning with the constant one.
            c.vecFactorsX[i] = power;
            power *= static_cast<double>(ranges[j].x);
        }
        c.vecFactorsY[j] = 1;
        result.push_back(c);
    }
    return result;
}

}  // namespace

TEST(reduceBounderiesTest, NarrowsOnlyFromBoundedTerms) {
    // 2 <= x + y with x in [0, 1]: y >= 1; x stays, as y has no bound.
    std::vector<tRange> x = {{0, false, 1, false}};
    std::vector<tRange> y = {UNBOUNDED};
    // Index 0 means x[0] and index -1 means y[0]; negative indexes count the y ranges from -1
    // downwards. With x at most 1, y must be at least 2 - 1 = 1. A bound for x would need an upper
    // bound of y, which is missing.
    const std::vector<tInequation> ineqs = {inequation(2, {1, 1}, {0, -1})};
    EXPECT_TRUE(reduceBounderies(ineqs, x, y));
    EXPECT_FALSE(y[0].bMinInfinite);
    EXPECT_EQ(y[0].min, 1.0);
    EXPECT_TRUE(y[0].bMaxInfinite);
    EXPECT_EQ(x[0].min, 0.0);
    EXPECT_EQ(x[0].max, 1.0);
    // Nothing more to narrow.
    EXPECT_FALSE(reduceBounderies(ineqs, x, y));
    // The return value tells whether a bound moved, so an empty list gives false.
    EXPECT_FALSE(reduceBounderies({}, x, y));
}

TEST(reduceBounderiesTest, UpperBoundsClampAndBadIndexesArePassedOver) {
    // -3 <= -x: x <= 3; 1 <= x: x >= 1; then -0 <= -x cannot go below 1.
    std::vector<tRange> x = {UNBOUNDED};
    std::vector<tRange> y;
    // Dividing by the negative factor turns the relation round: -3 <= -x becomes the upper bound x
    // <= 3.
    std::vector<tInequation> ineqs = {inequation(-3, {-1}, {0}), inequation(1, {1}, {0})};
    EXPECT_TRUE(reduceBounderies(ineqs, x, y));
    EXPECT_EQ(x[0].min, 1.0);
    EXPECT_EQ(x[0].max, 3.0);
    // The first one asks for x <= 0, but the upper bound stops at the lower bound 1, so the range
    // never turns inside out. The other two name unknowns that do not exist, x[7] and a y while y
    // is empty, and must neither move a bound nor reach outside the vectors.
    ineqs = {inequation(0, {-1}, {0}), inequation(5, {1}, {7}), inequation(5, {0, 1}, {-2, 0})};
    EXPECT_TRUE(reduceBounderies(ineqs, x, y));
    EXPECT_EQ(x[0].max, 1.0);
    EXPECT_EQ(x[0].min, 1.0);
}

TEST(reduceBounderiesTest, EndsOnBoundsThatConvergeWithoutEnd) {
    // x >= y / 2 + 1 and y >= x / 2 + 1 from below, both capped at 10: the
    // lower bounds approach 2 step by step.
    std::vector<tRange> x = {{0, false, 10, false}, {0, false, 10, false}};
    std::vector<tRange> y;
    // From 0 the bounds go x0 >= 1, x1 >= 1.5, x0 >= 1.75 and so on, each step halving the
    // distance to 2, where 2 = 2/2 + 1. The narrowing has to stop by itself, and the tolerance
    // below leaves room for a stop just before the limit.
    const std::vector<tInequation> ineqs = {inequation(1, {1, -0.5}, {0, 1}),
                                            inequation(1, {-0.5, 1}, {0, 1})};
    EXPECT_TRUE(reduceBounderies(ineqs, x, y));
    EXPECT_NEAR(x[0].min, 2.0, 1e-9);
    EXPECT_NEAR(x[1].min, 2.0, 1e-9);
}

TEST(crateDiagonalFormTest, BringsTheXFactorsIntoDiagonalForm) {
    // -4 + 2 a1 = 0, 1 + a0 + a1 - y0 = 0 and 2 + a0 - a1 - y1 = 0; the first
    // row has no pivot in column 0, so a later row takes its place.
    std::vector<tConstraint> system = {constraint({0, 2}, -4, {0, 0}),
                                       constraint({1, 1}, 1, {1, 0}),
                                       constraint({1, -1}, 2, {0, 1})};
    crateDiagonalForm(system);
    ASSERT_EQ(system.size(), 3u);
    for (size_t r = 0; r < 2; ++r) {
        for (size_t c = 0; c < 2; ++c) {
            // Only the absolute value is fixed: a pivot may end as 1 or -1, since a row equal to 0
            // means the same with either sign.
            EXPECT_EQ(std::abs(system[r].vecFactorsX[c]), r == c ? 1.0 : 0.0) << r << c;
        }
    }
    // Two unknowns use up two rows. The third is left with a relation between the y values alone,
    // here y0 - y1 = 3.
    EXPECT_EQ(system[2].vecFactorsX, (std::vector<double>{0, 0}));
    // Each row still states what the input stated: a0 = 1, a1 = 2 with
    // y0 = 4 and y1 = 1 satisfy every row.
    for (const tConstraint& row : system) {
        // bPositive can be left out here, because a sum that is 0 stays 0 with the sign turned.
        const double value = row.constant + row.vecFactorsX[0] * 1 + row.vecFactorsX[1] * 2 -
                             row.vecFactorsY[0] * 4 - row.vecFactorsY[1] * 1;
        EXPECT_NEAR(value, 0.0, 1e-12);
    }
}

TEST(crateDiagonalFormTest, RowsOfDifferentSignsAreCombinedSoundly) {
    tConstraint second = constraint({2, 1}, 3, {0});
    // The row now means -(3 + 2 a0 + a1) = 0. Elimination has to heed the sign when it combines
    // this row with the positive one, or the solution checked below would be lost.
    second.mult(-1);  // stored values 2, 1, 3, sign negative
    std::vector<tConstraint> system = {constraint({1, 1}, 1, {0}), second};
    crateDiagonalForm(system);
    // a0 + a1 = -1 and 2 a0 + a1 = -3: a0 = -2, a1 = 1.
    for (const tConstraint& row : system) {
        EXPECT_NEAR(row.constant + row.vecFactorsX[0] * -2 + row.vecFactorsX[1] * 1, 0, 1e-12);
        // One factor of 1 or -1 is left in each row, so each row fixes one unknown.
        EXPECT_EQ(std::abs(row.vecFactorsX[0]) + std::abs(row.vecFactorsX[1]), 1.0);
    }
}

TEST(reduceNullFactorsTest, DropsUnusedColumnsAndMovesTheStartColumnLast) {
    const std::vector<tConstraint> input = {constraint({1, 0, 2, 3}, 5, {0, 0, 0}),
                                            constraint({4, 0, 0, 6}, 7, {0, 1, 0}),
                                            constraint({0, 0, 0, 0}, 8, {0, 0, 0})};
    std::vector<long> numbersX;
    std::vector<long> numbersY;
    const auto result = reduceNullFactors(input, numbersX, numbersY, 1);
    // Column 1 is 0 in every row and goes. Of the columns 0, 2 and 3 that stay, column 2 moves to
    // the end for start 1. The numbers tell which input column each new column came from.
    EXPECT_EQ(numbersX, (std::vector<long>{0, 3, 2}));
    EXPECT_EQ(numbersY, (std::vector<long>{1}));
    ASSERT_EQ(result.size(), 2u);  // the third has no factor left
    // The factors follow their column numbers: 1, 0, 2, 3 read at 0, 3, 2 gives 1, 3, 2.
    EXPECT_EQ(result[0].vecFactorsX, (std::vector<double>{1, 3, 2}));
    EXPECT_EQ(result[0].constant, 5.0);
    EXPECT_EQ(result[1].vecFactorsX, (std::vector<double>{4, 6, 0}));
    EXPECT_EQ(result[1].vecFactorsY, (std::vector<double>{1}));
    // A start beyond the columns counts as 0.
    reduceNullFactors(input, numbersX, numbersY, 9);
    // The number lists are filled anew by each call, so nothing of the former result remains in
    // them.
    EXPECT_EQ(numbersX, (std::vector<long>{2, 3, 0}));
    EXPECT_TRUE(reduceNullFactors(std::vector<tConstraint>(), numbersX, numbersY, 0).empty());
}

TEST(solveTest, FixedUnknownsFoldIntoTheConstants) {
    std::vector<tConstraint> system = {constraint({2, 3}, 1, {1, 0})};
    std::vector<tRange> x = {{5, false, 5, false}, UNBOUNDED};
    std::set<unsigned long> open = {0, 1};
    // x0 can only be 5, so its term moves into the constant, 1 + 2*5 = 11, its factor becomes 0
    // and it leaves the set of open unknowns.
    nullConstantXFactors(system, x, open);
    EXPECT_EQ(open, (std::set<unsigned long>{1}));
    EXPECT_EQ(system[0].constant, 11.0);
    EXPECT_EQ(system[0].vecFactorsX, (std::vector<double>{0, 3}));
    // The y terms stand on the other side of the row, so the fixed value is subtracted: 11 - 1*4 =
    // 7.
    nullConstantYFactors(system, std::vector<tRange>{{4, false, 4, false}, UNBOUNDED});
    EXPECT_EQ(system[0].constant, 7.0);
    EXPECT_EQ(system[0].vecFactorsY, (std::vector<double>{0, 0}));

    // The equation 7 + 3 x1 = 0 becomes the pair -7 <= 3 x1 and 7 <= -3 x1. Factors of 0 are left
    // out together with their indexes.
    const auto ineqs = fixInequationsToInequations(system, {0, 1}, {0, 1});
    ASSERT_EQ(ineqs.size(), 2u);
    EXPECT_EQ(ineqs[0].constant, -7.0);
    EXPECT_EQ(ineqs[0].vecFactors, (std::vector<double>{3}));
    EXPECT_EQ(ineqs[0].vecIndexes, (std::vector<long>{1}));
    EXPECT_EQ(ineqs[1].constant, 7.0);
    EXPECT_EQ(ineqs[1].vecFactors, (std::vector<double>{-3}));
}

TEST(solveTest, NegativeConstraintsGiveTheirInequationsTheOtherWayRound) {
    tConstraint c = constraint({1}, 2, {1});
    c.bPositive = false;
    // Column 0 belongs to unknown 4, so the inequation carries index 4, and y number 0 becomes
    // index -1. With the negative sign 2 <= -x + y comes first and -2 <= x - y second; as a pair
    // they say the same as for a positive row.
    const auto ineqs = fixInequationsToInequations(std::vector<tConstraint>{c}, {4}, {0});
    ASSERT_EQ(ineqs.size(), 2u);
    EXPECT_EQ(ineqs[0].constant, 2.0);
    EXPECT_EQ(ineqs[0].vecFactors, (std::vector<double>{-1, 1}));
    EXPECT_EQ(ineqs[0].vecIndexes, (std::vector<long>{4, -1}));
    EXPECT_EQ(ineqs[1].constant, -2.0);
}

// Runs each test below once per position type, as the data points may hold their x in integers of
// different width.
template <class tX>
class solveTypedTest : public ::testing::Test {};
using PositionTypes = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(solveTypedTest, PositionTypes);

TYPED_TEST(solveTypedTest, UnusedFactorsStayUnbounded) {
    using tData = cDataPointRange<TypeParam, double>;
    const std::vector<tData> data = {{1, 0, 1}, {2, 0, 1}};
    EXPECT_TRUE(solve(std::vector<tConstraint>(), data).empty());
    std::vector<tConstraint> constraints = polynomConstraints(data, 3);
    // With every x factor 0 no row says anything about the polynomial. The result must still have
    // one range per column, although these columns are unused.
    for (tConstraint& c : constraints) c.vecFactorsX = {0, 0, 0};
    const auto ranges = solve(constraints, data);
    ASSERT_EQ(ranges.size(), 3u);
    for (const tRange& r : ranges) {
        EXPECT_TRUE(r.bMinInfinite);
        EXPECT_TRUE(r.bMaxInfinite);
    }
}

TYPED_TEST(solveTypedTest, ExactValuesDetermineTheFactors) {
    using tData = cDataPointRange<TypeParam, double>;
    // 1 + x + x^2 at 0, 1 and 2.
    const std::vector<tData> data = {{0, 1, 1}, {1, 3, 3}, {2, 7, 7}};
    const auto ranges = solve(polynomConstraints(data, 3), data);
    ASSERT_EQ(ranges.size(), 3u);
    for (const tRange& r : ranges) {
        ASSERT_FALSE(r.bMinInfinite || r.bMaxInfinite);
        EXPECT_NEAR(r.min, 1.0, 1e-12);
        EXPECT_NEAR(r.max, 1.0, 1e-12);
    }
}

TYPED_TEST(solveTypedTest, RangesHoldEveryFittingPolynomial) {
    using tData = cDataPointRange<TypeParam, double>;
    // Lines through [0, 1] at 0 and [2, 4] at 2: a0 in [0, 1], a1 in [0.5, 2].
    const std::vector<tData> data = {{0, 0, 1}, {2, 2, 4}};
    const auto ranges = solve(polynomConstraints(data, 2), data);
    ASSERT_EQ(ranges.size(), 2u);
    ASSERT_FALSE(ranges[0].bMinInfinite || ranges[0].bMaxInfinite);
    ASSERT_FALSE(ranges[1].bMinInfinite || ranges[1].bMaxInfinite);
    EXPECT_NEAR(ranges[0].min, 0.0, 1e-12);
    EXPECT_NEAR(ranges[0].max, 1.0, 1e-12);
    EXPECT_NEAR(ranges[1].min, 0.5, 1e-12);
    EXPECT_NEAR(ranges[1].max, 2.0, 1e-12);
}
