#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "algorithms/nD1/cPolynomLinearProgram.h"
#include "algorithms/nD1/cSpline.h"
#include "algorithms/nD1/mutexGlpkSolver.h"

using qel::algorithms::nD1::cDataPointRange;
using qel::algorithms::nD1::cPolynomLinearProgram;
using qel::algorithms::nD1::cSpline;
using qel::algorithms::nD1::getNumberOfProgramRows;
using qel::algorithms::nD1::getNumberOfSimplexIterations;
using qel::algorithms::nD1::getNumberOfSolvedLinearPrograms;

namespace {

using tRange = cDataPointRange<unsigned int, double>;
using tRanges = std::vector<tRange>;

constexpr double WEIGHT = 1e-10;

struct cSeries {
    std::string szName;
    tRanges ranges;
    unsigned int parameters;
    double maxValue, maxError, maxErrorPerValue;
    // Whether the probing runs save programs: not when no segment is
    // shorter than half the one before.
    bool bFewerPrograms;
};

// The test's parameter is shown by its name.
void PrintTo(const cSeries& series, std::ostream* pStream) {
    *pStream << series.szName;
}

struct cFit {
    unsigned long covered = 0;
    std::vector<std::vector<double>> vecFactors;
    std::vector<double> vecBorders;
    unsigned long long programs = 0;
    unsigned long long iterations = 0;
};

// Plateaus of the given lengths, each value exact, the values alternating.
tRanges plateaus(const std::vector<unsigned int>& vecLengths) {
    tRanges ranges;
    unsigned int x = 0;
    for (size_t i = 0; i < vecLengths.size(); ++i) {
        const double value = (i % 2) * 7.0 + static_cast<double>(i % 3);
        for (unsigned int k = 0; k < vecLengths[i]; ++k, ++x) ranges.push_back({x, value, value});
    }
    return ranges;
}

// Line pieces of the given length with slopes of alternating sign.
tRanges zigzag(unsigned int pieces, unsigned int length) {
    tRanges ranges;
    double value = 0;
    for (unsigned int x = 0; x < pieces * length; ++x) {
        ranges.push_back({x, value, value});
        value += (x / length) % 2 == 0 ? 1.5 : -1;
    }
    return ranges;
}

// A border of pixels as the area builder gives it: whole rows that walk at
// random, each met within half a pixel.
tRanges pixelWalk(unsigned int n, unsigned int seed) {
    std::mt19937 generator(seed);
    tRanges ranges;
    long row = 20;
    for (unsigned int x = 0; x < n; ++x) {
        const unsigned int draw = generator() % 8;
        if (draw == 0) --row;
        if (draw == 1) ++row;
        if (draw == 2) row += 3;
        ranges.push_back({x, row - 0.49, row + 0.49});
    }
    return ranges;
}

// The ranges moved by offset, and made exact values where fixed.
tRanges shifted(tRanges ranges, double offset, bool bFixed) {
    for (tRange& range : ranges) {
        range.minY += offset;
        range.maxY = bFixed ? range.minY : range.maxY + offset;
    }
    return ranges;
}

cFit fitWithSpline(const cSeries& series) {
    cFit fit;
    cSpline<unsigned int, double> spline;
    const unsigned long long start = getNumberOfSolvedLinearPrograms();
    const unsigned long long before = getNumberOfSimplexIterations();
    fit.covered = spline.evalueSpline(series.ranges, series.parameters, series.maxValue,
                                      series.maxError, series.maxErrorPerValue, WEIGHT, 0);
    fit.programs = getNumberOfSolvedLinearPrograms() - start;
    fit.iterations = getNumberOfSimplexIterations() - before;
    for (const auto& polynom : spline.vecPolynoms) fit.vecFactors.push_back(polynom.vecFactors);
    fit.vecBorders = spline.vecBorders;
    return fit;
}

// The bisection of one segment as it reads, every step solved in full.
bool findPlainly(const cPolynomLinearProgram<unsigned int, double>& program, unsigned long n,
                 unsigned long first, double previous, unsigned long& lastCovered,
                 std::vector<double>& vecOutFactors, double& outError) {
    unsigned long t = n;
    unsigned long upper = n + 1;
    bool bPassed = false;
    while (t >= first) {
        std::vector<double> vecFactors;
        double error = 0;
        if (program.solve(first, t, previous, vecFactors, error)) {
            bPassed = true;
            vecOutFactors = vecFactors;
            outError = error;
            lastCovered = t;
            if (upper - t <= 1) break;
            t += (upper - t) / 2;
        } else {
            if (t - lastCovered <= 1) break;
            upper = t;
            t -= (t - lastCovered) / 2;
        }
    }
    return bPassed;
}

// The segments of the plain bisection.
cFit fitPlainly(const cSeries& series) {
    cFit fit;
    tRanges sorted(series.ranges);
    std::sort(sorted.begin(), sorted.end());
    const cPolynomLinearProgram<unsigned int, double> program(sorted, series.parameters,
                                                              series.maxValue, series.maxError,
                                                              series.maxErrorPerValue, WEIGHT);
    const unsigned long long start = getNumberOfSolvedLinearPrograms();
    const unsigned long long before = getNumberOfSimplexIterations();
    double previous = 0;
    unsigned long first = 1;
    while (first <= sorted.size()) {
        std::vector<double> vecFactors;
        double error = 0;
        if (!findPlainly(program, sorted.size(), first, previous, fit.covered, vecFactors, error)) {
            break;
        }
        previous += error;
        if (!fit.vecFactors.empty()) fit.vecBorders.push_back(sorted[first - 1].x);
        fit.vecFactors.push_back(vecFactors);
        first = fit.covered + 1;
    }
    fit.programs = getNumberOfSolvedLinearPrograms() - start;
    fit.iterations = getNumberOfSimplexIterations() - before;
    return fit;
}

const std::vector<cSeries>& seriesTable() {
    static const std::vector<cSeries> table = [] {
        std::vector<cSeries> vecSeries = {
            {"equalPlateaus", plateaus(std::vector<unsigned int>(12, 6)), 1, 100, 0, 0, true},
            {"growingPlateaus", plateaus({2, 3, 5, 8, 13, 21, 34}), 1, 100, 0, 0, true},
            {"shrinkingPlateaus", plateaus({34, 21, 13, 8, 5, 3, 2}), 2, 100, 0, 0, false},
            {"zigzagLines", zigzag(9, 7), 2, 100, 0, 0, true},
            {"pixelWalk", pixelWalk(240, 1), 4, 1024.0 * 240, 0, 0, true},
            {"pixelWalkWithErrors", pixelWalk(240, 2), 4, 2.0 * 240, 60, 0.75, true},
        };
        // A short segment, then a long flat one whose programs are badly
        // scaled by the large factor bound: no probing run there may fail.
        tRanges flat = plateaus({3});
        for (unsigned int x = 3; x < 300; ++x) flat.push_back({x, 3.51, 4.49});
        vecSeries.push_back({"shortThenFlat", flat, 4, 1024.0 * 654, 0, 0, false});
        // A border on row 0 that steps up at its end, as a wide picture a
        // few rows high gives it: the steps within the band need no program.
        tRanges band;
        for (unsigned int x = 0; x < 300; ++x) {
            const double row = x < 240 ? 0 : x < 270 ? 2 : 1;
            band.push_back({x, row - 0.49, row + 0.49});
        }
        vecSeries.push_back({"zeroBandThenSteps", band, 2, 1024.0 * 300, 0, 0, true});
        return vecSeries;
    }();
    return table;
}

// The fit covers what the plain bisection covers, with the same segments.
void expectSameSegments(const cFit& fit, const cFit& plain) {
    EXPECT_EQ(fit.covered, plain.covered);
    EXPECT_EQ(fit.vecFactors, plain.vecFactors);
    EXPECT_EQ(fit.vecBorders, plain.vecBorders);
}

class cProbingRunsTest : public ::testing::TestWithParam<cSeries> {};

TEST_P(cProbingRunsTest, SplineEqualsThePlainBisectionsWithFewerPrograms) {
    const cSeries& series = GetParam();
    const cFit plain = fitPlainly(series);
    const cFit fit = fitWithSpline(series);
    expectSameSegments(fit, plain);
    ASSERT_GE(plain.vecFactors.size(), 2u) << "no probing runs";
    if (series.bFewerPrograms) {
        EXPECT_LT(fit.programs, plain.programs);
    }
}

INSTANTIATE_TEST_SUITE_P(series, cProbingRunsTest, ::testing::ValuesIn(seriesTable()),
                         [](const ::testing::TestParamInfo<cSeries>& info) {
                             return info.param.szName;
                         });

// A border of whole rows at random within a band six rows high, each
// met within half a pixel and an error of one allowed at each, as a noisy
// bitmap a few pixels high gives it with a small error bound: most steps
// have no solution.
tRanges noisyBand(unsigned int n, unsigned int seed) {
    std::mt19937 generator(seed);
    tRanges ranges;
    for (unsigned int x = 0; x < n; ++x) {
        const double row = static_cast<double>(generator() % 6);
        ranges.push_back({x, row - 0.49, row + 0.49});
    }
    return ranges;
}

// Where an error is allowed at each range, the steps after a failed one
// that have no solution are shown so by a proof instead of the simplex, and
// a proof shows every step to fail that reaches the last row it uses.
TEST(cProvenFailuresTest, NoisyBandFitEqualsThePlainBisectionsSolvingFarLess) {
    const unsigned int n = 300;
    const cSeries series = {"noisyBand", noisyBand(n, 3), 4, 2.0 * n, 128.0 * n, 1.0, true};
    const cFit plain = fitPlainly(series);
    const cFit fit = fitWithSpline(series);
    expectSameSegments(fit, plain);
    ASSERT_GE(plain.vecFactors.size(), 4u) << "too few failed steps";
    EXPECT_LT(fit.programs, plain.programs);
    // The probing runs alone leave a quarter of the iterations.
    EXPECT_LT(fit.iterations * 6, plain.iterations);
}

struct cStartCase {
    std::string szName;
    tRanges ranges;
    double maxValue, maxError, maxErrorPerValue;
    // How many times the iterations of the standard start the middle level
    // start at most takes; 0 where no error is allowed at a range, so that
    // the starts are the same.
    double fewerBy;
};

void PrintTo(const cStartCase& startCase, std::ostream* pStream) {
    *pStream << startCase.szName;
}

// Noise as a sparse bitmap's border gives it: mostly one row, now and then
// a jump of a few rows for a single position.
tRanges sparseNoise(unsigned int n, unsigned int seed) {
    std::mt19937 generator(seed);
    tRanges ranges;
    for (unsigned int x = 0; x < n; ++x) {
        const double row = generator() % 10 == 0 ? static_cast<double>(generator() % 5) : 4.0;
        ranges.push_back({x, row - 0.5, row + 0.5});
    }
    return ranges;
}

// A ramp from 0 to 100: far from the middle level the rows lie beyond an
// error bound of 20 and keep the standard start.
tRanges ramp(unsigned int n) {
    tRanges ranges;
    for (unsigned int x = 0; x < n; ++x) {
        const double value = 100.0 * x / (n - 1);
        ranges.push_back({x, value - 0.25, value + 0.25});
    }
    return ranges;
}

// The rows of a smooth border as an anti-aliased drawing gives it.
tRanges arc(unsigned int n) {
    tRanges ranges;
    for (unsigned int x = 0; x < n; ++x) {
        const double row = std::round(100 + 80 * std::sin(x / 60.0));
        ranges.push_back({x, row - 0.49, row + 0.49});
    }
    return ranges;
}

const std::vector<cStartCase>& startTable() {
    // As the reduced conversion of a picture with 640 pixels on its longer
    // side passes them: a large error budget, the error at a range bounded
    // by twice its share.
    static const std::vector<cStartCase> table = {
        {"pixelWalk", pixelWalk(240, 3), 2.0 * 640, 128.0 * 640, 0, 1.5},
        {"longPixelWalk", pixelWalk(600, 4), 2.0 * 640, 128.0 * 640, 0, 1.4},
        {"sparseNoise", sparseNoise(700, 5), 2.0 * 640, 128.0 * 640, 0, 5},
        {"arcBorder", arc(300), 2.0 * 640, 128.0 * 640, 0, 3},
        // Exact values below 0 are met by few polynomials: most rows keep
        // an error, and the gain is small.
        {"belowZeroFixed", shifted(pixelWalk(240, 6), -60, true), 2.0 * 640, 128.0 * 640, 0, 1.1},
        {"rampBeyondTheErrorBound", ramp(200), 2.0 * 640, 128.0 * 640, 20, 1.05},
        {"noErrorAllowed", shifted(plateaus({40}), 5, true), 100, 0, 0, 0},
    };
    return table;
}

struct cStartFit {
    bool bPassed = false;
    std::vector<double> vecFactors;
    double error = 0;
    unsigned long long iterations = 0;
};

cStartFit solveFromStart(const cStartCase& startCase,
                         cPolynomLinearProgram<unsigned int, double>::eStart start) {
    const cPolynomLinearProgram<unsigned int, double> program(
        startCase.ranges, 4, startCase.maxValue, startCase.maxError, startCase.maxErrorPerValue,
        WEIGHT, start);
    cStartFit fit;
    const unsigned long long before = qel::algorithms::nD1::getNumberOfSimplexIterations();
    fit.bPassed = program.solve(1, startCase.ranges.size(), 0, fit.vecFactors, fit.error);
    fit.iterations = qel::algorithms::nD1::getNumberOfSimplexIterations() - before;
    return fit;
}

class cSimplexStartTest : public ::testing::TestWithParam<cStartCase> {};

TEST_P(cSimplexStartTest, MiddleLevelReachesTheSameOptimumInFarFewerIterations) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const cStartCase& startCase = GetParam();
    const cStartFit standard = solveFromStart(startCase, eStart::standardBasis);
    const cStartFit level = solveFromStart(startCase, eStart::middleLevel);
    ASSERT_TRUE(standard.bPassed);
    ASSERT_TRUE(level.bPassed);
    if (startCase.fewerBy == 0) {
        EXPECT_EQ(level.vecFactors, standard.vecFactors);
        EXPECT_EQ(level.iterations, standard.iterations);
        return;
    }
    // The least summed error, up to the solver's tolerance and the factors'
    // tiny weight.
    EXPECT_NEAR(level.error, standard.error, 1e-4 * (1 + standard.error));
    EXPECT_GT(standard.iterations, startCase.ranges.size());
    EXPECT_LE(startCase.fewerBy * static_cast<double>(level.iterations),
              static_cast<double>(standard.iterations));
}

