#include "elements/cQelElement.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cQelBranch.h"
#include "elements/cQelDatabase.h"
#include "elements/cQelLimb.h"
#include "elements/cRoot.h"
#include "elements/nXmlNesting.h"
#include "kinds/cArea.h"
#include "kinds/cComment.h"
#include "kinds/cExtObject.h"
#include "kinds/cExtSubobject.h"
#include "kinds/cFunction.h"
#include "kinds/cIf.h"
#include "kinds/cQelMatrix.h"
#include "kinds/cQelSet.h"
#include "values/cQelVariable.h"
#include "values/cReadBits.h"
#include "values/cReadBudget.h"
#include "values/cVectorPosition.h"
#include "values/cVectorProperty.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

cQelElement::cQelElement(cQelElement* pSuperiorElement) : pSuperiorElement(pSuperiorElement) {}

cQelElement::cQelElement(const cQelElement&) : pSuperiorElement(nullptr) {}

cQelElement::~cQelElement() {
    if (pSuperiorElement != nullptr) {
        cQelElement* pSuperior = pSuperiorElement;
        pSuperiorElement = nullptr;
        pSuperior->cutConnectionsTo(this);
    }
}

cQelElement* cQelElement::getSuperiorQelElement() const {
    return pSuperiorElement;
}

bool cQelElement::isDefinedVariable(const cQelVariable* pVariable, edDirection direction) const {
    return isDefinedVariableInternal(pVariable, direction, nullptr);
}

std::list<cQelVariable*> cQelElement::getDefinedVariables(edDirection direction) {
    return getDefinedVariablesInternal(direction, nullptr);
}

unsigned int cQelElement::getNumberOfObjectPoint() const {
    if (pSuperiorElement == nullptr) return 0;
    return pSuperiorElement->getNumberOfObjectPointUp(this);
}

unsigned int cQelElement::typeElementPointToElementPoint(char cType, unsigned int uiElementPoint,
                                                         bool bAbsolute) const {
    if (uiElementPoint == 0) return 1;
    const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
    if (pElement == nullptr) return 0;
    if (bAbsolute) return pElement->getNumberOfElement(false);
    return pElement->getNumberOfElement(false) + 1 - getNumberOfElement(false);
}

std::list<unsigned int> cQelElement::elementPointToObjectPoints(char cType,
                                                                unsigned int uiElementPoint,
                                                                bool bAbsolute) const {
    const cQelElement* pStart = bAbsolute ? getMasterRoot() : this;
    if (pStart->getNumberOfElements(cType) < uiElementPoint) return {};
    const cQelElement* pElement = pStart->getConstQelElement(cType, uiElementPoint, false);
    if (pElement == nullptr || pElement == pStart || pElement->pSuperiorElement == nullptr) {
        return {};
    }
    return pElement->pSuperiorElement->elementPointToObjectPointsUp(pElement, pStart);
}

std::list<unsigned int> cQelElement::getObjectPointsForElement(const cQelElement* pElement,
                                                               bool bAbsolute) const {
    if (pElement == nullptr || pElement->pSuperiorElement == nullptr) return {};
    const cQelElement* pStart = bAbsolute ? getMasterRoot() : this;
    return pElement->pSuperiorElement->elementPointToObjectPointsUp(pElement, pStart);
}

bool cQelElement::isRemovableElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                     bool bCheckVariables) const {
    if (uiElementPoint != 0) {
        const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
        if (pElement == nullptr) return false;
        return pElement->isRemovableElement('u', 0, false, bCheckVariables);
    }
    if (pSuperiorElement == nullptr) return false;
    if (!bCheckVariables) return true;
    const std::list<cQelVariable*> liDefined =
        const_cast<cQelElement*>(this)->getDefinedVariables(ED_THIS);
    for (const cQelVariable* pVariable : liDefined) {
        if (pVariable != nullptr && pVariable->getNumberOfUsingElements() != 0) return false;
    }
    return true;
}

bool cQelElement::removeElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                bool bCheckVariables) {
    cQelElement* pCut = cutElement(cType, uiElementPoint, bAbsolute, bCheckVariables);
    if (pCut == nullptr) return false;
    pCut->deleteObject();
    return true;
}

bool cQelElement::isMovable() const {
    return false;
}

cQelElement* cQelElement::clone() const {
    return getMasterRoot()->copy(0);
}

cQelElement* cQelElement::copy(unsigned int uiObjectPoint) const {
    return copyInternal(uiObjectPoint);
}

bool cQelElement::equal(const cQelElement& ofQelElement, bool bCheckExternalObjects) const {
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualDefinedVariables;
    if (pSuperiorElement == nullptr && ofQelElement.pSuperiorElement == nullptr) {
        bCheckExternalObjects = false;
    }
    return equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                         bCheckExternalObjects);
}

bool cQelElement::equalElement(const cQelElement& ofQelElement, bool bCheckExternalObjects) const {
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualDefinedVariables;
    return equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                bCheckExternalObjects);
}

bool cQelElement::equalValuesSet(const cQelVariable* pVariableOwn, const cQelElement& element,
                                 const cQelVariable* pVariableElement,
                                 bool bCheckExternalObjects) const {
    tMapRoots mapEqualRootObjects;
    tMapElements mapEqualDefinedVariables;
    return equalValuesSetInternal(pVariableOwn, element, pVariableElement, mapEqualRootObjects,
                                  mapEqualDefinedVariables, bCheckExternalObjects);
}

