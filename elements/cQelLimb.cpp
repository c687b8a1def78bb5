/*
 * Implements a tree element that owns one subobject. Searches and counts go down into it, while
 * the methods ending in Up answer a request from below and hand it on to the superior. Seen from
 * the limb, 'u' 2 is the subobject; inserting and overwriting are done here for that place, and
 * for other points the target's superior is asked with a relative point. A link has two ends,
 * pUnderObject and the subobject's superior link, so an insertion detaches first, sets both ends
 * and then calls updateAllValues.
 */
#include "elements/cQelLimb.h"

#include <tinyxml.h>

#include <algorithm>

#include "elements/cList.h"
#include "elements/cQelBranch.h"
#include "elements/cQelObjectCounts.h"
#include "values/qelStatus.h"

namespace qel {

cQelLimb::cQelLimb(cQelElement* pUnderObject, cQelElement* pSuperiorElement)
    : cQelElement(pSuperiorElement), pUnderObject(nullptr) {
    // This limb and its superiors are refused, since taking one of them below would close the tree
    // to a ring; the limb then starts without subobject. The old superior lets go before the new
    // link is set. The parameter hides the member, hence this-> below.
    if (pUnderObject != nullptr && !isThisOrAbove(pUnderObject)) {
        detachFromSuperior(pUnderObject);
        setSuperiorLink(pUnderObject, this);
        this->pUnderObject = pUnderObject;
    }
}

cQelLimb::cQelLimb(const cQelLimb& limb) : cQelElement(limb), pUnderObject(nullptr) {}

cQelLimb::~cQelLimb() {
    // Cleared before the subobject is told, so that a call coming back to this limb finds nothing
    // left to cut.
    if (pUnderObject != nullptr) {
        cQelElement* pSubobject = pUnderObject;
        pUnderObject = nullptr;
        pSubobject->cutConnectionsTo(this);
    }
}

bool cQelLimb::isValidQelElement() const {
    return pUnderObject != nullptr;
}

// Navigation

cQelElement* cQelLimb::getNextQelElement() {
    if (pUnderObject != nullptr) return pUnderObject;
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this) : nullptr;
}

cQelElement* cQelLimb::getNextQelElement(char cType) {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    if (pUnderObject != nullptr) {
        if (isOfWantedType(pUnderObject, cType)) return pUnderObject;
        // The count tells beforehand whether a match lies under the subobject. With 0 the whole
        // subtree is skipped and the search goes on at the superior.
        if (pUnderObject->getNumberOfElements(cType) != 0) {
            return pUnderObject->getNextQelElement(cType);
        }
    }
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this, cType)
                                       : nullptr;
}

cQelElement* cQelLimb::getNextQelElementUp(cQelElement*) {
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this) : nullptr;
}

cQelElement* cQelLimb::getNextQelElementUp(cQelElement*, char cType) {
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this, cType)
                                       : nullptr;
}

const cQelElement* cQelLimb::getConstQelElement(char cType, long long lNumber,
                                                bool bAbsolute) const {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    if (lNumber == 0) return this;
    if (bAbsolute) return getMasterRoot()->getConstQelElement(cType, lNumber, false);
    const bool bOwnType = isOfWantedType(this, cType);
    if (lNumber == 1 && bOwnType) return this;
    if (lNumber < 0) {
        return pSuperiorElement != nullptr
                   ? pSuperiorElement->getConstQelElementUp(this, cType, lNumber)
                   : nullptr;
    }
    // The limb uses up one number if it is of the wanted type itself. For 'u' and 3 it passes 2 to
    // the subobject; if that is a limb too, it passes 1 to the element below, which is the one
    // wanted. With nothing below, the rest goes to the superior.
    if (bOwnType) --lNumber;
    if (pUnderObject != nullptr) return pUnderObject->getConstQelElement(cType, lNumber, false);
    return pSuperiorElement != nullptr
               ? pSuperiorElement->getConstQelElementUp(this, cType, lNumber)
               : nullptr;
}

const cQelElement* cQelLimb::getConstQelElementUp(const cQelElement*, char cType,
                                                  long long lNumber) const {
    return passConstQelElementUp(cType, lNumber);
}

// Variables

bool cQelLimb::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    return usesVariable(pVariable, direction, subobjects());
}

std::set<cQelVariable*> cQelLimb::getUsedVariables(edDirection direction) {
    return usedVariables(direction, subobjects());
}

bool cQelLimb::isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction,
                                         const cQelElement*) const {
    return definesVariable(pVariable, direction, subobjects());
}

