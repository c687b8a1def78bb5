#include "algorithms/nD1/cPolynom.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "algorithms/nD1/cPolynomLinearProgram.h"
#include "algorithms/nD1/nDataErrors.h"
#include "algorithms/nLinearEquation/crateDiagonalForm.h"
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
    if (iLast < 0) return new cFunctionValue(0.0);
    // The sum and product nodes keep copies of their operands, so each
    // step's tree is freed once the next node holds its copy.
    std::unique_ptr<cUnderFunction> tree(new cFunctionValue(vecFactors[iLast]));
    for (int i = iLast - 1; i >= 0; --i) {
        const cFunctionVariable variable(pVariable);
        std::unique_ptr<cUnderFunction> product(new cFunctionMult(variable, *tree));
        if (isEqualNull(vecFactors[i])) {
            tree = std::move(product);
        } else {
            const cFunctionValue value(vecFactors[i]);
            tree.reset(new cFunctionAdd(value, *product));
        }
    }
    return tree.release();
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
    std::vector<nLinearEquation::cLinearEquation<tY>> vecEquations =
        createLinearEquations(vecSorted, static_cast<unsigned int>(n));
    nLinearEquation::crateDiagonalForm(vecEquations);
    for (size_t j = 0; j < n; ++j) {
        if (!vecEquations[j].isSolvebel()) return false;
    }
    vecFactors.clear();
    for (size_t j = 0; j < n; ++j) {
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
    std::vector<tRange> vecSorted(vecRanges);
    std::sort(vecSorted.begin(), vecSorted.end());
    const cPolynomLinearProgram<tX, tY> program(vecSorted, numberOfParameters, maxValue, maxError,
                                                maxErrorPerValue, parameterWeight);
    unsigned long lastCovered = 0;
    std::vector<tY> vecFound;
    tY error = 0;
    if (!program.findLongestRun(1, 0, lastCovered, vecFound, error)) return 0;
    vecFactors = std::move(vecFound);
    return lastCovered;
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
    for (size_t i = vecFactors.size(); i > 0; --i) {
        if (!isEqualNull(vecFactors[i - 1])) return static_cast<int>(i - 1);
    }
    return -1;
}

template class cPolynom<unsigned int, double>;
template class cPolynom<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
