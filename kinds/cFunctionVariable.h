// The variable under-function: a leaf whose value is the current value of a
// variable defined above its tree. It is one of the variable's users.
#ifndef QEL_KINDS_CFUNCTIONVARIABLE_H
#define QEL_KINDS_CFUNCTIONVARIABLE_H

#include "kinds/cUnderFunction.h"
#include "values/iVariableUser.h"

namespace qel {

class cFunctionVariable : public cUnderFunction, public iVariableUser {
public:
    // Holds the variable (may be null) and registers with it.
    explicit cFunctionVariable(cQelVariable* pVariable,
                               cUnderFunction* pSuperiorUnderFunction = nullptr,
                               cQelElement* pDefiningElement = nullptr);
    cFunctionVariable(const cFunctionVariable& underFunction,
                      cUnderFunction* pSuperiorUnderFunction = nullptr,
                      cQelElement* pDefiningElement = nullptr);
    // XML reader: the text is the variable's number; the first listed
    // variable with that number is taken, none gives status 2.
    cFunctionVariable(const TiXmlElement* pXmlElement, int& outStatus,
                      std::list<cQelVariable*>& liDefinedVariables,
                      cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // Compressed reader (the code is read): the number in the variable domain.
    cFunctionVariable(cReadBits& iBitStream, int& outStatus,
                      std::list<cQelVariable*>& liDefinedVariables,
                      const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                      cQelElement* pDefiningElement);
    // Unregisters from the variable held.
    ~cFunctionVariable() override;

    bool isValid() const override;
    bool isUsedVariable(const cQelVariable* pVariable) const override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;
    double getValue() const override;
    unsigned int getNumberOfUnderFunctions() const override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionVariable* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                             cQelElement* pDefiningElement = nullptr) const override;
    bool equalInternal(const cUnderFunction& underFunction, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualElements, bool bCheckExternalObjects) const override;
    void addUsedVariables(std::set<cQelVariable*>& setVariables) const override;

    virtual cQelVariable* getVariable() const;
    // False for null; else holds the new variable in place of the old one.
    virtual bool setVariable(cQelVariable* pVariable);

    cQelElement* getVariableUsingQelElement() const override;
    bool deleteVariable(cQelVariable* pVariable) override;

private:
    void holdVariable(cQelVariable* pVariable);

    cQelVariable* pVariable;
};

}  // namespace qel

#endif
