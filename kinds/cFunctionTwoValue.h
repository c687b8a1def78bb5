// The base of the under-functions of two operands: it owns both and does
// everything but the kind's rule, code and name.
#ifndef QEL_KINDS_CFUNCTIONTWOVALUE_H
#define QEL_KINDS_CFUNCTIONTWOVALUE_H

#include "kinds/cUnderFunction.h"

namespace qel {

class cFunctionTwoValue : public cUnderFunction {
public:
    // Takes both operands over as they are (either may be null).
    cFunctionTwoValue(cUnderFunction* pFirstUnderFunction, cUnderFunction* pSecondUnderFunction,
                      cUnderFunction* pSuperiorUnderFunction = nullptr,
                      cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both operands.
    cFunctionTwoValue(const cUnderFunction& firstUnderFunction,
                      const cUnderFunction& secondUnderFunction,
                      cUnderFunction* pSuperiorUnderFunction = nullptr,
                      cQelElement* pDefiningElement = nullptr);
    cFunctionTwoValue(const cFunctionTwoValue& underFunction,
                      cUnderFunction* pSuperiorUnderFunction = nullptr,
                      cQelElement* pDefiningElement = nullptr);
    // XML reader of both operands from the first two child elements; the
    // kind checks the element's name after.
    cFunctionTwoValue(const TiXmlElement* pXmlElement, int& outStatus,
                      std::list<cQelVariable*>& liDefinedVariables,
                      cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // Compressed reader of both operands (the kind's code is read).
    cFunctionTwoValue(cReadBits& iBitStream, int& outStatus,
                      std::list<cQelVariable*>& liDefinedVariables,
                      const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                      cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    ~cFunctionTwoValue() override;

    bool isValid() const override;
    bool isUsedVariable(const cQelVariable* pVariable) const override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    unsigned int getNumberOfUnderFunctions() const override;
    void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    // The code's width plus the sizes of the present operands.
    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    bool equalInternal(const cUnderFunction& underFunction, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualElements, bool bCheckExternalObjects) const override;
    void addUsedVariables(std::set<cQelVariable*>& setVariables) const override;
    void releaseChildren(cExpressionNodes& nodes) override;

    // The operands themselves (may be null).
    cUnderFunction* getFirstUnderFunction() const;
    cUnderFunction* getSecondUnderFunction() const;
    // Keep a copy of the operand in place of the old one, which is deleted
    // with bDeleteOld and else left, unlinked, to the caller.
    bool setFirstUnderFunction(const cUnderFunction& underFunction, bool bDeleteOld = true);
    bool setSecondUnderFunction(const cUnderFunction& underFunction, bool bDeleteOld = true);

protected:
    // The operands' values, or that of a missing operand.
    double getFirstValue() const;
    double getSecondValue() const;
    // The kind's code in the compressed form and its width in bits.
    virtual unsigned int getCode() const = 0;
    virtual unsigned char getCodeBits() const = 0;
    // Writes the XML of both operands; true when both are present and written.
    bool storeXmlOperands(std::ostream& ostream) const;
    // Writes both operands; false when one is missing or fails.
    bool storeOperands(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const;
    // Reads the first operand from the element and, while the status is not
    // negative, the second from its next sibling element (-1 without one).
    void restoreXmlOperands(const TiXmlElement* pFirstXmlElement, int& outStatus,
                            std::list<cQelVariable*>& liDefinedVariables);
    void restoreOperands(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables,
                         const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain);

    cUnderFunction* pFirstUnderFunction;
    cUnderFunction* pSecondUnderFunction;

private:
    // Takes an operand over: this node becomes its superior.
    void adopt(cUnderFunction* pUnderFunction);
    bool setOperand(cUnderFunction*& pOperand, const cUnderFunction& underFunction,
                    bool bDeleteOld);
    double getOperandValue(const cUnderFunction* pOperand) const;
};

}  // namespace qel

#endif
