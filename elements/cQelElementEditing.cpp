// Editing the element tree: removing, moving limbs up and down, linking.
#include <algorithm>
#include <climits>
#include <vector>

#include "elements/cQelBranch.h"
#include "elements/cQelElement.h"
#include "elements/cQelLimb.h"
#include "values/cQelVariable.h"

namespace qel {

// Point 0 means this element itself, whatever the type; any other point is looked up first, and
// the element found is asked again with point 0. An element without a superior is never removable,
// since there is nothing to cut it from.
bool cQelElement::isRemovableElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                     bool bCheckVariables) const {
    if (uiElementPoint != 0) {
        const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
        if (pElement == nullptr) return false;
        return pElement->isRemovableElement('u', 0, false, bCheckVariables);
    }
    if (pSuperiorElement == nullptr) return false;
    if (!bCheckVariables) return true;
    // The const_cast is needed because getDefinedVariables is not const. One defined variable that
    // still has using elements is enough to refuse.
    const std::list<cQelVariable*> liDefined =
        const_cast<cQelElement*>(this)->getDefinedVariables(ED_THIS);
    for (const cQelVariable* pVariable : liDefined) {
        if (pVariable != nullptr && pVariable->getNumberOfUsingElements() != 0) return false;
    }
    return true;
}

// Deletion runs on what cutElement hands back, and a null from it means nothing is deleted. With
// point 0 the element cut can be this one, so the caller must not touch it after true.
bool cQelElement::removeElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                bool bCheckVariables) {
    cQelElement* pCut = cutElement(cType, uiElementPoint, bAbsolute, bCheckVariables);
    if (pCut == nullptr) return false;
    pCut->deleteObject();
    return true;
}

// Works in two phases: the climb only looks for the highest place allowed, then the limb is cut
// and inserted once. With superiors B, A and a root of type 'r' above the limb, uiHowfar 5 passes
// B and A, stops at the root and returns 2.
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
        // The element passed needs a superior of its own, because that superior takes the limb in
        // afterwards.
        if (pSuperior == nullptr || pSuperior->pSuperiorElement == nullptr ||
            pSuperior->getType() == 'r') {
            break;
        }
        // Passing a superior that defines a variable the limb uses would leave the limb above the
        // definition, so the climb ends below it.
        const bool bDefinesUsed =
            std::any_of(setUsed.begin(), setUsed.end(), [pSuperior](const cQelVariable* pVar) {
                return pSuperior->isDefinedVariable(pVar, ED_THIS);
            });
        if (bDefinesUsed) break;
        pReached = pSuperior;
        ++uiLevels;
    }
    // Beyond this point pReached is a superior of the limb, not the limb itself, so it keeps its
    // place and its superior link when the limb is cut out.
    if (uiLevels == 0) return 0;

    // The number must be taken while the limb is still in the tree; it also serves to put the limb
    // back at its old place.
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

void cQelElement::deleteObject(cQelElement* pObject) {
    if (pObject == nullptr) return;
    pObject->getMasterRoot()->deleteObject();
}

// The superior's own links to its subobjects are not touched, so the caller has to keep both sides
// in step.
void cQelElement::setSuperiorLink(cQelElement* pElement, cQelElement* pSuperior) {
    pElement->pSuperiorElement = pSuperior;
}

cQelElement* cQelElement::copyFoundElement(char cType, unsigned int uiElementPoint,
                                           bool bAbsolute) const {
    const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
    return (pElement != nullptr) ? pElement->copyElement('u', 0, false) : nullptr;
}

// Both directions of the link go: the superior drops its links first, then the element's own link
// is cleared. An element that is already free is left as it is.
void cQelElement::detachFromSuperior(cQelElement* pElement) {
    cQelElement* pSuperior = pElement->pSuperiorElement;
    if (pSuperior == nullptr) return;
    pSuperior->cutConnectionsTo(pElement);
    pElement->pSuperiorElement = nullptr;
}

// A null argument gives false, as the chain ends before null is compared.
bool cQelElement::isThisOrAbove(const cQelElement* pElement) const {
    for (const cQelElement* pChain = this; pChain != nullptr; pChain = pChain->pSuperiorElement) {
        if (pChain == pElement) return true;
    }
    return false;
}

// Counts pFrom as 1: with pFrom at number 4 and pElement at 6 the result is 6 + 1 - 4 = 3. The
// arithmetic is unsigned, so pElement must not come before pFrom.
unsigned int cQelElement::getRelativeElementPoint(const cQelElement* pFrom,
                                                  const cQelElement* pElement) {
    return pElement->getNumberOfElement(false) + 1 - pFrom->getNumberOfElement(false);
}

