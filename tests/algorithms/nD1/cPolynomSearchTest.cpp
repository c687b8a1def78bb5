#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "algorithms/nD1/cPolynom.h"
#include "algorithms/nLinearInequation/hillClimbingInRanges.h"
#include "polynomTestSupport.h"

using qel::algorithms::nD1::cDataPointRange;
using qel::algorithms::nD1::cPolynom;
using qelTest::polynom;

namespace {

unsigned int fixedSeed() {
    return 99;
}

// Ranges of the given width around the polynomial at the positions.
template <class tX>
std::vector<cDataPointRange<tX, double>> rangesAround(const cPolynom<tX, double>& p,
                                                      const std::vector<tX>& positions,
                                                      double halfWidth) {
    std::vector<cDataPointRange<tX, double>> result;
    for (tX x : positions) result.push_back({x, p.evalue(x) - halfWidth, p.evalue(x) + halfWidth});
    return result;
}

}  // namespace

template <class tX>
class cPolynomSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::srand(7);
        qel::algorithms::nLinearInequation::setHillClimbingSeedSource(fixedSeed);
    }
    void TearDown() override {
        qel::algorithms::nLinearInequation::setHillClimbingSeedSource(nullptr);
    }
};
using PositionTypes = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(cPolynomSearchTest, PositionTypes);