INSTANTIATE_TEST_SUITE_P(rangeSets, cSimplexStartTest, ::testing::ValuesIn(startTable()),
                         [](const ::testing::TestParamInfo<cStartCase>& info) {
                             return info.param.szName;
                         });

// Short programs, which the primal simplex prices in the textbook way.
const std::vector<cStartCase>& shortStartTable() {
    static const std::vector<cStartCase> table = {
        {"shortPixelWalk", pixelWalk(12, 7), 2.0 * 640, 128.0 * 640, 0, 1},
        {"shortArc", arc(15), 2.0 * 640, 128.0 * 640, 0, 1},
    };
    return table;
}

INSTANTIATE_TEST_SUITE_P(shortRangeSets, cSimplexStartTest, ::testing::ValuesIn(shortStartTable()),
                         [](const ::testing::TestParamInfo<cStartCase>& info) {
                             return info.param.szName;
                         });

// The next border as the area builder fits it: a line shorter at the start,
// positions counted from its new first line, and one range in the middle a
// row wider.
cStartCase nextBorder(const cStartCase& startCase) {
    cStartCase next = startCase;
    next.ranges.erase(next.ranges.begin());
    for (tRange& range : next.ranges) --range.x;
    tRange& middle = next.ranges[next.ranges.size() / 2];
    middle.minY -= 1;
    return next;
}

