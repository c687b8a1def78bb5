#include <gtest/gtest.h>

#include <algorithm>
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

cFit fitWithSpline(const cSeries& series) {
    cFit fit;
    cSpline<unsigned int, double> spline;
    const unsigned long long start = getNumberOfSolvedLinearPrograms();
    fit.covered = spline.evalueSpline(series.ranges, series.parameters, series.maxValue,
                                      series.maxError, series.maxErrorPerValue, WEIGHT, 0);
    fit.programs = getNumberOfSolvedLinearPrograms() - start;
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
        return vecSeries;
    }();
    return table;
}

class cProbingRunsTest : public ::testing::TestWithParam<cSeries> {};

TEST_P(cProbingRunsTest, SplineEqualsThePlainBisectionsWithFewerPrograms) {
    const cSeries& series = GetParam();
    const cFit plain = fitPlainly(series);
    const cFit fit = fitWithSpline(series);
    EXPECT_EQ(fit.covered, plain.covered);
    EXPECT_EQ(fit.vecFactors, plain.vecFactors);
    EXPECT_EQ(fit.vecBorders, plain.vecBorders);
    ASSERT_GE(plain.vecFactors.size(), 2u) << "no probing runs";
    if (series.bFewerPrograms) {
        EXPECT_LT(fit.programs, plain.programs);
    }
}

INSTANTIATE_TEST_SUITE_P(series, cProbingRunsTest, ::testing::ValuesIn(seriesTable()),
                         [](const ::testing::TestParamInfo<cSeries>& info) {
                             return info.param.szName;
                         });

}  // namespace
