/*
 * Fits polynomials to points or to value ranges, evaluates and prints them, measures their errors
 * and turns them into function trees. All results pass through vecFactors, lowest power first,
 * which the fits replace and the other operations only read. Point interpolation solves a square
 * equation system, and the random search uses it on drawn points. The range fits sort a copy of
 * their input first; two of them cover as long a prefix of it as they can and return its length,
 * the other two return the error of the polynomial they keep.
 */
#include "algorithms/nD1/cPolynom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "algorithms/nD1/cPolynomLinearProgram.h"
#include "algorithms/nD1/cPolynomRange.h"
#include "algorithms/nD1/nDataErrors.h"
#include "algorithms/nDn/cHyperplaneBodyFull.h"
#include "algorithms/nDn/cHyperplaneBodySimple.h"
#include "algorithms/nLinearEquation/crateDiagonalForm.h"
#include "algorithms/nLinearInequation/hillClimbingInRanges.h"
#include "kinds/cFunctionAdd.h"
#include "kinds/cFunctionMult.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nD1 {

template <class tX, class tY>
tY cPolynom<tX, tY>::evalue(const tX& x) const {
    // Powers and sum are kept in long double and narrowed once at the end, so rounding to tY does
    // not build up from term to term. Factors 1, 2, 3 at x = 2 give 1 + 4 + 12 = 17; without
    // factors the sum stays 0.
    const long double position = static_cast<long double>(x);
    long double sum = 0;
    long double power = 1;
    for (const tY& factor : vecFactors) {
        sum += power * static_cast<long double>(factor);
        power *= position;
    }
    return static_cast<tY>(sum);
}

template <class tX, class tY>
std::ostream& cPolynom<tX, tY>::print(std::ostream& stream) const {
    stream << "fp( x ) = ";
    // A separate flag decides about the separator, since the first term written need not be that
    // of index 0. Factors 1, 0, 2 print as "1 * x^0 + 2 * x^2"; the zero polynomial leaves nothing
    // after the equals sign.
    bool bTermWritten = false;
    for (size_t i = 0; i < vecFactors.size(); ++i) {
        if (vecFactors[i] == 0.0) continue;
        if (bTermWritten) stream << " + ";
        stream << vecFactors[i] << " * x^" << std::to_string(i);
        bTermWritten = true;
    }
    stream << std::endl;
    return stream;
}

template <class tX, class tY>
std::pair<unsigned long, tY> cPolynom<tX, tY>::evalueError(
    const std::vector<tPoint>& vecPoints) const {
    return nDataErrors::countAndSum<tY>(vecPoints, [this](const tPoint& p) { return evalue(p.x); });
}

// findFunctionRand passes its best error so far as maxError, so a worse candidate need not be
// measured to the end.
template <class tX, class tY>
tY cPolynom<tX, tY>::evalueErrorMax(const std::vector<tPoint>& vecPoints, tY maxError) const {
    return nDataErrors::sumUpTo(vecPoints, maxError,
                                [this](const tPoint& p) { return evalue(p.x); });
}

template <class tX, class tY>
std::pair<unsigned long, tY> cPolynom<tX, tY>::evalueError(
    const std::vector<tRange>& vecRanges) const {
    return nDataErrors::countAndSum<tY>(vecRanges, [this](const tRange& r) { return evalue(r.x); });
}

template <class tX, class tY>
tY cPolynom<tX, tY>::evalueErrorMax(const std::vector<tRange>& vecRanges, tY maxError) const {
    return nDataErrors::sumUpTo(vecRanges, maxError,
                                [this](const tRange& r) { return evalue(r.x); });
}

template <class tX, class tY>
cUnderFunction* cPolynom<tX, tY>::toQelUnderFunction(cQelVariable* pVariable) const {
    const int iLast = getLastFactorIndexNotNull();
    // Without this return the zero polynomial would index vecFactors with -1 below.
    if (iLast < 0) return new cFunctionValue(0.0);
    // Built from the highest factor down, each node taking over the tree
    // below it.
    cUnderFunction* pTree = new cFunctionValue(vecFactors[iLast]);
    // A null factor adds no sum node, but its multiplication by the variable must stay, or the
    // higher powers would each drop by one. Factors 1, 0, 2 give 2, then x * 2, then 1 + x * (x *
    // 2).
    for (int i = iLast - 1; i >= 0; --i) {
        cUnderFunction* pProduct = new cFunctionMult(new cFunctionVariable(pVariable), pTree);
        pTree = isEqualNull(vecFactors[i])
                    ? pProduct
                    : new cFunctionAdd(new cFunctionValue(vecFactors[i]), pProduct);
    }
    return pTree;
}

