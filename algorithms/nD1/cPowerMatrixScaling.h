// The scale factors of a polynomial fit's constraint matrix, worked out from
// the rows' positions alone: per row the powers of its position, each twice,
// then two error columns of its own, entries 0 left out as the solver drops
// them. Bit for bit those of the solver's automatic scaling (as
// cMatrixScaling gives them for any matrix), at a fraction of the cost: the
// equal columns and the rows at equal neighbouring positions are scaled once.
#ifndef QEL_ALGORITHMS_ND1_CPOWERMATRIXSCALING_H
#define QEL_ALGORITHMS_ND1_CPOWERMATRIXSCALING_H

#include <cstddef>
#include <vector>

struct glp_prob;

namespace qel {
namespace algorithms {
namespace nD1 {

class cPowerMatrixScaling {
public:
    // The factors of the matrix of rows at the positions (not negative, in
    // any order) for as many parameters, whose powers as doubles must be
    // finite; the storage is kept from matrix to matrix.
    template <class tX>
    void evalue(const std::vector<tX>& vecPositions, unsigned int numberOfParameters);
    // Sets the factors in the problem, whose matrix must be this one.
    void setInto(glp_prob* pProblem) const;

    // 1-based, as the solver numbers rows and columns.
    double getRowFactor(int row) const;
    double getColumnFactor(int column) const;

private:
    // The smallest and the largest scaled entry of one line.
    struct cRange {
        double min = 1.0;
        double max = 1.0;
    };

    cRange rangeOfRow(std::size_t line) const;
    // The ranges of the power columns, into vecPowerRanges.
    void rangesOfPowerColumns();
    cRange rangeOfMatrix() const;
    double largestRowRatio() const;
    double largestColumnRatio();
    // Each factor divided by the geometric mean of its line's smallest and
    // largest entry, or by its largest one; rows first when flag is 0.
    void scaleRows(bool bGeometricMean);
    void scaleColumns(bool bGeometricMean);
    void scale(int flag, bool bGeometricMean);

    std::size_t numberOfRows = 0;
    std::size_t numberOfPowers = 0;
    // The distinct lines: rows at equal neighbouring positions are one.
    std::size_t numberOfLines = 0;
    std::vector<std::size_t> vecLineOfRow;
    // The lines' powers, power after power, and per line whether its
    // position is 0 (only its power 0 is an entry then).
    std::vector<double> vecPowers;
    std::vector<char> vecZero;
    bool bAnyZero = false;
    std::vector<double> vecRowFactors;
    std::vector<double> vecErrorFactors;
    std::vector<double> vecPowerFactors;
    std::vector<cRange> vecPowerRanges;
};

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