cRoot* cQelElement::getSuperiorRootElement() {
    for (cQelElement* pElement = pSuperiorElement; pElement != nullptr;
         pElement = pElement->pSuperiorElement) {
        if (pElement->getType() == 'r') return static_cast<cRoot*>(pElement);
    }
    return nullptr;
}

const cRoot* cQelElement::getSuperiorRootElement() const {
    return const_cast<cQelElement*>(this)->getSuperiorRootElement();
}

cDomains cQelElement::getValidDomains() const {
    const cRoot* pRoot = getSuperiorRootElement();
    return pRoot != nullptr ? pRoot->getValidDomains() : cDomains();
}

cDomains cQelElement::getValidValueDomains() const {
    const cRoot* pRoot = getSuperiorRootElement();
    return pRoot != nullptr ? pRoot->getValidValueDomains() : cDomains();
}

unsigned int cQelElement::getNumberOfDimensions() const {
    const cRoot* pRoot = getSuperiorRootElement();
    return pRoot != nullptr ? pRoot->getNumberOfDimensions() : 0;
}

unsigned int cQelElement::getDimensionMapping(unsigned int uiDimensionNumber) const {
    const cRoot* pRoot = getSuperiorRootElement();
    return pRoot != nullptr ? pRoot->getDimensionMapping(uiDimensionNumber) : 0;
}

bool cQelElement::isBranch() const {
    return false;
}

bool cQelElement::isLimb() const {
    return false;
}

bool cQelElement::isLeaf() const {
    return false;
}

bool cQelElement::updateAllValues() {
    for (cQelElement* pElement = this; pElement != nullptr; pElement = pElement->pSuperiorElement) {
        if (pElement->isBranch()) {
            static_cast<cQelBranch*>(pElement)->updateAllCounters();
            break;
        }
    }
    return true;
}

void cQelElement::cutConnectionsTo(const cQelElement* pQelElement) {
    if (pQelElement != nullptr && pSuperiorElement == pQelElement) pSuperiorElement = nullptr;
}

unsigned int cQelElement::getNumberOfObjectPointUp(const cQelElement*) const {
    if (pSuperiorElement == nullptr) return 0;
    return pSuperiorElement->getNumberOfObjectPointUp(this);
}

std::list<unsigned int> cQelElement::elementPointToObjectPointsUp(
    const cQelElement*, const cQelElement* pStartElement) const {
    if (pSuperiorElement == nullptr || this == pStartElement) return {};
    return pSuperiorElement->elementPointToObjectPointsUp(this, pStartElement);
}

bool cQelElement::equalValuesSetInternal(const cQelVariable*, const cQelElement&,
                                         const cQelVariable*, tMapRoots&, tMapElements&,
                                         bool) const {
    return true;
}

cQelElement* cQelElement::getQelElement(long long lNumber, bool bAbsolute) {
    return const_cast<cQelElement*>(getConstQelElement(lNumber, bAbsolute));
}

cQelElement* cQelElement::getQelElement(char cType, long long lNumber, bool bAbsolute) {
    return const_cast<cQelElement*>(getConstQelElement(cType, lNumber, bAbsolute));
}

cQelElement* cQelElement::getNextQelElement() const {
    return const_cast<cQelElement*>(this)->getNextQelElement();
}

cQelElement* cQelElement::getMasterRoot() {
    cQelElement* pElement = this;
    while (pElement->pSuperiorElement != nullptr) pElement = pElement->pSuperiorElement;
    return pElement;
}

const cQelElement* cQelElement::getMasterRoot() const {
    return const_cast<cQelElement*>(this)->getMasterRoot();
}

std::list<cQelElement*> cQelElement::getAllQelElements(char cTypeStart, long long lNumberStart,
                                                       char cTypeToFind, edDirection direction,
                                                       unsigned long long ulMaxElements,
                                                       bool bAbsolute) {
    if (bAbsolute) {
        return getMasterRoot()->getAllQelElements(cTypeStart, lNumberStart, cTypeToFind, direction,
                                                  ulMaxElements, false);
    }
    if (!cQelObjectCounts::isValidType(cTypeToFind)) return {};
    cQelElement* pStart = getQelElement(cTypeStart, lNumberStart, false);
    if (pStart == nullptr) return {};
    if (!isOfWantedType(pStart, cTypeToFind)) {
        if (direction == ED_THIS) return {};
        return pStart->getAllQelElementsFromPosition(cTypeToFind, direction, ulMaxElements);
    }
    if (!coversThis(direction)) {
        return pStart->getAllQelElementsFromPosition(cTypeToFind, direction, ulMaxElements);
    }
    std::list<cQelElement*> liFound;
    bool bEnded = false;
    if (ulMaxElements != 0) {
        --ulMaxElements;
        bEnded = ulMaxElements == 0;
    }
    if (direction != ED_THIS && !bEnded) {
        liFound = pStart->getAllQelElementsFromPosition(cTypeToFind, direction, ulMaxElements);
    }
    liFound.push_front(pStart);
    return liFound;
}

bool cQelElement::evalueObjectSimple(iEvaluePosition& evaluePosition,
                                     unsigned int uiObjectPoint) const {
    std::list<cVectorProperty> liVecProperties;
    return evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
}

bool cQelElement::evalueObjectSimple(iEvalueQelElement& evalueQelElement,
                                     unsigned int uiObjectPoint, std::list<char> liCType) {
    std::list<cVectorProperty> liVecProperties;
    return evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
}