template <class tX, class tY>
bool cPolynom<tX, tY>::evalue(const std::vector<tPoint>& vecPoints) {
    // Not-a-number or infinite values have no interpolating polynomial (and
    // would break the ordering of the sort).
    for (const tPoint& point : vecPoints) {
        if (!std::isfinite(static_cast<double>(point.y))) return false;
    }
    std::vector<tPoint> vecSorted(vecPoints);
    std::sort(vecSorted.begin(), vecSorted.end());
    const size_t n = vecSorted.size();
    if (n == 0) return false;
    // As many unknowns as points, so distinct positions determine every factor. The points (0, 1)
    // and (1, 3) give the equations a = 1 and a + b = 3, hence the factors 1 and 2.
    std::vector<nLinearEquation::cLinearEquation<tY>> vecEquations =
        createLinearEquations(vecSorted, static_cast<unsigned int>(n));
    nLinearEquation::crateDiagonalForm(vecEquations);
    // Every equation is checked before vecFactors is touched, so that a failed fit keeps the
    // former polynomial.
    for (size_t j = 0; j < n; ++j) {
        if (!vecEquations[j].isSolvebel()) return false;
    }
    vecFactors.clear();
    for (size_t j = 0; j < n; ++j) {
        // A repeated point adds no information and leaves a null equation; the factors end there,
        // which gives a polynomial of lower degree.
        if (vecEquations[j].isNull()) break;
        vecFactors.push_back(vecEquations[j].constant);
    }
    return true;
}

template <class tX, class tY>
std::vector<nLinearEquation::cLinearEquation<tY>> cPolynom<tX, tY>::createLinearEquations(
    const std::vector<tPoint>& vecPoints, unsigned int numberOfFactors) const {
    std::vector<nLinearEquation::cLinearEquation<tY>> vecEquations;
    vecEquations.reserve(vecPoints.size());
    for (const tPoint& point : vecPoints) {
        nLinearEquation::cLinearEquation<tY> equation(numberOfFactors, point.y);
        // The powers grow in long double and are narrowed per coefficient, so a rounded power is
        // not multiplied on. Position 3 with three factors gives 1, 3, 9.
        const long double position = static_cast<long double>(point.x);
        long double power = 1;
        for (unsigned int k = 0; k < numberOfFactors; ++k) {
            equation.vecFactors[k] = static_cast<tY>(power);
            power *= position;
        }
        vecEquations.push_back(std::move(equation));
    }
    return vecEquations;
}

template <class tX, class tY>
unsigned long cPolynom<tX, tY>::evalueSplineIterativFast(const std::vector<tRange>& vecRanges,
                                                         unsigned int numberOfParameters,
                                                         tY maxValue, tY maxError,
                                                         tY maxErrorPerValue, tY parameterWeight) {
    if (!cPolynomLinearProgram<tX, tY>::isValidArguments(
            vecRanges, numberOfParameters, maxValue, maxError, maxErrorPerValue, parameterWeight)) {
        return 0;
    }
    // The linear program takes the last range of a run as the one with the largest position when
    // it checks that the powers are finite, so it needs the ranges in ascending order.
    std::vector<tRange> vecSorted(vecRanges);
    std::sort(vecSorted.begin(), vecSorted.end());
    const cPolynomLinearProgram<tX, tY> program(vecSorted, numberOfParameters, maxValue, maxError,
                                                maxErrorPerValue, parameterWeight);
    unsigned long lastCovered = 0;
    // The search writes to a local vector, moved over only on success; the former factors survive
    // a failure.
    std::vector<tY> vecFound;
    tY error = 0;
    // The run starts at range 1, counted from 1, with no error spent before it, so the last range
    // covered is also the number of ranges covered.
    if (!program.findLongestRun(1, 0, lastCovered, vecFound, error)) return 0;
    vecFactors = std::move(vecFound);
    return lastCovered;
}