// The fits of one test remember their bases, as those of one area-building
// call do.
struct cRememberingBases {
    cRememberingBases() { cPolynomLinearProgram<unsigned int, double>::rememberBases(true); }
    ~cRememberingBases() { cPolynomLinearProgram<unsigned int, double>::rememberBases(false); }
};

class cRememberedBasisTest : public ::testing::TestWithParam<cStartCase> {};

TEST_P(cRememberedBasisTest, NextBorderReachesTheSameOptimumInFarFewerIterations) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const cStartCase& startCase = GetParam();
    const cStartCase next = nextBorder(startCase);
    // Not remembering, the start is the middle level.
    ASSERT_TRUE(solveFromStart(startCase, eStart::rememberedBasis).bPassed);
    const cStartFit alone = solveFromStart(next, eStart::rememberedBasis);
    const cStartFit level = solveFromStart(next, eStart::middleLevel);
    EXPECT_EQ(alone.vecFactors, level.vecFactors);
    EXPECT_EQ(alone.iterations, level.iterations);
    const cRememberingBases remembering;
    ASSERT_TRUE(solveFromStart(startCase, eStart::rememberedBasis).bPassed);
    const cStartFit remembered = solveFromStart(next, eStart::rememberedBasis);
    ASSERT_TRUE(remembered.bPassed);
    ASSERT_TRUE(level.bPassed);
    if (startCase.fewerBy == 0) {
        // No error allowed at a range: nothing is remembered.
        EXPECT_EQ(remembered.vecFactors, level.vecFactors);
        EXPECT_EQ(remembered.iterations, level.iterations);
        return;
    }
    // The least summed error, up to the solver's tolerance: the middle
    // level's end may lie a little above it.
    EXPECT_LE(remembered.error, level.error + 1e-3 * (1 + level.error));
    EXPECT_GT(remembered.error, level.error - 1e-3 * (1 + level.error));
    // From the last border's end a few iterations mend the changed rows.
    EXPECT_LE(10 * remembered.iterations, level.iterations);
}

