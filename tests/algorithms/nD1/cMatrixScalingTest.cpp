/*
 * Compares the scaling factors that cMatrixScaling computes with those of GLPK, bit for bit, over
 * a shared set of matrices. The set mixes power matrices at chosen and random positions with
 * hand-made ones holding signs, empty lines and repeated columns. One test checks a new scaling
 * per matrix against the solver's problem, the other checks a single reloaded scaling against new
 * ones. Factors are read only after evalue, which has to follow each construction or load.
 */
#include <glpk.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "algorithms/nD1/cMatrixScaling.h"
#include "scalingTestSupport.h"

using qel::algorithms::nD1::cMatrixScaling;
using scalingTest::expectSetAsRead;
using scalingTest::expectSolversFactors;
using scalingTest::isSameBits;
using scalingTest::solverScaledProblem;

namespace {

// A matrix as the solver loads it: 1-based entries.
struct cMatrix {
    std::string szName;
    int rows = 0;
    int columns = 0;
    // GLPK reads its arrays from index 1, so slot 0 of all three vectors is a filler, and add
    // keeps them equally long.
    std::vector<int> vecRowIndex{0};
    std::vector<int> vecColumnIndex{0};
    std::vector<double> vecCoefficients{0.0};

    void add(int row, int column, double coefficient) {
        vecRowIndex.push_back(row);
        vecColumnIndex.push_back(column);
        vecCoefficients.push_back(coefficient);
    }
};

// The fitting's matrix: per row the powers of its position, each twice,
// then two error columns of its own.
cMatrix powersMatrix(const std::string& szName, const std::vector<long>& vecPositions,
                     int parameters) {
    cMatrix matrix;
    matrix.szName = szName;
    matrix.rows = static_cast<int>(vecPositions.size());
    // With 4 parameters and 7 rows this makes 8 + 14 = 22 columns; row 1 owns the error columns 9
    // and 10, row 7 the columns 21 and 22.
    matrix.columns = 2 * parameters + 2 * matrix.rows;
    for (int row = 1; row <= matrix.rows; ++row) {
        long double power = 1;
        for (int k = 0; k < parameters; ++k) {
            matrix.add(row, 2 * k + 1, static_cast<double>(power));
            matrix.add(row, 2 * k + 2, static_cast<double>(power));
            power *= vecPositions[static_cast<size_t>(row - 1)];
        }
    }
    for (int row = 1; row <= matrix.rows; ++row) {
        matrix.add(row, 2 * parameters + 2 * row - 1, 1.0);
        matrix.add(row, 2 * parameters + 2 * row, 1.0);
    }
    return matrix;
}

std::vector<cMatrix> matrices() {
    std::vector<cMatrix> vecMatrices;
    // Positions from 0 on, so that rows hold zero powers, which the solver
    // drops; far positions whose cubes reach 1e11.
    vecMatrices.push_back(powersMatrix("fromZero", {0, 1, 2, 4, 7, 8, 9}, 4));
    // Position 0 has the powers 1, 0, 0; without the zeros just ones remain, so no scaling is
    // expected.
    vecMatrices.push_back(powersMatrix("onlyZero", {0}, 3));
    vecMatrices.push_back(powersMatrix("far", {4000, 4090, 4095, 4096, 5000}, 4));
    // Entries between 0.1 and 10: left unscaled.
    vecMatrices.push_back(powersMatrix("wellScaled", {1, 2, 3}, 2));
    // The generator's raw output is fixed by the standard and reduced by % alone, so these
    // matrices are the same on each platform.
    std::mt19937 generator(7);
    for (int i = 0; i < 40; ++i) {
        std::vector<long> vecPositions;
        long x = i % 3 == 0 ? 0 : static_cast<long>(generator() % 5000);
        const size_t rows = 1 + generator() % 120;
        // A step of 0 repeats a position, which gives rows with equal powers.
        for (size_t row = 0; row < rows; ++row, x += static_cast<long>(generator() % 3)) {
            vecPositions.push_back(x);
        }
        vecMatrices.push_back(powersMatrix("random" + std::to_string(i), vecPositions,
                                           1 + static_cast<int>(generator() % 5)));
    }
    // Any other shape: signs, an empty row and an empty column.
    cMatrix other;
    // Row 3 and column 4 get no entry.
    other.szName = "signsAndEmptyLines";
    other.rows = 4;
    other.columns = 5;
    other.add(1, 1, -300.0);
    other.add(1, 3, 0.002);
    other.add(2, 2, 7.5);
    other.add(2, 3, -1e6);
    other.add(4, 1, 0.25);
    other.add(4, 5, 42.0);
    vecMatrices.push_back(other);
    // Neighbouring columns equal, nearly equal (one value, one more entry)
    // and empty.
    cMatrix repeated;
    repeated.szName = "repeatedColumns";
    repeated.rows = 3;
    repeated.columns = 7;
    for (int column : {1, 2}) {
        repeated.add(1, column, 500.0);
        repeated.add(3, column, 0.01);
    }
    repeated.add(1, 3, 500.0);
    repeated.add(3, 3, 0.02);
    // Columns 4 and 5 stay empty; column 6 repeats column 3 and adds an entry in row 2.
    repeated.add(1, 6, 500.0);
    repeated.add(3, 6, 0.02);
    repeated.add(2, 6, 3.0);
    repeated.add(2, 7, 3.0);
    vecMatrices.push_back(repeated);
    return vecMatrices;
}

TEST(cMatrixScalingTest, FactorsAreBitForBitTheSolversOwn) {
    // Silences GLPK's messages; the former setting is restored at the end. The checks in the loop
    // are non-fatal EXPECTs, so a mismatch skips neither that nor deleting the problem.
    const int iTerminalOutput = glp_term_out(GLP_OFF);
    for (const cMatrix& matrix : matrices()) {
        glp_prob* pProblem = solverScaledProblem(matrix);
        cMatrixScaling scaling(matrix.rows, matrix.columns, matrix.vecRowIndex,
                               matrix.vecColumnIndex, matrix.vecCoefficients);
        scaling.evalue();
        const bool bScaled = expectSolversFactors(scaling, pProblem, matrix.szName);
        if (matrix.szName == "wellScaled" || matrix.szName == "onlyZero") {
            EXPECT_FALSE(bScaled) << matrix.szName;
        } else if (matrix.szName.rfind("random", 0) != 0) {
            EXPECT_TRUE(bScaled) << matrix.szName;
        }
        expectSetAsRead(scaling, pProblem, matrix.szName);
        glp_delete_prob(pProblem);
    }
    glp_term_out(iTerminalOutput);
}

// One scaling loaded with matrix after matrix, larger and smaller, scaled
// and not, keeps nothing of the former ones.
TEST(cMatrixScalingTest, ReloadedScalingGivesTheFactorsOfANewOne) {
    std::vector<cMatrix> vecMatrices = matrices();
    // The copy is needed because a vector must not insert a range of its own elements. Running
    // forth and back puts each matrix after both of its neighbours, so sizes grow as well as
    // shrink between loads.
    const std::vector<cMatrix> vecForth = vecMatrices;
    vecMatrices.insert(vecMatrices.end(), vecForth.rbegin(), vecForth.rend());
    // Starts with no rows and no columns, so that the first load also has to grow it from nothing.
    cMatrixScaling reloaded(0, 0, {}, {}, {});
    for (const cMatrix& matrix : vecMatrices) {
        reloaded.load(matrix.rows, matrix.columns, matrix.vecRowIndex, matrix.vecColumnIndex,
                      matrix.vecCoefficients);
        reloaded.evalue();
        cMatrixScaling scaling(matrix.rows, matrix.columns, matrix.vecRowIndex,
                               matrix.vecColumnIndex, matrix.vecCoefficients);
        scaling.evalue();
        for (int row = 1; row <= matrix.rows; ++row) {
            EXPECT_TRUE(isSameBits(reloaded.getRowFactor(row), scaling.getRowFactor(row)))
                << matrix.szName << " row " << row;
        }
        for (int column = 1; column <= matrix.columns; ++column) {
            EXPECT_TRUE(
                isSameBits(reloaded.getColumnFactor(column), scaling.getColumnFactor(column)))
                << matrix.szName << " column " << column;
        }
    }
}

}  // namespace
