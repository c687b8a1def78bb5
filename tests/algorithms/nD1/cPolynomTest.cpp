/*
 * Checks polynomials with plain number factors, stored from the lowest power up: evaluation,
 * printing, comparison, errors against points and ranges, and interpolation. The overloads of
 * evalue differ in effect: with a position it returns the value there, with a vector of points it
 * replaces the factors and tells whether that worked. Expected numbers are mostly small enough to
 * be exact in a double, so many checks compare with equality and a tolerance is used only where
 * rounding can enter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "algorithms/nD1/cPolynom.h"
#include "polynomTestSupport.h"

using qel::algorithms::nD1::cDataPoint;
using qel::algorithms::nD1::cDataPointRange;
using qel::algorithms::nD1::cPolynom;

using qelTest::polynom;

namespace {

template <class tX>
std::string printed(const cPolynom<tX, double>& polynom) {
    std::ostringstream out;
    // print has to return the stream it was given, so that output can be chained. A fatal ASSERT
    // is not possible here, because the function returns a value.
    EXPECT_EQ(&polynom.print(out), &out);
    return out.str();
}

}  // namespace

// Both position types behave the same.
template <class tX>
class cPolynomTest : public ::testing::Test {
public:
    using tPolynom = cPolynom<tX, double>;
    using tPoint = cDataPoint<tX, double>;
    using tRange = cDataPointRange<tX, double>;
};
using PositionTypes = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(cPolynomTest, PositionTypes);

TYPED_TEST(cPolynomTest, EmptyPolynomialIsZero) {
    const typename TestFixture::tPolynom empty;
    EXPECT_EQ(empty.evalue(7), 0.0);
    EXPECT_EQ(printed(empty), "fp( x ) = \n");
    // With no factor to point at, the index is -1, so the result must be kept in a signed type.
    EXPECT_EQ(empty.getLastFactorIndexNotNull(), -1);
    EXPECT_TRUE(empty == typename TestFixture::tPolynom());
    EXPECT_FALSE(empty != typename TestFixture::tPolynom());
}

TYPED_TEST(cPolynomTest, EvaluesPowersFromTheLowest) {
    const auto p = polynom<TypeParam>({1, -2, 0.5});
    EXPECT_EQ(p.evalue(0), 1.0);
    EXPECT_EQ(p.evalue(4), 1.0 - 8.0 + 8.0);
    // Large positions enter exactly.
    const auto linear = polynom<TypeParam>({0, 1});
    // 4000000000 fits in 32 unsigned bits but not in 32 signed ones, so a detour through a signed
    // int would show here.
    EXPECT_EQ(linear.evalue(4000000000u), 4000000000.0);
}

TYPED_TEST(cPolynomTest, PrintsTheTermsNotExactlyZero) {
    EXPECT_EQ(printed(polynom<TypeParam>({1, 0, 2.5})), "fp( x ) = 1 * x^0 + 2.5 * x^2\n");
    // Printing leaves out only exact zeros, so 1e-301 appears, while getLastFactorIndexNotNull
    // below takes the same factor as null and answers 1 instead of 2.
    EXPECT_EQ(printed(polynom<TypeParam>({0, -2, 1e-301})), "fp( x ) = -2 * x^1 + 1e-301 * x^2\n");
    EXPECT_EQ(printed(polynom<TypeParam>({3, -2})), "fp( x ) = 3 * x^0 + -2 * x^1\n");
    EXPECT_EQ(polynom<TypeParam>({0, -2, 1e-301}).getLastFactorIndexNotNull(), 1);
    EXPECT_EQ(polynom<TypeParam>({0, 0}).getLastFactorIndexNotNull(), -1);
    // The power is decimal whatever the stream's integer base.
    std::ostringstream out;
    // In hexadecimal the power 11 would come out as b.
    out << std::hex;
    polynom<TypeParam>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}).print(out);
    EXPECT_EQ(out.str(), "fp( x ) = 1 * x^11\n");
}

TYPED_TEST(cPolynomTest, ComparesFactorsWithTolerance) {
    EXPECT_TRUE(polynom<TypeParam>({1, 2}) == polynom<TypeParam>({1, 2 + 1e-15}));
    EXPECT_TRUE(polynom<TypeParam>({1, 2}) != polynom<TypeParam>({1, 2.001}));
    // The number of factors counts too: a trailing 0 makes the polynomials unequal although their
    // values agree everywhere.
    EXPECT_TRUE(polynom<TypeParam>({1}) != polynom<TypeParam>({1, 0}));
}

TYPED_TEST(cPolynomTest, ErrorsAgainstPoints) {
    using tPoint = typename TestFixture::tPoint;
    const auto p = polynom<TypeParam>({1});  // constant 1
    // Against the constant 1 the distances are 3, about 1e-15, 3 and 3. The tiny one is within the
    // tolerance, which leaves three errors with the sum 9.
    const std::vector<tPoint> points = {{0, 4}, {1, 1 + 1e-15}, {2, -2}, {3, 4}};
    const auto error = p.evalueError(points);
    EXPECT_EQ(error.first, 3u);
    EXPECT_EQ(error.second, 9.0);
    // A bound of 0 or below means no bound, so the full sum comes back.
    EXPECT_EQ(p.evalueErrorMax(points, 0), 9.0);
    EXPECT_EQ(p.evalueErrorMax(points, -1), 9.0);
    // The sum would be 6 at that point, but the bound itself is returned.
    EXPECT_EQ(p.evalueErrorMax(points, 5), 5.0);  // cut after the second error of 3
    EXPECT_EQ(p.evalueErrorMax(points, 100), 9.0);
    EXPECT_EQ(p.evalueError(std::vector<tPoint>()), std::make_pair(0ul, 0.0));
}

TYPED_TEST(cPolynomTest, ErrorsAgainstRangesCountOnlyValuesOutside) {
    using tRange = typename TestFixture::tRange;
    const auto p = polynom<TypeParam>({0, 1});  // value x
    // Borders belong to the range, so 1, 2 and 5 are inside. The value 3 is 1 below its minimum 4,
    // and the value 4 is 2.5 above its maximum 1.5.
    const std::vector<tRange> ranges = {{1, 1, 2}, {2, 0, 2}, {3, 4, 5}, {4, 0, 1.5}, {5, 5, 5}};
    const auto error = p.evalueError(ranges);
    EXPECT_EQ(error.first, 2u);
    EXPECT_EQ(error.second, 1.0 + 2.5);
    EXPECT_EQ(p.evalueErrorMax(ranges, 0), 3.5);
    EXPECT_EQ(p.evalueErrorMax(ranges, 1), 1.0);
}

TYPED_TEST(cPolynomTest, CreatesOneEquationPerPointWithThePowers) {
    using tPoint = typename TestFixture::tPoint;
    const typename TestFixture::tPolynom p;
    const auto equations = p.createLinearEquations({{3, 7}, {0, -1}}, 3);
    ASSERT_EQ(equations.size(), 2u);
    EXPECT_EQ(equations[0].vecFactors, (std::vector<double>{1, 3, 9}));
    EXPECT_EQ(equations[0].constant, 7.0);
    // The power 0 of position 0 is 1, which keeps the constant factor in the equation.
    EXPECT_EQ(equations[1].vecFactors, (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(equations[1].constant, -1.0);
    EXPECT_TRUE(p.createLinearEquations(std::vector<tPoint>(), 3).empty());
}

TYPED_TEST(cPolynomTest, InterpolatesThroughThePointsInAnyOrder) {
    using tPoint = typename TestFixture::tPoint;
    typename TestFixture::tPolynom p;
    ASSERT_TRUE(p.evalue(std::vector<tPoint>{{4, -3}}));
    EXPECT_EQ(p.vecFactors, (std::vector<double>{-3}));

    std::vector<tPoint> points = {{2, 7}, {0, 1}, {1, 3}};
    // next_permutation reaches all six orders only when it starts from the sorted one.
    std::sort(points.begin(), points.end());
    do {
        ASSERT_TRUE(p.evalue(points));
        EXPECT_EQ(p.vecFactors, (std::vector<double>{1, 1, 1}));
    } while (std::next_permutation(points.begin(), points.end()));

    // A cubic through five points keeps a trailing zero factor.
    const auto cubic = polynom<TypeParam>({2, -1, 0.5, 0.25});
    std::vector<tPoint> cubicPoints;
    for (TypeParam x : {5u, 1u, 3u, 0u, 2u}) cubicPoints.push_back({x, cubic.evalue(x)});
    ASSERT_TRUE(p.evalue(cubicPoints));
    // There is one factor per distinct point, even where a lower degree would do.
    ASSERT_EQ(p.vecFactors.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(p.vecFactors[i], cubic.vecFactors[i], 1e-12);
    EXPECT_NEAR(p.vecFactors[4], 0.0, 1e-12);
    for (const tPoint& point : cubicPoints) EXPECT_NEAR(p.evalue(point.x), point.y, 1e-10);

    // Repeated points add nothing.
    ASSERT_TRUE(p.evalue(std::vector<tPoint>{{0, 1}, {1, 3}, {0, 1}}));
    EXPECT_EQ(p.vecFactors, (std::vector<double>{1, 2}));
}

TYPED_TEST(cPolynomTest, FailedInterpolationKeepsTheFactors) {
    using tPoint = typename TestFixture::tPoint;
    auto p = polynom<TypeParam>({9, 8});
    // Two values at one position contradict each other, so no polynomial fits.
    EXPECT_FALSE(p.evalue(std::vector<tPoint>{{2, 1}, {2, 5}}));
    EXPECT_FALSE(p.evalue(std::vector<tPoint>()));
    EXPECT_FALSE(p.evalue(std::vector<tPoint>{{1, 1}, {2, std::nan("")}, {3, 0}}));
    EXPECT_FALSE(p.evalue(std::vector<tPoint>{{1, HUGE_VAL}}));
    // None of the four failures, from contradiction, no points, NaN or infinity, may leave a
    // partial result behind.
    EXPECT_EQ(p.vecFactors, (std::vector<double>{9, 8}));
}
