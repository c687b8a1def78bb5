#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "algorithms/nD1/cSpline.h"
#include "algorithms/nD1/mutexGlpkSolver.h"

using qel::algorithms::nD1::cDataPointRange;
using qel::algorithms::nD1::cPolynom;
using qel::algorithms::nD1::cSpline;
using qel::algorithms::nD1::getNumberOfSolvedLinearPrograms;
using qel::algorithms::nD1::mutexGlpkSolver;

namespace {

constexpr double WEIGHT = 1e-10;

// Counts the linear programs solved during its life.
class cProgramCount {
public:
    unsigned long long operator()() const { return getNumberOfSolvedLinearPrograms() - start; }

private:
    unsigned long long start = getNumberOfSolvedLinearPrograms();
};

void expectLockFree() {
    ASSERT_TRUE(mutexGlpkSolver.try_lock());
    mutexGlpkSolver.unlock();
}

}  // namespace

template <class tX>
class cSplineFitTest : public ::testing::Test {
public:
    using tSpline = cSpline<tX, double>;
    using tRange = cDataPointRange<tX, double>;
    using tRanges = std::vector<tRange>;

    // Exact values: count ranges at value from position start on.
    static void addPlateau(tRanges& ranges, tX start, unsigned int count, double value) {
        for (unsigned int i = 0; i < count; ++i) ranges.push_back({start + i, value, value});
    }

    // A spline that a failed fit must leave as it is.
    static tSpline formerSpline() {
        tSpline spline;
        spline.vecPolynoms.resize(2);
        spline.vecPolynoms[0].vecFactors = {7};
        spline.vecPolynoms[1].vecFactors = {8, 1};
        spline.vecBorders = {3};
        return spline;
    }
};
using PositionTypes = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(cSplineFitTest, PositionTypes);

TYPED_TEST(cSplineFitTest, OneRangeTakesTheSmallestFactor) {
    typename TestFixture::tSpline spline;
    const cProgramCount programs;
    EXPECT_EQ(spline.evalueSpline({{4, 3, 5}}, 1, 10, 0, 0, WEIGHT, 0), 1u);
    EXPECT_EQ(programs(), 1u);
    ASSERT_EQ(spline.vecPolynoms.size(), 1u);
    ASSERT_EQ(spline.vecPolynoms[0].vecFactors.size(), 1u);
    EXPECT_NEAR(spline.vecPolynoms[0].vecFactors[0], 3.0, 1e-9);
    EXPECT_TRUE(spline.vecBorders.empty());
    expectLockFree();
}

TYPED_TEST(cSplineFitTest, FailedOrRefusedFitKeepsTheFormerSpline) {
    using tRanges = typename TestFixture::tRanges;
    const auto former = TestFixture::formerSpline();
    struct Case {
        tRanges ranges;
        unsigned int parameters;
        double maxValue, maxError, maxErrorPerValue, weight;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {{{4, 3, 5}}, 1, 2, 0, 0, WEIGHT},  // the value lies beyond the factors' bound
        {{{4, 3, 5}}, 0, 10, 0, 0, WEIGHT},
        {{{4, 3, 5}}, 1, 0, 0, 0, WEIGHT},
        {{{4, 3, 5}}, 1, 10, -1, 0, WEIGHT},
        {{{4, 3, 5}}, 1, 10, 0, -1, WEIGHT},
        {{}, 1, 10, 0, 0, WEIGHT},
        // Not-a-number and infinite numbers never reach the solver.
        {{{4, nan, 5}}, 1, 10, 0, 0, WEIGHT},
        {{{4, 3, HUGE_VAL}}, 1, 10, 0, 0, WEIGHT},
        {{{4, 3, 5}}, 1, nan, 0, 0, WEIGHT},
        {{{4, 3, 5}}, 1, HUGE_VAL, 0, 0, WEIGHT},
        {{{4, 3, 5}}, 1, 10, HUGE_VAL, 0, WEIGHT},
        {{{4, 3, 5}}, 1, 10, 0, nan, WEIGHT},
        {{{4, 3, 5}}, 1, 10, 0, 0, nan},
        // An interval with its bounds the wrong way round has no solution.
        {{{4, 5, 3}}, 1, 10, 1, 1, WEIGHT},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        auto spline = former;
        EXPECT_EQ(spline.evalueSpline(c.ranges, c.parameters, c.maxValue, c.maxError,
                                      c.maxErrorPerValue, c.weight, 0),
                  0u)
            << "case " << i;
        EXPECT_TRUE(spline == former) << "case " << i;
        cPolynom<TypeParam, double> polynom = former.vecPolynoms[1];
        EXPECT_EQ(polynom.evalueSplineIterativFast(c.ranges, c.parameters, c.maxValue, c.maxError,
                                                   c.maxErrorPerValue, c.weight),
                  0u)
            << "case " << i;
        EXPECT_TRUE(polynom == former.vecPolynoms[1]) << "case " << i;
    }
    expectLockFree();
}