bool cQelElement::variablesAreDefined(const std::set<cQelVariable*>& setVariables,
                                      edDirection direction) const {
    if (setVariables.empty()) return true;
    const std::list<cQelVariable*> liDefined =
        const_cast<cQelElement*>(this)->getDefinedVariables(direction);
    for (cQelVariable* pVariable : setVariables) {
        if (std::find(liDefined.begin(), liDefined.end(), pVariable) == liDefined.end()) {
            return false;
        }
    }
    return true;
}

unsigned int cQelElement::moveLimbElementUp(char cType, unsigned int uiElementPoint,
                                            unsigned int uiHowfar, bool bAbsolute) {
    if (uiHowfar == 0) return 0;
    cQelElement* pLimb = getQelElement(cType, uiElementPoint, bAbsolute);
    if (pLimb == nullptr || !pLimb->isMovable() || pLimb->pSuperiorElement == nullptr) return 0;
    const std::set<cQelVariable*> setUsed = pLimb->getUsedVariables(ED_THIS);

    cQelElement* pReached = pLimb;
    unsigned int uiLevels = 0;
    while (uiLevels < uiHowfar) {
        cQelElement* pSuperior = pReached->pSuperiorElement;
        if (pSuperior == nullptr || pSuperior->pSuperiorElement == nullptr ||
            pSuperior->getType() == 'r') {
            break;
        }
        const bool bDefinesUsed =
            std::any_of(setUsed.begin(), setUsed.end(), [pSuperior](const cQelVariable* pVar) {
                return pSuperior->isDefinedVariable(pVar, ED_THIS);
            });
        if (bDefinesUsed) break;
        pReached = pSuperior;
        ++uiLevels;
    }
    if (uiLevels == 0) return 0;

    const unsigned int uiOldPoint = pLimb->getNumberOfElement(false);
    cQelElement* pOldSuperior = pLimb->pSuperiorElement;
    if (pOldSuperior->cutElement('u', uiOldPoint, true, false) != pLimb) return 0;
    const unsigned int uiReachedPoint = pReached->getNumberOfElement(false);
    if (pReached->pSuperiorElement->insertElement(pLimb, 'u', uiReachedPoint, true, false)) {
        return uiLevels;
    }
    // The old superior stays in the tree (the limb itself may be the element
    // asked, and it is free now). When even that is refused, the limb stays
    // out of the tree, unlinked and whole: the caller may still hold it.
    pOldSuperior->insertElement(pLimb, 'u', uiOldPoint, true, false);
    return 0;
}

std::string cQelElement::getTypeName(char cType) {
    switch (cType) {
        case 'r':
            return "root";
        case 'l':
            return "listelement";
        case 'i':
            return "if";
        case 'o':
            return "extern object";
        case 'y':
            return "property";
        case 'a':
            return "area";
        case 'f':
            return "function";
        case 'c':
            return "comment";
        case 'v':
            return "set-element";
        case 'm':
            return "matrix element";
        case 'p':
            return "point";
        case 's':
            return "extern subobject";
        default:
            return "unknown";
    }
}

void cQelElement::deleteObject(cQelElement* pObject) {
    if (pObject == nullptr) return;
    pObject->getMasterRoot()->deleteObject();
}

// Helpers of the bases

void cQelElement::setSuperiorLink(cQelElement* pElement, cQelElement* pSuperior) {
    pElement->pSuperiorElement = pSuperior;
}

cQelElement* cQelElement::copyFoundElement(char cType, unsigned int uiElementPoint,
                                           bool bAbsolute) const {
    const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
    return (pElement != nullptr) ? pElement->copyElement('u', 0, false) : nullptr;
}

void cQelElement::detachFromSuperior(cQelElement* pElement) {
    cQelElement* pSuperior = pElement->pSuperiorElement;
    if (pSuperior == nullptr) return;
    pSuperior->cutConnectionsTo(pElement);
    pElement->pSuperiorElement = nullptr;
}

bool cQelElement::isThisOrAbove(const cQelElement* pElement) const {
    for (const cQelElement* pChain = this; pChain != nullptr; pChain = pChain->pSuperiorElement) {
        if (pChain == pElement) return true;
    }
    return false;
}

unsigned int cQelElement::getRelativeElementPoint(const cQelElement* pFrom,
                                                  const cQelElement* pElement) {
    return pElement->getNumberOfElement(false) + 1 - pFrom->getNumberOfElement(false);
}

void cQelElement::enterIntoSuperior(cQelElement* pSuperior) {
    pSuperiorElement = nullptr;
    if (pSuperior != nullptr) pSuperior->insertObjectInElement(this, 'u', 0, true, false);
}

const cQelElement* cQelElement::getConstQelElement(long long lNumber, bool bAbsolute) const {
    return getConstQelElement('u', lNumber, bAbsolute);
}

const cQelElement* cQelElement::getConstQelElementUp(const cQelElement* pLastQelElement,
                                                     long long lNumber) const {
    return getConstQelElementUp(pLastQelElement, 'u', lNumber);
}

unsigned int cQelElement::getNumberOfElement(bool bOfType) const {
    if (pSuperiorElement == nullptr) return 1;
    return pSuperiorElement->getNumberOfElementUp(this, bOfType ? getType() : 'u') + 1;
}

const cQelElement* cQelElement::passConstQelElementUp(char cType, long long lNumber) const {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    const bool bOwnType = isOfWantedType(this, cType);
    if (lNumber == -1 && bOwnType) return this;
    if (pSuperiorElement == nullptr) return nullptr;
    if (lNumber < 0 && bOwnType) ++lNumber;
    return pSuperiorElement->getConstQelElementUp(this, cType, lNumber);
}

