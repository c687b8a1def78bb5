// The if under-function: the value of its first operand when its condition
// holds, else that of its second.
#ifndef QEL_KINDS_CFUNCTIONIF_H
#define QEL_KINDS_CFUNCTIONIF_H

#include "kinds/cFunctionTwoValue.h"

namespace qel {

class cCondition;

class cFunctionIf : public cFunctionTwoValue {
public:
    // Takes the condition and both operands over as they are (each may be
    // null).
    cFunctionIf(cCondition* pCondition, cUnderFunction* pFirstUnderFunction,
                cUnderFunction* pSecondUnderFunction,
                cUnderFunction* pSuperiorUnderFunction = nullptr,
                cQelElement* pDefiningElement = nullptr);
    // Keeps copies of all three.
    cFunctionIf(const cCondition& condition, const cUnderFunction& firstUnderFunction,
                const cUnderFunction& secondUnderFunction,
                cUnderFunction* pSuperiorUnderFunction = nullptr,
                cQelElement* pDefiningElement = nullptr);
    cFunctionIf(const cFunctionIf& underFunction, cUnderFunction* pSuperiorUnderFunction = nullptr,
                cQelElement* pDefiningElement = nullptr);
    // XML reader: the condition, then the two operands, as child elements.
    cFunctionIf(const TiXmlElement* pXmlElement, int& outStatus,
                std::list<cQelVariable*>& liDefinedVariables,
                cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // Compressed reader (the code is read): the condition, then the operands.
    cFunctionIf(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
                const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    ~cFunctionIf() override;

    bool isValid() const override;
    bool isUsedVariable(const cQelVariable* pVariable) const override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    // Only the chosen operand is evaluated.
    double getValue() const override;
    void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;
    // Without condition, as without an operand, the tree is not written whole.
    bool storeXml(std::ostream& ostream) const override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionIf* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                       cQelElement* pDefiningElement = nullptr) const override;
    bool equalInternal(const cUnderFunction& underFunction, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualElements, bool bCheckExternalObjects) const override;
    void addUsedVariables(std::set<cQelVariable*>& setVariables) const override;
    void releaseChildren(cExpressionNodes& nodes) override;

    // The condition itself (may be null).
    cCondition* getCondition() const;
    // Keeps a copy of the condition; the old one is deleted with bDeleteOld
    // and else left to the caller.
    bool setCondition(const cCondition& condition, bool bDeleteOld = true);
    // False for null; else takes the condition over.
    bool setCondition(cCondition* pCondition, bool bDeleteOld = true);

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;

private:
    cCondition* pCondition;
};

}  // namespace qel

#endif