// A short program takes a few iterations from the middle level: it keeps
// that start, and its end is not remembered.
TEST(cRememberedBasisShortTest, ShortProgramsStartFromTheMiddleLevel) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const cStartCase shortCase{"shortNoise", sparseNoise(24, 7), 2.0 * 640, 128.0 * 640, 0, 1};
    const cStartCase next = nextBorder(shortCase);
    const cRememberingBases remembering;
    ASSERT_TRUE(solveFromStart(shortCase, eStart::rememberedBasis).bPassed);
    const cStartFit remembered = solveFromStart(next, eStart::rememberedBasis);
    const cStartFit level = solveFromStart(next, eStart::middleLevel);
    ASSERT_TRUE(remembered.bPassed);
    EXPECT_EQ(remembered.vecFactors, level.vecFactors);
    EXPECT_EQ(remembered.iterations, level.iterations);
}

INSTANTIATE_TEST_SUITE_P(rangeSets, cRememberedBasisTest, ::testing::ValuesIn(startTable()),
                         [](const ::testing::TestParamInfo<cStartCase>& info) {
                             return info.param.szName;
                         });

// n times the same range.
tRanges sameRange(unsigned int n, double low, double high) {
    tRanges ranges;
    for (unsigned int x = 0; x < n; ++x) ranges.push_back({x, low, high});
    return ranges;
}

// Ranges that all hold 0: half a pixel about it, or from it one way or
// both, or exactly 0.
tRanges aroundZero(unsigned int n, unsigned int seed) {
    std::mt19937 generator(seed);
    const double lower[] = {-0.49, 0, -3};
    const double upper[] = {0.49, 0, 2};
    tRanges ranges;
    for (unsigned int x = 0; x < n; ++x) {
        ranges.push_back({x, lower[generator() % 3], upper[generator() % 3]});
    }
    return ranges;
}

struct cZeroCase {
    std::string szName;
    tRanges ranges;
    unsigned int parameters;
    double maxError, maxErrorPerValue;
};

void PrintTo(const cZeroCase& zeroCase, std::ostream* pStream) {
    *pStream << zeroCase.szName;
}

// Bit for bit, so that a factor -0 instead of 0 shows.
bool isSameBits(const std::vector<double>& vecA, const std::vector<double>& vecB) {
    return vecA.size() == vecB.size() &&
           std::equal(vecA.begin(), vecA.end(), vecB.begin(),
                      [](double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; });
}

class cZeroRunTest : public ::testing::TestWithParam<cZeroCase> {};

// Where every range holds 0 and the simplex starts from the standard basis,
// the bisection's steps give what the solver gives, without solving.
TEST_P(cZeroRunTest, BisectionGivesTheSolversFitWithoutAProgram) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const cZeroCase& zeroCase = GetParam();
    const cPolynomLinearProgram<unsigned int, double> program(
        zeroCase.ranges, zeroCase.parameters, 1024.0 * 1024, zeroCase.maxError,
        zeroCase.maxErrorPerValue, WEIGHT, eStart::standardBasis);
    const unsigned long n = zeroCase.ranges.size();
    std::vector<double> vecSolved;
    double solvedError = -1;
    ASSERT_TRUE(program.solve(1, n, 0, vecSolved, solvedError));
    const unsigned long long start = getNumberOfSolvedLinearPrograms();
    unsigned long lastCovered = 0;
    std::vector<double> vecFound;
    double foundError = -1;
    ASSERT_TRUE(program.findLongestRun(1, 0, lastCovered, vecFound, foundError, 4));
    EXPECT_EQ(getNumberOfSolvedLinearPrograms() - start, 0u);
    EXPECT_EQ(lastCovered, n);
    EXPECT_TRUE(isSameBits(vecFound, vecSolved));
    EXPECT_EQ(foundError, solvedError);
}

