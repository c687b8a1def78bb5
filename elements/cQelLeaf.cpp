/*
 * Gives an element with nothing below it its answers to the questions and edits that run over the
 * whole tree. What concerns the inside of the leaf gets a fixed answer such as zero, false or an
 * empty range. Walks that go on elsewhere are passed to the superior element, with the leaf as
 * argument to say where they came from. Absolute numbers go to the master root, called with the
 * absolute flag off. Edits first find their target from the leaf, then let the target's superior
 * do the change.
 */
#include "elements/cQelLeaf.h"

#include <array>

#include "elements/cQelObjectCounts.h"

namespace qel {

namespace {

// What the variable questions find below a leaf.
const std::array<cQelElement*, 0> noSubobjects{};

}  // namespace

cQelLeaf::cQelLeaf(cQelElement* pSuperiorElement) : cQelElement(pSuperiorElement) {}

cQelLeaf::cQelLeaf(const cQelLeaf& leaf) : cQelElement(leaf) {}

bool cQelLeaf::isValidQelElement() const {
    return true;
}

// Navigation

cQelElement* cQelLeaf::getNextQelElement() {
    // With nothing below, the next element can only lie above; a leaf without superior ends the
    // walk with null.
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this) : nullptr;
}

cQelElement* cQelLeaf::getNextQelElement(char cType) {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this, cType)
                                       : nullptr;
}

// No element below can be the caller, so the argument is ignored and the walk goes on as if it
// started at this leaf.
cQelElement* cQelLeaf::getNextQelElementUp(cQelElement*) {
    return getNextQelElement();
}

cQelElement* cQelLeaf::getNextQelElementUp(cQelElement*, char cType) {
    return getNextQelElement(cType);
}

const cQelElement* cQelLeaf::getConstQelElement(char cType, long long lNumber,
                                                bool bAbsolute) const {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    // Zero means this leaf whatever its type. It is tested before the absolute flag, so an
    // absolute request for 0 gives the leaf too, not the master root.
    if (lNumber == 0) return this;
    if (bAbsolute) return getMasterRoot()->getConstQelElement(cType, lNumber, false);
    const bool bOwnType = isOfWantedType(this, cType);
    if (lNumber == 1 && bOwnType) return this;
    if (pSuperiorElement == nullptr) return nullptr;
    // The leaf itself was number 1 of its type, so it is taken off before going up: 3 becomes 2 on
    // a leaf of the wanted type and stays 3 on another. Negative numbers go up unchanged.
    if (lNumber > 0 && bOwnType) --lNumber;
    return pSuperiorElement->getConstQelElementUp(this, cType, lNumber);
}

const cQelElement* cQelLeaf::getConstQelElementUp(const cQelElement*, char cType,
                                                  long long lNumber) const {
    return passConstQelElementUp(cType, lNumber);
}

// Variables

bool cQelLeaf::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    // The shared helper takes the subobjects as a range; the empty one leaves it none to visit.
    return usesVariable(pVariable, direction, noSubobjects);
}

std::set<cQelVariable*> cQelLeaf::getUsedVariables(edDirection direction) {
    return usedVariables(direction, noSubobjects);
}

bool cQelLeaf::isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction,
                                         const cQelElement*) const {
    return definesVariable(pVariable, direction, noSubobjects);
}

std::list<cQelVariable*> cQelLeaf::getDefinedVariablesInternal(edDirection direction,
                                                               const cQelElement*) {
    return definedVariables(direction, noSubobjects);
}

unsigned int cQelLeaf::enumerateVariablesForStoring(unsigned int uiLastVariableNumber) {
    // No variable gets a number here, so the last number passes through: 5 in, 5 out, and the
    // caller goes on from there.
    return uiLastVariableNumber;
}

// Numbering and counting

unsigned int cQelLeaf::getNumberOfElementUp(const cQelElement*, char cType) const {
    // The leaf counts itself if its type fits, then adds what the superior counts: 1 here and 4
    // from above make 5.
    unsigned int uiNumber = isOfWantedType(this, cType) ? 1 : 0;
    if (pSuperiorElement != nullptr) {
        uiNumber += pSuperiorElement->getNumberOfElementUp(this, cType);
    }
    return uiNumber;
}

unsigned int cQelLeaf::getNumberOfMovePoint() const {
    return 0;
}

unsigned int cQelLeaf::getNumberOfMovePointUp(const cQelElement*) const {
    return pSuperiorElement != nullptr ? pSuperiorElement->getNumberOfMovePointUp(this) : 0;
}

unsigned int cQelLeaf::getNumberOfElements(char cType) const {
    if (!cQelObjectCounts::isValidType(cType)) return 0;
    return isOfWantedType(this, cType) ? 1 : 0;
}

unsigned int cQelLeaf::getNumberOfMovePoints() const {
    return 0;
}

unsigned int cQelLeaf::getNumberOfObjectPoints() const {
    return 0;
}

unsigned int cQelLeaf::objectPointToElementPoint(unsigned int uiObjectPoint, bool bAbsolute) const {
    if (bAbsolute) return getMasterRoot()->objectPointToElementPoint(uiObjectPoint, false);
    return 0;
}

