// The row and column scale factors that the linear-programming solver's
// automatic scaling gives a constraint matrix, worked out from the matrix
// in arrays instead of the solver's linked lists.
#ifndef QEL_ALGORITHMS_ND1_CMATRIXSCALING_H
#define QEL_ALGORITHMS_ND1_CMATRIXSCALING_H

#include <cstddef>
#include <vector>

struct glp_prob;

namespace qel {
namespace algorithms {
namespace nD1 {

class cMatrixScaling {
public:
    // The matrix as the solver loads it: entries 1..n of the 1-based index
    // and coefficient arrays; entries 0 are left out, as the solver drops
    // them.
    cMatrixScaling(int rows, int columns, const std::vector<int>& vecRowIndex,
                   const std::vector<int>& vecColumnIndex,
                   const std::vector<double>& vecCoefficients);
    // Takes another matrix, given as to the constructor, reusing the storage
    // of the former one: scalings run many times on small matrices.
    void load(int rows, int columns, const std::vector<int>& vecRowIndex,
              const std::vector<int>& vecColumnIndex, const std::vector<double>& vecCoefficients);

    // The factors, bit for bit those of glp_scale_prob with GLP_SF_AUTO: the
    // matrix is left as it is when well scaled; otherwise geometric mean
    // passes, alternating rows and columns, while each narrows the range of
    // the scaled entries by a tenth (15 at most), then one equilibration.
    void evalue();
    // Sets the factors in the problem, whose matrix must be this one.
    void setInto(glp_prob* pProblem) const;

    double getRowFactor(int row) const { return vecRowFactors[static_cast<size_t>(row)]; }
    double getColumnFactor(int column) const {
        return vecColumnFactors[static_cast<size_t>(column)];
    }

private:
    // The smallest and the largest scaled entry of one row or column; both 1
    // when it has none.
    struct cRange {
        double min = 1.0;
        double max = 1.0;
    };
    // The entries of each row (or column): the start of each line, then per
    // entry its size and the other index (its column, or its row).
    struct cLines {
        std::vector<std::size_t> vecStart;
        std::vector<double> vecSizes;
        std::vector<int> vecCrossIndex;
    };

    // The lines' entries other than 0.
    void linesOf(int lines, const std::vector<int>& vecLineIndex,
                 const std::vector<int>& vecCrossIndex, const std::vector<double>& vecCoefficients,
                 cLines& outLines);
    // The rows' entries from the columns', those of repeated columns left
    // out.
    void rowsOfColumns();
    // Per line the first of the run of equal neighbouring lines that it is
    // in. Equal columns get equal factors at every pass, and their equal
    // entries change no row's range: one of them is scaled for all, as the
    // matrix holds the parts of each factor and error twice.
    static void equalNeighbours(const cLines& lines, int numberOfLines,
                                std::vector<int>& vecOutOrigin);
    bool isRepeatedColumn(int column) const;
    // The scaled entries of one line, whose own factor is given, the other
    // factors by the cross index.
    static cRange rangeOf(const cLines& lines, int line, double lineFactor,
                          const std::vector<double>& vecCrossFactors);
    cRange rangeOfRow(int row) const;
    cRange rangeOfColumn(int column) const;
    cRange rangeOfMatrix() const;
    // The largest ratio of the largest to the smallest entry of a line.
    double largestRatio(bool bRows) const;
    // Rows first when flag is 0, columns first when it is 1; each factor
    // divided by the geometric mean of its line's smallest and largest
    // entry, or by its largest one.
    void scaleGeometricMean(int flag);
    void scaleEquilibrated(int flag);
    void scaleLines(bool bRows, bool bGeometricMean);
    // The passes on a matrix that is not well scaled, whose range unscaled
    // is given; repeated columns left out.
    void scaleLikeTheSolver(const cRange& unscaled);

    int numberOfRows = 0;
    int numberOfColumns = 0;
    cLines rows;
    cLines columns;
    std::vector<int> vecColumnOrigin;
    std::vector<double> vecRowFactors;
    std::vector<double> vecColumnFactors;
    // Per line the position of its next entry while the lines are built.
    std::vector<std::size_t> vecNext;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