TYPED_TEST(cSplineFitTest, DataOnePolynomialMeetsCostsOneProgram) {
    typename TestFixture::tRanges ranges;
    for (TypeParam x = 0; x < 30; ++x) {
        const double value = 2 + 0.5 * x;
        ranges.push_back({x, value - 0.25, value + 0.25});
    }
    typename TestFixture::tSpline spline;
    const cProgramCount programs;
    EXPECT_EQ(spline.evalueSpline(ranges, 2, 100, 0, 0, WEIGHT, 0), 30u);
    EXPECT_EQ(programs(), 1u);
    ASSERT_EQ(spline.vecPolynoms.size(), 1u);
    EXPECT_TRUE(spline.vecBorders.empty());
    // Inside every range up to the solver's tolerance.
    EXPECT_LT(spline.evalueError(ranges).second, 1e-9);
}

TYPED_TEST(cSplineFitTest, TwoPlateausTakeTheProgramsOfTheBisection) {
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 0, 10, 0);
    TestFixture::addPlateau(ranges, 10, 10, 5);
    typename TestFixture::tSpline spline;
    const cProgramCount programs;
    EXPECT_EQ(spline.evalueSpline(ranges, 1, 10, 0, 0, WEIGHT, 0), 20u);
    // First segment: ends 20 (fails, and its proof takes no row beyond the
    // 11th, so 15, 13, 12 and 11 fail without a program), 10 (met by the
    // zero polynomial, no program); second: 20.
    EXPECT_EQ(programs(), 2u);
    ASSERT_EQ(spline.vecPolynoms.size(), 2u);
    EXPECT_EQ(spline.vecPolynoms[0].vecFactors, (std::vector<double>{0}));
    ASSERT_EQ(spline.vecPolynoms[1].vecFactors.size(), 1u);
    EXPECT_NEAR(spline.vecPolynoms[1].vecFactors[0], 5, 1e-9);
    EXPECT_EQ(spline.vecBorders, (std::vector<double>{10}));
    // Both error bounds 0: the spline lies inside every range.
    EXPECT_EQ(spline.evalueError(ranges).first, 0u);

    // With one polynomial at most the fit stops after the first segment.
    typename TestFixture::tSpline single;
    const cProgramCount singlePrograms;
    EXPECT_EQ(single.evalueSpline(ranges, 1, 10, 0, 0, WEIGHT, 1), 10u);
    EXPECT_EQ(singlePrograms(), 1u);
    EXPECT_EQ(single.vecPolynoms.size(), 1u);
    EXPECT_TRUE(single.vecBorders.empty());
    expectLockFree();
}

// A spline fitted again, whether it held a fit or was emptied (its vectors
// kept), gets what a new one gets; an emptied one that covers nothing stays
// empty.
TYPED_TEST(cSplineFitTest, FitAgainIsTheFitOfANewSpline) {
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 0, 10, 0);
    TestFixture::addPlateau(ranges, 10, 10, 5);
    TestFixture::addPlateau(ranges, 20, 5, 1);
    typename TestFixture::tSpline fresh;
    const unsigned long covered = fresh.evalueSpline(ranges, 2, 10, 0, 0, WEIGHT, 0);
    ASSERT_EQ(covered, 25u);
    ASSERT_EQ(fresh.vecPolynoms.size(), 3u);
    auto spline = TestFixture::formerSpline();
    for (int iRound = 0; iRound < 3; ++iRound) {
        EXPECT_EQ(spline.evalueSpline(ranges, 2, 10, 0, 0, WEIGHT, 0), covered) << iRound;
        EXPECT_TRUE(spline == fresh) << iRound;
        spline.vecPolynoms.clear();
        spline.vecBorders.clear();
    }
    // The value lies beyond the factors' bound.
    EXPECT_EQ(spline.evalueSpline({{4, 3, 5}}, 1, 2, 0, 0, WEIGHT, 0), 0u);
    EXPECT_TRUE(spline.vecPolynoms.empty());
    EXPECT_TRUE(spline.vecBorders.empty());
    expectLockFree();
}

