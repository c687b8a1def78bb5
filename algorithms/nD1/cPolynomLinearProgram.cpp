#include "algorithms/nD1/cPolynomLinearProgram.h"

#include <glpk.h>

#include <cmath>
#include <memory>

#include "algorithms/nD1/mutexGlpkSolver.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nD1 {

namespace {

// The solver's own limits of rows, columns and matrix entries; a larger
// problem counts as one without solution instead of aborting in the solver.
constexpr unsigned long long MAX_ROWS = 100000000ULL;
constexpr unsigned long long MAX_COLUMNS = 100000000ULL;
constexpr unsigned long long MAX_ENTRIES = 500000000ULL;

// The solver returns values within its own tolerance only.
constexpr double RELATIVE_TOLERANCE = 1e-9;

struct cDeleteProblem {
    void operator()(glp_prob* pProblem) const { glp_delete_prob(pProblem); }
};

const glp_smcp& simplexParameters() {
    static const glp_smcp parameters = [] {
        glp_smcp result;
        glp_init_smcp(&result);
        result.msg_lev = GLP_MSG_OFF;
        result.it_lim = 100000000;
        result.tm_lim = 10000;
        result.presolve = GLP_OFF;
        return result;
    }();
    return parameters;
}

bool isAbove(double value, double limit) {
    return value > limit + absF(limit) * RELATIVE_TOLERANCE;
}

}  // namespace

