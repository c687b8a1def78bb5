// The base of the element kinds without subobject (point, external
// subobject).
#ifndef QEL_ELEMENTS_CQELLEAF_H
#define QEL_ELEMENTS_CQELLEAF_H

#include "elements/cQelElement.h"

namespace qel {

// Functions ending in Up carry on a walk that reached the leaf from another element, while the
// others start at the leaf itself. Without a superior, such walks end here with null or with the
// leaf's own count. A derived kind with data of its own has to extend equalInternal, which looks
// at the type alone.
class cQelLeaf : public cQelElement {
public:
    // Explicit, so that a plain element pointer does not turn into a leaf by conversion. With null
    // the leaf stands alone and has no elements above to walk to.
    explicit cQelLeaf(cQelElement* pSuperiorElement = nullptr);
    // No superior.
    cQelLeaf(const cQelLeaf& leaf);

    bool isValidQelElement() const override;

    cQelElement* getNextQelElement() override;
    cQelElement* getNextQelElement(char cType) override;
    using cQelElement::getConstQelElement;
    using cQelElement::getNextQelElement;
    // Numbers count from this leaf unless bAbsolute is set. An invalid type gives null, even for
    // number 0.
    const cQelElement* getConstQelElement(char cType, long long lNumber,
                                          bool bAbsolute = false) const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;

    // Always 0, in step with isMovable, which is false for a leaf.
    unsigned int getNumberOfMovePoint() const override;
    unsigned int getNumberOfElements(char cType = 'u') const override;
    unsigned int getNumberOfMovePoints() const override;
    unsigned int getNumberOfObjectPoints() const override;
    unsigned int objectPointToElementPoint(unsigned int uiObjectPoint,
                                           bool bAbsolute = false) const override;

    // Here and in the next two functions the default point 0 makes the call return false, so a
    // caller has to pass a point of 1 or more.
    bool insertElement(cQelElement* pElement, char cType = 'u', unsigned int uiElementPoint = 0,
                       bool bAbsolute = false, bool bCheckVariables = true) override;
    bool insertObjectInElement(cQelElement* pObject, char cType = 'u',
                               unsigned int uiElementPoint = 0, bool bBefore = false,
                               bool bAbsolute = false) override;
    bool overwriteObjectWithObject(cQelElement* pObject, char cType = 'u',
                                   unsigned int uiElementPoint = 0, bool bDeleteOld = true,
                                   bool bAbsolute = false) override;
    // Can succeed only with bAbsolute set, when the master root does the removing.
    bool removeObject(unsigned int uiObjectPoint, bool bDeleteOld = true,
                      bool bAbsolute = false) override;
    bool hasUnderAllObjects() const override;
    // A leaf itself is never removable: nothing would take its place.
    bool isRemovableElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) const override;
    cQelElement* cutElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) override;
    // Unlinks the leaf from its superior and frees it, so the pointer used for the call is dead
    // afterwards.
    void deleteObject() override;
    using cQelElement::deleteObject;
    bool isMovable() const override;
    int moveLimbElement(char cType = 'u', unsigned int uiElementPoint = 0, int iHowfar = 1,
                        bool bAbsolute = false) override;

    bool isLeaf() const override;

    unsigned int getNumberOfElementUp(const cQelElement* pLastQelElement,
                                      char cType = 'u') const override;
    unsigned int getNumberOfMovePointUp(const cQelElement* pLastQelElement) const override;
    cQelElement* getNextQelElementUp(cQelElement* pLastQelElement) override;
    cQelElement* getNextQelElementUp(cQelElement* pLastQelElement, char cType) override;
    using cQelElement::getConstQelElementUp;
    const cQelElement* getConstQelElementUp(const cQelElement* pLastQelElement, char cType,
                                            long long lNumber) const override;

    unsigned int enumerateVariablesForStoring(unsigned int uiLastVariableNumber = 0) override;
    // An invalid type, or a direction that does not cover the elements above, gives an empty list.
    std::list<cQelElement*> getAllQelElementsFromPosition(
        char cTypeToFind, edDirection direction = ED_ALL,
        unsigned long long ulMaxElements = 0) override;
    // pCallingElement is not looked at, since no subobject can be the caller.
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCallingElement = nullptr) const override;
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) override;
    // Same type (the kinds compare their data).
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;
};

}  // namespace qel

#endif
