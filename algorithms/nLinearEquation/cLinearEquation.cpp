/*
 * Provides the row operations that an elimination is built from, and two tests of a single
 * equation. Scaling and adding work in place, while the tests look at the constant first and then
 * at the factors, with the tolerance of isEqualNull instead of an exact comparison with 0.
 */
#include "algorithms/nLinearEquation/cLinearEquation.h"

#include <algorithm>

#include "values/qelDatatyps.h"

namespace qel {
namespace algorithms {
namespace nLinearEquation {

template <class tNumber>
cLinearEquation<tNumber>::cLinearEquation(unsigned long numberOfFactors, tNumber inConstant)
    : constant(inConstant), vecFactors(numberOfFactors, 0) {}

template <class tNumber>
void cLinearEquation<tNumber>::mult(tNumber number) {
    constant *= number;
    for (tNumber& factor : vecFactors) factor *= number;
}

template <class tNumber>
cLinearEquation<tNumber>& cLinearEquation<tNumber>::operator+=(const cLinearEquation& other) {
    addToFirst(constant, other.constant);
    // The number of factors stays as it is: surplus factors of the other are dropped, and own
    // surplus factors keep their value.
    const size_t common = std::min(vecFactors.size(), other.vecFactors.size());
    for (size_t i = 0; i < common; ++i) addToFirst(vecFactors[i], other.vecFactors[i]);
    return *this;
}

template <class tNumber>
bool cLinearEquation<tNumber>::isSolvebel() const {
    if (isEqualNull(constant)) return true;
    // Without factors this is false, so 0 = 5 over no unknowns counts as unsolvable.
    return std::any_of(vecFactors.begin(), vecFactors.end(),
                       [](const tNumber& factor) { return !isEqualNull(factor); });
}

template <class tNumber>
bool cLinearEquation<tNumber>::isNull() const {
    if (!isEqualNull(constant)) return false;
    return std::all_of(vecFactors.begin(), vecFactors.end(),
                       [](const tNumber& factor) { return isEqualNull(factor); });
}

template class cLinearEquation<double>;

}  // namespace nLinearEquation
}  // namespace algorithms
}  // namespace qel
