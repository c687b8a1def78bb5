// Holds when both sub-conditions hold; the second is not evaluated when
// the first is missing or false.
#ifndef QEL_KINDS_CCONDITIONAND_H
#define QEL_KINDS_CCONDITIONAND_H

#include "kinds/cConditionTwoValue.h"

namespace qel {

class cConditionAnd : public cConditionTwoValue {
public:
    // Takes both sub-conditions over as they are (either may be null).
    cConditionAnd(cCondition* pFirstSubCondition, cCondition* pSecondSubCondition,
                  cCondition* pSuperiorCondition = nullptr,
                  cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both sub-conditions.
    cConditionAnd(const cCondition& firstSubCondition, const cCondition& secondSubCondition,
                  cCondition* pSuperiorCondition = nullptr,
                  cQelElement* pDefiningElement = nullptr);
    cConditionAnd(const cConditionAnd& condition, cCondition* pSuperiorCondition = nullptr,
                  cQelElement* pDefiningElement = nullptr);

    bool getValue() const override;
    unsigned int getType() const override;
    std::string getConditionName() const override;
    unsigned char getTypeBit() const override;
    cConditionAnd* clone(cCondition* pSuperiorCondition = nullptr,
                         cQelElement* pDefiningElement = nullptr) const override;
};

}  // namespace qel

#endif
