// The base of the under-functions of one operand: it owns the operand and
// does everything but the kind's rule, code and name.
#ifndef QEL_KINDS_CFUNCTIONONEVALUE_H
#define QEL_KINDS_CFUNCTIONONEVALUE_H

#include "kinds/cUnderFunction.h"

namespace qel {

class cFunctionOneValue : public cUnderFunction {
public:
    // Keeps a copy of the operand; null leaves the node without operand.
    explicit cFunctionOneValue(const cUnderFunction* pUnderFunction,
                               cUnderFunction* pSuperiorUnderFunction = nullptr,
                               cQelElement* pDefiningElement = nullptr);
    cFunctionOneValue(const cFunctionOneValue& underFunction,
                      cUnderFunction* pSuperiorUnderFunction = nullptr,
                      cQelElement* pDefiningElement = nullptr);
    // XML reader of the operand; the kind checks the element's name after.
    cFunctionOneValue(const TiXmlElement* pXmlElement, int& outStatus,
                      std::list<cQelVariable*>& liDefinedVariables,
                      cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // Compressed reader of the operand (the kind's code is read).
    cFunctionOneValue(cReadBits& iBitStream, int& outStatus,
                      std::list<cQelVariable*>& liDefinedVariables,
                      const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                      cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    ~cFunctionOneValue() override;

    bool isValid() const override;
    bool isUsedVariable(const cQelVariable* pVariable) const override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    unsigned int getNumberOfUnderFunctions() const override;
    void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    bool equalInternal(const cUnderFunction& underFunction, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualElements, bool bCheckExternalObjects) const override;
    void addUsedVariables(std::set<cQelVariable*>& setVariables) const override;
    void releaseChildren(cExpressionNodes& nodes) override;

    // The operand itself (may be null).
    cUnderFunction* getUnderFunction() const;
    // Keeps a copy of the operand in place of the old one, which is deleted
    // with bDeleteOld and else left, unlinked, to the caller.
    bool setUnderFunction(const cUnderFunction& underFunction, bool bDeleteOld = true);

protected:
    // The operand's value, or that of a missing operand.
    double getOperandValue() const;
    // The kind's code in the compressed form and its width in bits.
    virtual unsigned int getCode() const = 0;
    virtual unsigned char getCodeBits() const = 0;

private:
    cUnderFunction* pUnderFunction;
};

}  // namespace qel

#endif
