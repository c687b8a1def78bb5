/*
 * Combines two sub-conditions by logical and. Storage and access of the sub-conditions are left to
 * cConditionTwoValue, to which the three constructors forward; what is added here is the
 * evaluation and the answers that identify the kind.
 */
#include "kinds/cConditionAnd.h"

namespace qel {

cConditionAnd::cConditionAnd(cCondition* pFirstSubCondition, cCondition* pSecondSubCondition,
                             cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cConditionTwoValue(pFirstSubCondition, pSecondSubCondition, pSuperiorCondition,
                         pDefiningElement) {}

cConditionAnd::cConditionAnd(const cCondition& firstSubCondition,
                             const cCondition& secondSubCondition, cCondition* pSuperiorCondition,
                             cQelElement* pDefiningElement)
    : cConditionTwoValue(firstSubCondition, secondSubCondition, pSuperiorCondition,
                         pDefiningElement) {}

cConditionAnd::cConditionAnd(const cConditionAnd& condition, cCondition* pSuperiorCondition,
                             cQelElement* pDefiningElement)
    : cConditionTwoValue(condition, pSuperiorCondition, pDefiningElement) {}

// The && fixes the order: the second sub-condition is asked only once the first gave true, so a
// false first one saves the whole second tree.
bool cConditionAnd::getValue() const {
    return getFirstValue() && getSecondValue();
}

unsigned int cConditionAnd::getType() const {
    return 21;
}

std::string cConditionAnd::getConditionName() const {
    return "and";
}

unsigned char cConditionAnd::getTypeBit() const {
    return 3;
}

// Runs the copying constructor with the new superior condition and defining element; the caller
// owns the returned object.
cConditionAnd* cConditionAnd::clone(cCondition* pSuperiorCondition,
                                    cQelElement* pDefiningElement) const {
    return new cConditionAnd(*this, pSuperiorCondition, pDefiningElement);
}

}  // namespace qel