// Editing: nothing goes into a leaf; points elsewhere go to their superior.

bool cQelLeaf::insertElement(cQelElement* pElement, char cType, unsigned int uiElementPoint,
                             bool bAbsolute, bool bCheckVariables) {
    // Point 0 names no place to insert at. It is refused before the absolute flag is looked at, so
    // an absolute 0 fails as well.
    if (uiElementPoint == 0) return false;
    if (bAbsolute) {
        return getMasterRoot()->insertElement(pElement, cType, uiElementPoint, false,
                                              bCheckVariables);
    }
    cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
    if (pTarget == nullptr || pTarget->getSuperiorQelElement() == nullptr) return false;
    cQelElement* pSuperior = pTarget->getSuperiorQelElement();
    // The point was counted from this leaf among elements of cType, so it is worked out anew as
    // seen from the superior. The type has to change to 'u' with it, as the old type belongs to
    // the old count.
    return pSuperior->insertElement(pElement, 'u', getRelativeElementPoint(pSuperior, pTarget),
                                    false, bCheckVariables);
}

bool cQelLeaf::insertObjectInElement(cQelElement* pObject, char cType, unsigned int uiElementPoint,
                                     bool bBefore, bool bAbsolute) {
    if (uiElementPoint == 0) return false;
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

bool cQelLeaf::overwriteObjectWithObject(cQelElement* pObject, char cType,
                                         unsigned int uiElementPoint, bool bDeleteOld,
                                         bool bAbsolute) {
    if (uiElementPoint == 0) return false;
    if (bAbsolute) {
        return getMasterRoot()->overwriteObjectWithObject(pObject, cType, uiElementPoint,
                                                          bDeleteOld, false);
    }
    cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
    if (pTarget == nullptr || pTarget->getSuperiorQelElement() == nullptr) return false;
    cQelElement* pSuperior = pTarget->getSuperiorQelElement();
    // Whether the old object is deleted is left to the superior, which gets bDeleteOld unchanged.
    return pSuperior->overwriteObjectWithObject(
        pObject, 'u', getRelativeElementPoint(pSuperior, pTarget), bDeleteOld, false);
}

bool cQelLeaf::removeObject(unsigned int uiObjectPoint, bool bDeleteOld, bool bAbsolute) {
    if (uiObjectPoint == 0) return false;
    if (bAbsolute) return getMasterRoot()->removeObject(uiObjectPoint, bDeleteOld, false);
    // A leaf has no object points of its own, so a relative point finds nothing to remove.
    return false;
}

bool cQelLeaf::hasUnderAllObjects() const {
    return true;
}

bool cQelLeaf::isRemovableElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                  bool bCheckVariables) const {
    if (uiElementPoint == 0) return false;
    const cQelElement* pElement = getConstQelElement(cType, uiElementPoint, bAbsolute);
    if (pElement == nullptr || pElement == this) return false;
    // The found element is asked about itself through point 0. If it is a leaf too, its own check
    // for 0 answers false, so the question goes no further.
    return pElement->isRemovableElement('u', 0, false, bCheckVariables);
}

cQelElement* cQelLeaf::cutElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                  bool bCheckVariables) {
    // Nothing is changed until the element is found, has a superior and agrees to its removal;
    // only then does the superior cut it, by its own numbering. Each of these refusals returns
    // null.
    cQelElement* pCut = getQelElement(cType, uiElementPoint, bAbsolute);
    if (pCut == nullptr || pCut->getSuperiorQelElement() == nullptr ||
        !pCut->isRemovableElement('u', 0, false, bCheckVariables)) {
        return nullptr;
    }
    cQelElement* pSuperior = pCut->getSuperiorQelElement();
    return pSuperior->cutElement('u', getRelativeElementPoint(pSuperior, pCut), false,
                                 bCheckVariables);
}

void cQelLeaf::deleteObject() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
    // Needs a leaf made with new; no member may be touched after this line.
    delete this;
}

bool cQelLeaf::isMovable() const {
    return false;
}

int cQelLeaf::moveLimbElement(char cType, unsigned int uiElementPoint, int iHowfar,
                              bool bAbsolute) {
    return moveLimbElementFrom(cType, uiElementPoint, iHowfar, bAbsolute);
}

bool cQelLeaf::isLeaf() const {
    return true;
}

// Collection

std::list<cQelElement*> cQelLeaf::getAllQelElementsFromPosition(char cTypeToFind,
                                                                edDirection direction,
                                                                unsigned long long ulMax) {
    if (!cQelObjectCounts::isValidType(cTypeToFind)) return {};
    if (!coversAbove(direction)) return {};
    return collectAbove(cTypeToFind, ulMax);
}

bool cQelLeaf::equalInternal(const cQelElement& ofQelElement, tMapRoots&, tMapElements&,
                             bool) const {
    // Two leaves of one type with different data are equal here; the maps and the flag are not
    // used.
    return getType() == ofQelElement.getType();
}

}  // namespace qel