std::list<cQelVariable*> cQelLimb::getDefinedVariablesInternal(edDirection direction,
                                                               const cQelElement*) {
    return definedVariables(direction, subobjects());
}

bool cQelLimb::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    if (pUnderObject == nullptr) return true;
    return pUnderObject->replaceVariable(pVariableOld, pVariableNew);
}

unsigned int cQelLimb::enumerateVariablesForStoring(unsigned int uiLastVariableNumber) {
    if (pUnderObject == nullptr) return uiLastVariableNumber;
    return pUnderObject->enumerateVariablesForStoring(uiLastVariableNumber);
}

// Numbering and counting

unsigned int cQelLimb::getNumberOfElementUp(const cQelElement*, char cType) const {
    unsigned int uiNumber = isOfWantedType(this, cType) ? 1 : 0;
    if (pSuperiorElement != nullptr) {
        uiNumber += pSuperiorElement->getNumberOfElementUp(this, cType);
    }
    return uiNumber;
}

unsigned int cQelLimb::getNumberOfMovePoint() const {
    return getNumberOfMovePointUp(this);
}

unsigned int cQelLimb::getNumberOfMovePointUp(const cQelElement*) const {
    // The topmost limb has number 1, and a limb directly below it gets 1 + 1 = 2.
    if (pSuperiorElement == nullptr) return 1;
    return pSuperiorElement->getNumberOfMovePointUp(this) + 1;
}

unsigned int cQelLimb::getNumberOfElements(char cType) const {
    if (!cQelObjectCounts::isValidType(cType)) return 0;
    const unsigned int uiBelow =
        pUnderObject != nullptr ? pUnderObject->getNumberOfElements(cType) : 0;
    return uiBelow + (isOfWantedType(this, cType) ? 1 : 0);
}

unsigned int cQelLimb::getNumberOfMovePoints() const {
    return 1 + (pUnderObject != nullptr ? pUnderObject->getNumberOfMovePoints() : 0);
}

// The limb adds no object point of its own, which is why removeObject and copyWithSubobject hand
// theirs down unchanged.
unsigned int cQelLimb::getNumberOfObjectPoints() const {
    return pUnderObject != nullptr ? pUnderObject->getNumberOfObjectPoints() : 0;
}

unsigned int cQelLimb::objectPointToElementPoint(unsigned int uiObjectPoint, bool bAbsolute) const {
    if (bAbsolute) return getMasterRoot()->objectPointToElementPoint(uiObjectPoint, false);
    if (pUnderObject == nullptr) return 0;
    // An inner 0 means that the object point was not found and must stay 0. Other answers count
    // from the subobject, and the limb comes before it as element 1: an inner 1 becomes 2.
    const unsigned int uiInner = pUnderObject->objectPointToElementPoint(uiObjectPoint, false);
    return uiInner != 0 ? uiInner + 1 : 0;
}

// Editing

bool cQelLimb::insertElement(cQelElement* pElement, char cType, unsigned int uiElementPoint,
                             bool bAbsolute, bool bCheckVariables) {
    if (pElement == nullptr) return false;
    const char cElementType = pElement->getType();
    if (cElementType == 'r' || cElementType == 'l' || cElementType == 'i' ||
        pElement->getNumberOfElements('u') != 1) {
        return false;
    }
    // Point 0 stands for the place directly below this limb, whatever cType and bAbsolute say, so
    // it is settled before the absolute case.
    if (uiElementPoint == 0) return insertElement(pElement, 'u', 2, false, bCheckVariables);
    if (bAbsolute) {
        return getMasterRoot()->insertElement(pElement, cType, uiElementPoint, false,
                                              bCheckVariables);
    }
    // The target's superior does the insertion, with the point counted from itself. With two limbs
    // over an object, 'u' 3 from the upper one names the object, and the lower limb is then asked
    // for 'u' 2, the case handled below. A target without superior has no place above it.
    if (cType != 'u' || uiElementPoint != 2) {
        cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
        if (pTarget == nullptr || pTarget->getSuperiorQelElement() == nullptr) return false;
        cQelElement* pSuperior = pTarget->getSuperiorQelElement();
        return pSuperior->insertElement(pElement, 'u', getRelativeElementPoint(pSuperior, pTarget),
                                        false, bCheckVariables);
    }
    if (bCheckVariables &&
        !variablesAreDefined(pElement->getUsedVariables(ED_THIS), ED_THIS_AND_ABOVE)) {
        return false;
    }
    // These tests come before the detaching, so that a refusal changes nothing. A leaf cannot
    // carry the subobject already here, and an element from this limb upwards would close a ring.
    if (pElement->isLeaf() && pUnderObject != nullptr) return false;
    if (isThisOrAbove(pElement)) return false;
    if (pUnderObject != nullptr && pUnderObject->getType() == 'r') return false;
    detachFromSuperior(pElement);
    if (!pElement->isLeaf() && pUnderObject != nullptr) {
        // The element takes the subobject below itself.
        cQelElement* pSubobject = pUnderObject;
        // The subobject is released at both ends before it is handed over, because
        // insertObjectInElement detaches its object and would otherwise come back to this limb.
        pUnderObject = nullptr;
        setSuperiorLink(pSubobject, nullptr);
        if (!pElement->insertObjectInElement(pSubobject, 'u', 0, true, false)) {
            pUnderObject = pSubobject;
            setSuperiorLink(pSubobject, this);
            return false;
        }
    }
    pUnderObject = pElement;
    setSuperiorLink(pElement, this);
    updateAllValues();
    return true;
}

