/*
 * Supplies the exclusive-or rule with its codes and name, while cConditionTwoValue owns the
 * sub-conditions and does the copying, storing and comparing.
 */
#include "kinds/cConditionXor.h"

namespace qel {

cConditionXor::cConditionXor(cCondition* pFirstSubCondition, cCondition* pSecondSubCondition,
                             cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cConditionTwoValue(pFirstSubCondition, pSecondSubCondition, pSuperiorCondition,
                         pDefiningElement) {}

cConditionXor::cConditionXor(const cCondition& firstSubCondition,
                             const cCondition& secondSubCondition, cCondition* pSuperiorCondition,
                             cQelElement* pDefiningElement)
    : cConditionTwoValue(firstSubCondition, secondSubCondition, pSuperiorCondition,
                         pDefiningElement) {}

cConditionXor::cConditionXor(const cConditionXor& condition, cCondition* pSuperiorCondition,
                             cQelElement* pDefiningElement)
    : cConditionTwoValue(condition, pSuperiorCondition, pDefiningElement) {}

bool cConditionXor::getValue() const {
    const bool bFirst = getFirstValue();
    // For two bools, inequality is exclusive or: true and false give true, true and true give
    // false. The first value is fetched beforehand, which settles the order of evaluation.
    return bFirst != getSecondValue();
}

unsigned int cConditionXor::getType() const {
    // Tells this kind from the other two-value conditions in equalInternal().
    return 23;
}

std::string cConditionXor::getConditionName() const {
    return "xor";
}

unsigned char cConditionXor::getTypeBit() const {
    // The code that the base's store() writes in 4 bits; the type 23 would not fit there.
    return 4;
}

cConditionXor* cConditionXor::clone(cCondition* pSuperiorCondition,
                                    cQelElement* pDefiningElement) const {
    // The copy gets its own clones of both sub-conditions.
    return new cConditionXor(*this, pSuperiorCondition, pDefiningElement);
}

}  // namespace qel