template <class tX, class tY>
cPolynomLinearProgram<tX, tY>::cPolynomLinearProgram(const std::vector<tRange>& vecSortedRanges,
                                                     unsigned int inNumberOfParameters,
                                                     tY inMaxValue, tY inMaxError,
                                                     tY inMaxErrorPerValue, tY inParameterWeight)
    : vecRanges(vecSortedRanges),
      numberOfParameters(inNumberOfParameters),
      maxValue(inMaxValue),
      maxError(inMaxError),
      parameterWeight(inParameterWeight),
      maxErrorPerValue(inMaxErrorPerValue) {
    if (maxErrorPerValue == 0) {
        maxErrorPerValue =
            maxError == 0 ? 0
                          : static_cast<tY>(2.0 * maxError / static_cast<double>(vecRanges.size()));
    }
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::isValidArguments(const std::vector<tRange>& vecRanges,
                                                     unsigned int numberOfParameters, tY maxValue,
                                                     tY maxError, tY maxErrorPerValue,
                                                     tY parameterWeight) {
    if (numberOfParameters == 0 || !(maxValue > 0) || !(maxError >= 0) ||
        !(maxErrorPerValue >= 0) || vecRanges.empty()) {
        return false;
    }
    // Not-a-number or infinite bounds would reach the solver unchecked.
    if (!std::isfinite(maxValue) || !std::isfinite(maxError) || !std::isfinite(maxErrorPerValue) ||
        !std::isfinite(parameterWeight)) {
        return false;
    }
    for (const tRange& range : vecRanges) {
        if (!std::isfinite(range.minY) || !std::isfinite(range.maxY)) return false;
    }
    return true;
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::solve(unsigned long first, unsigned long last, tY previousError,
                                          std::vector<tY>& vecOutFactors, tY& outError) const {
    if (first == 0 || last < first || last > vecRanges.size()) return false;
    const unsigned long long R = last - first + 1;
    const unsigned long long P = numberOfParameters;
    const unsigned long long numberOfColumns = 2 * P + 2 * R;
    const unsigned long long numberOfEntries = R * (2 * P + 2);
    if (R > MAX_ROWS || numberOfColumns > MAX_COLUMNS || numberOfEntries > MAX_ENTRIES) {
        return false;
    }
    // The constraint matrix: the powers of each position twice (positive and
    // negative part of each factor), then the two error columns of each row.
    std::vector<int> vecRowIndex(numberOfEntries + 1, 0);
    std::vector<int> vecColumnIndex(numberOfEntries + 1, 0);
    std::vector<double> vecCoefficients(numberOfEntries + 1, 0.0);
    size_t entry = 1;
    for (unsigned long long r = 1; r <= R; ++r) {
        const long double position = static_cast<long double>(vecRanges[first + r - 2].x);
        long double power = 1;
        for (unsigned long long k = 0; k < P; ++k) {
            const double coefficient = static_cast<double>(power);
            if (!std::isfinite(coefficient)) return false;  // the power overflows
            for (unsigned long long part = 1; part <= 2; ++part) {
                vecRowIndex[entry] = static_cast<int>(r);
                vecColumnIndex[entry] = static_cast<int>(2 * k + part);
                vecCoefficients[entry] = coefficient;
                ++entry;
            }
            power *= position;
        }
    }
    for (unsigned long long r = 1; r <= R; ++r) {
        for (unsigned long long part = 0; part < 2; ++part) {
            vecRowIndex[entry] = static_cast<int>(r);
            vecColumnIndex[entry] = static_cast<int>(2 * P + 2 * r - 1 + part);
            vecCoefficients[entry] = 1.0;
            ++entry;
        }
    }

    // The problem is deleted before the lock is released, on every way out.
    std::lock_guard<std::mutex> lock(mutexGlpkSolver);
    std::unique_ptr<glp_prob, cDeleteProblem> problem(glp_create_prob());
    glp_prob* pProblem = problem.get();
    glp_set_obj_dir(pProblem, GLP_MIN);
    glp_add_rows(pProblem, static_cast<int>(R));
    for (unsigned long long r = 1; r <= R; ++r) {
        const tRange& range = vecRanges[first + r - 2];
        glp_set_row_bnds(pProblem, static_cast<int>(r), range.minY == range.maxY ? GLP_FX : GLP_DB,
                         range.minY, range.maxY);
    }
    glp_add_cols(pProblem, static_cast<int>(numberOfColumns));
    const int factorBoundType = maxValue == -maxValue ? GLP_FX : GLP_DB;
    for (unsigned long long k = 0; k < P; ++k) {
        const int column = static_cast<int>(2 * k + 1);
        glp_set_col_bnds(pProblem, column, factorBoundType, 0.0, maxValue);
        glp_set_obj_coef(pProblem, column, parameterWeight);
        glp_set_col_bnds(pProblem, column + 1, factorBoundType, -maxValue, 0.0);
        glp_set_obj_coef(pProblem, column + 1, -parameterWeight);
    }
    const int errorBoundType = maxErrorPerValue == 0 ? GLP_FX : GLP_DB;
    for (unsigned long long r = 1; r <= R; ++r) {
        const int column = static_cast<int>(2 * P + 2 * r - 1);
        glp_set_col_bnds(pProblem, column, errorBoundType, 0.0, maxErrorPerValue);
        glp_set_obj_coef(pProblem, column, 1.0);
        glp_set_col_bnds(pProblem, column + 1, errorBoundType, -maxErrorPerValue, 0.0);
        glp_set_obj_coef(pProblem, column + 1, -1.0);
    }
    glp_load_matrix(pProblem, static_cast<int>(numberOfEntries), vecRowIndex.data(),
                    vecColumnIndex.data(), vecCoefficients.data());

    const int result = glp_simplex(pProblem, &simplexParameters());
    countSolvedLinearProgram();
    if (result != 0 && result != GLP_EITLIM && result != GLP_ETMLIM) return false;
    const int status = glp_get_status(pProblem);
    if (status != GLP_OPT && status != GLP_FEAS) return false;

    // The error budget grows with the share of the data covered.
    const double allowed =
        static_cast<double>(last) / static_cast<double>(vecRanges.size()) * maxError;
    tY sum = 0;
    for (unsigned long long column = 2 * P + 1; column <= numberOfColumns; ++column) {
        const tY error = absF(glp_get_col_prim(pProblem, static_cast<int>(column)));
        sum += error;
        if (isAbove(previousError + sum, allowed) || isAbove(error, maxErrorPerValue)) {
            return false;
        }
    }
    vecOutFactors.assign(P, 0);
    for (unsigned long long k = 0; k < P; ++k) {
        vecOutFactors[k] = glp_get_col_prim(pProblem, static_cast<int>(2 * k + 1)) +
                           glp_get_col_prim(pProblem, static_cast<int>(2 * k + 2));
    }
    while (vecOutFactors.size() > 1 && vecOutFactors.back() == 0.0) vecOutFactors.pop_back();
    outError = sum;
    return true;
}

template <class tX, class tY>
bool cPolynomLinearProgram<tX, tY>::findLongestRun(unsigned long first, tY previousError,
                                                   unsigned long& lastCovered,
                                                   std::vector<tY>& vecOutFactors,
                                                   tY& outError) const {
    const unsigned long n = vecRanges.size();
    unsigned long t = n;
    unsigned long upper = n + 1;
    bool bPassed = false;
    std::vector<tY> vecStepFactors;
    tY stepError = 0;
    while (t >= first) {
        if (solve(first, t, previousError, vecStepFactors, stepError)) {
            bPassed = true;
            vecOutFactors = vecStepFactors;
            outError = stepError;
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

template class cPolynomLinearProgram<unsigned int, double>;
template class cPolynomLinearProgram<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