const std::vector<cZeroCase>& zeroTable() {
    static const std::vector<cZeroCase> table = {
        {"halfPixelBand", sameRange(300, -0.49, 0.49), 4, 0, 0},
        {"exactZeros", plateaus({50}), 2, 0, 0},
        {"mixedRanges", aroundZero(400, 7), 4, 0, 0},
        {"withErrorsAllowed", aroundZero(200, 8), 3, 50, 0.5},
    };
    return table;
}

INSTANTIATE_TEST_SUITE_P(runs, cZeroRunTest, ::testing::ValuesIn(zeroTable()),
                         [](const ::testing::TestParamInfo<cZeroCase>& info) {
                             return info.param.szName;
                         });

// A run that starts further in: its ranges from first to last, and the
// same ranges taken alone, at the same positions.
struct cInnerRun {
    const char* szName;
    tRanges ranges;
    unsigned long first;
    unsigned long last;
};

// From the middle level a run inside longer ranges takes the start of the
// same ranges alone: short runs, runs solved on a subset of their rows, an
// even number of rows, long runs, rows beyond the error bound of the level.
TEST(cMiddleLevelRunTest, InnerRunStartsAsItsRangesAlone) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const std::vector<cInnerRun> table = {
        {"short", pixelWalk(60, 8), 21, 30},
        {"subsetRows", sparseNoise(200, 9), 57, 96},
        {"evenRows", arc(200), 40, 87},
        {"long", sparseNoise(300, 10), 101, 260},
        {"beyondTheErrorBound", ramp(200), 60, 140},
    };
    for (const cInnerRun& run : table) {
        const tRanges alone(run.ranges.begin() + (run.first - 1), run.ranges.begin() + run.last);
        const cPolynomLinearProgram<unsigned int, double> inner(run.ranges, 4, 128.0 * 640, 1e9,
                                                                2.5, WEIGHT, eStart::middleLevel);
        const cPolynomLinearProgram<unsigned int, double> own(alone, 4, 128.0 * 640, 1e9, 2.5,
                                                              WEIGHT, eStart::middleLevel);
        cStartFit innerFit;
        cStartFit ownFit;
        unsigned long long before = qel::algorithms::nD1::getNumberOfSimplexIterations();
        innerFit.bPassed = inner.solve(run.first, run.last, 0, innerFit.vecFactors, innerFit.error);
        innerFit.iterations = qel::algorithms::nD1::getNumberOfSimplexIterations() - before;
        before = qel::algorithms::nD1::getNumberOfSimplexIterations();
        ownFit.bPassed = own.solve(1, alone.size(), 0, ownFit.vecFactors, ownFit.error);
        ownFit.iterations = qel::algorithms::nD1::getNumberOfSimplexIterations() - before;
        ASSERT_TRUE(innerFit.bPassed) << run.szName;
        ASSERT_TRUE(ownFit.bPassed) << run.szName;
        EXPECT_TRUE(isSameBits(innerFit.vecFactors, ownFit.vecFactors)) << run.szName;
        EXPECT_EQ(innerFit.error, ownFit.error) << run.szName;
        EXPECT_EQ(innerFit.iterations, ownFit.iterations) << run.szName;
        EXPECT_GT(innerFit.iterations, 0u) << run.szName;
    }
}

// One fit of a series that keeps problems for their positions.
struct cKeptStep {
    std::string szName;
    tRanges ranges;
    unsigned int parameters;
    double maxError, maxErrorPerValue, weight;
    cPolynomLinearProgram<unsigned int, double>::eStart start;
};

struct cKeptFit {
    bool bPassed = false;
    unsigned long lastCovered = 0;
    std::vector<double> vecFactors;
    double error = 0;
    unsigned long long iterations = 0;
};

// The bisection for the longest run, whose steps solve programs over the
// same positions again and again; without an error at a range each step
// first tries to show that it has no solution.
cKeptFit fitLongestRun(const cKeptStep& step) {
    const cPolynomLinearProgram<unsigned int, double> program(
        step.ranges, step.parameters, 1024.0 * 1024, step.maxError, step.maxErrorPerValue,
        step.weight, step.start);
    cKeptFit fit;
    const unsigned long long before = qel::algorithms::nD1::getNumberOfSimplexIterations();
    fit.bPassed = program.findLongestRun(1, 0, fit.lastCovered, fit.vecFactors, fit.error, 4);
    fit.iterations = qel::algorithms::nD1::getNumberOfSimplexIterations() - before;
    return fit;
}

