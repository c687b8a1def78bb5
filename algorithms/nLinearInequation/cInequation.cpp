/*
 * Evaluates, classifies, compares and prints one inequation. The tests for true and false treat
 * factors within the null tolerance as absent, while the other methods compare exactly.
 */
#include "algorithms/nLinearInequation/cInequation.h"

#include <algorithm>

#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nLinearInequation {

namespace {

template <class tNumber>
bool hasOnlyNullFactors(const std::vector<tNumber>& vecFactors) {
    // An empty vector gives true, so an inequation without factors is judged by its constant
    // alone.
    return std::all_of(vecFactors.begin(), vecFactors.end(),
                       [](const tNumber& factor) { return isEqualNull(factor); });
}

}  // namespace

template <class tNumber>
bool cInequation<tNumber>::evalue(const std::vector<double>& vecValues) const {
    const size_t common = std::min(vecFactors.size(), vecValues.size());
    long double sum = 0;
    for (size_t i = 0; i < common; ++i) {
        sum += static_cast<long double>(vecFactors[i]) * static_cast<long double>(vecValues[i]);
    }
    return static_cast<long double>(constant) <= sum;
}

template <class tNumber>
bool cInequation<tNumber>::isTrue() const {
    return hasOnlyNullFactors(vecFactors) && (isEqualNull(constant) || constant <= 0);
}

template <class tNumber>
bool cInequation<tNumber>::isFalse() const {
    // A constant within the null tolerance makes the inequation true, never
    // both true and false.
    return hasOnlyNullFactors(vecFactors) && constant > 0 && !isEqualNull(constant);
}

template <class tNumber>
bool cInequation<tNumber>::antiInequiation(const cInequation& other) const {
    // Holds this divided by the other, with 0 meaning not known yet. Two non-zero constants settle
    // it at once, otherwise the first pair of non-zero factors does. For -2 <= -2x against 1 <= x
    // the constants give -2, the factor quotient -2 agrees, and the result is true.
    tNumber ratio = 0;
    if (constant != 0 || other.constant != 0) {
        if (constant == 0 || other.constant == 0) return false;
        ratio = constant / other.constant;
        if (ratio > 0) return false;
    }
    const size_t common = std::min(vecFactors.size(), other.vecFactors.size());
    for (size_t i = 0; i < common; ++i) {
        const tNumber mine = vecFactors[i];
        const tNumber theirs = other.vecFactors[i];
        if (mine == 0 && theirs == 0) continue;
        if (mine == 0 || theirs == 0) return false;
        const tNumber quotient = mine / theirs;
        if (ratio == 0) {
            ratio = quotient;
        } else if (quotient != ratio) {
            return false;
        }
    }
    // A positive ratio gets this far only when both constants are 0: 0 <= x and 0 <= 2x give 0.5
    // and have the same side, not opposite ones.
    if (ratio > 0) return false;
    const std::vector<tNumber>& longer =
        vecFactors.size() > other.vecFactors.size() ? vecFactors : other.vecFactors;
    // Factors without a partner are measured against an implied 0.
    for (size_t i = common; i < longer.size(); ++i) {
        if (longer[i] != 0) return false;
    }
    return true;
}

template <class tNumber>
void cInequation<tNumber>::print(std::ostream& stream) const {
    stream << constant << " <= ";
    bool bTermWritten = false;
    for (size_t i = 0; i < vecFactors.size(); ++i) {
        // Skipped factors keep their number, so constant 1 with factors (2,0,3) and no indexes
        // prints 1 <= 2*f_0 + 3*f_2.
        if (vecFactors[i] == 0) continue;
        if (bTermWritten) stream << " + ";
        const long index = i < vecIndexes.size() ? vecIndexes[i] : static_cast<long>(i);
        stream << vecFactors[i] << "*f_" << index;
        bTermWritten = true;
    }
    if (!bTermWritten) stream << "0";
    stream << std::endl;
}

template class cInequation<double>;

}  // namespace nLinearInequation
}  // namespace algorithms
}  // namespace qel