bool cQelElement::isOfWantedType(const cQelElement* pElement, char cTypeToFind) {
    return cTypeToFind == 'u' || pElement->getType() == cTypeToFind;
}

std::list<cQelElement*> cQelElement::collectAbove(char cTypeToFind,
                                                  unsigned long long ulMaxElements) {
    if (pSuperiorElement == nullptr) return {};
    const bool bMatches = isOfWantedType(pSuperiorElement, cTypeToFind);
    std::list<cQelElement*> liFound;
    bool bEnded = false;
    if (bMatches && ulMaxElements != 0) {
        --ulMaxElements;
        bEnded = ulMaxElements == 0;
    }
    if (!bEnded) {
        liFound =
            pSuperiorElement->getAllQelElementsFromPosition(cTypeToFind, ED_ABOVE, ulMaxElements);
    }
    if (bMatches) liFound.push_front(pSuperiorElement);
    return liFound;
}

cQelElement* cQelElement::getLimbSubobject(const cQelElement* pElement) {
    if (pElement == nullptr || !pElement->isLimb()) return nullptr;
    return static_cast<const cQelLimb*>(pElement)->pUnderObject;
}

int cQelElement::moveLimbElementFrom(char cType, unsigned int uiElementPoint, int iHowfar,
                                     bool bAbsolute) {
    if (iHowfar == 0) return 0;
    cQelElement* pLimb = getQelElement(cType, uiElementPoint, bAbsolute);
    if (pLimb == nullptr || !pLimb->isMovable()) return 0;
    if (iHowfar < 0) {
        const unsigned int uiHowfar = iHowfar == INT_MIN ? static_cast<unsigned int>(INT_MAX) + 1u
                                                         : static_cast<unsigned int>(-iHowfar);
        return -static_cast<int>(moveLimbElementUp(cType, uiElementPoint, uiHowfar, bAbsolute));
    }
    cQelElement* pBelow = getLimbSubobject(pLimb);
    if (pBelow == nullptr) return 0;
    if (pBelow != this) {
        return pBelow->moveLimbElement('u', pLimb->getNumberOfElement(false), iHowfar, true);
    }
    return moveDownPast(pLimb, cType, uiElementPoint, static_cast<unsigned int>(iHowfar),
                        bAbsolute);
}

int cQelElement::moveDownPast(cQelElement* pLimb, char cType, unsigned int uiElementPoint,
                              unsigned int uiHowfar, bool bAbsolute) {
    if (!isLimb() && !isBranch()) return 0;
    for (const cQelVariable* pVariable : getUsedVariables(ED_THIS)) {
        if (pLimb->isDefinedVariable(pVariable, ED_THIS)) return 0;
    }
    if (isLimb()) return moveDownPastLimb(pLimb, cType, uiElementPoint, uiHowfar, bAbsolute);
    return moveDownPastBranch(pLimb, cType, uiElementPoint, uiHowfar, bAbsolute);
}

int cQelElement::moveDownPastLimb(cQelElement* pLimb, char cType, unsigned int uiElementPoint,
                                  unsigned int uiHowfar, bool bAbsolute) {
    if (cutElement(cType, uiElementPoint, bAbsolute, false) != pLimb) return 0;
    if (!insertElement(pLimb, 'u', 2, false, false)) {
        putBackAbove(pLimb, this);
        return 0;
    }
    cQelElement* pNext = getLimbSubobject(pLimb);
    if (uiHowfar > 1 && pNext != nullptr) {
        return 1 + pNext->moveLimbElement('u', pLimb->getNumberOfElement(false),
                                          static_cast<int>(uiHowfar - 1), true);
    }
    return 1;
}

int cQelElement::moveDownPastBranch(cQelElement* pLimb, char cType, unsigned int uiElementPoint,
                                    unsigned int uiHowfar, bool bAbsolute) {
    cQelBranch* pBranch = static_cast<cQelBranch*>(this);
    const std::list<cQelVariable*> liDefined = pLimb->getDefinedVariables(ED_THIS);
    std::vector<cQelElement*> vecEntries;
    std::vector<cQelElement*> vecReceivers;
    for (cQelElement* pEntry : pBranch->liUnderObjects) {
        if (pEntry == nullptr) continue;
        vecEntries.push_back(pEntry);
        const bool bUses =
            std::any_of(liDefined.begin(), liDefined.end(), [pEntry](const cQelVariable* pVar) {
                return pEntry->isUsedVariable(pVar, ED_THIS_AND_BELOW);
            });
        if (bUses) vecReceivers.push_back(pEntry);
    }
    if (vecEntries.empty()) return 0;
    if (vecReceivers.empty()) vecReceivers = vecEntries;

    std::vector<cQelElement*> vecPrepared{pLimb};
    while (vecPrepared.size() < vecReceivers.size()) {
        cQelElement* pCopy = pLimb->copyElement('u', 0, false);
        if (pCopy == nullptr) break;
        vecPrepared.push_back(pCopy);
    }
    if (vecPrepared.size() < vecReceivers.size() ||
        cutElement(cType, uiElementPoint, bAbsolute, false) != pLimb) {
        for (std::size_t i = 1; i < vecPrepared.size(); ++i) vecPrepared[i]->deleteObject();
        return 0;
    }

    int iFurther = 0;
    bool bInserted = false;
    for (std::size_t i = 0; i < vecReceivers.size(); ++i) {
        cQelElement* pReceiver = vecReceivers[i];
        cQelElement* pPrepared = vecPrepared[vecReceivers.size() - 1 - i];
        if (pPrepared != pLimb) {
            const std::list<cQelVariable*> liNew = pPrepared->getDefinedVariables(ED_THIS);
            auto itNew = liNew.begin();
            for (auto itOld = liDefined.begin(); itOld != liDefined.end() && itNew != liNew.end();
                 ++itOld, ++itNew) {
                pReceiver->replaceVariable(*itOld, *itNew);
            }
        }
        if (!insertElement(pPrepared, 'u', getRelativeElementPoint(this, pReceiver), false,
                           false)) {
            if (pPrepared == pLimb) {
                putBackAbove(pLimb, this);
            } else {
                pPrepared->deleteObject();
            }
            continue;
        }
        bInserted = true;
        cQelElement* pNext = getLimbSubobject(pPrepared);
        if (uiHowfar > 1 && pNext != nullptr) {
            iFurther += pNext->moveLimbElement('u', pPrepared->getNumberOfElement(false),
                                               static_cast<int>(uiHowfar - 1), true);
        }
    }
    // Nothing moved when no receiver took the limb or a copy of it.
    return bInserted ? 1 + iFurther : 0;
}

