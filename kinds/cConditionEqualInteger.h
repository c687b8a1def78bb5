// Holds when both values, rounded half away from zero to 64-bit integers,
// are equal; values beyond that range saturate and not-a-number counts 0.
#ifndef QEL_KINDS_CCONDITIONEQUALINTEGER_H
#define QEL_KINDS_CCONDITIONEQUALINTEGER_H

#include "kinds/cConditionComparison.h"

namespace qel {

class cConditionEqualInteger : public cConditionComparison {
public:
    // Takes both under-functions over as they are (either may be null).
    cConditionEqualInteger(cUnderFunction* pFirstSubFunction, cUnderFunction* pSecondSubFunction,
                           cCondition* pSuperiorCondition = nullptr,
                           cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both under-functions.
    cConditionEqualInteger(const cUnderFunction& firstSubFunction,
                           const cUnderFunction& secondSubFunction,
                           cCondition* pSuperiorCondition = nullptr,
                           cQelElement* pDefiningElement = nullptr);
    cConditionEqualInteger(const cConditionEqualInteger& condition,
                           cCondition* pSuperiorCondition = nullptr,
                           cQelElement* pDefiningElement = nullptr);

    bool getValue() const override;
    unsigned int getType() const override;
    std::string getConditionName() const override;
    unsigned char getTypeBit() const override;
    cConditionEqualInteger* clone(cCondition* pSuperiorCondition = nullptr,
                                  cQelElement* pDefiningElement = nullptr) const override;
};

}  // namespace qel

#endif
