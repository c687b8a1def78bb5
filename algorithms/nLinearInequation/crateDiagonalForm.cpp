#include "algorithms/nLinearInequation/crateDiagonalForm.h"

#include <algorithm>
#include <utility>

namespace qel {
namespace algorithms {
namespace nLinearInequation {

namespace {

template <class tNumber>
tNumber factorX(const cLinearConstrainFix<tNumber>& constraint, size_t column) {
    return column < constraint.vecFactorsX.size() ? constraint.vecFactorsX[column] : 0;
}

// Clears X factor column of row with the pivot row; the multiple accounts
// for differing sign flags, so that the entry is cancelled in every case.
template <class tNumber>
void clearWith(cLinearConstrainFix<tNumber>& row, const cLinearConstrainFix<tNumber>& pivotRow,
               size_t column) {
    const tNumber b = factorX(row, column);
    const tNumber a = factorX(pivotRow, column);
    if (b == 0 || a == 0) return;
    cLinearConstrainFix<tNumber> scaled = pivotRow;
    const tNumber ratio = b / a;
    scaled.mult(row.bPositive == pivotRow.bPositive ? -ratio : ratio);
    row + scaled;
    row.vecFactorsX[column] = 0;
}

}  // namespace

template <class tNumber>
std::vector<cLinearConstrainFix<tNumber>>& crateDiagonalForm(
    std::vector<cLinearConstrainFix<tNumber>>& vecConstraints) {
    const size_t n = vecConstraints.size();
    if (n == 0) return vecConstraints;
    const size_t m = std::min<size_t>(n, vecConstraints.front().uiNumberOfX);
    for (cLinearConstrainFix<tNumber>& row : vecConstraints) {
        if (row.vecFactorsX.size() < m) row.vecFactorsX.resize(m, 0);
    }
    // Forward: the pivot of column c in row c, searched from the last row
    // upward when row c has none; the rows below are cleared at once.
    for (size_t c = 0; c < m; ++c) {
        if (vecConstraints[c].vecFactorsX[c] == 0) {
            for (size_t s = n - 1; s > c; --s) {
                if (vecConstraints[s].vecFactorsX[c] != 0) {
                    std::swap(vecConstraints[c], vecConstraints[s]);
                    break;
                }
            }
        }
        if (vecConstraints[c].vecFactorsX[c] == 0) continue;
        for (size_t s = c + 1; s < n; ++s) clearWith(vecConstraints[s], vecConstraints[c], c);
    }
    // Backward: clear the entries above the pivots.
    for (size_t c = m; c-- > 1;) {
        if (vecConstraints[c].vecFactorsX[c] == 0) continue;
        for (size_t i = 0; i < c; ++i) clearWith(vecConstraints[i], vecConstraints[c], c);
    }
    // Normalise every row by its first non-zero factor among the columns.
    for (cLinearConstrainFix<tNumber>& row : vecConstraints) {
        for (size_t c = 0; c < m; ++c) {
            const tNumber v = row.vecFactorsX[c];
            if (v != 0) row.mult(1 / v);
        }
    }
    return vecConstraints;
}

template std::vector<cLinearConstrainFix<double>>& crateDiagonalForm(
    std::vector<cLinearConstrainFix<double>>& vecConstraints);

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel
