/*
 * Compares two under-function values with a strict greater-than. The trees, their evaluation and
 * the storing belong to cConditionComparison; this class adds the test and the type, name and code
 * of the kind.
 */
#include "kinds/cConditionGreater.h"

namespace qel {

cConditionGreater::cConditionGreater(cUnderFunction* pFirstSubFunction,
                                     cUnderFunction* pSecondSubFunction,
                                     cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cConditionComparison(pFirstSubFunction, pSecondSubFunction, pSuperiorCondition,
                           pDefiningElement) {}

cConditionGreater::cConditionGreater(const cUnderFunction& firstSubFunction,
                                     const cUnderFunction& secondSubFunction,
                                     cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cConditionComparison(firstSubFunction, secondSubFunction, pSuperiorCondition,
                           pDefiningElement) {}

cConditionGreater::cConditionGreater(const cConditionGreater& condition,
                                     cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cConditionComparison(condition, pSuperiorCondition, pDefiningElement) {}

bool cConditionGreater::getValue() const {
    double dFirst = 0.0;
    double dSecond = 0.0;
    // Values 3 and 2 give true, 2 and 2 give false. The comparison is exact, without tolerance or
    // rounding. If a sub-function is missing, getValues returns false and the initial zeros are
    // not compared.
    return getValues(dFirst, dSecond) && dFirst > dSecond;
}

unsigned int cConditionGreater::getType() const {
    return 27;
}

// The base class writes this text as the start and end tag in storeXml, so changing it changes the
// stored XML.
std::string cConditionGreater::getConditionName() const {
    return "gr";
}

unsigned char cConditionGreater::getTypeBit() const {
    return 10;
}

cConditionGreater* cConditionGreater::clone(cCondition* pSuperiorCondition,
                                            cQelElement* pDefiningElement) const {
    return new cConditionGreater(*this, pSuperiorCondition, pDefiningElement);
}

}  // namespace qel
