// The property element: a limb that puts one property vector (a colour, a
// transparency, ...) in force for every point of its subobject.
#ifndef QEL_ELEMENTS_CPROPERTY_H
#define QEL_ELEMENTS_CPROPERTY_H

#include <cstddef>

#include "elements/cQelLimb.h"
#include "values/cVectorProperty.h"

class TiXmlElement;

namespace qel {

class cProperty : public cQelLimb {
public:
    // Property elements come by the million (one per pixel): their blocks are pooled.
    static void* operator new(std::size_t uiBytes);
    static void operator delete(void* pBlock, std::size_t uiBytes) noexcept;

    // Takes over the subobject, enters itself into the superior when one is
    // given, and keeps a copy of the vector (fitted to the property domain
    // only with a superior).
    explicit cProperty(const cVectorProperty& vecInProperty, cQelElement* pInUnderObject = nullptr,
                       cQelElement* pInSuperiorElement = nullptr);
    // No superior, no subobject; the vector is copied without fitting.
    cProperty(const cProperty& property);
    // Reads a "property" element: its property vector and its subobject, in
    // either order.
    cProperty(const TiXmlElement* pXmlElement, int& outStatus,
              std::list<cQelVariable*>& liDefinedVariables);
    // Reads the fields after the code 3: the property kind as the root's
    // index of it, the vector, then the subobject.
    cProperty(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
              const cDomains& validDomains, cRoot* pNextRoot);
    // Unlinks the element; its subobject only forgets it.
    ~cProperty() override;

    char getType() const override;

    // Appends a copy of the vector to the list in force (unless its kind is
    // not evaluated) and evaluates the subobject; false without subobject.
    bool evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                      std::list<cVectorProperty>& liVecProperties) const override;
    // Hands itself when 'y' is asked for, else as the form above.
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
    // Needs a subobject and a root above that declares the property kind.
    bool storeBit(std::ostream& stream, char& cRestBits,
                  unsigned char& uiRestBitPosition) const override;
    cQelElement* copyInternal(unsigned int uiObjectPoint = 0) const override;
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
    bool equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                              tMapElements& mapEqualDefinedVariables,
                              bool bCheckExternalObjects) const override;

    // The property vector, owned by the element.
    virtual cVectorProperty* getProperty();
    virtual const cVectorProperty* getProperty() const;

private:
    // Puts a copy of the vector at the end of the list in force when its
    // kind is evaluated.
    void appendInForce(std::list<cVectorProperty>& liVecProperties) const;
    void restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables);
    // The fields before the subobject: the property kind and the vector,
    // read straight into the element's vector (no vector when the stream or
    // the kind fails).
    static cVectorProperty restoreBitVector(cReadBits& iBitStream, int& outStatus,
                                            std::list<cQelVariable*>& liDefinedVariables,
                                            const cDomains& validDomains, cRoot* pNextRoot);

    cVectorProperty vecProperty;
};

}  // namespace qel

#endif