void cQelElement::enterIntoSuperior(cQelElement* pSuperior) {
    pSuperiorElement = nullptr;
    if (pSuperior != nullptr) pSuperior->insertObjectInElement(this, 'u', 0, true, false);
}

// The isLimb() test is what makes the static_cast valid.
cQelElement* cQelElement::getLimbSubobject(const cQelElement* pElement) {
    if (pElement == nullptr || !pElement->isLimb()) return nullptr;
    return static_cast<const cQelLimb*>(pElement)->pUnderObject;
}

// A negative iHowfar moves up and gives a negative answer: -3 with only two levels free returns
// -2. Moving down is done by the element directly below the limb.
int cQelElement::moveLimbElementFrom(char cType, unsigned int uiElementPoint, int iHowfar,
                                     bool bAbsolute) {
    if (iHowfar == 0) return 0;
    cQelElement* pLimb = getQelElement(cType, uiElementPoint, bAbsolute);
    if (pLimb == nullptr || !pLimb->isMovable()) return 0;
    if (iHowfar < 0) {
        // Negating INT_MIN would overflow int, so its magnitude is built in unsigned arithmetic.
        const unsigned int uiHowfar = iHowfar == INT_MIN ? static_cast<unsigned int>(INT_MAX) + 1u
                                                         : static_cast<unsigned int>(-iHowfar);
        return -static_cast<int>(moveLimbElementUp(cType, uiElementPoint, uiHowfar, bAbsolute));
    }
    cQelElement* pBelow = getLimbSubobject(pLimb);
    if (pBelow == nullptr) return 0;
    // Hands the move to the subobject, naming the limb by its absolute number, because the type
    // and point given here count from this element.
    if (pBelow != this) {
        return pBelow->moveLimbElement('u', pLimb->getNumberOfElement(false), iHowfar, true);
    }
    return moveDownPast(pLimb, cType, uiElementPoint, static_cast<unsigned int>(iHowfar),
                        bAbsolute);
}

// The limb may not sink below an element that uses a variable it defines. Elements that are
// neither limb nor branch cannot be passed.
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
    // Point 1 is this element, so point 2 puts the limb directly below it.
    if (!insertElement(pLimb, 'u', 2, false, false)) {
        putBackAbove(pLimb, this);
        return 0;
    }
    cQelElement* pNext = getLimbSubobject(pLimb);
    // The next element below carries on with the remaining levels: for uiHowfar 3, one is done
    // here and 2 are asked for.
    if (uiHowfar > 1 && pNext != nullptr) {
        return 1 + pNext->moveLimbElement('u', pLimb->getNumberOfElement(false),
                                          static_cast<int>(uiHowfar - 1), true);
    }
    return 1;
}

// Below a branch the limb is needed only in the subobjects that use its variables; when none does,
// every subobject gets it. With three subobjects of which two use a variable, the limb and one
// copy are placed.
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

    // Copies are made before the cut, so a failed copy leaves the tree unchanged. Entry 0 is the
    // limb itself, which is why the cleanup starts at 1.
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
        // Hands out in reverse: with three receivers the first gets entry 2 and the last gets
        // entry 0, the limb itself.
        cQelElement* pPrepared = vecPrepared[vecReceivers.size() - 1 - i];
        if (pPrepared != pLimb) {
            // A copy defines its own variables, so its receiver is switched from the old ones to
            // the new. They are paired by position, which relies on both lists having the same
            // order.
            const std::list<cQelVariable*> liNew = pPrepared->getDefinedVariables(ED_THIS);
            auto itNew = liNew.begin();
            for (auto itOld = liDefined.begin(); itOld != liDefined.end() && itNew != liNew.end();
                 ++itOld, ++itNew) {
                pReceiver->replaceVariable(*itOld, *itNew);
            }
        }
        // The point is worked out afresh for each receiver, as limbs already inserted shift the
        // numbers: a receiver at 5 stands at 6 once a copy has gone in before it.
        if (!insertElement(pPrepared, 'u', getRelativeElementPoint(this, pReceiver), false,
                           false)) {
            // A refused limb goes back above the branch, while a refused copy belongs to nobody
            // else and is deleted.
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

// Inserting at the point of pPlace, counted from its superior as 1, puts the limb between the two.
// Without a superior nothing is done.
void cQelElement::putBackAbove(cQelElement* pLimb, cQelElement* pPlace) {
    cQelElement* pSuperior = pPlace->pSuperiorElement;
    if (pSuperior == nullptr) return;
    pSuperior->insertElement(pLimb, 'u', getRelativeElementPoint(pSuperior, pPlace), false, false);
}

}  // namespace qel
