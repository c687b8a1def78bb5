// The base of the element kinds with exactly one subobject (property, area,
// function, comment, set, matrix): the kinds that can be moved up and down.
#ifndef QEL_ELEMENTS_CQELLIMB_H
#define QEL_ELEMENTS_CQELLIMB_H

#include <array>

#include "elements/cQelElement.h"

class TiXmlElement;

namespace qel {

class cQelLimb : public cQelElement {
public:
    // Takes over the subobject (cut from its former superior).
    explicit cQelLimb(cQelElement* pUnderObject = nullptr, cQelElement* pSuperiorElement = nullptr);
    // No superior, no subobject.
    cQelLimb(const cQelLimb& limb);
    // The subobject forgets its superior; it is not deleted.
    ~cQelLimb() override;

    bool isValidQelElement() const override;

    cQelElement* getNextQelElement() override;
    cQelElement* getNextQelElement(char cType) override;
    using cQelElement::getConstQelElement;
    using cQelElement::getNextQelElement;
    const cQelElement* getConstQelElement(char cType, long long lNumber,
                                          bool bAbsolute = false) const override;

    bool isUsedVariable(const cQelVariable* pVariable,
                        edDirection direction = ED_THIS) const override;
    std::set<cQelVariable*> getUsedVariables(edDirection direction = ED_THIS) override;
    bool replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) override;

    unsigned int getNumberOfMovePoint() const override;
    unsigned int getNumberOfElements(char cType = 'u') const override;
    unsigned int getNumberOfMovePoints() const override;
    unsigned int getNumberOfObjectPoints() const override;
    unsigned int objectPointToElementPoint(unsigned int uiObjectPoint,
                                           bool bAbsolute = false) const override;

    bool insertElement(cQelElement* pElement, char cType = 'u', unsigned int uiElementPoint = 0,
                       bool bAbsolute = false, bool bCheckVariables = true) override;
    bool insertObjectInElement(cQelElement* pObject, char cType = 'u',
                               unsigned int uiElementPoint = 0, bool bBefore = false,
                               bool bAbsolute = false) override;
    bool overwriteObjectWithObject(cQelElement* pObject, char cType = 'u',
                                   unsigned int uiElementPoint = 0, bool bDeleteOld = true,
                                   bool bAbsolute = false) override;
    bool removeObject(unsigned int uiObjectPoint, bool bDeleteOld = true,
                      bool bAbsolute = false) override;
    bool hasUnderAllObjects() const override;
    cQelElement* cutElement(char cType = 'u', unsigned int uiElementPoint = 0,
                            bool bAbsolute = false, bool bCheckVariables = false) override;
    void deleteObject() override;
    using cQelElement::deleteObject;
    bool isMovable() const override;
    int moveLimbElement(char cType = 'u', unsigned int uiElementPoint = 0, int iHowfar = 1,
                        bool bAbsolute = false) override;

    bool isLimb() const override;

    unsigned int getNumberOfElementUp(const cQelElement* pLastQelElement,
                                      char cType = 'u') const override;
    unsigned int getNumberOfMovePointUp(const cQelElement* pLastQelElement) const override;
    cQelElement* getNextQelElementUp(cQelElement* pLastQelElement) override;
    cQelElement* getNextQelElementUp(cQelElement* pLastQelElement, char cType) override;
    using cQelElement::getConstQelElementUp;
    const cQelElement* getConstQelElementUp(const cQelElement* pLastQelElement, char cType,
                                            long long lNumber) const override;

    // Drops the superior link, or the subobject link (its counts come off).
    void cutConnectionsTo(const cQelElement* pQelElement) override;
    unsigned int enumerateVariablesForStoring(unsigned int uiLastVariableNumber = 0) override;
    std::list<cQelElement*> getAllQelElementsFromPosition(
        char cTypeToFind, edDirection direction = ED_ALL,
        unsigned long long ulMaxElements = 0) override;
    bool isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction = ED_THIS,
                                   const cQelElement* pCallingElement = nullptr) const override;
    std::list<cQelVariable*> getDefinedVariablesInternal(
        edDirection direction = ED_THIS, const cQelElement* pCallingElement = nullptr) override;
    // Same type and equal subobjects (the kinds compare their own data first).
    bool equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                       tMapElements& mapEqualDefinedVariables,
                       bool bCheckExternalObjects) const override;

protected:
    // equalInternal of a kind that defines variables: its own data first,
    // then it is entered as matching the other, so that the variables used
    // below match through the map, then the subobjects.
    bool equalAsDefiningInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                                 tMapElements& mapEqualDefinedVariables,
                                 bool bCheckExternalObjects) const;
    // The frame of the kinds' copyInternal: puts the copy of the subobject
    // for the object point below pCopy (a copy of this limb alone) and
    // answers it; deletes pCopy and answers null when there is nothing to
    // copy at the object point.
    cQelElement* copyWithSubobject(cQelLimb* pCopy, unsigned int uiObjectPoint) const;
    // The readers' part for the subobject: a child element of the XML form
    // is read as the subobject while there is none (a further one is passed
    // over with status 2); the compressed form reads the next element. Both
    // link what they read below the limb and answer whether the status
    // stayed non-negative.
    bool restoreXmlSubobject(const TiXmlElement* pXmlChild, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables);
    bool restoreBitSubobject(cReadBits& iBitStream, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables,
                             const cDomains& validDomains, cRoot* pNextRoot);

    // The one element below the limb, owned; null only in an incomplete limb.
    cQelElement* pUnderObject;

private:
    // The subobject as the variable questions take it.
    std::array<cQelElement*, 1> subobjects() const { return {pUnderObject}; }

    friend class cQelElement;
    friend class cQelBranch;
};

}  // namespace qel

#endif
