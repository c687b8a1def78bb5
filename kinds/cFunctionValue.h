// The constant under-function: a leaf that holds its value.
#ifndef QEL_KINDS_CFUNCTIONVALUE_H
#define QEL_KINDS_CFUNCTIONVALUE_H

#include "kinds/cUnderFunction.h"

namespace qel {

class cFunctionValue : public cUnderFunction {
public:
    // The value is kept as it is, not rounded into a domain.
    explicit cFunctionValue(double dValue, cUnderFunction* pSuperiorUnderFunction = nullptr,
                            cQelElement* pDefiningElement = nullptr);
    cFunctionValue(const cFunctionValue& underFunction,
                   cUnderFunction* pSuperiorUnderFunction = nullptr,
                   cQelElement* pDefiningElement = nullptr);
    // XML reader: the text is a number text; none gives status 2 and 0.
    cFunctionValue(const TiXmlElement* pXmlElement, int& outStatus,
                   cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // Compressed reader (the code is read): the value in the value domain.
    cFunctionValue(cReadBits& iBitStream, int& outStatus, const cDomainSingle* pValueDomain,
                   cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);

    bool isValid() const override;
    bool isUsedVariable(const cQelVariable* pVariable) const override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    double getValue() const override;
    unsigned int getNumberOfUnderFunctions() const override;
    // With bCheckDomains the value is rounded into the under-function domain.
    void setDefiningQelElement(cQelElement* pDefiningElement, bool bCheckDomains = true) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionValue* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                          cQelElement* pDefiningElement = nullptr) const override;
    bool equalInternal(const cUnderFunction& underFunction, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualElements, bool bCheckExternalObjects) const override;
    void addUsedVariables(std::set<cQelVariable*>& setVariables) const override;

private:
    double dValue;
};

}  // namespace qel

#endif
