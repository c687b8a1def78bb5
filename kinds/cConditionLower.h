// Holds when the first value is lower than the second (never for
// not-a-number).
#ifndef QEL_KINDS_CCONDITIONLOWER_H
#define QEL_KINDS_CCONDITIONLOWER_H

#include "kinds/cConditionComparison.h"

namespace qel {

class cConditionLower : public cConditionComparison {
public:
    // Takes both under-functions over as they are (either may be null).
    cConditionLower(cUnderFunction* pFirstSubFunction, cUnderFunction* pSecondSubFunction,
                    cCondition* pSuperiorCondition = nullptr,
                    cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both under-functions.
    cConditionLower(const cUnderFunction& firstSubFunction, const cUnderFunction& secondSubFunction,
                    cCondition* pSuperiorCondition = nullptr,
                    cQelElement* pDefiningElement = nullptr);
    cConditionLower(const cConditionLower& condition, cCondition* pSuperiorCondition = nullptr,
                    cQelElement* pDefiningElement = nullptr);

    bool getValue() const override;
    unsigned int getType() const override;
    std::string getConditionName() const override;
    unsigned char getTypeBit() const override;
    cConditionLower* clone(cCondition* pSuperiorCondition = nullptr,
                           cQelElement* pDefiningElement = nullptr) const override;
};

}  // namespace qel

#endif
