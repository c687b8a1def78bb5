/*
 * Pins down an inequation of the form constant <= sum of factors times values, and the signed
 * linear constraint that can be scaled and added. Small helpers build an inequation from its parts
 * and print it into a string, so that each test can compare plain numbers or text. The constraint
 * test chains its steps: a positive row is set up, a copy is multiplied by a negative number, and
 * the two are then added.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "algorithms/nLinearInequation/cInequation.h"
#include "algorithms/nLinearInequation/cLinearConstrainFix.h"

using qel::algorithms::nLinearInequation::cInequation;
using qel::algorithms::nLinearInequation::cLinearConstrainFix;
using tInequation = cInequation<double>;
using tConstraint = cLinearConstrainFix<double>;

namespace {

// Without indexes the factors are printed by position; with them vecIndexes[i] names the unknown
// of factor i.
tInequation inequation(double constant, std::vector<double> factors,
                       std::vector<long> indexes = {}) {
    tInequation result;
    result.constant = constant;
    result.vecFactors = factors;
    result.vecIndexes = indexes;
    return result;
}

std::string printed(const tInequation& ineq) {
    std::ostringstream out;
    ineq.print(out);
    return out.str();
}

}  // namespace

TEST(cInequationTest, EvaluesOverTheCommonIndexes) {
    const tInequation ineq = inequation(3, {1, 2});
    // Equality is enough: 1*1 + 2*1 = 3 and 3 <= 3 holds, while 1 + 2*0.9 = 2.8 on the next line
    // falls short.
    EXPECT_TRUE(ineq.evalue({1, 1}));
    EXPECT_FALSE(ineq.evalue({1, 0.9}));
    EXPECT_TRUE(ineq.evalue({3}));           // only factor 0 counts
    EXPECT_TRUE(ineq.evalue({1, 1, -100}));  // the extra value counts not
    EXPECT_FALSE(ineq.evalue({}));           // 3 <= 0
    EXPECT_TRUE(inequation(0, {}).evalue({5}));
}

TEST(cInequationTest, TrueAndFalseEverywhereExcludeEachOther) {
    // Tiny numbers count as 0: a factor of 1e-301 leaves 1 <= 0, false everywhere, but one of
    // 1e-299 still counts, so neither answer holds. In the same way a constant of 1e-301 over no
    // real factor passes as 0 <= 0.
    struct {
        double constant;
        std::vector<double> factors;
        bool bTrue;
        bool bFalse;
    } cases[] = {
        {0, {}, true, false},       {-1, {0, 0}, true, false},      {1, {0, 1e-301}, false, true},
        {1e-301, {0}, true, false}, {1, {0, 1e-299}, false, false}, {-1, {2}, false, false},
    };
    for (const auto& c : cases) {
        const tInequation ineq = inequation(c.constant, c.factors);
        EXPECT_EQ(ineq.isTrue(), c.bTrue) << c.constant;
        EXPECT_EQ(ineq.isFalse(), c.bFalse) << c.constant;
    }
}

TEST(cInequationTest, AntiInequiationIsANonPositiveMultiple) {
    const tInequation xy = inequation(1, {1, 1});
    EXPECT_TRUE(xy.antiInequiation(inequation(-2, {-2, -2})));
    EXPECT_FALSE(xy.antiInequiation(inequation(2, {2, 2})));
    EXPECT_FALSE(xy.antiInequiation(inequation(-2, {-2, -1})));
    // The factors ask for the multiple -1, but the constant 1 would then have to become -1, not 0.
    EXPECT_FALSE(xy.antiInequiation(inequation(0, {-1, -1})));
    EXPECT_TRUE(inequation(0, {1}).antiInequiation(inequation(0, {-1})));
    EXPECT_FALSE(inequation(0, {1, 0}).antiInequiation(inequation(0, {0, 1})));
    // Trailing factors of the longer one must be 0.
    EXPECT_TRUE(xy.antiInequiation(inequation(-1, {-1, -1, 0})));
    EXPECT_FALSE(xy.antiInequiation(inequation(-1, {-1, -1, 3})));
}

TEST(cInequationTest, PrintsTheTermsOtherThanZero) {
    EXPECT_EQ(printed(inequation(1, {2, 0, 3})), "1 <= 2*f_0 + 3*f_2\n");
    EXPECT_EQ(printed(inequation(1, {0, 0})), "1 <= 0\n");
    // Given indexes replace the positions in the names, and a negative one is printed as it is.
    EXPECT_EQ(printed(inequation(-0.5, {4, 1}, {3, -1})), "-0.5 <= 4*f_3 + 1*f_-1\n");
}

TEST(cLinearConstrainFixTest, MultiplyingByANegativeNumberFlipsTheSign) {
    tConstraint positive(2, 2);
    EXPECT_EQ(positive.vecFactorsX, (std::vector<double>{1, 1}));
    EXPECT_EQ(positive.vecFactorsY, (std::vector<double>{0, 0}));
    EXPECT_TRUE(positive.bPositive);
    positive.constant = 1;
    positive.vecFactorsY = {0, 1};

    tConstraint negative(positive);
    negative.vecFactorsX = {3, 1};
    // mult works in place and returns its object. The stored numbers grow by the absolute value 2,
    // so 3, 1 become 6, 2, and the minus goes only into bPositive.
    EXPECT_EQ(&negative.mult(-2), &negative);
    EXPECT_FALSE(negative.bPositive);
    EXPECT_EQ(negative.vecFactorsX, (std::vector<double>{6, 2}));
    EXPECT_EQ(negative.constant, 2.0);
    EXPECT_EQ(negative.vecFactorsY, (std::vector<double>{0, 2}));

    // Signs differ: the other one is subtracted.
    tConstraint sum(positive);
    // The operator changes its left operand and returns it, here 1 - 6 = -5 and 1 - 2 = -1.
    EXPECT_EQ(&(sum + negative), &sum);
    EXPECT_EQ(sum.vecFactorsX, (std::vector<double>{-5, -1}));
    EXPECT_EQ(sum.constant, -1.0);
    EXPECT_EQ(sum.vecFactorsY, (std::vector<double>{0, -1}));
    // Equal signs: added, over the factors both have.
    tConstraint shorter(1, 1);
    tConstraint longer(positive);
    // The result needs no assignment, as longer itself changes: 1 + 1 = 2, and the factor that
    // shorter lacks stays 1.
    longer + shorter;
    EXPECT_EQ(longer.vecFactorsX, (std::vector<double>{2, 1}));
    EXPECT_EQ(longer.vecFactorsY, (std::vector<double>{0, 1}));
}
