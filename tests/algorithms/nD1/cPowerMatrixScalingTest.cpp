#include <glpk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "algorithms/nD1/cMatrixScaling.h"
#include "algorithms/nD1/cPowerMatrixScaling.h"
#include "scalingTestSupport.h"

using qel::algorithms::nD1::cMatrixScaling;
using qel::algorithms::nD1::cPowerMatrixScaling;
using scalingTest::expectSetAsRead;
using scalingTest::expectSolversFactors;
using scalingTest::isSameBits;
using scalingTest::solverScaledProblem;

namespace {

struct cCase {
    std::string szName;
    std::vector<unsigned long> vecPositions;
    unsigned int parameters = 1;
};

// The fit's matrix as the solver loads it, 1-based: per row the powers of
// its position, each twice, then two error columns of its own.
struct cMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<int> vecRowIndex{0};
    std::vector<int> vecColumnIndex{0};
    std::vector<double> vecCoefficients{0.0};

    explicit cMatrix(const cCase& fit) {
        const int parameters = static_cast<int>(fit.parameters);
        rows = static_cast<int>(fit.vecPositions.size());
        columns = 2 * parameters + 2 * rows;
        for (int row = 1; row <= rows; ++row) {
            long double power = 1;
            for (int k = 0; k < parameters; ++k) {
                add(row, 2 * k + 1, static_cast<double>(power));
                add(row, 2 * k + 2, static_cast<double>(power));
                power *= static_cast<long double>(fit.vecPositions[static_cast<size_t>(row - 1)]);
            }
            add(row, 2 * parameters + 2 * row - 1, 1.0);
            add(row, 2 * parameters + 2 * row, 1.0);
        }
    }
    void add(int row, int column, double coefficient) {
        vecRowIndex.push_back(row);
        vecColumnIndex.push_back(column);
        vecCoefficients.push_back(coefficient);
    }
};

std::vector<cCase> cases() {
    std::vector<cCase> vecCases = {
        // Zero powers, which the solver drops; nothing but 0.
        {"fromZero", {0, 1, 2, 4, 7, 8, 9}, 4},
        {"onlyZero", {0}, 3},
        {"zeroTwice", {0, 0, 5, 6}, 3},
        // Powers far beyond the others'.
        {"far", {4000, 4090, 4095, 4096, 5000}, 4},
        {"farOne", {60000}, 5},
        // Entries between 0.1 and 10: left unscaled.
        {"wellScaled", {1, 2, 3}, 2},
        // One row at 1: every column equal to the error columns.
        {"oneAtOne", {1}, 4},
        {"constant", {3, 9, 400}, 1},
        // Ranges sharing positions, as a column of several ranges gives.
        {"repeated", {2, 2, 2, 3, 3, 90, 91, 91}, 3},
        // The order of a subset: a spread sample, then the rows added, a zero
        // among them, a position again that is not a neighbour.
        {"subsetOrder", {10, 40, 70, 100, 130, 0, 55, 56, 10, 129}, 3},
    };
    std::mt19937 generator(11);
    for (int i = 0; i < 40; ++i) {
        cCase fit;
        fit.szName = "random" + std::to_string(i);
        unsigned long x = i % 4 == 0 ? 0 : generator() % 6000;
        const size_t rows = 1 + generator() % 300;
        for (size_t row = 0; row < rows; ++row, x += generator() % 3) fit.vecPositions.push_back(x);
        if (i % 5 == 1) std::shuffle(fit.vecPositions.begin(), fit.vecPositions.end(), generator);
        fit.parameters = 1 + static_cast<unsigned int>(generator() % 5);
        vecCases.push_back(fit);
    }
    return vecCases;
}

// One scaling for every matrix, forth and back, keeps nothing of the former
// ones; its factors are bit for bit the solver's and the general scaling's.
TEST(cPowerMatrixScalingTest, FactorsAreBitForBitTheSolversOwn) {
    const int iTerminalOutput = glp_term_out(GLP_OFF);
    std::vector<cCase> vecCases = cases();
    const std::vector<cCase> vecForth = vecCases;
    vecCases.insert(vecCases.end(), vecForth.rbegin(), vecForth.rend());
    cPowerMatrixScaling scaling;
    for (const cCase& fit : vecCases) {
        const cMatrix matrix(fit);
        glp_prob* pProblem = solverScaledProblem(matrix);
        cMatrixScaling general(matrix.rows, matrix.columns, matrix.vecRowIndex,
                               matrix.vecColumnIndex, matrix.vecCoefficients);
        general.evalue();
        scaling.evalue(fit.vecPositions, fit.parameters);
        const bool bScaled = expectSolversFactors(scaling, pProblem, fit.szName);
        for (int row = 1; row <= matrix.rows; ++row) {
            EXPECT_TRUE(isSameBits(scaling.getRowFactor(row), general.getRowFactor(row)))
                << fit.szName << " row " << row;
        }
        for (int column = 1; column <= matrix.columns; ++column) {
            EXPECT_TRUE(
                isSameBits(scaling.getColumnFactor(column), general.getColumnFactor(column)))
                << fit.szName << " column " << column;
        }
        if (fit.szName == "wellScaled" || fit.szName == "onlyZero" || fit.szName == "oneAtOne" ||
            fit.szName == "constant") {
            EXPECT_FALSE(bScaled) << fit.szName;
        } else if (fit.szName.rfind("random", 0) != 0) {
            EXPECT_TRUE(bScaled) << fit.szName;
        }
        expectSetAsRead(scaling, pProblem, fit.szName);
        glp_delete_prob(pProblem);
    }
    glp_term_out(iTerminalOutput);
}

}  // namespace
