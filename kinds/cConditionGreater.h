// Holds when the first value is greater than the second (never for
// not-a-number).
#ifndef QEL_KINDS_CCONDITIONGREATER_H
#define QEL_KINDS_CCONDITIONGREATER_H

#include "kinds/cConditionComparison.h"

namespace qel {

class cConditionGreater : public cConditionComparison {
public:
    // Takes both under-functions over as they are (either may be null).
    cConditionGreater(cUnderFunction* pFirstSubFunction, cUnderFunction* pSecondSubFunction,
                      cCondition* pSuperiorCondition = nullptr,
                      cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both under-functions.
    cConditionGreater(const cUnderFunction& firstSubFunction,
                      const cUnderFunction& secondSubFunction,
                      cCondition* pSuperiorCondition = nullptr,
                      cQelElement* pDefiningElement = nullptr);
    cConditionGreater(const cConditionGreater& condition, cCondition* pSuperiorCondition = nullptr,
                      cQelElement* pDefiningElement = nullptr);

    bool getValue() const override;
    unsigned int getType() const override;
    std::string getConditionName() const override;
    unsigned char getTypeBit() const override;
    cConditionGreater* clone(cCondition* pSuperiorCondition = nullptr,
                             cQelElement* pDefiningElement = nullptr) const override;
};

}  // namespace qel

#endif
