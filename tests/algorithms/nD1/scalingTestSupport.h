// Checks shared by the tests of the scalings that give the solver's own
// factors: against the factors the solver's automatic scaling set in a
// problem, and as the solver reads them once set.
#ifndef QEL_TESTS_ALGORITHMS_ND1_SCALINGTESTSUPPORT_H
#define QEL_TESTS_ALGORITHMS_ND1_SCALINGTESTSUPPORT_H

#include <glpk.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace scalingTest {

inline bool isSameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A new problem holding the matrix (rows, columns and 1-based entry arrays),
// scaled by the solver's automatic scaling; the caller deletes it.
template <class tMatrix>
glp_prob* solverScaledProblem(const tMatrix& matrix) {
    glp_prob* pProblem = glp_create_prob();
    glp_add_rows(pProblem, matrix.rows);
    glp_add_cols(pProblem, matrix.columns);
    glp_load_matrix(pProblem, static_cast<int>(matrix.vecRowIndex.size() - 1),
                    matrix.vecRowIndex.data(), matrix.vecColumnIndex.data(),
                    matrix.vecCoefficients.data());
    glp_scale_prob(pProblem, GLP_SF_AUTO);
    return pProblem;
}

// Expects the scaling's factors to be bit for bit those the solver set in
// the problem; gives whether any row was scaled.
template <class tScaling>
bool expectSolversFactors(const tScaling& scaling, glp_prob* pProblem, const std::string& szName) {
    bool bScaled = false;
    for (int row = 1; row <= glp_get_num_rows(pProblem); ++row) {
        EXPECT_TRUE(isSameBits(scaling.getRowFactor(row), glp_get_rii(pProblem, row)))
            << szName << " row " << row << ": " << scaling.getRowFactor(row) << " "
            << glp_get_rii(pProblem, row);
        bScaled = bScaled || scaling.getRowFactor(row) != 1.0;
    }
    for (int column = 1; column <= glp_get_num_cols(pProblem); ++column) {
        EXPECT_TRUE(isSameBits(scaling.getColumnFactor(column), glp_get_sjj(pProblem, column)))
            << szName << " column " << column << ": " << scaling.getColumnFactor(column) << " "
            << glp_get_sjj(pProblem, column);
    }
    return bScaled;
}

// Unscales the problem, sets the scaling's factors into it and expects the
// solver to read them back as they are.
template <class tScaling>
void expectSetAsRead(const tScaling& scaling, glp_prob* pProblem, const std::string& szName) {
    glp_unscale_prob(pProblem);
    scaling.setInto(pProblem);
    expectSolversFactors(scaling, pProblem, szName + " set");
}

}  // namespace scalingTest

#endif
