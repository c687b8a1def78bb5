// The negation of one sub-condition; false without sub-condition.
#ifndef QEL_KINDS_CCONDITIONNOT_H
#define QEL_KINDS_CCONDITIONNOT_H

#include "kinds/cCondition.h"

namespace qel {

class cConditionNot : public cCondition {
public:
    // Takes the sub-condition over as it is (may be null).
    explicit cConditionNot(cCondition* pSubCondition, cCondition* pSuperiorCondition = nullptr,
                           cQelElement* pDefiningElement = nullptr);
    // Keeps a copy of the sub-condition.
    explicit cConditionNot(const cCondition& subCondition, cCondition* pSuperiorCondition = nullptr,
                           cQelElement* pDefiningElement = nullptr);
    cConditionNot(const cConditionNot& condition, cCondition* pSuperiorCondition = nullptr,
                  cQelElement* pDefiningElement = nullptr);
    ~cConditionNot() override;

    bool isValid() const override;
    bool isUsedVariable(const cQelVariable* pVariable) const override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    bool getValue() const override;
    unsigned int getNumberOfConditions() const override;
    unsigned int getNumberOfUnderFunctions() const override;
    void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    unsigned int getType() const override;
    std::string getConditionName() const override;
    cConditionNot* clone(cCondition* pSuperiorCondition = nullptr,
                         cQelElement* pDefiningElement = nullptr) const override;
    bool equalInternal(const cCondition& condition, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualElements, bool bCheckExternalObjects) const override;
    void addUsedVariables(std::set<cQelVariable*>& setVariables) const override;
    void releaseChildren(cExpressionNodes& nodes) override;

    // The sub-condition itself (may be null).
    cCondition* getSubCondition() const;
    // False for null. Else takes the new sub-condition over; the old one is
    // deleted with bDeleteOld and else left, unlinked, to the caller.
    bool setSubCondition(cCondition* pSubCondition, bool bDeleteOld = true);
    // The same with a copy of the sub-condition.
    bool setSubCondition(const cCondition& subCondition, bool bDeleteOld = true);

private:
    cCondition* pSubCondition;
};

}  // namespace qel

#endif
