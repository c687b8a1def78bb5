/*
 * Supplies the disjunction's rule, codes and name, while cConditionTwoValue owns the
 * sub-conditions and does the copying, storing and comparing.
 */
#include "kinds/cConditionOr.h"

namespace qel {

cConditionOr::cConditionOr(cCondition* pFirstSubCondition, cCondition* pSecondSubCondition,
                           cCondition* pSuperiorCondition, cQelElement* pDefiningElement)
    : cConditionTwoValue(pFirstSubCondition, pSecondSubCondition, pSuperiorCondition,
                         pDefiningElement) {}

cConditionOr::cConditionOr(const cCondition& firstSubCondition,
                           const cCondition& secondSubCondition, cCondition* pSuperiorCondition,
                           cQelElement* pDefiningElement)
    : cConditionTwoValue(firstSubCondition, secondSubCondition, pSuperiorCondition,
                         pDefiningElement) {}

cConditionOr::cConditionOr(const cConditionOr& condition, cCondition* pSuperiorCondition,
                           cQelElement* pDefiningElement)
    : cConditionTwoValue(condition, pSuperiorCondition, pDefiningElement) {}

bool cConditionOr::getValue() const {
    // A missing sub-condition counts as false, so a missing first and a true second give true.
    return getFirstValue() || getSecondValue();
}

unsigned int cConditionOr::getType() const {
    // Used by equalInternal() to tell the kinds apart. It is separate from the stored code, as 20
    // would not fit into 4 bits.
    return 20;
}

std::string cConditionOr::getConditionName() const {
    return "or";
}

unsigned char cConditionOr::getTypeBit() const {
    // Written by the base's store() in 4 bits, ahead of both sub-conditions.
    return 2;
}

cConditionOr* cConditionOr::clone(cCondition* pSuperiorCondition,
                                  cQelElement* pDefiningElement) const {
    // The copy constructor clones the sub-conditions as well, so the result shares none of them.
    return new cConditionOr(*this, pSuperiorCondition, pDefiningElement);
}

}  // namespace qel
