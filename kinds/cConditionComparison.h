// The base of the conditions that compare the values of two under-function
// trees: it owns both and does everything but the comparison itself.
#ifndef QEL_KINDS_CCONDITIONCOMPARISON_H
#define QEL_KINDS_CCONDITIONCOMPARISON_H

#include "kinds/cCondition.h"

namespace qel {

class cUnderFunction;

class cConditionComparison : public cCondition {
public:
    // Takes both under-functions over as they are (either may be null); they
    // have no superior under-function.
    cConditionComparison(cUnderFunction* pFirstSubFunction, cUnderFunction* pSecondSubFunction,
                         cCondition* pSuperiorCondition = nullptr,
                         cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both under-functions.
    cConditionComparison(const cUnderFunction& firstSubFunction,
                         const cUnderFunction& secondSubFunction,
                         cCondition* pSuperiorCondition = nullptr,
                         cQelElement* pDefiningElement = nullptr);
    cConditionComparison(const cConditionComparison& condition,
                         cCondition* pSuperiorCondition = nullptr,
                         cQelElement* pDefiningElement = nullptr);
    ~cConditionComparison() override;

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

    // The under-functions themselves (may be null).
    cUnderFunction* getFirstSubFunction() const;
    cUnderFunction* getSecondSubFunction() const;
    // False for null, nothing changed. Else take the new under-function
    // over; the old one is deleted with bDeleteOld and else left to the
    // caller.
    bool setFirstSubFunction(cUnderFunction* pSubFunction, bool bDeleteOld = true);
    bool setSecondSubFunction(cUnderFunction* pSubFunction, bool bDeleteOld = true);
    // The same with copies.
    bool setFirstSubFunction(const cUnderFunction& subFunction, bool bDeleteOld = true);
    bool setSecondSubFunction(const cUnderFunction& subFunction, bool bDeleteOld = true);

protected:
    // The values of both under-functions; false, with nothing evaluated,
    // when one is missing.
    bool getValues(double& dFirst, double& dSecond) const;

private:
    void adoptSubFunction(cUnderFunction* pSubFunction);
    void replaceSubFunction(cUnderFunction*& pSlot, cUnderFunction* pSubFunction, bool bDeleteOld);

    cUnderFunction* pFirstSubFunction;
    cUnderFunction* pSecondSubFunction;
};

}  // namespace qel

#endif