// Interpolates through up to five randomly drawn points per try and keeps the candidate with the
// least summed distance to the ranges. The result depends on the state of std::rand. With no
// iterations the zero polynomial is set and -1 returned.
template <class tX, class tY>
tY cPolynom<tX, tY>::findFunctionRand(const std::vector<tRange>& vecRanges,
                                      unsigned long maxIterations) {
    std::vector<tRange> vecSorted(vecRanges);
    std::sort(vecSorted.begin(), vecSorted.end());
    std::vector<tY> vecBest(1, 0);
    // Negative means that no candidate is measured yet: the first one is then measured without a
    // limit and taken whatever its error.
    tY bestError = -1;
    for (unsigned long iteration = 0; iteration < maxIterations; ++iteration) {
        const unsigned long drawn = static_cast<unsigned long>(std::rand()) % 6 + 1;
        // No range to draw from: every try is the zero polynomial, which
        // misses nothing.
        const unsigned long k = (bestError == 0 || vecSorted.empty()) ? 1 : drawn;
        std::vector<tPoint> vecPoints;
        vecPoints.reserve(k - 1);
        for (unsigned long p = 1; p < k; ++p) {
            const tRange& range =
                vecSorted[static_cast<unsigned long>(std::rand()) % vecSorted.size()];
            // r runs from 0 to 255, so a drawn value can be minY but stays below maxY in a range
            // of some width: for 10 to 20, r = 128 gives 15.
            const unsigned long r = static_cast<unsigned long>(std::rand()) % 256;
            vecPoints.push_back(
                tPoint(range.x, range.minY + (range.maxY - range.minY) * static_cast<tY>(r) / 256));
        }
        cPolynom candidate;
        // Where the draws contradict each other, such as two values at one position, the
        // interpolation fails and the candidate stays the zero polynomial, which is still
        // measured.
        if (!vecPoints.empty()) candidate.evalue(vecPoints);
        const tY error = candidate.evalueErrorMax(vecSorted, bestError);
        if (bestError < 0 || error < bestError) {
            vecBest = candidate.vecFactors;
            bestError = error;
        }
    }
    vecFactors = vecBest;
    return bestError;
}

template <class tX, class tY>
tY cPolynom<tX, tY>::evalueGoodPolynom(const std::vector<tRange>& vecRanges,
                                       unsigned long maxIterations) {
    std::vector<tRange> vecSorted(vecRanges);
    std::sort(vecSorted.begin(), vecSorted.end());
    const size_t n = vecSorted.size();
    cPolynomRange<tX, tY> current;
    cPolynomRange<tX, tY> unique;
    // Raises the number of factors while the factor ranges have no width. Afterwards unique holds
    // the last factors so determined, and current the first ones with some freedom, or the same
    // ones when all n steps pass.
    for (size_t k = 1; k <= n; ++k) {
        current.evalue(vecSorted, static_cast<unsigned int>(k));
        if (!current.getRangeSizeSumIsNull()) break;
        unique.vecFactors = current.vecFactors;
    }
    cPolynom determined;
    for (const nLinearInequation::cRangeFactor<tY>& range : unique.vecFactors) {
        // These ranges have no width, so either end is the factor.
        determined.vecFactors.push_back(range.min);
    }
    const unsigned int v = static_cast<unsigned int>(current.vecFactors.size());
    std::vector<nLinearInequation::cLinearConstrainFix<tY>> vecConstraints =
        current.createLinearInequations(vecSorted, v);
    std::vector<nLinearInequation::cRangeFactor<tY>> vecRangesY;
    vecRangesY.reserve(n);
    for (const tRange& range : vecSorted)
        vecRangesY.push_back({range.minY, false, range.maxY, false});
    const std::pair<std::vector<tY>, tY> climbed = nLinearInequation::hillClimbingInRanges(
        vecConstraints, current.vecFactors, vecRangesY, maxIterations);
    const tY determinedError = determined.evalueError(vecSorted).second;
    // The climbed polynomial wins only with a strictly smaller error; on a tie the determined one
    // is kept.
    if (determinedError > climbed.second) {
        vecFactors = climbed.first;
        return climbed.second;
    }
    vecFactors = determined.vecFactors;
    return determinedError;
}

