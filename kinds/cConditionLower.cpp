/*
 * Compares two under-function values with a strict less-than, as the mirror image of
 * cConditionGreater. The base class owns and evaluates the trees, and this class supplies the test
 * and what identifies the kind.
 */
#include "kinds/cConditionLower.h"

namespace qel {

cConditionLower::cConditionLower(cUnderFunction* pFirstSubFunction,
                                 cUnderFunction* pSecondSubFunction, cCondition* pSuperiorCondition,
                                 cQelElement* pDefiningElement)
    : cConditionComparison(pFirstSubFunction, pSecondSubFunction, pSuperiorCondition,
                           pDefiningElement) {}

cConditionLower::cConditionLower(const cUnderFunction& firstSubFunction,
                                 const cUnderFunction& secondSubFunction,
                                 cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cConditionComparison(firstSubFunction, secondSubFunction, pSuperiorCondition,
                           pDefiningElement) {}

cConditionLower::cConditionLower(const cConditionLower& condition, cCondition* pSuperiorCondition,
                                 cQelElement* pDefiningElement)
    : cConditionComparison(condition, pSuperiorCondition, pDefiningElement) {}

bool cConditionLower::getValue() const {
    double dFirst = 0.0;
    double dSecond = 0.0;
    // Values 2 and 3 give true, 2 and 2 give false. A false result does not imply greater or
    // equal: it also comes from not-a-number, a missing sub-function or a tree that is too deep.
    return getValues(dFirst, dSecond) && dFirst < dSecond;
}

unsigned int cConditionLower::getType() const {
    return 26;
}

std::string cConditionLower::getConditionName() const {
    return "lo";
}

// The base class writes this code in 4 bits ahead of both trees, so it has to stay below 16 and
// differ from the codes of the other kinds.
unsigned char cConditionLower::getTypeBit() const {
    return 9;
}

cConditionLower* cConditionLower::clone(cCondition* pSuperiorCondition,
                                        cQelElement* pDefiningElement) const {
    return new cConditionLower(*this, pSuperiorCondition, pDefiningElement);
}

}  // namespace qel
