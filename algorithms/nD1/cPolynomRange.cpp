/*
 * Turns data ranges into linear constraints on a polynomial's factors, lets the range solver
 * narrow them, and reports on the result. evalue builds the constraints with
 * createLinearInequations and replaces vecFactors with the solver's answer; print and the two size
 * methods only read vecFactors, so they describe whatever was stored there last.
 */
#include "algorithms/nD1/cPolynomRange.h"

#include <algorithm>
#include <string>

#include "algorithms/nLinearInequation/solve.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
void cPolynomRange<tX, tY>::print(std::ostream& stream) const {
    stream << "fp( x ) = ";
    bool bTermWritten = false;
    for (size_t i = 0; i < vecFactors.size(); ++i) {
        const nLinearInequation::cRangeFactor<tY>& range = vecFactors[i];
        // Both flags are tested because stored bounds of 0 say nothing where a side is infinite;
        // such a factor is still printed.
        if (range.min == 0.0 && range.max == 0.0 && !range.bMinInfinite && !range.bMaxInfinite) {
            continue;
        }
        // Depends on a term written, not on i, since leading factors may be skipped: [0 ... 0] and
        // [1 ... 2] give "[1 ... 2] * x^1" without a plus.
        if (bTermWritten) stream << " + ";
        stream << "[";
        if (range.bMinInfinite) {
            stream << "-inf";
        } else {
            stream << range.min;
        }
        stream << " ... ";
        if (range.bMaxInfinite) {
            stream << "inf";
        } else {
            stream << range.max;
        }
        stream << "] * x^" << std::to_string(i);
        bTermWritten = true;
    }
    stream << std::endl;
}

template <class tX, class tY>
void cPolynomRange<tX, tY>::evalue(const std::vector<tRange>& vecRanges,
                                   unsigned int numberOfFactors) {
    vecFactors =
        nLinearInequation::solve(createLinearInequations(vecRanges, numberOfFactors), vecRanges);
}

template <class tX, class tY>
tY cPolynomRange<tX, tY>::getRangeSizeSum() const {
    tY sum = 0;
    for (const nLinearInequation::cRangeFactor<tY>& range : vecFactors)
        sum += range.max - range.min;
    return sum;
}

template <class tX, class tY>
bool cPolynomRange<tX, tY>::getRangeSizeSumIsNull() const {
    return std::all_of(
        vecFactors.begin(), vecFactors.end(),
        [](const nLinearInequation::cRangeFactor<tY>& range) { return range.isFixed(); });
}

template <class tX, class tY>
std::vector<nLinearInequation::cLinearConstrainFix<tY>>
cPolynomRange<tX, tY>::createLinearInequations(const std::vector<tRange>& vecRanges,
                                               unsigned int numberOfFactors) {
    std::vector<nLinearInequation::cLinearConstrainFix<tY>> vecConstraints;
    vecConstraints.reserve(vecRanges.size());
    const unsigned int numberOfY = static_cast<unsigned int>(vecRanges.size());
    for (size_t j = 0; j < vecRanges.size(); ++j) {
        nLinearInequation::cLinearConstrainFix<tY> constraint(numberOfFactors, numberOfY);
        const tY position = static_cast<tY>(vecRanges[j].x);
        tY power = 1;
        for (unsigned int i = 0; i < numberOfFactors; ++i) {
            // Position 3 with three factors gives 1, 3, 9; position 0 gives 1, 0, 0.
            constraint.vecFactorsX[i] = power;
            power *= position;
        }
        // Index j ties the constraint to vecRanges[j], so the solver must get the ranges in this
        // same order.
        constraint.vecFactorsY[j] = 1;
        vecConstraints.push_back(std::move(constraint));
    }
    return vecConstraints;
}

// The templates are defined in this source file, so another pair of types needs its own line here
// to link.
template class cPolynomRange<unsigned int, double>;
template class cPolynomRange<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
