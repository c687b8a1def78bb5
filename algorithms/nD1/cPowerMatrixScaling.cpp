/*
 * Computes the row and column scale factors of a GLPK problem from the positions alone, without
 * reading the matrix back from the solver. evalue merges neighbouring equal positions into lines,
 * tabulates their powers and hands callbacks to scaleLikeTheSolver, which measures the matrix and
 * calls scale to change the three factor vectors. The ranges are taken from the entries with the
 * current factors applied, so each scaling step builds on the one before. After evalue, setInto
 * writes the factors to a problem with two columns per power, followed by two error columns per
 * row.
 */
#include "algorithms/nD1/cPowerMatrixScaling.h"

#include <glpk.h>

#include <cmath>

#include "algorithms/nD1/nSolverScaling.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX>
void cPowerMatrixScaling::evalue(const std::vector<tX>& vecPositions,
                                 unsigned int numberOfParameters) {
    numberOfRows = vecPositions.size();
    numberOfPowers = numberOfParameters;
    vecLineOfRow.resize(numberOfRows);
    vecZero.clear();
    numberOfLines = 0;
    for (std::size_t row = 0; row < numberOfRows; ++row) {
        if (row == 0 || vecPositions[row] != vecPositions[row - 1]) {
            vecZero.push_back(vecPositions[row] == 0);
            ++numberOfLines;
        }
        vecLineOfRow[row] = numberOfLines - 1;
    }
    bAnyZero = false;
    for (char bZero : vecZero) bAnyZero = bAnyZero || bZero != 0;
    // The powers as the matrix holds them, power by power.
    vecPowers.resize(numberOfLines * numberOfPowers);
    for (std::size_t row = 0; row < numberOfRows; ++row) {
        if (row > 0 && vecLineOfRow[row] == vecLineOfRow[row - 1]) continue;
        const std::size_t line = vecLineOfRow[row];
        const long double position = static_cast<long double>(vecPositions[row]);
        long double power = 1;
        for (std::size_t k = 0; k < numberOfPowers; ++k, power *= position) {
            vecPowers[k * numberOfLines + line] = static_cast<double>(power);
        }
    }
    // The factors restart at 1, which makes the first range that of the unscaled matrix and drops
    // the results of an earlier call.
    vecRowFactors.assign(numberOfLines, 1.0);
    vecErrorFactors.assign(numberOfLines, 1.0);
    vecPowerFactors.assign(numberOfPowers, 1.0);
    vecPowerRanges.resize(numberOfPowers);

    const cRange original = rangeOfMatrix();
    // A matrix that is already well scaled keeps every factor at 1.
    if (nSolverScaling::isWellScaled(original.min, original.max)) return;
    nSolverScaling::scaleLikeTheSolver(
        original, [this] { return rangeOfMatrix(); },
        [this] { return largestRowRatio() > largestColumnRatio(); },
        [this](int flag, bool bGeometricMean) { scale(flag, bGeometricMean); });
}

cPowerMatrixScaling::cRange cPowerMatrixScaling::rangeOfRow(std::size_t line) const {
    // In the order of the solver's row list: the error entries, then the
    // powers from the highest down.
    const double rowFactor = vecRowFactors[line];
    cRange range;
    range.min = range.max = 1.0 * (rowFactor * vecErrorFactors[line]);
    // At position 0 only x^0 has an entry. Counting the higher powers would make the minimum 0,
    // and the ratios and geometric means would then divide by 0.
    const std::size_t powers = vecZero[line] ? 1 : numberOfPowers;
    for (std::size_t k = powers; k-- > 0;) {
        const double value = vecPowers[k * numberOfLines + line] * (rowFactor * vecPowerFactors[k]);
        if (range.min > value) range.min = value;
        if (range.max < value) range.max = value;
    }
    return range;
}

// Fills vecPowerRanges from the current factors. The stored ranges go stale as soon as a row or
// power factor changes, so callers run this right before they read them.
void cPowerMatrixScaling::rangesOfPowerColumns() {
    for (std::size_t k = 0; k < numberOfPowers; ++k) {
        // In the order of the solver's column list: the last row first; an
        // empty column's range is 1.
        const double* pPowers = vecPowers.data() + k * numberOfLines;
        const double* pRowFactors = vecRowFactors.data();
        const double columnFactor = vecPowerFactors[k];
        cRange range;
        // x^0 is 1 in every line, and the higher powers are present in every line when no position
        // is 0, so the loop needs no test per line.
        if ((k == 0 || !bAnyZero) && numberOfLines > 0) {
            // Every line has the power.
            std::size_t line = numberOfLines - 1;
            range.min = range.max = pPowers[line] * (pRowFactors[line] * columnFactor);
            while (line-- > 0) {
                const double value = pPowers[line] * (pRowFactors[line] * columnFactor);
                if (range.min > value) range.min = value;
                if (range.max < value) range.max = value;
            }
        } else {
            // A column without entries, such as x^1 when the only position is 0, leaves the range
            // as constructed.
            bool bFirst = true;
            for (std::size_t line = numberOfLines; line-- > 0;) {
                if (vecZero[line]) continue;
                const double value = pPowers[line] * (pRowFactors[line] * columnFactor);
                if (bFirst || range.min > value) range.min = value;
                if (bFirst || range.max < value) range.max = value;
                bFirst = false;
            }
        }
        vecPowerRanges[k] = range;
    }
}