TYPED_TEST(cPolynomSearchTest, InequationsOfARangePoint) {
    const cPolynom<TypeParam, double> p;
    const auto pair = p.createInequiationsForRangePoint({2, 1, 3}, 3);
    EXPECT_EQ(pair.first.constant, 1.0);
    EXPECT_EQ(pair.first.vecFactors, (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(pair.second.constant, -3.0);
    EXPECT_EQ(pair.second.vecFactors, (std::vector<double>{-1, -2, -4}));
    EXPECT_TRUE(pair.first.vecIndexes.empty());
    EXPECT_TRUE(pair.second.vecIndexes.empty());
}

TYPED_TEST(cPolynomSearchTest, RandomSearchWithoutTriesOrRanges) {
    cPolynom<TypeParam, double> p = polynom<TypeParam>({5, 5});
    EXPECT_EQ(p.findFunctionRand(rangesAround(p, {1, 2}, 1), 0), -1.0);
    EXPECT_EQ(p.vecFactors, (std::vector<double>{0}));
    // No range to draw a point from: the zero polynomial, missing nothing.
    p = polynom<TypeParam>({5, 5});
    EXPECT_EQ(p.findFunctionRand({}, 20), 0.0);
    EXPECT_TRUE(p.vecFactors.empty());
}

TYPED_TEST(cPolynomSearchTest, RandomSearchFindsAPolynomialInsideTheRanges) {
    const auto line = polynom<TypeParam>({1, 2});
    const auto ranges = rangesAround(line, {0, 3, 1, 2, 5, 4, 6, 7}, 0.5);
    cPolynom<TypeParam, double> p;
    const double error = p.findFunctionRand(ranges, 3000);
    EXPECT_EQ(error, 0.0);
    EXPECT_EQ(p.evalueError(ranges).first, 0u);
    // An exact fit stays: later tries draw no point, and their zero
    // polynomial never replaces it.
    std::srand(7);
    cPolynom<TypeParam, double> longer;
    EXPECT_EQ(longer.findFunctionRand(ranges, 6000), 0.0);
    EXPECT_EQ(longer.vecFactors, p.vecFactors);
    EXPECT_FALSE(p.vecFactors.empty());
    // The returned error is that of the polynomial left, also when it is
    // not 0: ranges no polynomial of degree 5 or less meets.
    std::vector<cDataPointRange<TypeParam, double>> zigzag;
    for (TypeParam x = 0; x < 12; ++x)
        zigzag.push_back({x, x % 2 ? 10.0 : -10.0, x % 2 ? 11.0 : -9.0});
    cPolynom<TypeParam, double> rough;
    const double roughError = rough.findFunctionRand(zigzag, 200);
    EXPECT_GT(roughError, 0.0);
    EXPECT_DOUBLE_EQ(roughError, rough.evalueError(zigzag).second);
}

TYPED_TEST(cPolynomSearchTest, GoodPolynomialFromDeterminedFactors) {
    // Exact values of 1 + x + x^2: the range solver determines all factors,
    // and the hill climbing cannot do better than its error 0.
    const auto quadratic = polynom<TypeParam>({1, 1, 1});
    cPolynom<TypeParam, double> p;
    EXPECT_EQ(p.evalueGoodPolynom(rangesAround(quadratic, {2, 0, 1}, 0), 500), 0.0);
    ASSERT_EQ(p.vecFactors.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(p.vecFactors[i], 1.0, 1e-12);
}

TYPED_TEST(cPolynomSearchTest, GoodPolynomialInsideWideRanges) {
    // Ranges no factor is determined by: the hill climbing within the
    // solver's ranges gives the result.
    const auto line = polynom<TypeParam>({2, 0.5});
    const auto ranges = rangesAround(line, {0, 2, 4, 6, 8}, 1);
    cPolynom<TypeParam, double> p;
    const double error = p.evalueGoodPolynom(ranges, 5000);
    EXPECT_EQ(error, 0.0);
    EXPECT_EQ(p.evalueError(ranges).first, 0u);
    EXPECT_EQ(p.evalueGoodPolynom({}, 100), 0.0);
    EXPECT_TRUE(p.vecFactors.empty());
}

TYPED_TEST(cPolynomSearchTest, SplineSearchCutsABodyWithEveryRange) {
    using tRange = cDataPointRange<TypeParam, double>;
    const auto line = polynom<TypeParam>({3, -0.5});
    const auto ranges = rangesAround(line, {0, 1, 2, 3, 4, 5, 6, 7}, 0.25);
    for (const double maxValue : {16.0, 16777216.0, 16777217.0, 1e9}) {
        cPolynom<TypeParam, double> p;
        EXPECT_EQ(p.evalueSpline(ranges, 2, 0, maxValue, 0), ranges.size()) << maxValue;
        EXPECT_EQ(p.evalueError(ranges).first, 0u) << maxValue;
    }
    // With mantissa rounding the polynomial still meets every range.
    cPolynom<TypeParam, double> rounded;
    EXPECT_EQ(rounded.evalueSpline(ranges, 2, 6, 16, 0), ranges.size());
    EXPECT_EQ(rounded.evalueError(ranges).first, 0u);

    // A range no factor within the bound reaches: nothing fitted.
    cPolynom<TypeParam, double> kept = polynom<TypeParam>({9});
    EXPECT_EQ(kept.evalueSpline(std::vector<tRange>{{0, -5, -3}}, 1, 0, 1, 0), 0u);
    EXPECT_EQ(kept.vecFactors, (std::vector<double>{9}));
    EXPECT_EQ(kept.evalueSpline(ranges, 0, 0, 16, 0), 0u);
    EXPECT_EQ(kept.evalueSpline(ranges, 2, 0, 0, 0), 0u);
    EXPECT_EQ(kept.evalueSpline({}, 2, 0, 16, 0), 0u);
    EXPECT_EQ(kept.vecFactors, (std::vector<double>{9}));

    // A range that breaks the line ends the cuts; the polynomial found still
    // counts the ranges after it that it meets.
    std::vector<tRange> broken = ranges;
    broken[3] = {3, 40, 41};
    cPolynom<TypeParam, double> prefix;
    const unsigned long covered = prefix.evalueSpline(broken, 2, 0, 16, 0);
    EXPECT_GE(covered, 3u);
    EXPECT_LT(covered, broken.size());
    for (unsigned long i = 0; i < covered; ++i) {
        const double value = prefix.evalue(broken[i].x);
        EXPECT_GE(value, broken[i].minY);
        EXPECT_LE(value, broken[i].maxY);
    }
}

TYPED_TEST(cPolynomSearchTest, SplineSearchStopsAtTheBorderPointBound) {
    const auto line = polynom<TypeParam>({1, 1});
    const auto ranges = rangesAround(line, {0, 1, 2, 3, 4, 5}, 0.5);
    cPolynom<TypeParam, double> p;
    // The square of two factors has 4 vertices; the first range's cuts leave
    // more than 2, so the loop stops after one range and the rest are counted
    // only as far as the polynomial meets them.
    const unsigned long covered = p.evalueSpline(ranges, 2, 0, 4, 2);
    EXPECT_GE(covered, 1u);
    for (unsigned long i = 0; i < covered; ++i) {
        EXPECT_EQ(p.evalueError(std::vector<cDataPointRange<TypeParam, double>>{ranges[i]}).first,
                  0u);
    }
}