// Narrows a body of possible factor vectors range by range until one no longer fits, then takes a
// point in it as the polynomial. Returns how many of the sorted ranges are covered; on 0 the
// factors are unchanged.
template <class tX, class tY>
unsigned long cPolynom<tX, tY>::evalueSpline(const std::vector<tRange>& vecRanges,
                                             unsigned int numberOfParameters,
                                             unsigned int maxMantissaBits, tY maxValue,
                                             unsigned long maxBorderPoints) {
    // The negated comparison also turns away a maxValue that is not a number.
    if (numberOfParameters == 0 || !(maxValue > 0) || vecRanges.empty()) return 0;
    std::vector<tRange> vecSorted(vecRanges);
    std::sort(vecSorted.begin(), vecSorted.end());
    // The full body for large factors, the lighter simple one otherwise.
    constexpr tY SIMPLE_BODY_LIMIT = 16777216;
    std::unique_ptr<nDn::cHyperplaneBody<double>> body;
    if (maxValue > SIMPLE_BODY_LIMIT) {
        body.reset(new nDn::cHyperplaneBodyFull<double>(numberOfParameters, maxValue));
    } else {
        body.reset(new nDn::cHyperplaneBodySimple<double>(numberOfParameters, maxValue));
    }
    unsigned long covered = 0;
    for (const tRange& range : vecSorted) {
        const auto inequations = createInequiationsForRangePoint(range, numberOfParameters);
        if (!body->addInequiation(inequations.first)) break;
        if (!body->addInequiation(inequations.second)) break;
        ++covered;
        // Tested after counting, so the range that takes the body over the limit still counts as
        // covered. A limit of 0 means none.
        if (maxBorderPoints != 0 && body->getNumberOfBorderPoints() > maxBorderPoints) break;
    }
    if (covered == 0) return 0;
    vecFactors = body->getPointInBody(maxMantissaBits);
    if (vecFactors.empty()) vecFactors.assign(1, 0);
    // The body may have stopped at its border point limit rather than at a range that cannot be
    // met, so the chosen polynomial is tried on the following ranges, bounds included, up to the
    // first one it misses.
    while (covered < vecSorted.size()) {
        const tRange& next = vecSorted[covered];
        const tY value = evalue(next.x);
        if (value < next.minY || value > next.maxY) break;
        ++covered;
    }
    return covered;
}

template <class tX, class tY>
bool cPolynom<tX, tY>::operator==(const cPolynom& other) const {
    return compareVectorDouble(vecFactors, other.vecFactors);
}

template <class tX, class tY>
bool cPolynom<tX, tY>::operator!=(const cPolynom& other) const {
    return !(*this == other);
}

template <class tX, class tY>
int cPolynom<tX, tY>::getLastFactorIndexNotNull() const {
    // The counter runs one above the index, because an unsigned index could not fall below 0 to
    // end the loop. Factors 5, 0, 2, 0 give 2.
    for (size_t i = vecFactors.size(); i > 0; --i) {
        if (!isEqualNull(vecFactors[i - 1])) return static_cast<int>(i - 1);
    }
    return -1;
}

// Both conditions point the same way: the polynomial is at least minY, and its negative at least
// -maxY. Position 3 with the range 2 to 8 and three factors gives 1, 3, 9 with 2, and -1, -3, -9
// with -8.
template <class tX, class tY>
std::pair<nLinearInequation::cInequation<tY>, nLinearInequation::cInequation<tY>>
cPolynom<tX, tY>::createInequiationsForRangePoint(const tRange& range,
                                                  unsigned int numberOfFactors) const {
    std::pair<nLinearInequation::cInequation<tY>, nLinearInequation::cInequation<tY>> result;
    result.first.constant = range.minY;
    result.second.constant = -range.maxY;
    result.first.vecFactors.reserve(numberOfFactors);
    result.second.vecFactors.reserve(numberOfFactors);
    const long double position = static_cast<long double>(range.x);
    long double power = 1;
    long double negativePower = -1;
    for (unsigned int i = 0; i < numberOfFactors; ++i) {
        result.first.vecFactors.push_back(static_cast<tY>(power));
        result.second.vecFactors.push_back(static_cast<tY>(negativePower));
        power *= position;
        negativePower *= position;
    }
    return result;
}

// The member definitions are in this source file, so using another pair of types needs its own
// instantiation here, or linking fails.
template class cPolynom<unsigned int, double>;
template class cPolynom<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
