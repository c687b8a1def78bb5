// The base of the conditions that combine two sub-conditions: it owns both
// and does everything but the kind's rule, code and name.
#ifndef QEL_KINDS_CCONDITIONTWOVALUE_H
#define QEL_KINDS_CCONDITIONTWOVALUE_H

#include "kinds/cCondition.h"

namespace qel {

class cConditionTwoValue : public cCondition {
public:
    // Takes both sub-conditions over as they are (either may be null).
    cConditionTwoValue(cCondition* pFirstSubCondition, cCondition* pSecondSubCondition,
                       cCondition* pSuperiorCondition = nullptr,
                       cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both sub-conditions.
    cConditionTwoValue(const cCondition& firstSubCondition, const cCondition& secondSubCondition,
                       cCondition* pSuperiorCondition = nullptr,
                       cQelElement* pDefiningElement = nullptr);
    cConditionTwoValue(const cConditionTwoValue& condition,
                       cCondition* pSuperiorCondition = nullptr,
                       cQelElement* pDefiningElement = nullptr);
    ~cConditionTwoValue() override;

    bool isValid() const override;
    bool isUsedVariable(const cQelVariable* pVariable) const override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    unsigned int getNumberOfConditions() const override;
    unsigned int getNumberOfUnderFunctions() const override;
    void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    bool equalInternal(const cCondition& condition, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualElements, bool bCheckExternalObjects) const override;
    void addUsedVariables(std::set<cQelVariable*>& setVariables) const override;
    void releaseChildren(cExpressionNodes& nodes) override;

    // The kind's 4-bit code.
    virtual unsigned char getTypeBit() const = 0;

    // The sub-conditions themselves (may be null).
    cCondition* getFirstSubCondition() const;
    cCondition* getSecondSubCondition() const;
    // False for null. Else take the new sub-condition over; the old one is
    // deleted with bDeleteOld and else left, unlinked, to the caller.
    bool setFirstSubCondition(cCondition* pSubCondition, bool bDeleteOld = true);
    bool setSecondSubCondition(cCondition* pSubCondition, bool bDeleteOld = true);
    // The same with copies.
    bool setFirstSubCondition(const cCondition& subCondition, bool bDeleteOld = true);
    bool setSecondSubCondition(const cCondition& subCondition, bool bDeleteOld = true);

protected:
    // The values of the sub-conditions; false for a missing one.
    bool getFirstValue() const;
    bool getSecondValue() const;

private:
    bool getValueOf(const cCondition* pSubCondition) const;

    cCondition* pFirstSubCondition;
    cCondition* pSecondSubCondition;
};

}  // namespace qel

#endif
