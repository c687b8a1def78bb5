/*
 * Solves a system by row operations in four passes that must run in this order. The forward pass
 * moves pivot rows to the top, normalising makes each pivot 1, the backward pass clears the pivot
 * columns above, and the last pass reduces the rows left over. The passes share vecPivotRows,
 * which maps a column to the row of its pivot. For 3 = x + y and 1 = x - y, the forward pass turns
 * the second row into -2 = -2y, normalising gives 1 = y, and the backward pass leaves 2 = x.
 */
#include "algorithms/nLinearEquation/crateDiagonalForm.h"

#include <algorithm>
#include <utility>

namespace qel {
namespace algorithms {
namespace nLinearEquation {

namespace {

// Marks a column without a pivot; as the largest size_t it cannot collide with a row index.
constexpr size_t NO_PIVOT = static_cast<size_t>(-1);

// Subtracts the pivot row's multiple that makes factor iColumn of the row
// zero, and sets that factor to exactly 0.
template <class tNumber>
void eliminate(cLinearEquation<tNumber>& row, const cLinearEquation<tNumber>& pivotRow,
               size_t iColumn, tNumber multiplier) {
    cLinearEquation<tNumber> scaled = pivotRow;
    scaled.mult(multiplier);
    row += scaled;
    // Rounding can leave a small remainder here, and later tests compare with exactly 0.
    row.vecFactors[iColumn] = 0;
}

// Whether the equation has a factor other than 0 in the columns 0..iLast.
template <class tNumber>
bool hasFactorUpTo(const cLinearEquation<tNumber>& equation, size_t iLast) {
    for (size_t k = 0; k <= iLast; ++k) {
        if (equation.vecFactors[k] != 0) return true;
    }
    return false;
}

// Forward elimination; returns the number of pivot rows found.
template <class tNumber>
size_t eliminateForward(std::vector<cLinearEquation<tNumber>>& vecEquations, size_t m,
                        std::vector<size_t>& vecPivotRows) {
    const size_t n = vecEquations.size();
    const size_t rowEnd = std::min(n, m);
    size_t r = 0;
    size_t c = 0;
    while (r < rowEnd && c < m) {
        cLinearEquation<tNumber>& row = vecEquations[r];
        // Row r is reduced only when its turn comes. Going from left to right is enough, because a
        // pivot row has 0 in the columns before its pivot and so cannot refill one already
        // cleared.
        for (size_t k = 0; k <= c; ++k) {
            const size_t p = vecPivotRows[k];
            if (p == NO_PIVOT) continue;
            const tNumber a = row.vecFactors[k];
            const tNumber b = vecEquations[p].vecFactors[k];
            if (a != 0 && b != 0) eliminate(row, vecEquations[p], k, static_cast<tNumber>(-a / b));
        }
        if (row.vecFactors[c] != 0) {
            vecPivotRows[c] = r;
            ++r;
            ++c;
            continue;
        }
        size_t replacement = n;
        for (size_t j = n - 1; j > r; --j) {
            // Columns 0..c are searched, not just c, because the rows below are still unreduced:
            // with pivot row (1,1), the row (1,0) has 0 in column 1 but becomes (0,-1).
            if (hasFactorUpTo(vecEquations[j], c)) {
                replacement = j;
                break;
            }
        }
        if (replacement != n) {
            // c stays the same so that the row swapped in is reduced next; the row swapped out is
            // 0 up to c and is not picked again for this column.
            std::swap(vecEquations[r], vecEquations[replacement]);
        } else {
            ++c;  // the column has no pivot
        }
    }
    return r;
}

template <class tNumber>
void normalise(std::vector<cLinearEquation<tNumber>>& vecEquations,
               const std::vector<size_t>& vecPivotRows) {
    for (size_t c = 0; c < vecPivotRows.size(); ++c) {
        const size_t p = vecPivotRows[c];
        if (p == NO_PIVOT) continue;
        const tNumber v = vecEquations[p].vecFactors[c];
        if (v == 1 || v == 0) continue;
        vecEquations[p].mult(static_cast<tNumber>(1 / v));
        // The two passes that follow use -a as the multiplier without dividing, which needs a
        // pivot of exactly 1.
        vecEquations[p].vecFactors[c] = 1;
    }
}

template <class tNumber>
void eliminateBackward(std::vector<cLinearEquation<tNumber>>& vecEquations, size_t m,
                       const std::vector<size_t>& vecPivotRows) {
    const size_t rowEnd = std::min(vecEquations.size(), m);
    for (size_t i = 0; i + 1 < rowEnd; ++i) {
        // The pivot of row i lies in column i or further right, hence the start at i + 1 and the
        // test that skips the row's own pivot.
        for (size_t c = i + 1; c < m; ++c) {
            const size_t p = vecPivotRows[c];
            if (p == NO_PIVOT || p == i) continue;
            const tNumber a = vecEquations[i].vecFactors[c];
            if (a != 0) eliminate(vecEquations[i], vecEquations[p], c, static_cast<tNumber>(-a));
        }
    }
}

// Reduces the rows after the pivot rows with every pivot row.
template <class tNumber>
void reduceRemainingRows(std::vector<cLinearEquation<tNumber>>& vecEquations,
                         size_t numberOfPivotRows, const std::vector<size_t>& vecPivotRows) {
    // With more equations than unknowns the forward pass can stop before touching these rows. A
    // third equation 5 = x + y in the example above ends as 2 = 0, so the contradiction shows in
    // the constant.
    for (size_t i = numberOfPivotRows; i < vecEquations.size(); ++i) {
        for (size_t c = 0; c < vecPivotRows.size(); ++c) {
            const size_t p = vecPivotRows[c];
            if (p == NO_PIVOT) continue;
            const tNumber a = vecEquations[i].vecFactors[c];
            if (a != 0) eliminate(vecEquations[i], vecEquations[p], c, static_cast<tNumber>(-a));
        }
    }
}

}  // namespace

template <class tNumber>
std::vector<cLinearEquation<tNumber>>& crateDiagonalForm(
    std::vector<cLinearEquation<tNumber>>& vecEquations) {
    if (vecEquations.empty()) return vecEquations;
    const size_t m = vecEquations.front().vecFactors.size();
    // A shorter equation gets zero factors up to the first one's number of
    // unknowns, so that no row operation reads past its factors.
    for (cLinearEquation<tNumber>& equation : vecEquations) {
        if (equation.vecFactors.size() < m) equation.vecFactors.resize(m, 0);
    }
    std::vector<size_t> vecPivotRows(m, NO_PIVOT);
    const size_t numberOfPivotRows = eliminateForward(vecEquations, m, vecPivotRows);
    normalise(vecEquations, vecPivotRows);
    eliminateBackward(vecEquations, m, vecPivotRows);
    reduceRemainingRows(vecEquations, numberOfPivotRows, vecPivotRows);
    return vecEquations;
}

template std::vector<cLinearEquation<double>>& crateDiagonalForm(
    std::vector<cLinearEquation<double>>& vecEquations);

}  // namespace nLinearEquation
}  // namespace algorithms
}  // namespace qel