TYPED_TEST(cSplineFitTest, TrailingZeroFactorsAreDropped) {
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 3, 6, 5);
    typename TestFixture::tSpline spline;
    ASSERT_EQ(spline.evalueSpline(ranges, 3, 10, 0, 0, WEIGHT, 0), 6u);
    ASSERT_EQ(spline.vecPolynoms.size(), 1u);
    ASSERT_EQ(spline.vecPolynoms[0].vecFactors.size(), 1u);
    EXPECT_NEAR(spline.vecPolynoms[0].vecFactors[0], 5, 1e-9);

    typename TestFixture::tRanges zeros;
    TestFixture::addPlateau(zeros, 0, 4, 0);
    ASSERT_EQ(spline.evalueSpline(zeros, 2, 10, 0, 0, WEIGHT, 0), 4u);
    EXPECT_EQ(spline.vecPolynoms[0].vecFactors, (std::vector<double>{0}));
}

TYPED_TEST(cSplineFitTest, ErrorPerValueDefaultsToTwiceTheShareOfTheMaximalError) {
    // 19 ranges at 0 and one at 1.25: with maxError 10 over 20 ranges each
    // range may miss by 1, so the constant must rise to 0.25.
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 0, 19, 0);
    ranges.push_back({19, 1.25, 1.25});
    typename TestFixture::tSpline spline;
    ASSERT_EQ(spline.evalueSpline(ranges, 1, 10, 10, 0, WEIGHT, 0), 20u);
    ASSERT_EQ(spline.vecPolynoms.size(), 1u);
    EXPECT_NEAR(spline.vecPolynoms[0].vecFactors[0], 0.25, 1e-9);
    // A bound of 2 per value lets the constant stay at 0.
    ASSERT_EQ(spline.evalueSpline(ranges, 1, 10, 10, 2, WEIGHT, 0), 20u);
    EXPECT_NEAR(spline.vecPolynoms[0].vecFactors[0], 0, 1e-9);
}

TYPED_TEST(cSplineFitTest, ErrorBudgetGrowsWithTheCoveredShare) {
    // The first segment (4 of 8 ranges) misses one range by 0.5, within
    // 4 / 8 of the maximal error 2; an integer quotient would allow nothing.
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 0, 4, 0);
    ranges[1] = {1, 0.5, 0.5};
    TestFixture::addPlateau(ranges, 4, 4, 10);
    typename TestFixture::tSpline spline;
    EXPECT_EQ(spline.evalueSpline(ranges, 1, 20, 2, 1, WEIGHT, 0), 8u);
    ASSERT_EQ(spline.vecPolynoms.size(), 2u);
    EXPECT_EQ(spline.vecBorders, (std::vector<double>{4}));
    EXPECT_NEAR(spline.evalueError(ranges).second, 0.5, 1e-9);
    // With no error allowed the outlier needs its own segment.
    EXPECT_EQ(spline.evalueSpline(ranges, 1, 20, 0, 0, WEIGHT, 0), 8u);
    EXPECT_EQ(spline.vecBorders, (std::vector<double>{1, 2, 4}));
}

TYPED_TEST(cSplineFitTest, OrderOfTheRangesDoesNotMatter) {
    typename TestFixture::tRanges ranges;
    for (TypeParam x = 0; x < 40; ++x) {
        const double value = x < 20 ? 0.1 * x * x : 40 - x;
        ranges.push_back({x, value - 1, value + 1});
    }
    typename TestFixture::tSpline sorted;
    const unsigned long covered = sorted.evalueSpline(ranges, 2, 100, 5, 0, WEIGHT, 0);
    EXPECT_EQ(covered, 40u);
    EXPECT_GE(sorted.vecPolynoms.size(), 2u);
    std::mt19937 generator(5);
    std::shuffle(ranges.begin(), ranges.end(), generator);
    typename TestFixture::tSpline shuffled;
    EXPECT_EQ(shuffled.evalueSpline(ranges, 2, 100, 5, 0, WEIGHT, 0), covered);
    EXPECT_TRUE(shuffled == sorted);
}

TYPED_TEST(cSplineFitTest, BorderBetweenRangesOfOnePositionBelongsToTheLaterPolynomial) {
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 0, 5, 0);
    TestFixture::addPlateau(ranges, 4, 5, 5);  // position 4 holds both values
    typename TestFixture::tSpline spline;
    EXPECT_EQ(spline.evalueSpline(ranges, 1, 10, 0, 0, WEIGHT, 0), 10u);
    EXPECT_EQ(spline.vecBorders, (std::vector<double>{4}));
    EXPECT_NEAR(spline.evalue(4), 5, 1e-9);
    EXPECT_NEAR(spline.evalue(3), 0, 1e-9);
}

