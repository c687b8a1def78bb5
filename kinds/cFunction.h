// The function element: a limb that defines one variable, set to the value
// of its under-function tree, and evaluates its subobject once with it.
#ifndef QEL_KINDS_CFUNCTION_H
#define QEL_KINDS_CFUNCTION_H

#include "elements/cQelLimb.h"
#include "values/cQelVariable.h"

class TiXmlElement;

namespace qel {

class cUnderFunction;

class cFunction : public cQelLimb {
public:
    // Keeps a copy of the under-function, takes over the subobject and enters
    // itself into the superior when one is given.
    cFunction(const cUnderFunction& inUnderFunction, cQelElement* pInUnderObject = nullptr,
              cQelElement* pInSuperiorElement = nullptr);
    // The same, taking the under-function tree over (it has no superior);
    // null stands for the value 0.
    cFunction(cUnderFunction* pInUnderFunction, cQelElement* pInUnderObject = nullptr,
              cQelElement* pInSuperiorElement = nullptr);
    // The element alone: no superior, no subobject, a copy of the
    // under-function and a new variable.
    cFunction(const cFunction& function);
    // Reads the fields after the code 11: the under-function, then the
    // subobject.
    cFunction(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
              const cDomains& validDomains, cRoot* pNextRoot);
    // Reads a "function" element: its number, its "subfunction" and its
    // subobject.
    cFunction(const TiXmlElement* pXmlElement, int& outStatus,
              std::list<cQelVariable*>& liDefinedVariables);
    ~cFunction() override;

    char getType() const override;
    bool isValidQelElement() const override;

    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    bool evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties,
                      const std::list<char>& liCType) override;
    unsigned long long getTimeNeed(unsigned long long ulMaxTime = 0) const override;
    unsigned long long getCompressedSize() const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;

    cQelElement* copyElement(char cType = 'u', unsigned int uiElementPoint = 0,
                             bool bAbsolute = false) const override;
    bool storeXml(std::ostream& ostream) const override;
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    unsigned int enumerateVariablesForStoring(unsigned int uiLastVariableNumber = 0) override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCallingElement = nullptr) const override;
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) override;
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;
    bool equalValuesSetInternal(const cQelVariable* pVariableOwn, const cQelElement& element,
                                const cQelVariable* pVariableElement,
                                tMapRoots& mapEqualRootObjects,
                                tMapElements& mapEqualDefinedVariables,
                                bool bCheckExternalObjects) const override;

    // The owned under-function; null only after a failed read.
    const cUnderFunction* getUnderFunction() const;
    // Replaces the under-function by a copy of the given one.
    bool setUnderFunction(const cUnderFunction& inUnderFunction);
    cQelVariable* getDefinedVariable();

private:
    // Sets the variable to the under-function's value; false without one.
    bool computeVariable() const;
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    // Reads the subobject with this element's variable in front of the
    // variables above; the list is as before afterwards.
    template <class tReadSubobject>
    void readSubobject(std::list<cQelVariable*>& liDefinedVariables, tReadSubobject read);

    cUnderFunction* pUnderFunction;
    // Holds the under-function's value while evaluating, its number while
    // the object is stored.
    mutable cQelVariable definedVariable;
};

}  // namespace qel

#endif
