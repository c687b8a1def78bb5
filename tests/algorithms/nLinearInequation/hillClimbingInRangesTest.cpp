/*
 * Checks a random search for polynomial factors that lie in given ranges and bring the
 * polynomial's values into the y ranges. The helper turns positions into constraints, the error
 * function measures how far given factors miss, and the search returns its factors together with
 * that error. The fixture fixes the seed, which the search takes from a source shared by the whole
 * program, so that runs can be repeated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "algorithms/nLinearInequation/cLinearConstrainFix.h"
#include "algorithms/nLinearInequation/cRangeFactor.h"
#include "algorithms/nLinearInequation/hillClimbingInRanges.h"

using namespace qel::algorithms::nLinearInequation;
using tConstraint = cLinearConstrainFix<double>;
using tRange = cRangeFactor<double>;

namespace {

unsigned int fixedSeed() {
    return 4711;
}

// The constraints of a polynomial of numberOfX factors at the positions.
std::vector<tConstraint> polynomConstraints(const std::vector<double>& positions,
                                            unsigned int numberOfX) {
    std::vector<tConstraint> result;
    for (size_t j = 0; j < positions.size(); ++j) {
        tConstraint constraint(numberOfX, static_cast<unsigned int>(positions.size()));
        // The row holds the powers of the position, starting with 1 for the constant term:
        // position 2 with two factors gives 1, 2, and position 10 gives 1, 10.
        double power = 1;
        for (unsigned int i = 0; i < numberOfX; ++i) {
            constraint.vecFactorsX[i] = power;
            power *= positions[j];
        }
        // Row j stands for the value at its own position, so it has its single y factor in column
        // j.
        constraint.vecFactorsY[j] = 1;
        result.push_back(constraint);
    }
    return result;
}

// The seed source outlives a test, so it is set before each one and replaced by null afterwards;
// fixedSeed does not stay in place for later tests.
class hillClimbingInRangesTest : public ::testing::Test {
protected:
    void SetUp() override { setHillClimbingSeedSource(fixedSeed); }
    void TearDown() override { setHillClimbingSeedSource(nullptr); }
};

}  // namespace

TEST_F(hillClimbingInRangesTest, ErrorIsTheDistanceToTheYRanges) {
    const std::vector<tConstraint> constraints = polynomConstraints({0, 2}, 2);
    const std::vector<tRange> rangesY = {{1, false, 3, false}, {1, false, 3, false}};
    // Values 5 at 0 and 5 + 2 * 1 = 7 at 2.
    EXPECT_EQ(evalueErrorForFactors({5.0, 1.0}, constraints, rangesY), 2.0 + 4.0);
    // The value -1 at 0 lies 2 below the range, and -1 + 2*1 = 1 at 2 just touches it and adds
    // nothing.
    EXPECT_EQ(evalueErrorForFactors({-1.0, 1.0}, constraints, rangesY), 2.0);
    // A missing factor counts as 0, so the value is 2 at both positions.
    EXPECT_EQ(evalueErrorForFactors({2.0}, constraints, rangesY), 0.0);
}

TEST_F(hillClimbingInRangesTest, NoIterationsGiveTheStartPoint) {
    const std::vector<tConstraint> constraints = polynomConstraints({1}, 3);
    // A range bounded on both sides starts in its middle, (2 + 4) / 2 = 3; the one without a lower
    // bound starts at 0.
    const std::vector<tRange> rangesX = {
        {-1, false, 1, false}, {2, false, 4, false}, {0, true, 7, false}};
    const std::vector<tRange> rangesY = {{0, false, 1, false}};
    const auto result = hillClimbingInRanges(constraints, rangesX, rangesY, 0);
    EXPECT_EQ(result.first, (std::vector<double>{0, 3, 0}));
    // At position 1 the start point gives 0 + 3 + 0 = 3, which is 2 above the upper bound 1.
    EXPECT_EQ(result.second, 2.0);
}

TEST_F(hillClimbingInRangesTest, FindsFactorsInsideTheRangesAndRepeatsWithTheSeed) {
    // The line through (0, 1 .. 2) and (10, 21 .. 22) inside the factor box.
    const std::vector<tConstraint> constraints = polynomConstraints({0, 10}, 2);
    const std::vector<tRange> rangesX = {{-10, false, 10, false}, {-10, false, 10, false}};
    // An exact solution exists, for example 1 + 2x with 1 at 0 and 21 at 10, so the error can come
    // close to 0.
    const std::vector<tRange> rangesY = {{1, false, 2, false}, {21, false, 22, false}};
    const auto first = hillClimbingInRanges(constraints, rangesX, rangesY, 20000);
    EXPECT_LT(first.second, 0.05);
    // The returned error must be exactly that of the returned factors, not one left from another
    // step of the search.
    EXPECT_EQ(first.second, evalueErrorForFactors(first.first, constraints, rangesY));
    for (size_t i = 0; i < first.first.size(); ++i) {
        EXPECT_GE(first.first[i], -10.0);
        EXPECT_LE(first.first[i], 10.0);
    }
    const auto second = hillClimbingInRanges(constraints, rangesX, rangesY, 20000);
    EXPECT_EQ(first, second);
}

TEST_F(hillClimbingInRangesTest, FixedRangesStayAndAnExactFitEndsTheSearch) {
    const std::vector<tConstraint> constraints = polynomConstraints({1, 2}, 2);
    const std::vector<tRange> rangesY = {{0, false, 10, false}, {0, false, 10, false}};
    // All fixed: the start point at once.
    const std::vector<tRange> fixed = {{4, false, 4, false}, {1, false, 1, false}};
    EXPECT_EQ(hillClimbingInRanges(constraints, fixed, rangesY, 1000).first,
              (std::vector<double>{4, 1}));
    // The start point already fits; explorations fix factors at 0 while the
    // error stays 0.
    const std::vector<tRange> open = {{-1, false, 1, false}, {3, false, 5, false}};
    // The search starts at 0 and 4, which gives 4 and 8, both inside [0, 10]. Factor 1 must not be
    // fixed at 0, as its range begins at 3.
    const auto result = hillClimbingInRanges(constraints, open, rangesY, 1000);
    EXPECT_EQ(result.second, 0.0);
    EXPECT_GE(result.first[1], 3.0);
    EXPECT_LE(result.first[1], 5.0);
}