// The fits of a series while the thread remembers bases, each taking up
// the problems that fits before it left, against each fit alone.
void expectSeriesEqualFitsAlone(const std::vector<cKeptStep>& series) {
    std::vector<cKeptFit> vecAlone;
    for (const cKeptStep& step : series) vecAlone.push_back(fitLongestRun(step));
    const cRememberingBases remembering;
    for (size_t i = 0; i < series.size(); ++i) {
        const cKeptFit kept = fitLongestRun(series[i]);
        const cKeptFit& alone = vecAlone[i];
        EXPECT_EQ(kept.bPassed, alone.bPassed) << series[i].szName;
        EXPECT_EQ(kept.lastCovered, alone.lastCovered) << series[i].szName;
        EXPECT_TRUE(isSameBits(kept.vecFactors, alone.vecFactors)) << series[i].szName;
        EXPECT_EQ(kept.error, alone.error) << series[i].szName;
        EXPECT_EQ(kept.iterations, alone.iterations) << series[i].szName;
    }
}

// Fits at the same positions with other bounds, error bounds, weights and
// numbers of parameters, each taking up a problem that the one before left
// solved, with its own basis, bounds and objective.
TEST(cKeptProblemsTest, FitsAtKeptPositionsEqualFitsAlone) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const std::vector<cKeptStep> series = {
        {"noise", sparseNoise(200, 11), 4, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel},
        {"otherNoise", sparseNoise(200, 12), 4, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel},
        {"fewerParameters", sparseNoise(200, 12), 3, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel},
        {"tighterErrors", arc(200), 4, 50, 0.3, WEIGHT, eStart::middleLevel},
        {"heavierWeight", arc(200), 4, 128.0 * 640, 6.4, 0.05, eStart::middleLevel},
        {"factorsWeighedAsErrors", arc(200), 4, 128.0 * 640, 6.4, 1.0, eStart::middleLevel},
        {"shortFactorsWeighedAsErrors", arc(12), 4, 24, 1.5, 1.0, eStart::middleLevel},
        {"shortLightWeight", arc(12), 4, 24, 1.5, WEIGHT, eStart::middleLevel},
        {"standardStart", sparseNoise(200, 13), 4, 128.0 * 640, 6.4, WEIGHT, eStart::standardBasis},
        {"noErrorAllowed", plateaus({60, 40, 100}), 4, 0, 0, WEIGHT, eStart::middleLevel},
        {"noiseAgain", sparseNoise(200, 11), 4, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel},
    };
    expectSeriesEqualFitsAlone(series);
}

// Short fits, each at its own positions, then, while the thread remembers
// bases again, the last ones again: their problems were given up when the
// first remembering ended and are taken up again as built, with each fit's
// own bounds, objective and the standard basis. Fits of a few dozen ranges
// build their subsets' problems in spares and give them up again. Each gives
// the fit it gives alone, with as many iterations.
TEST(cKeptProblemsTest, FitsAtPositionsGivenUpEqualFitsAlone) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    std::vector<cKeptStep> series;
    for (unsigned int i = 0; i < 8; ++i) {
        tRanges ranges = i % 3 == 0 ? pixelWalk(i < 6 ? 14 : 40, i) : sparseNoise(12 + i % 4, i);
        for (tRange& range : ranges) range.x += 1000 * i;
        const double maxErrorPerValue = i % 4 == 3 ? 0 : 0.75;
        series.push_back({"short" + std::to_string(i), ranges, 3 + i % 2, 2.0 * ranges.size(),
                          maxErrorPerValue, WEIGHT, eStart::middleLevel});
    }
    std::vector<cKeptStep> again = {series[5], series[6], series[3], series[4], series[5]};
    // Other bounds at the positions of a fit given up.
    again.back().ranges = shifted(again.back().ranges, 0.25, false);
    expectSeriesEqualFitsAlone(series);
    expectSeriesEqualFitsAlone(again);
}

// Long fits, their problems given up when the thread stops remembering
// bases, then fits whose ranges lie at the same first positions and go on
// elsewhere, end earlier or have other bounds: their steps build their
// problems in those given up, keeping the rows at the same positions. Each
// gives the fit it gives alone, with as many iterations.
TEST(cKeptProblemsTest, FitsSharingFirstPositionsEqualFitsAlone) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const tRanges noise = sparseNoise(200, 21);
    tRanges movedEnd = noise;
    for (size_t i = 150; i < movedEnd.size(); ++i) movedEnd[i].x += 7;
    const tRanges shorter(noise.begin(), noise.begin() + 130);
    const std::vector<cKeptStep> first = {
        {"noise", noise, 4, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel},
        {"arc", arc(180), 4, 50, 0.3, WEIGHT, eStart::middleLevel},
    };
    const std::vector<cKeptStep> sharing = {
        {"movedEnd", movedEnd, 4, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel},
        {"shorter", shorter, 4, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel},
        {"otherBounds", shifted(noise, 0.5, false), 4, 128.0 * 640, 6.4, WEIGHT,
         eStart::middleLevel},
        {"arcEnds", arc(150), 4, 50, 0.3, WEIGHT, eStart::middleLevel},
        {"noErrorAllowed", plateaus({60, 40, 100}), 4, 0, 0, WEIGHT, eStart::middleLevel},
    };
    expectSeriesEqualFitsAlone(first);
    expectSeriesEqualFitsAlone(sharing);
}

// The ranges with those at the indices moved by offset, and made exact
// values where fixed.
tRanges withRowsMoved(tRanges ranges, const std::vector<size_t>& vecRows, double offset,
                      bool bFixed) {
    for (size_t row : vecRows) {
        tRange& range = ranges[row];
        range.minY += offset;
        range.maxY = bFixed ? range.minY : range.maxY + offset;
    }
    return ranges;
}