void cQelElement::putBackAbove(cQelElement* pLimb, cQelElement* pPlace) {
    cQelElement* pSuperior = pPlace->pSuperiorElement;
    if (pSuperior == nullptr) return;
    pSuperior->insertElement(pLimb, 'u', getRelativeElementPoint(pSuperior, pPlace), false, false);
}

void cQelElement::joinAnswers(std::set<cQelVariable*>& setInto, std::set<cQelVariable*>&& setPart,
                              bool) {
    setInto.insert(setPart.begin(), setPart.end());
}

void cQelElement::joinAnswers(std::list<cQelVariable*>& liInto, std::list<cQelVariable*>&& liPart,
                              bool bInFront) {
    liInto.splice(bInFront ? liInto.begin() : liInto.end(), liPart);
}

// Root questions without a root above go to the object database.

std::list<long long> cQelElement::getAllRootObjectIdentifiers() const {
    const cRoot* pRoot = getSuperiorRootElement();
    return pRoot != nullptr ? pRoot->getAllRootObjectIdentifiers() : std::list<long long>();
}

std::list<long long> cQelElement::getAllDatabaseObjectIdentifiers() const {
    const cQelDatabase* pDatabase = cQelDatabase::getInstance();
    return pDatabase != nullptr ? pDatabase->getAllDatabaseObjectIdentifiers()
                                : std::list<long long>();
}

cRoot* cQelElement::getRootObject(long long lIdentifier) {
    cRoot* pRoot = getSuperiorRootElement();
    if (pRoot != nullptr) return pRoot->getRootObject(lIdentifier);
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    return pDatabase != nullptr ? pDatabase->getQelObject(lIdentifier) : nullptr;
}

std::list<long long> cQelElement::getAllAccessibleRootObjectIdentifiers() const {
    const cRoot* pRoot = getSuperiorRootElement();
    if (pRoot != nullptr) return pRoot->getAllAccessibleRootObjectIdentifiers();
    return getAllDatabaseObjectIdentifiers();
}

cRoot* cQelElement::getAccessibleRootObject(long long lIdentifier) {
    cRoot* pRoot = getSuperiorRootElement();
    if (pRoot != nullptr) return pRoot->getAccessibleRootObject(lIdentifier);
    cQelDatabase* pDatabase = cQelDatabase::getInstance();
    return pDatabase != nullptr ? pDatabase->getQelObject(lIdentifier) : nullptr;
}

// Writing a whole object in the compressed form

bool cQelElement::store(std::ostream& ostream) const {
    char cRestBits = 0;
    unsigned char uiRestBitPosition = 0;
    const bool bStored = storeBit(ostream, cRestBits, uiRestBitPosition);
    // The bits above the pending count carry no meaning.
    if (bStored && uiRestBitPosition != 0) ostream.put(cRestBits);
    return bStored;
}

// Reading

namespace {

using tDefinedVariables = std::list<cQelVariable*>;

// Levels of elements being read on this thread, the master root being 1; a
// hostile file could otherwise nest elements until the stack overflows.
thread_local unsigned int uiElementNesting = 0;

class cElementNestingGuard {
public:
    cElementNestingGuard() { ++uiElementNesting; }
    ~cElementNestingGuard() { --uiElementNesting; }
    cElementNestingGuard(const cElementNestingGuard&) = delete;
    cElementNestingGuard& operator=(const cElementNestingGuard&) = delete;
};

bool isElementNestedTooDeep() {
    return uiElementNesting >= limits::uiMaxElementNesting;
}

// About the length of the text of an XML node, the siblings after it and
// everything below them: names, attributes and texts, walked without recursion.
unsigned long long xmlTextSize(const TiXmlNode* pFirst) {
    const TiXmlNode* pStop = pFirst->Parent();
    unsigned long long ulBytes = 0;
    const TiXmlNode* pNode = pFirst;
    while (true) {
        ulBytes += pNode->ValueStr().size() + 2;
        const TiXmlElement* pElement = pNode->ToElement();
        for (const TiXmlAttribute* pAttribute = pElement ? pElement->FirstAttribute() : nullptr;
             pAttribute != nullptr; pAttribute = pAttribute->Next()) {
            ulBytes += std::strlen(pAttribute->Name()) + std::strlen(pAttribute->Value()) + 4;
        }
        if (pNode->FirstChild() != nullptr) {
            pNode = pNode->FirstChild();
            continue;
        }
        while (pNode->NextSibling() == nullptr) {
            pNode = pNode->Parent();
            if (pNode == pStop) return ulBytes;
        }
        pNode = pNode->NextSibling();
    }
}

// The bytes from the stream's position to its end, or 0 when it cannot tell.
unsigned long long bytesLeftIn(std::istream& stream) {
    std::streambuf* pBuffer = stream.rdbuf();
    if (pBuffer == nullptr) return 0;
    const std::streampos here = pBuffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == std::streampos(-1)) return 0;
    const std::streampos end = pBuffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    pBuffer->pubseekpos(here, std::ios_base::in);
    return end > here ? static_cast<unsigned long long>(end - here) : 0;
}

