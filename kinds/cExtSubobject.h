// The external subobject element: a leaf that stands, inside a called
// object, for a subobject of the calling external object element. When it is
// evaluated it sets that subobject's output variables to its output values
// and evaluates the caller's subobject in its place.
#ifndef QEL_KINDS_CEXTSUBOBJECT_H
#define QEL_KINDS_CEXTSUBOBJECT_H

#include "elements/cQelLeaf.h"
#include "values/cVectorExtSubobject.h"

class TiXmlElement;

namespace qel {

class cExtObject;

class cExtSubobject : public cQelLeaf {
public:
    // With a superior the element enters itself into it.
    cExtSubobject(unsigned int uiInNumberSubobject, cVectorExtSubobject inOutputVector,
                  cQelElement* pInSuperiorElement = nullptr);
    // That many output values, all 0.
    cExtSubobject(unsigned int uiInNumberSubobject, unsigned int uiNumberOfOutputValues,
                  cQelElement* pInSuperiorElement = nullptr);
    // No superior.
    cExtSubobject(const cExtSubobject& extSubobject);
    // Reads a "subobject" element.
    cExtSubobject(const TiXmlElement* pXmlElement, int& outStatus,
                  std::list<cQelVariable*>& liDefinedVariables);
    // Reads the fields after the code 14.
    cExtSubobject(cReadBits& iBitStream, int& outStatus,
                  std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                  cRoot* pNextRoot);
    ~cExtSubobject() override;

    char getType() const override;
    bool isValidQelElement() const override;

    // False outside a call of its root, for a number the caller has no
    // subobject for, and for an object point other than 0.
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
    // False without a root above, for a number that its root does not
    // declare and for an output vector that its domain does not hold.
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;

    // Counted from 1; 0 marks an invalid number.
    unsigned int getNumberSubobject() const;
    bool setNumberSubobject(unsigned int uiInNumberSubobject);
    // The element keeps the vector.
    cVectorExtSubobject* getOutputVector();
    const cVectorExtSubobject* getOutputVector() const;

protected:
    unsigned int uiNumberSubobject = 0;
    cVectorExtSubobject vecOutputValues{0u};

private:
    // The caller's subobject of the number, with its output variables set
    // from the output vector; null outside a call or without it.
    cQelElement* prepareCallersSubobject() const;
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    void restoreBitParts(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables, const cDomains& validDomains,
                         cRoot* pNextRoot);
};

}  // namespace qel

#endif