bool cQelLimb::insertObjectInElement(cQelElement* pObject, char cType, unsigned int uiElementPoint,
                                     bool bBefore, bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r') return false;
    if (uiElementPoint == 0 || (cType == 'u' && uiElementPoint == 2)) {
        if (isThisOrAbove(pObject)) return false;
        detachFromSuperior(pObject);
        if (pUnderObject == nullptr) {
            pUnderObject = pObject;
            setSuperiorLink(pObject, this);
        } else {
            // The object and the old subobject side by side in a new list.
            cQelElement* pSubobject = pUnderObject;
            // Released at both ends first, so that limb and list do not own the old subobject at
            // once. bBefore puts the new object first in the list.
            pUnderObject = nullptr;
            setSuperiorLink(pSubobject, nullptr);
            cList* pList = bBefore ? new cList(pObject, pSubobject, nullptr)
                                   : new cList(pSubobject, pObject, nullptr);
            pUnderObject = pList;
            setSuperiorLink(pList, this);
        }
        updateAllValues();
        return true;
    }
    if (bAbsolute) {
        return getMasterRoot()->insertObjectInElement(pObject, cType, uiElementPoint, bBefore,
                                                      false);
    }
    cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
    if (pTarget == nullptr || pTarget->getSuperiorQelElement() == nullptr) return false;
    cQelElement* pSuperior = pTarget->getSuperiorQelElement();
    return pSuperior->insertObjectInElement(
        pObject, 'u', getRelativeElementPoint(pSuperior, pTarget), bBefore, false);
}

bool cQelLimb::overwriteObjectWithObject(cQelElement* pObject, char cType,
                                         unsigned int uiElementPoint, bool bDeleteOld,
                                         bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r') return false;
    if (uiElementPoint == 0) return overwriteObjectWithObject(pObject, 'u', 2, bDeleteOld, false);
    if (bAbsolute) {
        return getMasterRoot()->overwriteObjectWithObject(pObject, cType, uiElementPoint,
                                                          bDeleteOld, false);
    }
    if (cType == 'u' && uiElementPoint == 2) {
        // Without a subobject the object simply becomes the subobject.
        if (pObject == pUnderObject || isThisOrAbove(pObject)) return false;
        if (pUnderObject != nullptr && pUnderObject->getType() == 'r') return false;
        detachFromSuperior(pObject);
        // Read only after the detaching: the new object may come from inside the old one, and
        // being cut out by now, it is not deleted along with it.
        cQelElement* pOld = pUnderObject;
        // Without this link the old object's deleteObject does not reach back to this limb. If
        // bDeleteOld is false, the object lives on without superior and the caller must keep it.
        if (pOld != nullptr) setSuperiorLink(pOld, nullptr);
        pUnderObject = pObject;
        setSuperiorLink(pObject, this);
        updateAllValues();
        if (pOld != nullptr && bDeleteOld) pOld->deleteObject();
        return true;
    }
    cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
    if (pTarget == nullptr || pTarget->getSuperiorQelElement() == nullptr) return false;
    cQelElement* pSuperior = pTarget->getSuperiorQelElement();
    return pSuperior->overwriteObjectWithObject(
        pObject, 'u', getRelativeElementPoint(pSuperior, pTarget), bDeleteOld, false);
}

