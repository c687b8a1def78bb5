// Holds when either sub-condition holds; the second is not evaluated when
// the first holds.
#ifndef QEL_KINDS_CCONDITIONOR_H
#define QEL_KINDS_CCONDITIONOR_H

#include "kinds/cConditionTwoValue.h"

namespace qel {

class cConditionOr : public cConditionTwoValue {
public:
    // Takes both sub-conditions over as they are (either may be null).
    cConditionOr(cCondition* pFirstSubCondition, cCondition* pSecondSubCondition,
                 cCondition* pSuperiorCondition = nullptr, cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both sub-conditions.
    cConditionOr(const cCondition& firstSubCondition, const cCondition& secondSubCondition,
                 cCondition* pSuperiorCondition = nullptr, cQelElement* pDefiningElement = nullptr);
    cConditionOr(const cConditionOr& condition, cCondition* pSuperiorCondition = nullptr,
                 cQelElement* pDefiningElement = nullptr);

    bool getValue() const override;
    unsigned int getType() const override;
    std::string getConditionName() const override;
    unsigned char getTypeBit() const override;
    cConditionOr* clone(cCondition* pSuperiorCondition = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;
};

}  // namespace qel

#endif