// Fits whose ranges differ from the fit's before in a few rows only: at
// kept positions, then, once those problems are given up, over longer runs
// sharing their first positions. The rows left with their bounds and those
// set anew give each fit the one it gives alone, with as many iterations.
TEST(cKeptProblemsTest, FitsWithAFewRangesChangedEqualFitsAlone) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    struct cChange {
        const char* szName;
        std::vector<size_t> vecRows;
        double offset;
        bool bFixed;
    };
    const std::vector<cChange> table = {
        {"firstRow", {0}, 1.0, false},   {"middleRows", {59, 60}, -2.0, false},
        {"lastRow", {119}, 0.5, false},  {"rowsMadeExact", {10, 70}, 0.0, true},
        {"noneChanged", {}, 0.0, false}, {"manyRows", {3, 17, 33, 64, 90, 101}, 3.0, false},
    };
    const tRanges noise = sparseNoise(120, 31);
    std::vector<cKeptStep> kept = {
        {"noise", noise, 4, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel}};
    for (const cChange& change : table) {
        kept.push_back({change.szName,
                        withRowsMoved(noise, change.vecRows, change.offset, change.bFixed), 4,
                        128.0 * 640, 6.4, WEIGHT, eStart::middleLevel});
    }
    kept.push_back({"noiseAgain", noise, 4, 128.0 * 640, 6.4, WEIGHT, eStart::middleLevel});
    expectSeriesEqualFitsAlone(kept);

    // Its first ranges are those of noise.
    const tRanges longer = sparseNoise(150, 31);
    std::vector<cKeptStep> sharing;
    for (const cChange& change : table) {
        sharing.push_back({std::string("longer_") + change.szName,
                           withRowsMoved(longer, change.vecRows, change.offset, change.bFixed), 4,
                           128.0 * 640, 6.4, WEIGHT, eStart::middleLevel});
    }
    expectSeriesEqualFitsAlone(sharing);
}

// A noisy band that every polynomial meets within the error allowed at a
// range, with a small error budget: every failing step has a solution whose
// errors sum beyond the budget, and no proof of none can succeed. While
// bases are remembered, the later segments' probing runs are then left out;
// the fit stays the plain bisection's.
TEST(cFailuresByErrorTest, RememberingFitProbesNoRunsInVain) {
    const cSeries series = {"noisyBand", noisyBand(300, 5), 4, 2.0 * 300, 150, 6, true};
    const cFit plain = fitPlainly(series);
    const cFit alone = fitWithSpline(series);
    cFit remembered;
    {
        const cRememberingBases remembering;
        remembered = fitWithSpline(series);
    }
    expectSameSegments(alone, plain);
    expectSameSegments(remembered, plain);
    ASSERT_GE(plain.vecFactors.size(), 4u) << "too few failed steps";
    EXPECT_LT(remembered.programs, alone.programs);
}

// Runs of a few dozen ranges, whose programs are solved on a subset of their
// rows.
struct cSubsetCase {
    std::string szName;
    tRanges ranges;
    double maxErrorPerValue;
    // Whether the longest run is all ranges.
    bool bAllCovered;
    // Whether its program loads fewer than half its rows.
    bool bFewerRows;
};

void PrintTo(const cSubsetCase& subsetCase, std::ostream* pStream) {
    *pStream << subsetCase.szName;
}

// A slow line met within half a pixel, with the ranges at the given
// positions moved up by jump.
tRanges lineWithOutliers(unsigned int n, const std::vector<unsigned int>& vecOutliers,
                         double jump) {
    tRanges ranges;
    for (unsigned int x = 0; x < n; ++x) {
        const double row = std::round(20 + x / 7.0) +
                           (std::count(vecOutliers.begin(), vecOutliers.end(), x) ? jump : 0);
        ranges.push_back({x, row - 0.49, row + 0.49});
    }
    return ranges;
}

// Exact values alternating between 0 and 6: every polynomial misses most.
tRanges alternating(unsigned int n) {
    tRanges ranges;
    for (unsigned int x = 0; x < n; ++x) ranges.push_back({x, 6.0 * (x % 2), 6.0 * (x % 2)});
    return ranges;
}

double valueAt(const std::vector<double>& vecFactors, unsigned int x) {
    double value = 0;
    for (size_t k = vecFactors.size(); k > 0; --k) value = value * x + vecFactors[k - 1];
    return value;
}

const std::vector<cSubsetCase>& subsetTable() {
    static const std::vector<cSubsetCase> table = {
        {"allMet", arc(48), 6.4, true, true},
        {"fewOutliers", lineWithOutliers(63, {17, 18, 43}, 4), 6.4, true, true},
        {"outliersAtTheEnds", lineWithOutliers(50, {0, 49}, -5), 6.4, true, true},
        {"pixelWalk", pixelWalk(60, 21), 6.4, true, false},
        {"noneMet", alternating(36), 6.4, true, false},
        // Outliers beyond the error bound: the runs up to them fail.
        {"outliersTooFar", lineWithOutliers(60, {44}, 8), 2.5, false, true},
        {"noneMetTooFar", alternating(40), 2.5, false, false},
    };
    return table;
}

