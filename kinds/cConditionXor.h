// Holds when exactly one sub-condition holds; both are evaluated, a
// missing one counting as false.
#ifndef QEL_KINDS_CCONDITIONXOR_H
#define QEL_KINDS_CCONDITIONXOR_H

#include "kinds/cConditionTwoValue.h"

namespace qel {

class cConditionXor : public cConditionTwoValue {
public:
    // Takes both sub-conditions over as they are (either may be null).
    cConditionXor(cCondition* pFirstSubCondition, cCondition* pSecondSubCondition,
                  cCondition* pSuperiorCondition = nullptr,
                  cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both sub-conditions.
    cConditionXor(const cCondition& firstSubCondition, const cCondition& secondSubCondition,
                  cCondition* pSuperiorCondition = nullptr,
                  cQelElement* pDefiningElement = nullptr);
    cConditionXor(const cConditionXor& condition, cCondition* pSuperiorCondition = nullptr,
                  cQelElement* pDefiningElement = nullptr);

    bool getValue() const override;
    unsigned int getType() const override;
    std::string getConditionName() const override;
    unsigned char getTypeBit() const override;
    cConditionXor* clone(cCondition* pSuperiorCondition = nullptr,
                         cQelElement* pDefiningElement = nullptr) const override;
};

}  // namespace qel

#endif