bool cQelLimb::removeObject(unsigned int uiObjectPoint, bool bDeleteOld, bool bAbsolute) {
    if (bAbsolute) return getMasterRoot()->removeObject(uiObjectPoint, bDeleteOld, false);
    if (pUnderObject == nullptr) return false;
    return pUnderObject->removeObject(uiObjectPoint, bDeleteOld, false);
}

bool cQelLimb::hasUnderAllObjects() const {
    return pUnderObject != nullptr && pUnderObject->hasUnderAllObjects();
}

cQelElement* cQelLimb::cutElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                  bool bCheckVariables) {
    cQelElement* pCut = getQelElement(cType, uiElementPoint, bAbsolute);
    if (pCut == nullptr || pCut->getSuperiorQelElement() == nullptr ||
        !pCut->isRemovableElement('u', 0, false, bCheckVariables)) {
        return nullptr;
    }
    if (pCut != pUnderObject) {
        cQelElement* pSuperior = pCut->getSuperiorQelElement();
        return pSuperior->cutElement('u', getRelativeElementPoint(pSuperior, pCut), false,
                                     bCheckVariables);
    }
    // The limb would be left without subobject.
    if (pCut->getNumberOfElements('u') == 1) return nullptr;
    // At least two elements are left in the subtree here, so the next one lies below pCut and can
    // move up into its place.
    cQelElement* pNext = pCut->getNextQelElement();
    pUnderObject = pNext;
    // The link upwards goes first. When pNext is cut after it, a limb pCut finds no superior and
    // so no branch to take counts from; updateAllValues below accounts for the change instead.
    pCut->cutConnectionsTo(this);
    pCut->cutConnectionsTo(pNext);
    setSuperiorLink(pNext, this);
    updateAllValues();
    return pCut;
}

void cQelLimb::deleteObject() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
    if (pUnderObject != nullptr) {
        cQelElement* pSubobject = pUnderObject;
        // With both ends undone, the subobject's deleteObject has no superior to detach from, and
        // this limb's destructor has no subobject to notify.
        setSuperiorLink(pSubobject, nullptr);
        pUnderObject = nullptr;
        pSubobject->deleteObject();
    }
    delete this;
}

bool cQelLimb::isMovable() const {
    return true;
}

int cQelLimb::moveLimbElement(char cType, unsigned int uiElementPoint, int iHowfar,
                              bool bAbsolute) {
    return moveLimbElementFrom(cType, uiElementPoint, iHowfar, bAbsolute);
}

bool cQelLimb::isLimb() const {
    return true;
}

void cQelLimb::cutConnectionsTo(const cQelElement* pQelElement) {
    // A subobject that still names this limb is whole and its counts come
    // off the branches above; one being destroyed can no longer tell them,
    // and the first branch above recounts.
    const bool bWhole = pQelElement != nullptr && pQelElement->getSuperiorQelElement() == this;
    cQelElement::cutConnectionsTo(pQelElement);
    if (pQelElement == nullptr || pQelElement != pUnderObject) return;
    pUnderObject = nullptr;
    if (!bWhole) {
        updateAllValues();
        return;
    }
    // Limbs on the way up keep no counters and are passed by. The nearest branch gets the change
    // and the walk ends there.
    for (cQelElement* pAbove = pSuperiorElement; pAbove != nullptr;
         pAbove = pAbove->getSuperiorQelElement()) {
        if (!pAbove->isBranch()) continue;
        cQelBranch* pBranch = static_cast<cQelBranch*>(pAbove);
        // The change starts at 0 and wraps around: taking off 3 elements gives 4294967293 with
        // 32-bit counters, and adding that to a count of 10 gives 7.
        cQelObjectCounts change;
        change -= pBranch->evalueCountersForObject(pQelElement);
        pBranch->updateAllCounters(change);
        return;
    }
}

// Collection

