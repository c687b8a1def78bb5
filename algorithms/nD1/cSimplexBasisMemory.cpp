#include "algorithms/nD1/cSimplexBasisMemory.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>

namespace qel {
namespace algorithms {
namespace nD1 {

namespace {

// The programs fitted in turn: lower and upper border, by columns and by
// rows.
constexpr std::size_t NUMBER_OF_BASES = 4;

// A row's error parts' columns follow the factors' two parts.
int positiveErrorColumn(unsigned int numberOfParameters, std::size_t row) {
    return static_cast<int>(2 * numberOfParameters + 2 * row - 1);
}

// The ranges around the middle of a program that must recur in a
// remembered one to try its positions shifted, and the most shifts tried.
constexpr std::size_t WINDOW = 16;
constexpr std::size_t MAX_SHIFTS = 4;

// The least pivot, as a share of its column's largest entry, of a matrix
// taken as regular.
constexpr long double REGULAR_PIVOT = 1e-9L;

// Whether the square matrix is clearly regular: Gaussian elimination with
// row pivoting meets no pivot below a small share of its column's largest
// entry.
bool isRegular(std::vector<std::vector<long double>>& matrix) {
    const std::size_t n = matrix.size();
    for (std::size_t j = 0; j < n; ++j) {
        long double largest = 0;
        for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(matrix[i][j]));
        std::size_t pivot = j;
        for (std::size_t i = j + 1; i < n; ++i) {
            if (std::fabs(matrix[i][j]) > std::fabs(matrix[pivot][j])) pivot = i;
        }
        if (!(std::fabs(matrix[pivot][j]) > REGULAR_PIVOT * largest)) return false;
        std::swap(matrix[pivot], matrix[j]);
        for (std::size_t i = j + 1; i < n; ++i) {
            const long double factor = matrix[i][j] / matrix[j][j];
            for (std::size_t k = j; k < n; ++k) matrix[i][k] -= factor * matrix[j][k];
        }
    }
    return true;
}

void setColumnStatus(glp_prob* pProblem, int column, int status) {
    if (glp_get_col_stat(pProblem, column) != status) glp_set_col_stat(pProblem, column, status);
}

template <class tRange>
bool isSameBounds(const tRange& a, const tRange& b) {
    return a.minY == b.minY && a.maxY == b.maxY;
}

}  // namespace

template <class tX, class tY>
bool cSimplexBasisMemory<tX, tY>::setStart(glp_prob* pProblem, const std::vector<tRange>& vecRanges,
                                           std::size_t first, unsigned int numberOfParameters) {
    const std::size_t R = static_cast<std::size_t>(glp_get_num_rows(pProblem));
    const tRange* pRows = vecRanges.data() + (first - 1);
    long long shift = 0;
    startBasis = findNearest(pRows, R, numberOfParameters, shift);
    if (startBasis == NONE) return false;
    const cBasis& basis = vecBases[startBasis];
    std::vector<int> vecFactors;
    std::vector<cRowStatus> vecRows;
    if (!mapStatuses(basis, pRows, R, shift, vecFactors, vecRows)) return false;
    // A status set again as it is leaves the problem as it is; most are,
    // where the problem ended with a basis like this one.
    for (std::size_t k = 0; k < vecFactors.size(); ++k) {
        setColumnStatus(pProblem, static_cast<int>(k + 1), vecFactors[k]);
    }
    for (std::size_t r = 1; r <= R; ++r) {
        const cRowStatus& status = vecRows[r - 1];
        const int column = positiveErrorColumn(numberOfParameters, r);
        if (glp_get_row_stat(pProblem, static_cast<int>(r)) != status.row) {
            glp_set_row_stat(pProblem, static_cast<int>(r), status.row);
        }
        setColumnStatus(pProblem, column, status.positive);
        setColumnStatus(pProblem, column + 1, status.negative);
    }
    // The same basis as the problem's own keeps its factorization.
    if (glp_bf_exists(pProblem) || glp_factorize(pProblem) == 0) return true;
    glp_std_basis(pProblem);
    return false;
}

template <class tX, class tY>
void cSimplexBasisMemory<tX, tY>::remember(glp_prob* pProblem, const std::vector<tRange>& vecRanges,
                                           std::size_t first, unsigned int numberOfParameters) {
    std::size_t slot = startBasis;
    if (slot == NONE) {
        if (vecBases.size() < NUMBER_OF_BASES) {
            vecBases.emplace_back();
            slot = vecBases.size() - 1;
        } else {
            slot = 0;
            for (std::size_t i = 1; i < vecBases.size(); ++i) {
                if (vecBases[i].lastUse < vecBases[slot].lastUse) slot = i;
            }
        }
    }
    startBasis = NONE;
    cBasis& basis = vecBases[slot];
    const std::size_t R = static_cast<std::size_t>(glp_get_num_rows(pProblem));
    basis.vecRanges.assign(vecRanges.begin() + (first - 1), vecRanges.begin() + (first - 1 + R));
    basis.vecFactors.resize(2 * numberOfParameters);
    for (std::size_t k = 0; k < basis.vecFactors.size(); ++k) {
        basis.vecFactors[k] = glp_get_col_stat(pProblem, static_cast<int>(k + 1));
    }
    basis.vecRows.resize(R);
    for (std::size_t r = 1; r <= R; ++r) {
        const int column = positiveErrorColumn(numberOfParameters, r);
        basis.vecRows[r - 1] =
            cRowStatus{glp_get_row_stat(pProblem, static_cast<int>(r)),
                       glp_get_col_stat(pProblem, column), glp_get_col_stat(pProblem, column + 1)};
    }
    basis.lastUse = ++uses;
}

template <class tX, class tY>
std::size_t cSimplexBasisMemory<tX, tY>::countShared(const cBasis& basis, const tRange* pRows,
                                                     std::size_t R, long long shift,
                                                     std::size_t needed) {
    // Both are sorted: walk them side by side. Only a step past a range not
    // shared lowers the most that can still be shared.
    const std::size_t size = basis.vecRanges.size();
    std::size_t shared = 0;
    std::size_t j = 0;
    for (std::size_t r = 0; r < R && j < size;) {
        const long long x = static_cast<long long>(pRows[r].x) + shift;
        const long long xBasis = static_cast<long long>(basis.vecRanges[j].x);
        if (x == xBasis && isSameBounds(pRows[r], basis.vecRanges[j])) {
            ++shared;
            ++r;
            ++j;
            continue;
        }
        if (x < xBasis || (x == xBasis && pRows[r] < basis.vecRanges[j])) {
            ++r;
        } else {
            ++j;
        }
        if (shared + std::min(R - r, size - j) < needed) break;
    }
    return shared;
}

template <class tX, class tY>
std::vector<long long> cSimplexBasisMemory<tX, tY>::findShifts(const cBasis& basis,
                                                               const tRange* pRows, std::size_t R) {
    // Where the ranges around the rows' middle recur in the basis, bounds
    // for bounds at the same distances.
    // A border one line longer or shorter at either end, and the same
    // first or last position.
    const std::vector<tRange>& vecBasis = basis.vecRanges;
    std::vector<long long> vecShifts{
        0, 1, -1, static_cast<long long>(vecBasis.front().x) - static_cast<long long>(pRows[0].x),
        static_cast<long long>(vecBasis.back().x) - static_cast<long long>(pRows[R - 1].x)};
    const std::size_t length = std::min(R, WINDOW);
    const std::size_t middle = (R - length) / 2;
    for (std::size_t j = 0, found = 0; j + length <= vecBasis.size() && found < MAX_SHIFTS; ++j) {
        const long long shift =
            static_cast<long long>(vecBasis[j].x) - static_cast<long long>(pRows[middle].x);
        bool bSame = true;
        for (std::size_t k = 0; k < length && bSame; ++k) {
            const tRange& row = pRows[middle + k];
            const tRange& other = vecBasis[j + k];
            bSame = static_cast<long long>(row.x) + shift == static_cast<long long>(other.x) &&
                    isSameBounds(row, other);
        }
        if (bSame) {
            vecShifts.push_back(shift);
            ++found;
        }
    }
    std::sort(vecShifts.begin(), vecShifts.end());
    vecShifts.erase(std::unique(vecShifts.begin(), vecShifts.end()), vecShifts.end());
    return vecShifts;
}

template <class tX, class tY>
std::size_t cSimplexBasisMemory<tX, tY>::findNearest(const tRange* pRows, std::size_t R,
                                                     unsigned int numberOfParameters,
                                                     long long& outShift) const {
    const std::size_t half = (R + 1) / 2;
    // The bases at the rows' own positions first: the next border most often
    // shares the most ranges with one of them, and the walks of the other
    // shifts then stop early. The one taken stays the first in order of the
    // bases and their shifts that shares the most, at least half.
    std::size_t unshifted = NONE;
    std::size_t unshiftedShared = 0;
    for (std::size_t i = 0; i < vecBases.size(); ++i) {
        if (vecBases[i].vecFactors.size() != 2 * numberOfParameters) continue;
        const std::size_t needed = std::max(unshiftedShared + 1, half);
        const std::size_t shared = countShared(vecBases[i], pRows, R, 0, needed);
        if (shared < needed) continue;
        unshifted = i;
        unshiftedShared = shared;
    }
    std::size_t nearest = NONE;
    std::size_t nearestShared = 0;
    for (std::size_t i = 0; i < vecBases.size(); ++i) {
        const cBasis& basis = vecBases[i];
        if (basis.vecFactors.size() != 2 * numberOfParameters) continue;
        for (long long shift : findShifts(basis, pRows, R)) {
            // Fewer shared ranges than these would not be taken; before that
            // unshifted one, fewer than it shares would not be in the end.
            std::size_t needed = std::max(nearestShared + 1, half);
            std::size_t shared = 0;
            if (i == unshifted && shift == 0) {
                shared = unshiftedShared;
            } else {
                if (unshifted != NONE && (i < unshifted || (i == unshifted && shift < 0))) {
                    needed = std::max(needed, unshiftedShared);
                }
                shared = countShared(basis, pRows, R, shift, needed);
            }
            if (shared < needed) continue;
            nearest = i;
            nearestShared = shared;
            outShift = shift;
        }
    }
    return nearest;
}

template <class tX, class tY>
bool cSimplexBasisMemory<tX, tY>::mapStatuses(const cBasis& basis, const tRange* pRows,
                                              std::size_t R, long long shift,
                                              std::vector<int>& vecFactors,
                                              std::vector<cRowStatus>& vecOut) {
    vecOut.assign(R, cRowStatus{GLP_BS, GLP_NL, GLP_NU});
    std::size_t basic = 0;
    vecFactors = basis.vecFactors;
    for (int status : vecFactors) basic += status == GLP_BS;
    std::size_t j = 0;
    for (std::size_t r = 0; r < R; ++r) {
        const long long x = static_cast<long long>(pRows[r].x) + shift;
        while (j < basis.vecRanges.size() && static_cast<long long>(basis.vecRanges[j].x) < x) ++j;
        if (j < basis.vecRanges.size() && static_cast<long long>(basis.vecRanges[j].x) == x) {
            vecOut[r] = basis.vecRows[j];
            ++j;
        }
        const cRowStatus& status = vecOut[r];
        basic += (status.row == GLP_BS) + (status.positive == GLP_BS) + (status.negative == GLP_BS);
    }
    // One basic variable per row: a row without one gets its own, a row
    // with more gives up its error parts'.
    for (std::size_t r = 0; r < R && basic < R; ++r) {
        cRowStatus& status = vecOut[r];
        if (status.row != GLP_BS && status.positive != GLP_BS && status.negative != GLP_BS) {
            status.row = GLP_BS;
            ++basic;
        }
    }
    for (std::size_t r = 0; r < R && basic > R; ++r) {
        cRowStatus& status = vecOut[r];
        const std::size_t rowBasic =
            (status.row == GLP_BS) + (status.positive == GLP_BS) + (status.negative == GLP_BS);
        if (rowBasic < 2) continue;
        if (status.positive == GLP_BS) {
            status.positive = GLP_NL;
            --basic;
        }
        if (basic > R && status.negative == GLP_BS &&
            (status.row == GLP_BS || status.positive == GLP_BS)) {
            status.negative = GLP_NU;
            --basic;
        }
    }
    // A row gone that a factor part met: that part leaves the basis, at 0.
    for (std::size_t k = vecFactors.size(); k > 0 && basic > R; --k) {
        if (vecFactors[k - 1] != GLP_BS) continue;
        vecFactors[k - 1] = k % 2 == 1 ? GLP_NL : GLP_NU;
        --basic;
    }
    return basic == R && isFactorPartRegular(vecFactors, pRows, vecOut);
}

template <class tX, class tY>
bool cSimplexBasisMemory<tX, tY>::isFactorPartRegular(const std::vector<int>& vecFactors,
                                                      const tRange* pRows,
                                                      const std::vector<cRowStatus>& vecRows) {
    // The rows without a basic variable of their own and the powers of the
    // basic factor parts: the basis is regular exactly when their square
    // matrix is. The solver's factorization is not asked about a singular
    // one, as it may abort on it.
    std::vector<long double> vecPositions;
    for (std::size_t r = 0; r < vecRows.size(); ++r) {
        const cRowStatus& status = vecRows[r];
        if (status.row != GLP_BS && status.positive != GLP_BS && status.negative != GLP_BS) {
            vecPositions.push_back(static_cast<long double>(pRows[r].x));
        }
    }
    std::vector<int> vecPowers;
    for (std::size_t column = 0; column < vecFactors.size(); ++column) {
        if (vecFactors[column] == GLP_BS) vecPowers.push_back(static_cast<int>(column / 2));
    }
    const std::size_t n = vecPowers.size();
    if (vecPositions.size() != n) return false;
    std::vector<std::vector<long double>> matrix(n, std::vector<long double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            matrix[i][j] = std::pow(vecPositions[i], static_cast<long double>(vecPowers[j]));
        }
    }
    return isRegular(matrix);
}

template class cSimplexBasisMemory<unsigned int, double>;
template class cSimplexBasisMemory<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