// Whether one more element can be read from the stream here: -1 for a bad
// stream, -2 when the elements nest too deep.
bool mayReadElement(cReadBits& iBitStream, int& outStatus) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return false;
    }
    if (isElementNestedTooDeep()) {
        mergeStatus(outStatus, -2);
        return false;
    }
    return true;
}

// The readers of the XML form by element name. A name not listed here
// builds nothing, with status 2.
using tXmlReader = cQelElement* (*)(const TiXmlElement*, int&, tDefinedVariables&);

struct tXmlKind {
    const char* szName;
    tXmlReader reader;
};

cQelElement* restoreXmlRoot(const TiXmlElement* pXmlElement, int& outStatus,
                            tDefinedVariables& liDefinedVariables) {
    return new cRoot(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlPoint(const TiXmlElement* pXmlElement, int& outStatus,
                             tDefinedVariables& liDefinedVariables) {
    return new cPoint(pXmlElement, outStatus, liDefinedVariables);
}

// Nothing of a "background" element is read.
cQelElement* restoreXmlBackground(const TiXmlElement*, int&, tDefinedVariables&) {
    const cVectorPosition emptyPosition(0u);
    return new cPoint(&emptyPosition, nullptr);
}

cQelElement* restoreXmlList(const TiXmlElement* pXmlElement, int& outStatus,
                            tDefinedVariables& liDefinedVariables) {
    return new cList(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlProperty(const TiXmlElement* pXmlElement, int& outStatus,
                                tDefinedVariables& liDefinedVariables) {
    return new cProperty(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlSet(const TiXmlElement* pXmlElement, int& outStatus,
                           tDefinedVariables& liDefinedVariables) {
    return new cQelSet(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlMatrix(const TiXmlElement* pXmlElement, int& outStatus,
                              tDefinedVariables& liDefinedVariables) {
    return new cQelMatrix(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlArea(const TiXmlElement* pXmlElement, int& outStatus,
                            tDefinedVariables& liDefinedVariables) {
    return new cArea(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlComment(const TiXmlElement* pXmlElement, int& outStatus,
                               tDefinedVariables& liDefinedVariables) {
    return new cComment(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlFunction(const TiXmlElement* pXmlElement, int& outStatus,
                                tDefinedVariables& liDefinedVariables) {
    return new cFunction(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlIf(const TiXmlElement* pXmlElement, int& outStatus,
                          tDefinedVariables& liDefinedVariables) {
    return new cIf(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlExtObject(const TiXmlElement* pXmlElement, int& outStatus,
                                 tDefinedVariables& liDefinedVariables) {
    return new cExtObject(pXmlElement, outStatus, liDefinedVariables);
}

cQelElement* restoreXmlExtSubobject(const TiXmlElement* pXmlElement, int& outStatus,
                                    tDefinedVariables& liDefinedVariables) {
    return new cExtSubobject(pXmlElement, outStatus, liDefinedVariables);
}

const tXmlKind xmlKinds[] = {
    {"root", restoreXmlRoot},
    {"point", restoreXmlPoint},
    {"background", restoreXmlBackground},
    {"list", restoreXmlList},
    {"property", restoreXmlProperty},
    {"set", restoreXmlSet},
    {"matrix", restoreXmlMatrix},
    {"area", restoreXmlArea},
    {"comment", restoreXmlComment},
    {"function", restoreXmlFunction},
    {"if", restoreXmlIf},
    {"obj", restoreXmlExtObject},
    {"subobject", restoreXmlExtSubobject},
};

// The wrapper whose children are read as those of a document.
const char* const szWrapperName = "qel_object";

tXmlReader findXmlReader(const std::string& szName) {
    for (const tXmlKind& kind : xmlKinds) {
        if (szName == kind.szName) return kind.reader;
    }
    return nullptr;
}

// The readers of the compressed form by element code. The codes 0, 2 and 15
// are read by the dispatcher itself; a code without a reader ends the
// reading, since the fields after it cannot be passed over.
using tBitReader = cQelElement* (*)(cReadBits&, int&, tDefinedVariables&, const cDomains&, cRoot*);

cQelElement* restoreBitPoint(cReadBits& iBitStream, int& outStatus,
                             tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                             cRoot*) {
    return new cPoint(iBitStream, outStatus, liDefinedVariables, validDomains);
}

cQelElement* restoreBitProperty(cReadBits& iBitStream, int& outStatus,
                                tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                                cRoot* pNextRoot) {
    return new cProperty(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cQelElement* restoreBitFunction(cReadBits& iBitStream, int& outStatus,
                                tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                                cRoot* pNextRoot) {
    return new cFunction(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cQelElement* restoreBitIf(cReadBits& iBitStream, int& outStatus,
                          tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                          cRoot* pNextRoot) {
    return new cIf(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

template <unsigned int uiBitsForCount>
cQelElement* restoreBitList(cReadBits& iBitStream, int& outStatus,
                            tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                            cRoot* pNextRoot) {
    return new cList(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot,
                     uiBitsForCount);
}

cQelElement* restoreBitSet(cReadBits& iBitStream, int& outStatus,
                           tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                           cRoot* pNextRoot) {
    return new cQelSet(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cQelElement* restoreBitMatrix(cReadBits& iBitStream, int& outStatus,
                              tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                              cRoot* pNextRoot) {
    return new cQelMatrix(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cQelElement* restoreBitComment(cReadBits& iBitStream, int& outStatus,
                               tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                               cRoot* pNextRoot) {
    return new cComment(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cQelElement* restoreBitArea(cReadBits& iBitStream, int& outStatus,
                            tDefinedVariables& liDefinedVariables, const cDomains& validDomains,
                            cRoot* pNextRoot) {
    return new cArea(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cQelElement* restoreBitExtObject(cReadBits& iBitStream, int& outStatus,
                                 tDefinedVariables& liDefinedVariables,
                                 const cDomains& validDomains, cRoot* pNextRoot) {
    return new cExtObject(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

cQelElement* restoreBitExtSubobject(cReadBits& iBitStream, int& outStatus,
                                    tDefinedVariables& liDefinedVariables,
                                    const cDomains& validDomains, cRoot* pNextRoot) {
    return new cExtSubobject(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

constexpr unsigned int uiCodeNone = 0;
constexpr unsigned int uiCodeShortPoint = 2;
constexpr unsigned int uiCodeExtended = 15;

const tBitReader bitKinds[16] = {
    nullptr,                 // 0: no element
    restoreBitPoint,         // 1: point with a position
    nullptr,                 // 2: background point or point without position
    restoreBitProperty,      // 3
    restoreBitList<0>,       // 4: list of two
    restoreBitList<8>,       // 5: list with an 8-bit count
    restoreBitList<64>,      // 6: list with a 64-bit count
    restoreBitComment,       // 7
    restoreBitArea,          // 8
    nullptr,                 // 9: without meaning
    nullptr,                 // 10: without meaning
    restoreBitFunction,      // 11
    restoreBitIf,            // 12
    restoreBitExtObject,     // 13
    restoreBitExtSubobject,  // 14
    nullptr,                 // 15: the extension code follows
};

// The readers behind code 15 by extension code (12 bits); 0 is no kind.
const tBitReader extendedKinds[] = {
    nullptr,           // 0
    restoreBitSet,     // 1
    restoreBitMatrix,  // 2
};

// The element of an XML element, or of the first child of a wrapper.
cQelElement* restoreXmlElement(const TiXmlElement* pXmlElement, int& outStatus,
                               tDefinedVariables& liDefinedVariables);

// The first element built from the children of a document or wrapper,
// passing over what builds nothing.
cQelElement* restoreXmlChildren(const TiXmlNode* pXmlNode, int& outStatus,
                                tDefinedVariables& liDefinedVariables) {
    for (const TiXmlNode* pChild = pXmlNode->FirstChild(); pChild != nullptr;
         pChild = pChild->NextSibling()) {
        if (outStatus < 0) return nullptr;
        switch (pChild->Type()) {
            case TiXmlNode::TINYXML_ELEMENT: {
                cQelElement* pElement =
                    restoreXmlElement(pChild->ToElement(), outStatus, liDefinedVariables);
                if (pElement != nullptr) return pElement;
                if (outStatus < 0) return nullptr;
                break;
            }
            case TiXmlNode::TINYXML_COMMENT:
            case TiXmlNode::TINYXML_DECLARATION:
                break;
            default:
                mergeStatus(outStatus, 2);
                break;
        }
    }
    outStatus = -2;
    return nullptr;
}

cQelElement* restoreXmlElement(const TiXmlElement* pXmlElement, int& outStatus,
                               tDefinedVariables& liDefinedVariables) {
    const std::string& szName = pXmlElement->ValueStr();
    if (szName == szWrapperName) {
        return restoreXmlChildren(pXmlElement, outStatus, liDefinedVariables);
    }
    const tXmlReader reader = findXmlReader(szName);
    if (reader == nullptr) {
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    return reader(pXmlElement, outStatus, liDefinedVariables);
}

// Code 2: one more bit tells the background point (0) from the point
// without position (1).
cQelElement* restoreShortPoint(cReadBits& iBitStream, int& outStatus) {
    char cBit = 0;
    if (iBitStream.readBits(&cBit, 1) != 1) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    if ((cBit & 1) != 0) return new cPoint(nullptr, nullptr);
    const cVectorPosition emptyPosition(0u);
    return new cPoint(&emptyPosition, nullptr);
}

}  // namespace

cQelElement* cQelElement::restoreXml(std::istream& istream, int* outStatus) {
    int iStatus = -1;
    cQelElement* pElement = nullptr;
    if (istream.good()) {
        // Read through the stream, which turns a failing read (as of a folder)
        // into its bad flag instead of an exception.
        std::string szText;
        char buffer[4096];
        while (istream.read(buffer, sizeof(buffer)) || istream.gcount() > 0) {
            szText.append(buffer, static_cast<std::size_t>(istream.gcount()));
        }
        const cReadBudget budget(szText.size());
        // The XML library may look a few bytes past the end of the text.
        szText.append(8, '\0');
        if (istream.bad()) {
            iStatus = -1;
        } else if (nXmlNesting::isNestedDeeperThan(szText.c_str(), limits::uiMaxXmlNesting)) {
            iStatus = -2;
        } else {
            TiXmlDocument document;
            document.Parse(szText.c_str());
            if (!document.Error()) pElement = restoreXml(&document, &iStatus);
        }
    }
    if (outStatus != nullptr) *outStatus = iStatus;
    return pElement;
}

cQelElement* cQelElement::restoreXml(const TiXmlNode* pXmlNode, int* outStatus) {
    int iStatus = -1;
    cQelElement* pElement = nullptr;
    if (pXmlNode != nullptr) {
        iStatus = 0;
        const cReadBudget budget(cReadBudget::isOpen() ? 0 : xmlTextSize(pXmlNode));
        std::list<cQelVariable*> liDefinedVariables;
        pElement = restoreXmlInternal(pXmlNode, iStatus, liDefinedVariables);
        if (pElement == nullptr) iStatus = -2;
        if (iStatus < 0 && pElement != nullptr) {
            deleteObject(pElement);
            pElement = nullptr;
        }
    }
    if (outStatus != nullptr) *outStatus = iStatus;
    return pElement;
}

cQelElement* cQelElement::restoreXml(const TiXmlNode* pXmlNode, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlNode == nullptr) {
        mergeStatus(outStatus, -1);
        return nullptr;
    }
    cQelElement* pElement = restoreXmlInternal(pXmlNode, outStatus, liDefinedVariables);
    if (pElement == nullptr) {
        outStatus = -2;
        return nullptr;
    }
    if (outStatus < 0) {
        deleteObject(pElement);
        return nullptr;
    }
    return pElement;
}

cQelElement* cQelElement::restoreXmlInternal(const TiXmlNode* pXmlNode, int& outStatus,
                                             std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlNode == nullptr) {
        mergeStatus(outStatus, -1);
        return nullptr;
    }
    if (isElementNestedTooDeep()) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    cElementNestingGuard guard;
    for (const TiXmlNode* pNode = pXmlNode; pNode != nullptr; pNode = pNode->NextSibling()) {
        if (outStatus < 0) break;
        switch (pNode->Type()) {
            case TiXmlNode::TINYXML_DOCUMENT:
                return restoreXmlChildren(pNode, outStatus, liDefinedVariables);
            case TiXmlNode::TINYXML_ELEMENT:
                return restoreXmlElement(pNode->ToElement(), outStatus, liDefinedVariables);
            case TiXmlNode::TINYXML_COMMENT:
            case TiXmlNode::TINYXML_DECLARATION:
                break;
            default:
                mergeStatus(outStatus, 2);
                break;
        }
    }
    outStatus = -2;
    return nullptr;
}

cQelElement* cQelElement::restore(std::istream& stream, int* outStatus) {
    if (!stream.good()) {
        if (outStatus != nullptr) *outStatus = -1;
        return nullptr;
    }
    int iStatus = 0;
    const cReadBudget budget(bytesLeftIn(stream));
    cReadBits iBitStream(stream, 256);
    cQelElement* pRoot = restoreRootInternal(iBitStream, iStatus, nullptr);
    if (pRoot == nullptr) iStatus = -2;
    if (iStatus < 0 && pRoot != nullptr) {
        deleteObject(pRoot);
        pRoot = nullptr;
    }
    if (outStatus != nullptr) *outStatus = iStatus;
    return pRoot;
}

cRoot* cQelElement::restoreRootInternal(cReadBits& iBitStream, int& outStatus, cRoot* pNextRoot) {
    // A root lies a level below its superior root: chains of sub-roots count
    // as element nesting too.
    if (!mayReadElement(iBitStream, outStatus)) return nullptr;
    cElementNestingGuard guard;
    return new cRoot(iBitStream, outStatus, pNextRoot);
}

cQelElement* cQelElement::restoreInternal(cReadBits& iBitStream, int& outStatus,
                                          std::list<cQelVariable*>& liDefinedVariables,
                                          const cDomains& validDomains, cRoot* pNextRoot) {
    if (!mayReadElement(iBitStream, outStatus)) return nullptr;
    cElementNestingGuard guard;
    unsigned int uiCode = 0;
    if (iBitStream.readBits(uiCode, 4) != 4) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    if (uiCode == uiCodeNone) {
        mergeStatus(outStatus, 2);
        return nullptr;
    }
    if (uiCode == uiCodeShortPoint) return restoreShortPoint(iBitStream, outStatus);
    tBitReader reader = bitKinds[uiCode];
    if (uiCode == uiCodeExtended) {
        unsigned int uiExtension = 0;
        if (iBitStream.readBits(uiExtension, 12) != 12) {
            mergeStatus(outStatus, -2);
            return nullptr;
        }
        // An extension code of no kind builds nothing, like code 0, and says so.
        if (uiExtension == 0 || uiExtension >= std::size(extendedKinds)) {
            mergeStatus(outStatus, 2);
            return nullptr;
        }
        reader = extendedKinds[uiExtension];
    }
    if (reader == nullptr) {
        mergeStatus(outStatus, -2);
        return nullptr;
    }
    return reader(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
}

}  // namespace qel