class cRowSubsetTest : public ::testing::TestWithParam<cSubsetCase> {};

// The longest run and its fit are those of the bisection solving every
// step's whole program from the standard basis: the same least error, and
// where the optimum is unique the same polynomial.
TEST_P(cRowSubsetTest, LongestRunEqualsTheWholeProgramsOne) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const cSubsetCase& subsetCase = GetParam();
    const tRanges& ranges = subsetCase.ranges;
    const unsigned long n = ranges.size();
    const cPolynomLinearProgram<unsigned int, double> whole(ranges, 4, 2.0 * 640, 128.0 * 640,
                                                            subsetCase.maxErrorPerValue, WEIGHT,
                                                            eStart::standardBasis);
    const cPolynomLinearProgram<unsigned int, double> subset(ranges, 4, 2.0 * 640, 128.0 * 640,
                                                             subsetCase.maxErrorPerValue, WEIGHT,
                                                             eStart::middleLevel);
    unsigned long wholeLast = 0;
    std::vector<double> vecWhole;
    double wholeError = -1;
    const bool bWhole = findPlainly(whole, n, 1, 0, wholeLast, vecWhole, wholeError);
    unsigned long subsetLast = 0;
    std::vector<double> vecSubset;
    double subsetError = -1;
    const bool bSubset = subset.findLongestRun(1, 0, subsetLast, vecSubset, subsetError);
    ASSERT_TRUE(bWhole);
    ASSERT_EQ(bSubset, bWhole);
    EXPECT_EQ(subsetLast, wholeLast);
    EXPECT_EQ(wholeLast == n, subsetCase.bAllCovered);
    EXPECT_NEAR(subsetError, wholeError, 1e-6 * (1 + wholeError));
    // The rows left out add no error: the fit's errors at all ranges sum to
    // the error given. Where some range errs the optimum here is one
    // polynomial; where every range is met, the factors' tiny weight lies
    // below the solver's tolerance, and the polynomials differ a little.
    double missedBy = 0;
    for (unsigned long i = 0; i < wholeLast; ++i) {
        const double value = valueAt(vecSubset, ranges[i].x);
        missedBy += std::max({ranges[i].minY - value, value - ranges[i].maxY, 0.0});
        if (wholeError > 0) {
            EXPECT_NEAR(value, valueAt(vecWhole, ranges[i].x), 1e-6) << "at " << ranges[i].x;
        }
    }
    EXPECT_NEAR(missedBy, subsetError, 1e-6 * (1 + subsetError));
    // One whole step's program, solved on a subset where its fit misses few
    // rows.
    const unsigned long long before = getNumberOfProgramRows();
    std::vector<double> vecFactors;
    double error = 0;
    subset.solve(1, wholeLast, 0, vecFactors, error);
    const unsigned long long rows = getNumberOfProgramRows() - before;
    EXPECT_EQ(2 * rows < wholeLast, subsetCase.bFewerRows) << rows << " rows";
}

INSTANTIATE_TEST_SUITE_P(runs, cRowSubsetTest, ::testing::ValuesIn(subsetTable()),
                         [](const ::testing::TestParamInfo<cSubsetCase>& info) {
                             return info.param.szName;
                         });

// Two ranges that a constant meets within the error allowed at each but for
// a few times the solver's tolerance, too little for a proof with its margin,
// then ranges that it meets. While bases are remembered, the step that the
// dual run of a proof finds without solution fails without a further run;
// the fit is the same.
TEST(cUnprovenFailureTest, RememberingFitTrustsTheProofsRun) {
    const double gap = 5e-7;
    tRanges ranges = {{0, 0, 1}, {1, 2 + gap, 3 + gap}};
    for (unsigned int x = 2; x < 8; ++x) ranges.push_back({x, 2 + gap, 3 + gap});
    const cSeries series = {"nearlyMet", ranges, 1, 100, 100, 0.5, true};
    const cFit alone = fitWithSpline(series);
    cFit remembered;
    {
        const cRememberingBases remembering;
        remembered = fitWithSpline(series);
    }
    expectSameSegments(remembered, alone);
    EXPECT_EQ(alone.vecFactors.size(), 2u);
    EXPECT_LT(remembered.iterations, alone.iterations);
}

// A run without solution whose subset of rows already has none is shown so
// by the subset's program alone, and so is every run that holds its rows.
TEST(cRowSubsetProofTest, RunWithoutSolutionNeedsNoWholeProgram) {
    using eStart = cPolynomLinearProgram<unsigned int, double>::eStart;
    const std::vector<std::pair<std::string, tRanges>> table = {
        {"noneMetTooFar", alternating(40)},
        {"outlierTooFar", lineWithOutliers(60, {44}, 8)},
    };
    for (const auto& entry : table) {
        SCOPED_TRACE(entry.first);
        const tRanges& ranges = entry.second;
        const cPolynomLinearProgram<unsigned int, double> program(ranges, 4, 2.0 * 640, 128.0 * 640,
                                                                  2.5, WEIGHT, eStart::middleLevel);
        const unsigned long long before = getNumberOfSolvedLinearPrograms();
        std::vector<double> vecFactors;
        double error = 0;
        EXPECT_FALSE(program.solve(1, ranges.size(), 0, vecFactors, error));
        EXPECT_EQ(getNumberOfSolvedLinearPrograms() - before, 1u);
    }
}

}  // namespace
