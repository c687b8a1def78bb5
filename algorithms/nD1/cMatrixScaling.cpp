/*
 * Computes the row and column scale factors the solver would choose for a constraint matrix,
 * working on its own copy of the entries' sizes, and can set them into a problem. Loading builds a
 * column-wise view, finds neighbouring columns that are equal, and derives a row-wise view without
 * the repeats. evalue() then starts from factors of 1 and lets the shared scaling procedure drive
 * passes over rows and columns. Load must come before evalue(), and evalue() before setInto() for
 * the factors to fit the loaded matrix.
 */
#include "algorithms/nD1/cMatrixScaling.h"

#include <glpk.h>

#include <cmath>

#include "algorithms/nD1/nSolverScaling.h"

namespace qel {
namespace algorithms {
namespace nD1 {

cMatrixScaling::cMatrixScaling(int inRows, int inColumns, const std::vector<int>& vecRowIndex,
                               const std::vector<int>& vecColumnIndex,
                               const std::vector<double>& vecCoefficients) {
    load(inRows, inColumns, vecRowIndex, vecColumnIndex, vecCoefficients);
}

void cMatrixScaling::load(int inRows, int inColumns, const std::vector<int>& vecRowIndex,
                          const std::vector<int>& vecColumnIndex,
                          const std::vector<double>& vecCoefficients) {
    numberOfRows = inRows;
    numberOfColumns = inColumns;
    // Rows and columns are numbered from 1, so slot 0 of the factors stays unused.
    vecRowFactors.assign(static_cast<size_t>(inRows) + 1, 1.0);
    vecColumnFactors.assign(static_cast<size_t>(inColumns) + 1, 1.0);
    linesOf(inColumns, vecColumnIndex, vecRowIndex, vecCoefficients, columns);
    equalNeighbours(columns, inColumns, vecColumnOrigin);
    // This needs the column view and the column origins, so it comes last.
    rowsOfColumns();
}

// Groups the entries by line with a counting sort that keeps their order within a line. Slot 0 of
// the entry arrays is skipped, as the solver's arrays start at 1, and zero coefficients are left
// out, since a zero would become a line's minimum.
void cMatrixScaling::linesOf(int numberOfLines, const std::vector<int>& vecLineIndex,
                             const std::vector<int>& vecCrossIndex,
                             const std::vector<double>& vecCoefficients, cLines& outLines) {
    outLines.vecStart.assign(static_cast<size_t>(numberOfLines) + 2, 0);
    for (size_t entry = 1; entry < vecLineIndex.size(); ++entry) {
        if (vecCoefficients[entry] != 0.0) {
            ++outLines.vecStart[static_cast<size_t>(vecLineIndex[entry]) + 1];
        }
    }
    // After the sums a line's entries run from vecStart[line] up to, but not including,
    // vecStart[line + 1]. Two lines with 3 and 2 entries turn 0, 0, 3, 2 into 0, 0, 3, 5.
    for (size_t line = 1; line < outLines.vecStart.size(); ++line) {
        outLines.vecStart[line] += outLines.vecStart[line - 1];
    }
    outLines.vecSizes.resize(outLines.vecStart.back());
    outLines.vecCrossIndex.resize(outLines.vecStart.back());
    // vecNext holds the next free position of each line; a copy is advanced, so that the starts
    // stay intact.
    vecNext.assign(outLines.vecStart.begin(), outLines.vecStart.end() - 1);
    for (size_t entry = 1; entry < vecLineIndex.size(); ++entry) {
        if (vecCoefficients[entry] == 0.0) continue;
        const size_t position = vecNext[static_cast<size_t>(vecLineIndex[entry])]++;
        outLines.vecSizes[position] = std::fabs(vecCoefficients[entry]);
        outLines.vecCrossIndex[position] = vecCrossIndex[entry];
    }
}

// Transposes the column view into the row view. Repeated columns can be left out because they have
// the sizes and, in the end, the factor of their origin, so they change no row's smallest or
// largest entry.
void cMatrixScaling::rowsOfColumns() {
    auto forEachKept = [this](auto visit) {
        for (int column = 1; column <= numberOfColumns; ++column) {
            if (isRepeatedColumn(column)) continue;
            const size_t end = columns.vecStart[static_cast<size_t>(column) + 1];
            for (size_t i = columns.vecStart[static_cast<size_t>(column)]; i < end; ++i) {
                visit(column, i);
            }
        }
    };
    rows.vecStart.assign(static_cast<size_t>(numberOfRows) + 2, 0);
    forEachKept([this](int, size_t i) {
        ++rows.vecStart[static_cast<size_t>(columns.vecCrossIndex[i]) + 1];
    });
    for (size_t row = 1; row < rows.vecStart.size(); ++row) {
        rows.vecStart[row] += rows.vecStart[row - 1];
    }
    rows.vecSizes.resize(rows.vecStart.back());
    rows.vecCrossIndex.resize(rows.vecStart.back());
    vecNext.assign(rows.vecStart.begin(), rows.vecStart.end() - 1);
    forEachKept([this](int column, size_t i) {
        const size_t position = vecNext[static_cast<size_t>(columns.vecCrossIndex[i])]++;
        rows.vecSizes[position] = columns.vecSizes[i];
        rows.vecCrossIndex[position] = column;
    });
}

void cMatrixScaling::equalNeighbours(const cLines& lines, int numberOfLines,
                                     std::vector<int>& vecOrigin) {
    vecOrigin.assign(static_cast<size_t>(numberOfLines) + 1, 0);
    for (int line = 1; line <= numberOfLines; ++line) {
        vecOrigin[static_cast<size_t>(line)] = line;
        if (line == 1) continue;
        const size_t begin = lines.vecStart[static_cast<size_t>(line)];
        const size_t end = lines.vecStart[static_cast<size_t>(line) + 1];
        const size_t formerBegin = lines.vecStart[static_cast<size_t>(line) - 1];
        if (end - begin != begin - formerBegin) continue;
        bool bEqual = true;
        for (size_t i = 0; bEqual && i < end - begin; ++i) {
            // Sizes are absolute values, so columns that differ only in sign count as equal.
            // Entries listed in another row order make equal columns look different, which costs
            // work but does not change the factors.
            bEqual = lines.vecCrossIndex[begin + i] == lines.vecCrossIndex[formerBegin + i] &&
                     lines.vecSizes[begin + i] == lines.vecSizes[formerBegin + i];
        }
        // Taking over the former line's origin makes a run of equal lines point to its first:
        // columns 1, 2 and 3 all get origin 1.
        if (bEqual) vecOrigin[static_cast<size_t>(line)] = vecOrigin[static_cast<size_t>(line) - 1];
    }
}

cMatrixScaling::cRange cMatrixScaling::rangeOf(const cLines& lines, int line, double lineFactor,
                                               const std::vector<double>& vecCrossFactors) {
    const size_t begin = lines.vecStart[static_cast<size_t>(line)];
    const size_t end = lines.vecStart[static_cast<size_t>(line) + 1];
    // As the solver rounds: the entry's size times the product of the row's
    // and the column's factor.
    auto scaled = [&](size_t i) {
        return lines.vecSizes[i] *
               (lineFactor * vecCrossFactors[static_cast<size_t>(lines.vecCrossIndex[i])]);
    };
    cRange range;
    if (begin == end) return range;
    range.min = range.max = scaled(begin);
    for (size_t i = begin + 1; i < end; ++i) {
        const double value = scaled(i);
        range.min = value < range.min ? value : range.min;
        range.max = value > range.max ? value : range.max;
    }
    return range;
}

cMatrixScaling::cRange cMatrixScaling::rangeOfRow(int row) const {
    return rangeOf(rows, row, vecRowFactors[static_cast<size_t>(row)], vecColumnFactors);
}

cMatrixScaling::cRange cMatrixScaling::rangeOfColumn(int column) const {
    return rangeOf(columns, column, vecColumnFactors[static_cast<size_t>(column)], vecRowFactors);
}

cMatrixScaling::cRange cMatrixScaling::rangeOfMatrix() const {
    cRange range;
    // The rows alone suffice, as each kept entry lies in exactly one of them.
    for (int row = 1; row <= numberOfRows; ++row) {
        const cRange rowRange = rangeOfRow(row);
        if (row == 1 || range.min > rowRange.min) range.min = rowRange.min;
        if (row == 1 || range.max < rowRange.max) range.max = rowRange.max;
    }
    return range;
}

bool cMatrixScaling::isRepeatedColumn(int column) const {
    return vecColumnOrigin[static_cast<size_t>(column)] != column;
}

double cMatrixScaling::largestRatio(bool bRows) const {
    double ratio = 1.0;
    const int numberOfLines = bRows ? numberOfRows : numberOfColumns;
    for (int line = 1; line <= numberOfLines; ++line) {
        // A repeated column's own factor is still 1 during the passes, so its range would be wrong
        // here. Column 1 is never a repeat, so the first ratio is always taken.
        if (!bRows && isRepeatedColumn(line)) continue;
        const cRange range = bRows ? rangeOfRow(line) : rangeOfColumn(line);
        const double lineRatio = range.max / range.min;
        if (line == 1 || ratio < lineRatio) ratio = lineRatio;
    }
    return ratio;
}

void cMatrixScaling::scaleLines(bool bRows, bool bGeometricMean) {
    const int numberOfLines = bRows ? numberOfRows : numberOfColumns;
    std::vector<double>& vecFactors = bRows ? vecRowFactors : vecColumnFactors;
    for (int line = 1; line <= numberOfLines; ++line) {
        if (!bRows && isRepeatedColumn(line)) continue;
        const cRange range = bRows ? rangeOfRow(line) : rangeOfColumn(line);
        double& factor = vecFactors[static_cast<size_t>(line)];
        // The range already contains the line's old factor, so dividing corrects that factor
        // rather than replacing it. Scaled sizes from 2 to 8 become 0.5 to 2 by the geometric mean
        // 4, or 0.25 to 1 by the maximum.
        factor = factor / (bGeometricMean ? std::sqrt(range.min * range.max) : range.max);
    }
}

void cMatrixScaling::scaleGeometricMean(int flag) {
    // Flag 0 scales the rows first and flag 1 the columns; the second pass already sees the
    // factors of the first.
    for (int pass = 0; pass <= 1; ++pass) scaleLines(pass == flag, true);
}

void cMatrixScaling::scaleEquilibrated(int flag) {
    for (int pass = 0; pass <= 1; ++pass) scaleLines(pass == flag, false);
}

void cMatrixScaling::evalue() {
    vecRowFactors.assign(vecRowFactors.size(), 1.0);
    vecColumnFactors.assign(vecColumnFactors.size(), 1.0);
    const cRange original = rangeOfMatrix();
    // A matrix that is well scaled as it stands keeps all factors at 1.
    if (nSolverScaling::isWellScaled(original.min, original.max)) return;
    scaleLikeTheSolver(original);
    // The passes skipped the repeated columns, so they take their origin's factor now.
    for (int column = 1; column <= numberOfColumns; ++column) {
        vecColumnFactors[static_cast<size_t>(column)] =
            vecColumnFactors[static_cast<size_t>(vecColumnOrigin[static_cast<size_t>(column)])];
    }
}

void cMatrixScaling::scaleLikeTheSolver(const cRange& unscaled) {
    // The callbacks read and change this object's factors, so a range or ratio asked for between
    // passes reflects the scaling done so far.
    nSolverScaling::scaleLikeTheSolver(
        unscaled, [this] { return rangeOfMatrix(); },
        [this] { return largestRatio(true) > largestRatio(false); },
        [this](int flag, bool bGeometricMean) {
            if (bGeometricMean) {
                scaleGeometricMean(flag);
            } else {
                scaleEquilibrated(flag);
            }
        });
}

void cMatrixScaling::setInto(glp_prob* pProblem) const {
    // The problem must already have at least these rows and columns, as the solver treats a number
    // out of range as a fatal error.
    for (int row = 1; row <= numberOfRows; ++row) glp_set_rii(pProblem, row, getRowFactor(row));
    for (int column = 1; column <= numberOfColumns; ++column) {
        glp_set_sjj(pProblem, column, getColumnFactor(column));
    }
}

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