// Every entry lies in some row, so going through the rows covers the whole matrix and the columns
// need no pass of their own.
cPowerMatrixScaling::cRange cPowerMatrixScaling::rangeOfMatrix() const {
    cRange range;
    for (std::size_t line = 0; line < numberOfLines; ++line) {
        const cRange rowRange = rangeOfRow(line);
        if (line == 0 || range.min > rowRange.min) range.min = rowRange.min;
        if (line == 0 || range.max < rowRange.max) range.max = rowRange.max;
    }
    return range;
}

double cPowerMatrixScaling::largestRowRatio() const {
    double ratio = 1.0;
    for (std::size_t line = 0; line < numberOfLines; ++line) {
        const cRange range = rangeOfRow(line);
        const double lineRatio = range.max / range.min;
        if (line == 0 || ratio < lineRatio) ratio = lineRatio;
    }
    return ratio;
}

// Not const, unlike the row counterpart, because it refreshes vecPowerRanges.
double cPowerMatrixScaling::largestColumnRatio() {
    // The power columns come first, each twice, then each row's error
    // columns of one entry.
    rangesOfPowerColumns();
    double ratio = 1.0;
    for (std::size_t k = 0; k < numberOfPowers; ++k) {
        const double lineRatio = vecPowerRanges[k].max / vecPowerRanges[k].min;
        if (k == 0 || ratio < lineRatio) ratio = lineRatio;
    }
    for (std::size_t line = 0; line < numberOfLines; ++line) {
        const double value = 1.0 * (vecRowFactors[line] * vecErrorFactors[line]);
        // A column whose entries are of one size has the ratio 1, so the error columns do not
        // raise the result above that of the power columns.
        const double lineRatio = value / value;
        if (ratio < lineRatio) ratio = lineRatio;
    }
    return ratio;
}

void cPowerMatrixScaling::scaleRows(bool bGeometricMean) {
    for (std::size_t line = 0; line < numberOfLines; ++line) {
        const cRange range = rangeOfRow(line);
        double& factor = vecRowFactors[line];
        // The range already includes the old factor, so dividing corrects it instead of replacing
        // it. For scaled entries from 1 to 100 the geometric mean is 10 and they become 0.1 to 10;
        // dividing by the maximum gives 0.01 to 1. A row's range does not depend on other rows'
        // factors, so updating in place is independent of the order.
        factor = factor / (bGeometricMean ? std::sqrt(range.min * range.max) : range.max);
    }
}

void cPowerMatrixScaling::scaleColumns(bool bGeometricMean) {
    // Must come after any change of the row factors, which these ranges include.
    rangesOfPowerColumns();
    for (std::size_t k = 0; k < numberOfPowers; ++k) {
        const cRange& range = vecPowerRanges[k];
        double& factor = vecPowerFactors[k];
        factor = factor / (bGeometricMean ? std::sqrt(range.min * range.max) : range.max);
    }
    for (std::size_t line = 0; line < numberOfLines; ++line) {
        double& factor = vecErrorFactors[line];
        const double value = 1.0 * (vecRowFactors[line] * factor);
        // With a single size of entry, both the mean and the maximum are that entry, so either way
        // it is brought to 1.
        factor = factor / (bGeometricMean ? std::sqrt(value * value) : value);
    }
}

void cPowerMatrixScaling::scale(int flag, bool bGeometricMean) {
    for (int pass = 0; pass <= 1; ++pass) {
        // Flag 0 scales the rows first and then the columns, flag 1 the columns first. The second
        // pass sees the factors that the first one changed, so the order affects the result.
        if (pass == flag) {
            scaleRows(bGeometricMean);
        } else {
            scaleColumns(bGeometricMean);
        }
    }
}

double cPowerMatrixScaling::getRowFactor(int row) const {
    // Rows count from 1, as in GLPK, while the vectors count from 0.
    return vecRowFactors[vecLineOfRow[static_cast<std::size_t>(row) - 1]];
}

double cPowerMatrixScaling::getColumnFactor(int column) const {
    const std::size_t index = static_cast<std::size_t>(column) - 1;
    // With 3 powers, columns 1 and 2 belong to x^0, 5 and 6 to x^2, 7 and 8 to the errors of row
    // 1, 9 and 10 to those of row 2.
    if (index < 2 * numberOfPowers) return vecPowerFactors[index / 2];
    return vecErrorFactors[vecLineOfRow[(index - 2 * numberOfPowers) / 2]];
}

// The problem must already have this many rows and columns in this layout, since GLPK treats an
// index out of range as an error. Rows that share a line each get its factor.
void cPowerMatrixScaling::setInto(glp_prob* pProblem) const {
    const int rows = static_cast<int>(numberOfRows);
    const int columns = static_cast<int>(2 * numberOfPowers + 2 * numberOfRows);
    for (int row = 1; row <= rows; ++row) glp_set_rii(pProblem, row, getRowFactor(row));
    for (int column = 1; column <= columns; ++column) {
        glp_set_sjj(pProblem, column, getColumnFactor(column));
    }
}

template void cPowerMatrixScaling::evalue(const std::vector<unsigned int>&, unsigned int);
template void cPowerMatrixScaling::evalue(const std::vector<unsigned long>&, unsigned int);
template void cPowerMatrixScaling::evalue(const std::vector<long>&, unsigned int);

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