TYPED_TEST(cSplineFitTest, SegmentsThatCannotBeFittedEndTheSpline) {
    // The sixth range cannot be met (its bounds are the wrong way round):
    // the spline keeps the five ranges before it.
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 0, 5, 1);
    ranges.push_back({5, 2, 1});
    TestFixture::addPlateau(ranges, 6, 3, 1);
    typename TestFixture::tSpline spline;
    EXPECT_EQ(spline.evalueSpline(ranges, 1, 10, 0, 0, WEIGHT, 0), 5u);
    EXPECT_EQ(spline.vecPolynoms.size(), 1u);
    // Powers too large for the solver make a run without solution.
    typename TestFixture::tRanges far = {{4000000000u, 0, 0}, {4000000001u, 0, 0}};
    EXPECT_EQ(spline.evalueSpline(far, 40, 10, 0, 0, WEIGHT, 0), 0u);
    EXPECT_EQ(spline.vecPolynoms.size(), 1u);
    expectLockFree();
}

TYPED_TEST(cSplineFitTest, SinglePolynomialFitsTheLongestPrefix) {
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 0, 10, 0);
    TestFixture::addPlateau(ranges, 10, 10, 5);
    cPolynom<TypeParam, double> polynom;
    polynom.vecFactors = {1, 2, 3};
    const cProgramCount programs;
    EXPECT_EQ(polynom.evalueSplineIterativFast(ranges, 2, 10, 0, 0, WEIGHT), 10u);
    // The step ending at 10 is met by the zero polynomial and takes none,
    // the failing steps beyond it none after the first one's proof.
    EXPECT_EQ(programs(), 1u);
    EXPECT_EQ(polynom.vecFactors, (std::vector<double>{0}));
    expectLockFree();
}

TYPED_TEST(cSplineFitTest, ErrorsExactlyAtTheBoundsPassDespiteRounding) {
    // The median 0.3 misses by 0.3 and 0.6, summed 0.9000000000000001:
    // the whole bound 0.9, up to rounding.
    const typename TestFixture::tRanges ranges = {{0, 0, 0}, {1, 0.3, 0.3}, {2, 0.9, 0.9}};
    typename TestFixture::tSpline spline;
    EXPECT_EQ(spline.evalueSpline(ranges, 1, 10, 0.9, 0.6, WEIGHT, 0), 3u);
    EXPECT_EQ(spline.vecPolynoms.size(), 1u);
}

TYPED_TEST(cSplineFitTest, FitsMeetTheirRangesInTheDataUnits) {
    // A border one row up at its far end, as a wide greymap gives it: no
    // cubic meets it, but at the scale of the far rows the solver takes a
    // fit that misses 160 ranges by up to 0.087 for one without error.
    typename TestFixture::tRanges ranges;
    for (TypeParam x = 0; x < 655; ++x) {
        const double row = x < 641 ? 4 : 5;
        ranges.push_back({x, row - 0.49, row + 0.49});
    }
    typename TestFixture::tSpline spline;
    const unsigned long covered = spline.evalueSpline(ranges, 4, 669696, 0, 0, WEIGHT, 0);
    ASSERT_GE(covered, 1u);
    unsigned long missed = 0;
    for (unsigned long i = 0; i < covered; ++i) {
        const double value = spline.evalue(ranges[i].x);
        if (value < ranges[i].minY - 0.01 || value > ranges[i].maxY + 0.01) ++missed;
    }
    EXPECT_EQ(missed, 0u) << "of " << covered << " ranges in " << spline.vecPolynoms.size()
                          << " polynomials";
}

TYPED_TEST(cSplineFitTest, FitsInSeveralThreadsTakeTheSolverInTurn) {
    typename TestFixture::tRanges ranges;
    TestFixture::addPlateau(ranges, 0, 10, 0);
    TestFixture::addPlateau(ranges, 10, 10, 5);
    typename TestFixture::tSpline expected;
    ASSERT_EQ(expected.evalueSpline(ranges, 1, 10, 0, 0, WEIGHT, 0), 20u);
    std::vector<typename TestFixture::tSpline> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&ranges, &result] {
            for (int i = 0; i < 3; ++i) result.evalueSpline(ranges, 1, 10, 0, 0, WEIGHT, 0);
            glp_free_env();  // the solver keeps one environment per thread
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_TRUE(result == expected);
    expectLockFree();
}