std::list<cQelElement*> cQelLimb::getAllQelElementsFromPosition(char cTypeToFind,
                                                                edDirection direction,
                                                                unsigned long long ulMax) {
    if (!cQelObjectCounts::isValidType(cTypeToFind)) return {};
    if (direction == ED_ABOVE || direction == ED_THIS_AND_ABOVE) {
        return collectAbove(cTypeToFind, ulMax);
    }
    if (!coversBelow(direction)) return {};
    std::list<cQelElement*> liBelow;
    if (pUnderObject != nullptr) {
        const bool bMatches = isOfWantedType(pUnderObject, cTypeToFind);
        // An ulMax of 0 means no limit. With ulMax 1 a matching subobject leaves a rest of 0, so
        // the search below is dropped; passing the 0 on would ask for everything.
        unsigned long long ulRest = ulMax;
        bool bSearch = true;
        if (bMatches && ulRest != 0) {
            --ulRest;
            bSearch = ulRest != 0;
        }
        if (bSearch)
            liBelow = pUnderObject->getAllQelElementsFromPosition(cTypeToFind, ED_BELOW, ulRest);
        if (bMatches) liBelow.push_front(pUnderObject);
    }
    if (direction != ED_ALL) return liBelow;

    unsigned long long ulAbove = 0;
    if (ulMax != 0) {
        // Asks above for the places left over or, if that is more, just over half of ulMax, so
        // that a full list from below does not crowd out the other side. The + 1 also avoids 0,
        // which would lift the limit.
        const unsigned long long ulLeft = ulMax > liBelow.size() ? ulMax - liBelow.size() : 0;
        ulAbove = std::max(ulLeft, ulMax / 2 + 1);
    }
    std::list<cQelElement*> liAbove = collectAbove(cTypeToFind, ulAbove);
    if (ulMax != 0) {
        while (liAbove.size() + liBelow.size() > ulMax) {
            // The longer list is cut at its end, on a tie the one from above. With ulMax 10, 10
            // below and 6 above, the lists end at 5 and 5.
            if (liBelow.size() > liAbove.size()) {
                liBelow.pop_back();
            } else {
                liAbove.pop_back();
            }
        }
    }
    liAbove.splice(liAbove.end(), liBelow);
    return liAbove;
}

// Comparison and copying

bool cQelLimb::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                             tMapElements& mapEqualDefinedVariables,
                             bool bCheckExternalObjects) const {
    // The cast below needs another limb, so isLimb is asked besides the type. Two limbs without
    // subobject are equal.
    if (getType() != ofQelElement.getType() || !ofQelElement.isLimb()) return false;
    const cQelElement* pOther = static_cast<const cQelLimb&>(ofQelElement).pUnderObject;
    if (pUnderObject == nullptr || pOther == nullptr) return pUnderObject == pOther;
    return pUnderObject->equalInternal(*pOther, mapEqualRootObjects, mapEqualDefinedVariables,
                                       bCheckExternalObjects);
}

bool cQelLimb::equalAsDefiningInternal(const cQelElement& ofQelElement,
                                       tMapRoots& mapEqualRootObjects,
                                       tMapElements& mapEqualDefinedVariables,
                                       bool bCheckExternalObjects) const {
    if (!equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                              bCheckExternalObjects)) {
        return false;
    }
    mapEqualDefinedVariables[this] = &ofQelElement;
    // Named with its class so that the call does not go to a derived kind's override, which would
    // start over if it is built on this method.
    return cQelLimb::equalInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
}

cQelElement* cQelLimb::copyWithSubobject(cQelLimb* pCopy, unsigned int uiObjectPoint) const {
    if (pUnderObject == nullptr) {
        // Without a subobject only object point 0 can be met. After a null answer pCopy is gone
        // and the caller must not use it.
        if (uiObjectPoint == 0) return pCopy;
        pCopy->deleteObject();
        return nullptr;
    }
    cQelElement* pSubobjectCopy = pUnderObject->copyInternal(uiObjectPoint);
    if (pSubobjectCopy == nullptr) {
        pCopy->deleteObject();
        return nullptr;
    }
    pCopy->pUnderObject = pSubobjectCopy;
    setSuperiorLink(pSubobjectCopy, pCopy);
    return pCopy;
}

bool cQelLimb::restoreXmlSubobject(const TiXmlElement* pXmlChild, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables) {
    if (pUnderObject != nullptr) {
        mergeStatus(outStatus, 2);
        return outStatus >= 0;
    }
    // The answer follows the status alone: a null result with a non-negative status gives true,
    // though the limb still has no subobject.
    cQelElement* pSubobject = cQelElement::restoreXml(pXmlChild, outStatus, liDefinedVariables);
    if (pSubobject != nullptr) {
        setSuperiorLink(pSubobject, this);
        pUnderObject = pSubobject;
    }
    return outStatus >= 0;
}

bool cQelLimb::restoreBitSubobject(cReadBits& iBitStream, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables,
                                   const cDomains& validDomains, cRoot* pNextRoot) {
    cQelElement* pSubobject = cQelElement::restoreInternal(
        iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
    if (pSubobject != nullptr) {
        setSuperiorLink(pSubobject, this);
        pUnderObject = pSubobject;
    }
    return outStatus >= 0;
}

}  // namespace qel
