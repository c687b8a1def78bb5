/*
 * Compares two under-function values as whole numbers. The base class fetches both values and
 * keeps the trees; this class rounds, converts and compares, and supplies the type, name and code
 * by which the base stores and tells apart the kind.
 */
#include "kinds/cConditionEqualInteger.h"

#include <cmath>

#include "values/qelDatatyps.h"

namespace qel {

cConditionEqualInteger::cConditionEqualInteger(cUnderFunction* pFirstSubFunction,
                                               cUnderFunction* pSecondSubFunction,
                                               cCondition* pSuperiorCondition,
                                               cQelElement* pDefiningElement)
    : cConditionComparison(pFirstSubFunction, pSecondSubFunction, pSuperiorCondition,
                           pDefiningElement) {}

cConditionEqualInteger::cConditionEqualInteger(const cUnderFunction& firstSubFunction,
                                               const cUnderFunction& secondSubFunction,
                                               cCondition* pSuperiorCondition,
                                               cQelElement* pDefiningElement)
    : cConditionComparison(firstSubFunction, secondSubFunction, pSuperiorCondition,
                           pDefiningElement) {}

cConditionEqualInteger::cConditionEqualInteger(const cConditionEqualInteger& condition,
                                               cCondition* pSuperiorCondition,
                                               cQelElement* pDefiningElement)
    : cConditionComparison(condition, pSuperiorCondition, pDefiningElement) {}

bool cConditionEqualInteger::getValue() const {
    double dFirst = 0.0;
    double dSecond = 0.0;
    // Rounding comes before the conversion: 2.5 and 3.4 both become 3 and are equal, while 2.4 and
    // 2.5 become 2 and 3 and are not, though they lie closer together. Because of the saturation
    // 1e19 and 1e20 are equal too. When getValues fails, the && ends the test with false, so the
    // two zeros set above are never compared.
    return getValues(dFirst, dSecond) &&
           toLongLongSaturated(std::round(dFirst)) == toLongLongSaturated(std::round(dSecond));
}

unsigned int cConditionEqualInteger::getType() const {
    return 25;
}

std::string cConditionEqualInteger::getConditionName() const {
    return "eqInt";
}

// Written by the base class in 4 bits, so the value must stay below 16.
unsigned char cConditionEqualInteger::getTypeBit() const {
    return 8;
}

cConditionEqualInteger* cConditionEqualInteger::clone(cCondition* pSuperiorCondition,
                                                      cQelElement* pDefiningElement) const {
    return new cConditionEqualInteger(*this, pSuperiorCondition, pDefiningElement);
}

}  // namespace qel
