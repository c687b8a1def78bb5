/*
 * Keeps an ordered row of subobjects and edits, numbers, searches and compares the tree below it.
 * Elements are numbered depth first, this branch being 1 and its first entry 2, and lookups that
 * leave the branch continue through the "Up" methods of the superior. The numbering rests on
 * cached counters: each branch holds the totals of its whole subtree, and limbs and leaves are
 * counted on the spot. An edit therefore follows a fixed path: detach the newcomer from its old
 * place, look up the target, change the entry and the link, then add the change in counts to all
 * branches above.
 */
#include "elements/cQelBranch.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "elements/cQelLimb.h"

namespace qel {

cQelBranch::cQelBranch(std::list<cQelElement*> liSubobjects, cQelElement* pSuperiorElement)
    : cQelElement(pSuperiorElement) {
    // The superior went to the base class first, so the choice below can already see the elements
    // above and leave them out. The counters are not evaluated here.
    bool bThisOrAbove = false;
    if (liSubobjects.size() <= uiFewSubobjects) {
        // Chosen on the stack, then taken over in their order.
        std::array<cQelElement*, uiFewSubobjects> aChosen;
        const std::size_t uiChosen =
            chooseFewNewSubobjects(liSubobjects, aChosen.data(), bThisOrAbove);
        liUnderObjects.reserve(uiChosen);
        for (std::size_t i = 0; i < uiChosen; ++i) {
            // Taken over before it is listed: the element leaves its old superior while this
            // branch does not yet hold it.
            takeOver(aChosen[i]);
            liUnderObjects.push_back(aChosen[i]);
        }
        return;
    }
    const std::vector<cQelElement*> vecSubobjects = newSubobjects(liSubobjects, bThisOrAbove);
    liUnderObjects.reserve(vecSubobjects.size());
    for (cQelElement* pSubobject : vecSubobjects) {
        takeOver(pSubobject);
        liUnderObjects.push_back(pSubobject);
    }
}

// Copies no subobjects: the row of entries and the counters start out as in a new branch.
cQelBranch::cQelBranch(const cQelBranch& branch) : cQelElement(branch) {}

cQelBranch::~cQelBranch() {
    // The entries only forget this branch and live on. Deleting the whole subtree is the task of
    // deleteObject.
    for (cQelElement* pEntry : liUnderObjects) {
        if (pEntry != nullptr) pEntry->cutConnectionsTo(this);
    }
    liUnderObjects.clear();
}

bool cQelBranch::isValidQelElement() const {
    // A branch needs at least one entry, and no entry may be an empty place.
    if (liUnderObjects.empty()) return false;
    return std::find(liUnderObjects.begin(), liUnderObjects.end(), nullptr) == liUnderObjects.end();
}

// Navigation

cQelElement* cQelBranch::getNextQelElement() {
    // One step of a walk in depth first order: down to the first filled entry, or, with nothing
    // below, on to whatever follows this branch above.
    for (cQelElement* pEntry : liUnderObjects) {
        if (pEntry != nullptr) return pEntry;
    }
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this) : nullptr;
}

cQelElement* cQelBranch::getNextQelElementUp(cQelElement* pLastQelElement) {
    // Continues after the entry the walk came from. An element that is not an entry here skips the
    // whole row and sends the walk further up.
    tEntry itEntry = findEntry(pLastQelElement);
    if (itEntry != liUnderObjects.end()) {
        for (++itEntry; itEntry != liUnderObjects.end(); ++itEntry) {
            if (*itEntry != nullptr) return *itEntry;
        }
    }
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this) : nullptr;
}

cQelElement* cQelBranch::getNextQelElement(char cType) {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    if (getNumberOfElements(cType) != 0) {
        for (cQelElement* pEntry : liUnderObjects) {
            if (pEntry == nullptr) continue;
            if (isOfWantedType(pEntry, cType)) return pEntry;
            // Only entries whose counter promises a hit are entered. One without a match would
            // climb back through this branch by itself, so the counter has to be asked first.
            if (pEntry->getNumberOfElements(cType) != 0) {
                cQelElement* pFound = pEntry->getNextQelElement(cType);
                if (pFound != nullptr) return pFound;
            }
        }
    }
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this, cType)
                                       : nullptr;
}

cQelElement* cQelBranch::getNextQelElementUp(cQelElement* pLastQelElement, char cType) {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    tEntry itEntry = findEntry(pLastQelElement);
    // As in the downward form, but beginning behind the last entry. A zero total for the type
    // saves going through the row.
    if (getNumberOfElements(cType) != 0 && itEntry != liUnderObjects.end()) {
        for (++itEntry; itEntry != liUnderObjects.end(); ++itEntry) {
            cQelElement* pEntry = *itEntry;
            if (pEntry == nullptr) continue;
            if (isOfWantedType(pEntry, cType)) return pEntry;
            if (pEntry->getNumberOfElements(cType) != 0) {
                cQelElement* pFound = pEntry->getNextQelElement(cType);
                if (pFound != nullptr) return pFound;
            }
        }
    }
    return pSuperiorElement != nullptr ? pSuperiorElement->getNextQelElementUp(this, cType)
                                       : nullptr;
}

const cQelElement* cQelBranch::getConstQelElement(char cType, long long lNumber,
                                                  bool bAbsolute) const {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    // Number 0 is this branch itself, whatever the type. Otherwise counting starts with this
    // branch: over two leaves, type 'u' gives 1 for the branch, 2 and 3 for the leaves, and 4 goes
    // to the superior as 1.
    if (lNumber == 0) return this;
    // The master root gets false for bAbsolute, or it would call itself again.
    if (bAbsolute) return getMasterRoot()->getConstQelElement(cType, lNumber, false);
    const bool bOwnType = isOfWantedType(this, cType);
    if (lNumber == 1 && bOwnType) return this;
    // Negative numbers count backwards, and nothing below this branch comes before it, so the
    // number goes up unchanged.
    if (lNumber < 0) {
        return pSuperiorElement != nullptr
                   ? pSuperiorElement->getConstQelElementUp(this, cType, lNumber)
                   : nullptr;
    }
    const long long lTotal = getNumberOfElements(cType);
    if (lNumber > lTotal) {
        return pSuperiorElement != nullptr
                   ? pSuperiorElement->getConstQelElementUp(this, cType, lNumber - lTotal)
                   : nullptr;
    }
    // This branch used up one number. From here on lNumber counts within the entries, and each
    // entry passed takes its own total off.
    if (bOwnType) --lNumber;
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr) continue;
        const long long lCount = pEntry->getNumberOfElements(cType);
        if (lNumber <= lCount) return pEntry->getConstQelElement(cType, lNumber, false);
        lNumber -= lCount;
    }
    return pSuperiorElement != nullptr
               ? pSuperiorElement->getConstQelElementUp(this, cType, lNumber)
               : nullptr;
}

const cQelElement* cQelBranch::getConstQelElementUp(const cQelElement* pLastQelElement, char cType,
                                                    long long lNumber) const {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    const bool bOwnType = isOfWantedType(this, cType);
    const tConstEntry itLast = findEntry(pLastQelElement);
    if (lNumber > 0) {
        // Forward search starts behind the last entry. If the last element is not held here, the
        // row is left out and the superior goes on with the full number.
        tConstEntry itEntry = itLast;
        if (itEntry != liUnderObjects.end()) ++itEntry;
        for (; itEntry != liUnderObjects.end(); ++itEntry) {
            if (*itEntry == nullptr) continue;
            const long long lCount = (*itEntry)->getNumberOfElements(cType);
            if (lNumber <= lCount) return (*itEntry)->getConstQelElement(cType, lNumber, false);
            lNumber -= lCount;
        }
        return pSuperiorElement != nullptr
                   ? pSuperiorElement->getConstQelElementUp(this, cType, lNumber)
                   : nullptr;
    }
    // Going backwards, each entry adds its total until the number is no longer negative. Coming
    // with -1 to an entry of 3 elements gives 2, so its element 3, the nearest one before, is
    // taken; -3 gives 0 and so element 1, the entry itself.
    for (tConstEntry itEntry = itLast; itEntry != liUnderObjects.begin();) {
        --itEntry;
        if (*itEntry == nullptr) continue;
        lNumber += (*itEntry)->getNumberOfElements(cType);
        if (lNumber >= 0) return (*itEntry)->getConstQelElement(cType, lNumber + 1, false);
    }
    // This branch precedes all its entries, so it is the last candidate before the search leaves.
    // If it is of the type but not the one wanted, it costs one step: -3 goes up as -2.
    if (lNumber == -1 && bOwnType) return this;
    if (pSuperiorElement == nullptr) return nullptr;
    return pSuperiorElement->getConstQelElementUp(this, cType, bOwnType ? lNumber + 1 : lNumber);
}

// Variables

bool cQelBranch::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    return usesVariable(pVariable, direction, liUnderObjects);
}

std::set<cQelVariable*> cQelBranch::getUsedVariables(edDirection direction) {
    return usedVariables(direction, liUnderObjects);
}

bool cQelBranch::isDefinedVariableInternal(const cQelVariable* pVariable, edDirection direction,
                                           const cQelElement*) const {
    return definesVariable(pVariable, direction, liUnderObjects);
}

std::list<cQelVariable*> cQelBranch::getDefinedVariablesInternal(edDirection direction,
                                                                 const cQelElement*) {
    return definedVariables(direction, liUnderObjects);
}

bool cQelBranch::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    // A failing entry does not stop the others, so after a false some entries may already use the
    // new variable. A branch without entries answers true.
    bool bAllReplaced = true;
    for (cQelElement* pEntry : liUnderObjects) {
        if (pEntry != nullptr && !pEntry->replaceVariable(pVariableOld, pVariableNew)) {
            bAllReplaced = false;
        }
    }
    return bAllReplaced;
}

unsigned int cQelBranch::enumerateVariablesForStoring(unsigned int uiLastVariableNumber) {
    unsigned int uiHighest = uiLastVariableNumber;
    for (cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr) continue;
        // Each entry starts from the same number, so variables in neighbouring entries may share
        // numbers. Starting at 5, entries answering 7 and 6 give 7.
        uiHighest = std::max(uiHighest, pEntry->enumerateVariablesForStoring(uiLastVariableNumber));
    }
    return uiHighest;
}

// Numbering and counting

unsigned int cQelBranch::getNumberOfElementUp(const cQelElement* pLastQelElement,
                                              char cType) const {
    // Counts the elements of the type that come before the given entry: this branch, the subtrees
    // of earlier entries, then the same question one level up. For an element that is no entry,
    // the full row is counted.
    unsigned int uiNumber = isOfWantedType(this, cType) ? 1 : 0;
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == pLastQelElement) break;
        if (pEntry != nullptr) uiNumber += pEntry->getNumberOfElements(cType);
    }
    if (pSuperiorElement != nullptr) {
        uiNumber += pSuperiorElement->getNumberOfElementUp(this, cType);
    }
    return uiNumber;
}

unsigned int cQelBranch::getNumberOfMovePoint() const {
    return 0;
}

unsigned int cQelBranch::getNumberOfMovePointUp(const cQelElement* pLastQelElement) const {
    unsigned int uiNumber = 0;
    // Adds up the move points of the entries before the given one, here and in each superior; the
    // branch itself adds none.
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == pLastQelElement) break;
        if (pEntry != nullptr) uiNumber += pEntry->getNumberOfMovePoints();
    }
    if (pSuperiorElement != nullptr) uiNumber += pSuperiorElement->getNumberOfMovePointUp(this);
    return uiNumber;
}

unsigned int cQelBranch::getNumberOfElements(char cType) const {
    // Answered from the cached counters without a walk, so it is right only as long as each edit
    // passes its change on.
    if (!cQelObjectCounts::isValidType(cType)) return 0;
    return objectCounts.vecCounters[cQelObjectCounts::elementTypeToIndex(cType)];
}

unsigned int cQelBranch::getNumberOfMovePoints() const {
    return objectCounts.getNumberOfMovePoints();
}

unsigned int cQelBranch::getNumberOfObjectPoints() const {
    return objectCounts.uiNumberOfObjectPoints;
}

unsigned int cQelBranch::getNumberOfObjectPointUp(const cQelElement* pQelElement) const {
    // The entry itself is 1, and each earlier entry takes one number more than the object points
    // below it. After entries with 0 and 2 object points the next entry has 1 + 1 + 3 = 5.
    unsigned int uiNumber = 1;
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == pQelElement) break;
        if (pEntry != nullptr) uiNumber += pEntry->getNumberOfObjectPoints() + 1;
    }
    if (pSuperiorElement != nullptr) uiNumber += pSuperiorElement->getNumberOfObjectPointUp(this);
    return uiNumber;
}

// Answers the object points of the enclosing objects from the outside in, each as seen from the
// start element. If the outer object is 2 and the place within it is 3, the list is 2, 5.
std::list<unsigned int> cQelBranch::elementPointToObjectPointsUp(
    const cQelElement* pQelElement, const cQelElement* pStartElement) const {
    unsigned int uiLocal = 1;
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == pQelElement) break;
        if (pEntry != nullptr) uiLocal += pEntry->getNumberOfObjectPoints() + 1;
    }
    if (this == pStartElement || pSuperiorElement == nullptr) return {uiLocal};
    std::list<unsigned int> liPoints =
        pSuperiorElement->elementPointToObjectPointsUp(this, pStartElement);
    // With nothing from above, the place within this branch is all that is known.
    if (liPoints.empty()) return {uiLocal};
    liPoints.push_back(liPoints.back() + uiLocal);
    return liPoints;
}

unsigned int cQelBranch::objectPointToElementPoint(unsigned int uiObjectPoint,
                                                   bool bAbsolute) const {
    if (uiObjectPoint == 0) return 0;
    if (bAbsolute) return getMasterRoot()->objectPointToElementPoint(uiObjectPoint, false);
    // Beyond the last object point the answer is 0, which also stands for object point 0.
    if (uiObjectPoint > getNumberOfObjectPoints()) return 0;
    // Walks both numberings side by side. In a branch of two leaves, object point 2 passes the
    // first leaf, leaving object point 1 and element point 2, and the second leaf is then answered
    // as 3.
    unsigned int uiElementPoint = 1;
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr) continue;
        if (uiObjectPoint < 2) return uiElementPoint + 1;
        const unsigned int uiBelow = pEntry->getNumberOfObjectPoints();
        // The point lies below this entry. One is taken off for the entry itself, and an inner 0
        // is passed on as a failure.
        if (uiBelow + 1 >= uiObjectPoint) {
            const unsigned int uiInner =
                pEntry->objectPointToElementPoint(uiObjectPoint - 1, false);
            return uiInner != 0 ? uiElementPoint + uiInner : 0;
        }
        uiObjectPoint -= uiBelow + 1;
        uiElementPoint += pEntry->getNumberOfElements('u');
    }
    return 0;
}

cQelObjectCounts cQelBranch::updateCounters() {
    // Recounts from the entries' counters without going deeper, so the branches below must be up
    // to date. The answer is the change against the old counters, which callers add to the
    // superiors.
    cQelObjectCounts newCounts;
    // Added in place: a counts object per entry would cost an allocation each.
    for (const cQelElement* pEntry : liUnderObjects) addEntryCounts(newCounts, pEntry);
    // A branch is contained in its own counters, which is why a subtree can be counted by its
    // topmost branch alone.
    newCounts.vecCounters[cQelObjectCounts::elementTypeToIndex(getType())] += 1;
    newCounts.evalueAllQelElements();
    // The change is worked out before the old counters are overwritten.
    cQelObjectCounts change = newCounts;
    change -= objectCounts;
    objectCounts = newCounts;
    return change;
}

cQelObjectCounts cQelBranch::evalueCountersForObject(const cQelElement* pElement) const {
    // Counts the subtree without the object point that an entry adds for itself; countsAsEntry
    // includes it.
    cQelObjectCounts counts;
    addSubtreeCounts(counts, pElement);
    counts.evalueAllQelElements();
    return counts;
}

void cQelBranch::addSubtreeCounts(cQelObjectCounts& counts, const cQelElement* pElement) {
    // Goes down a chain of limbs, adding one for each, and ends at a leaf, at a limb without
    // subobject, or at a branch, whose counters already cover all that is below. Two limbs over a
    // leaf give three single counts.
    while (pElement != nullptr) {
        if (pElement->isBranch()) {
            counts += static_cast<const cQelBranch*>(pElement)->objectCounts;
            return;
        }
        counts.vecCounters[cQelObjectCounts::elementTypeToIndex(pElement->getType())] += 1;
        if (!pElement->isLimb()) return;
        pElement = static_cast<const cQelLimb*>(pElement)->pUnderObject;
    }
}

void cQelBranch::addEntryCounts(cQelObjectCounts& counts, const cQelElement* pElement) {
    addSubtreeCounts(counts, pElement);
    // An object point stands for an entry of a branch, not for an element. A null entry counts for
    // nothing.
    if (pElement != nullptr) counts.uiNumberOfObjectPoints += 1;
}

void cQelBranch::updateAllCounters() {
    // Used when the cause of a change can't be counted any more: this branch recounts, and the
    // superiors take over the resulting difference. Limbs hold no counters and are passed by.
    const cQelObjectCounts change = updateCounters();
    for (cQelElement* pElement = pSuperiorElement; pElement != nullptr;
         pElement = pElement->getSuperiorQelElement()) {
        if (pElement->isBranch()) static_cast<cQelBranch*>(pElement)->objectCounts += change;
    }
}

void cQelBranch::updateAllCounters(const cQelObjectCounts& countsChange) {
    // Starts at this branch, unlike the form above, because the change has not been added here
    // yet. Calling it twice for one edit would count the edit twice.
    for (cQelElement* pElement = this; pElement != nullptr;
         pElement = pElement->getSuperiorQelElement()) {
        if (pElement->isBranch()) static_cast<cQelBranch*>(pElement)->objectCounts += countsChange;
    }
}

// Editing

bool cQelBranch::insertElement(cQelElement* pElement, char cType, unsigned int uiElementPoint,
                               bool bAbsolute, bool bCheckVariables) {
    if (pElement == nullptr || !cQelObjectCounts::isValidType(cType)) return false;
    const char cElementType = pElement->getType();
    // Takes single elements only: a total of 1 means there is nothing below. Whole objects go
    // through insertObjectInElement.
    if (cElementType == 'r' || cElementType == 'l' || cElementType == 'i' ||
        pElement->getNumberOfElements('u') != 1) {
        return false;
    }
    if (uiElementPoint == 0) {
        // A filled first place is addressed by its number, 2, as this branch itself is number 1.
        if (!liUnderObjects.empty() && liUnderObjects.front() != nullptr) {
            return insertElement(pElement, 'u', 2, false, bCheckVariables);
        }
        if (bCheckVariables &&
            !variablesAreDefined(pElement->getUsedVariables(ED_THIS), ED_THIS_AND_ABOVE)) {
            return false;
        }
        // An element that is this branch or lies above it would close a loop in the tree.
        if (isThisOrAbove(pElement)) return false;
        if (liUnderObjects.empty()) {
            if (!pElement->isLeaf() && cElementType != 'o' && getType() != 'l') return false;
            takeOver(pElement);
            liUnderObjects.push_back(pElement);
        } else {
            takeOver(pElement);
            // Looked up only after the takeover, which may have erased an entry of this very
            // branch and moved the places.
            tEntry itEmpty = findEntry(nullptr);
            if (itEmpty == liUnderObjects.end()) {
                liUnderObjects.push_front(pElement);
            } else {
                *itEmpty = pElement;
            }
        }
        updateAllCounters(countsAsEntry(pElement));
        return true;
    }
    if (bAbsolute) {
        return getMasterRoot()->insertElement(pElement, cType, uiElementPoint, false,
                                              bCheckVariables);
    }
    // A leaf for number 2 becomes the new first entry. No target is needed, so this also works
    // while the branch is empty.
    if (pElement->isLeaf() && cType == 'u' && uiElementPoint == 2) {
        if (getType() == 'r') return false;
        if (bCheckVariables &&
            !variablesAreDefined(pElement->getUsedVariables(ED_THIS), ED_ABOVE)) {
            return false;
        }
        takeOver(pElement);
        liUnderObjects.push_front(pElement);
        updateAllCounters(countsAsEntry(pElement));
        return true;
    }
    cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
    if (pTarget == nullptr || pTarget->getType() == 'r') return false;
    // The element directly above the target does the work, so the request goes there as a number
    // relative to it with type 'u'. Even when that is this branch, the second call finds an entry
    // and type 'u' and does not come back here.
    if (cType != 'u' || !isEntry(pTarget)) {
        cQelElement* pSuperior = pTarget->getSuperiorQelElement();
        if (pSuperior == nullptr) return false;
        return pSuperior->insertElement(pElement, 'u', getRelativeElementPoint(pSuperior, pTarget),
                                        false, bCheckVariables);
    }
    return insertElementAtEntry(pElement, pTarget, bCheckVariables);
}

bool cQelBranch::insertElementAtEntry(cQelElement* pElement, cQelElement* pTarget,
                                      bool bCheckVariables) {
    if (pElement == pTarget || isThisOrAbove(pElement)) return false;
    if (bCheckVariables) {
        // A leaf becomes a neighbour of the target, so its variables are looked up from this
        // branch; any other element takes the target's place and is judged from there.
        const cQelElement* pFrom = pElement->isLeaf() ? this : pTarget;
        if (!pFrom->variablesAreDefined(pElement->getUsedVariables(ED_THIS), ED_ABOVE)) {
            return false;
        }
    }
    if (pElement->isLeaf()) {
        // A leaf holds nothing, so it is put in front of the target and the target keeps its
        // superior.
        takeOver(pElement);
        liUnderObjects.insert(findEntry(pTarget), pElement);
        updateAllCounters(countsAsEntry(pElement));
        return true;
    }
    // Detached before the target is looked up, since the element may leave this same row and shift
    // the target's place.
    detachFromSuperior(pElement);
    const tEntry itTarget = findEntry(pTarget);
    if (itTarget == liUnderObjects.end()) return false;
    // Held by its index across the insertion into the element.
    const std::ptrdiff_t iTarget = itTarget - liUnderObjects.begin();
    const cQelObjectCounts countsBefore = countsAsEntry(pTarget);
    // The target leaves the entry while the element takes it over.
    *itTarget = nullptr;
    // With the link cut as well, the takeover below can't reach back into this branch, erase the
    // place or take the counts off early.
    setSuperiorLink(pTarget, nullptr);
    // The element takes the target as its subobject. If it refuses, the target returns to its old
    // place and the counters above stay as they were.
    if (!pElement->insertObjectInElement(pTarget, 'u', 0, true, false)) {
        liUnderObjects.begin()[iTarget] = pTarget;
        setSuperiorLink(pTarget, this);
        return false;
    }
    liUnderObjects.begin()[iTarget] = pElement;
    setSuperiorLink(pElement, this);
    // Only the difference goes up, as the target was counted before. A limb put over it adds one
    // element and no object point; a branch adds one of each.
    cQelObjectCounts change = countsAsEntry(pElement);
    change -= countsBefore;
    updateAllCounters(change);
    return true;
}

bool cQelBranch::insertObjectInElement(cQelElement* pObject, char cType,
                                       unsigned int uiElementPoint, bool bBefore, bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r' || !cQelObjectCounts::isValidType(cType)) {
        return false;
    }
    if (uiElementPoint == 0) {
        if (!liUnderObjects.empty()) {
            tEntry itPlace = liUnderObjects.begin();
            // The free place may be the second one when the object is to go behind; a branch of
            // type 'r' looks only at its first.
            if (getType() != 'r' && !bBefore && liUnderObjects.size() > 1) ++itPlace;
            if (*itPlace != nullptr) {
                return insertObjectInElement(pObject, 'u', 2, bBefore, false);
            }
        }
        if (isThisOrAbove(pObject)) return false;
        takeOver(pObject);
        // Taking the object over may have removed an entry of this branch.
        if (liUnderObjects.empty()) {
            liUnderObjects.push_back(pObject);
        } else {
            tEntry itPlace = liUnderObjects.begin();
            // The place is chosen anew, because iterators from before the takeover may no longer
            // be valid. If it is filled by now, the object goes beside it.
            if (getType() != 'r' && !bBefore && liUnderObjects.size() > 1) ++itPlace;
            if (*itPlace == nullptr) {
                *itPlace = pObject;
            } else {
                liUnderObjects.insert(bBefore ? itPlace : std::next(itPlace), pObject);
            }
        }
        updateAllCounters(countsAsEntry(pObject));
        return true;
    }
    if (bAbsolute) {
        return getMasterRoot()->insertObjectInElement(pObject, cType, uiElementPoint, bBefore,
                                                      false);
    }
    cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
    if (pTarget == nullptr || pTarget->getType() == 'r') return false;
    if (cType != 'u' || !isEntry(pTarget)) {
        cQelElement* pSuperior = pTarget->getSuperiorQelElement();
        if (pSuperior == nullptr) return false;
        return pSuperior->insertObjectInElement(
            pObject, 'u', getRelativeElementPoint(pSuperior, pTarget), bBefore, false);
    }
    // A branch of type 'r' takes no second object beside the one it holds.
    if (getType() == 'r' || pObject == pTarget || isThisOrAbove(pObject)) return false;
    takeOver(pObject);
    // Searched after the takeover for the same reason. For entries A and B with target A, the
    // object goes to the front with bBefore and between A and B without.
    tEntry itTarget = findEntry(pTarget);
    if (itTarget == liUnderObjects.end()) {
        liUnderObjects.push_back(pObject);
    } else {
        liUnderObjects.insert(bBefore ? itTarget : std::next(itTarget), pObject);
    }
    updateAllCounters(countsAsEntry(pObject));
    return true;
}

bool cQelBranch::overwriteObjectWithObject(cQelElement* pObject, char cType,
                                           unsigned int uiElementPoint, bool bDeleteOld,
                                           bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r' || !cQelObjectCounts::isValidType(cType)) {
        return false;
    }
    if (uiElementPoint == 0) {
        // Number 0 means the first place. An empty row has nothing to overwrite; an empty place is
        // simply filled.
        if (liUnderObjects.empty()) return false;
        if (liUnderObjects.front() != nullptr) {
            return overwriteObjectWithObject(pObject, 'u', 2, bDeleteOld, false);
        }
        if (isThisOrAbove(pObject)) return false;
        takeOver(pObject);
        tEntry itEmpty = findEntry(nullptr);
        if (itEmpty == liUnderObjects.end()) {
            liUnderObjects.push_front(pObject);
        } else {
            *itEmpty = pObject;
        }
        updateAllCounters(countsAsEntry(pObject));
        return true;
    }
    if (bAbsolute) {
        return getMasterRoot()->overwriteObjectWithObject(pObject, cType, uiElementPoint,
                                                          bDeleteOld, false);
    }
    cQelElement* pTarget = getQelElement(cType, uiElementPoint, false);
    if (pTarget == nullptr || pTarget->getType() == 'r') return false;
    if (cType != 'u' || !isEntry(pTarget)) {
        cQelElement* pSuperior = pTarget->getSuperiorQelElement();
        if (pSuperior == nullptr) return false;
        return pSuperior->overwriteObjectWithObject(
            pObject, 'u', getRelativeElementPoint(pSuperior, pTarget), bDeleteOld, false);
    }
    if (pObject == pTarget || isThisOrAbove(pObject)) return false;
    detachFromSuperior(pObject);
    tEntry itTarget = findEntry(pTarget);
    if (itTarget == liUnderObjects.end()) return false;
    // Both objects are counted while they are still whole, and the superiors get one combined
    // change.
    cQelObjectCounts change = countsAsEntry(pObject);
    change -= countsAsEntry(pTarget);
    *itTarget = pObject;
    setSuperiorLink(pObject, this);
    // The old object is unlinked before it may be deleted, or its deleteObject would detach it
    // from this branch again. Without bDeleteOld it lives on without superior and is the caller's
    // to keep.
    setSuperiorLink(pTarget, nullptr);
    updateAllCounters(change);
    if (bDeleteOld) pTarget->deleteObject();
    return true;
}

bool cQelBranch::removeObject(unsigned int uiObjectPoint, bool bDeleteOld, bool bAbsolute) {
    if (uiObjectPoint == 0) return false;
    if (bAbsolute) return getMasterRoot()->removeObject(uiObjectPoint, bDeleteOld, false);
    // The number names an object, while the lookup needs an element number; 0 means there is no
    // such object.
    const unsigned int uiElementPoint = objectPointToElementPoint(uiObjectPoint, false);
    if (uiElementPoint == 0) return false;
    cQelElement* pRemoved = getQelElement(uiElementPoint, false);
    if (pRemoved == nullptr) return false;
    cQelElement* pHolder = pRemoved->getSuperiorQelElement();
    // Objects can be taken only out of holders of type 'l' and 'o'. In others the place itself
    // would be lost.
    if (pHolder == nullptr || !pHolder->isBranch() ||
        (pHolder->getType() != 'l' && pHolder->getType() != 'o')) {
        return false;
    }
    cQelBranch* pBranch = static_cast<cQelBranch*>(pHolder);
    const tEntry itRemoved = pBranch->findEntry(pRemoved);
    if (itRemoved == pBranch->liUnderObjects.end()) return false;

    pBranch->liUnderObjects.erase(itRemoved);
    // Unlinked before deletion, so that deleting the object does not search the holder for it.
    setSuperiorLink(pRemoved, nullptr);
    if (bDeleteOld) pRemoved->deleteObject();

    cQelElement* pChanged = pHolder;
    cQelElement* pGrand = pHolder->getSuperiorQelElement();
    if (pHolder->getType() == 'l' && pBranch->liUnderObjects.size() == 1 && pGrand != nullptr) {
        // The list gives way to its remaining subobject.
        cQelElement* pRemaining = pBranch->liUnderObjects.front();
        // Emptied first, because deleting the holder also deletes all entries it still has, and
        // the remaining one must live.
        pBranch->liUnderObjects.clear();
        if (pGrand->isBranch()) {
            cQelBranch* pGrandBranch = static_cast<cQelBranch*>(pGrand);
            const tEntry itHolder = pGrandBranch->findEntry(pHolder);
            if (itHolder != pGrandBranch->liUnderObjects.end()) *itHolder = pRemaining;
        } else if (pGrand->isLimb()) {
            static_cast<cQelLimb*>(pGrand)->pUnderObject = pRemaining;
        }
        if (pRemaining != nullptr) setSuperiorLink(pRemaining, pGrand);
        // The holder's place already belongs to the remaining subobject, so the holder must not
        // detach itself from there when it is deleted.
        setSuperiorLink(pHolder, nullptr);
        // The holder may be this branch: no member is used after this.
        pHolder->deleteObject();
        pChanged = pGrand;
    }
    // The notice goes to the lowest element still standing: the holder, or its superior when the
    // list has given way. No difference in counts is passed up on this path.
    if (pChanged->isBranch()) static_cast<cQelBranch*>(pChanged)->entriesChanged();
    pChanged->updateAllValues();
    return true;
}

bool cQelBranch::hasUnderAllObjects() const {
    // True only if no place is empty here or further down; a branch without entries answers true
    // for itself.
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr || !pEntry->hasUnderAllObjects()) return false;
    }
    return true;
}

bool cQelBranch::isRemovableElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                    bool bCheckVariables) const {
    if (!cQelObjectCounts::isValidType(cType)) return false;
    if (!cQelElement::isRemovableElement(cType, uiElementPoint, bAbsolute, bCheckVariables)) {
        return false;
    }
    // For other numbers the base class has already given the whole answer; the rules below concern
    // this branch itself.
    if (uiElementPoint != 0) return true;
    if (getType() == 'r') return false;
    const auto uiFilled = static_cast<std::size_t>(
        std::count_if(liUnderObjects.begin(), liUnderObjects.end(),
                      [](const cQelElement* pEntry) { return pEntry != nullptr; }));
    // A single filled entry can move into the branch's place, as cutElement does. Several can't
    // share one place.
    if (uiFilled == 1) return true;
    if (uiFilled > 1) return false;
    // Without filled entries the branch leaves its superior altogether. A superior of type 'l'
    // allows this only with more than two entries, so that at least two remain.
    if (pSuperiorElement == nullptr) return false;
    if (pSuperiorElement->getType() == 'o') return true;
    return pSuperiorElement->getType() == 'l' && pSuperiorElement->isBranch() &&
           static_cast<const cQelBranch*>(pSuperiorElement)->liUnderObjects.size() > 2;
}

cQelElement* cQelBranch::cutElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                                    bool bCheckVariables) {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    cQelElement* pCut = getQelElement(cType, uiElementPoint, bAbsolute);
    // The element itself is asked whether it can go, hence number 0. One without superior has no
    // place to be cut from.
    if (pCut == nullptr || pCut->getSuperiorQelElement() == nullptr ||
        !pCut->isRemovableElement('u', 0, false, bCheckVariables)) {
        return nullptr;
    }
    if (!isEntry(pCut)) {
        cQelElement* pSuperior = pCut->getSuperiorQelElement();
        return pSuperior->cutElement('u', getRelativeElementPoint(pSuperior, pCut), false,
                                     bCheckVariables);
    }
    const tEntry itCut = findEntry(pCut);
    unsigned int uiLostObjectPoints = 1;
    // A total of 1 means nothing is below, so the entry disappears together with its object point.
    if (pCut->getNumberOfElements('u') == 1) {
        liUnderObjects.erase(itCut);
        pCut->cutConnectionsTo(this);
    } else {
        // Its subobject (a limb's, or a branch's only one) takes its place.
        cQelElement* pNext = pCut->getNextQelElement();
        // A branch gives up the object point of the subobject that moves up; a limb had none of
        // its own, so only the element count drops.
        uiLostObjectPoints = pCut->isBranch() ? 1 : 0;
        *itCut = pNext;
        // The link upwards is cut first. Taking the subobject off a branch passes counts up its
        // superiors, and these must no longer include this branch, which gets its change below.
        pCut->cutConnectionsTo(this);
        pCut->cutConnectionsTo(pNext);
        // Linked last, since the cut element counts its subobject off only while that still names
        // it as superior.
        setSuperiorLink(pNext, this);
    }
    cQelObjectCounts change;
    change -= oneElement(pCut->getType(), uiLostObjectPoints);
    updateAllCounters(change);
    // The caller receives the element without superior and without the subobject that replaced it.
    return pCut;
}

void cQelBranch::deleteObject() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
    // Each entry leaves the row and loses its link before it is deleted, so its own detaching
    // finds no superior and the row is not changed during the loop.
    while (!liUnderObjects.empty()) {
        cQelElement* pEntry = liUnderObjects.back();
        liUnderObjects.pop_back();
        if (pEntry != nullptr) {
            setSuperiorLink(pEntry, nullptr);
            pEntry->deleteObject();
        }
    }
    // Works only for elements created with new, and no member may be touched after the call.
    delete this;
}

int cQelBranch::moveLimbElement(char cType, unsigned int uiElementPoint, int iHowfar,
                                bool bAbsolute) {
    if (!cQelObjectCounts::isValidType(cType)) return 0;
    return moveLimbElementFrom(cType, uiElementPoint, iHowfar, bAbsolute);
}

bool cQelBranch::isBranch() const {
    return true;
}

void cQelBranch::cutConnectionsTo(const cQelElement* pQelElement) {
    // An entry that still names this branch is whole and its counts come
    // off; one being destroyed can no longer tell them, and the branch
    // recounts.
    const bool bWhole = pQelElement != nullptr && pQelElement->getSuperiorQelElement() == this;
    // Called after bWhole has been taken, because it may clear the very link that bWhole tests.
    cQelElement::cutConnectionsTo(pQelElement);
    if (pQelElement == nullptr) return;
    const tEntry itEntry = findHeldEntry(pQelElement);
    if (itEntry == liUnderObjects.end()) return;
    // The pointer serves only to find the entry here. The recount runs over the entries left, so
    // nothing is asked of the element going away.
    if (!bWhole) {
        liUnderObjects.erase(itEntry);
        updateAllCounters();
        return;
    }
    cQelObjectCounts change;
    change -= countsAsEntry(pQelElement);
    liUnderObjects.erase(itEntry);
    updateAllCounters(change);
}

// Collection

std::list<cQelElement*> cQelBranch::getAllQelElementsFromPosition(char cTypeToFind,
                                                                  edDirection direction,
                                                                  unsigned long long ulMax) {
    if (!cQelObjectCounts::isValidType(cTypeToFind)) return {};
    if (direction == ED_ABOVE || direction == ED_THIS_AND_ABOVE) {
        return collectAbove(cTypeToFind, ulMax);
    }
    if (!coversBelow(direction)) return {};
    const unsigned long long ulEntries = liUnderObjects.size();
    // Group 0 is kept for finds from above, group n for the n-th entry, counting empty places too.
    std::vector<std::list<cQelElement*>> vecGroups(ulEntries + 1);
    unsigned long long ulRest = ulMax;
    if (ulEntries != 0) {
        const unsigned long long ulShare =
            shareOf(ulMax, direction == ED_ALL ? ulEntries + 1 : ulEntries);
        std::size_t uiGroup = 0;
        for (cQelElement* pEntry : liUnderObjects) {
            ++uiGroup;
            if (pEntry == nullptr) continue;
            std::list<cQelElement*>& liGroup = vecGroups[uiGroup];
            const bool bMatches = isOfWantedType(pEntry, cTypeToFind);
            bool bSearch = true;
            if (bMatches && ulRest != 0) {
                // The entry itself costs one find. If that was the last one, the search below is
                // skipped, because a passed limit of 0 would mean no limit.
                --ulRest;
                bSearch = ulRest != 0;
            }
            if (bSearch)
                liGroup = pEntry->getAllQelElementsFromPosition(cTypeToFind, ED_BELOW, ulRest);
            if (ulMax != 0) {
                // A group that took its share or more costs one less than the
                // share: the rest stays open to the entries after it.
                const unsigned long long ulTaken =
                    liGroup.size() < ulShare ? liGroup.size() : ulShare - 1;
                // With a limit of 10 and 4 entries the share is 3. A group of 1 leaves 9, and a
                // following group of 8 is charged only 2 and leaves 7. The share is the lower
                // bound, so a limit never sinks to 0.
                ulRest = std::max(ulRest > ulTaken ? ulRest - ulTaken : 0, ulShare);
            }
            // Added after the group was charged, as its cost was taken off before the search; in
            // front it keeps the depth first order.
            if (bMatches) liGroup.push_front(pEntry);
        }
    }
    // The elements above are searched last, with what the entries left over.
    if (direction == ED_ALL) vecGroups[0] = collectAbove(cTypeToFind, ulRest);
    if (ulMax == 0) {
        std::list<cQelElement*> liFound;
        for (std::list<cQelElement*>& liGroup : vecGroups) liFound.splice(liFound.end(), liGroup);
        return liFound;
    }
    return shareFairly(vecGroups, ulMax);
}

unsigned long long cQelBranch::shareOf(unsigned long long ulMax, unsigned long long ulParts) {
    // Rounds down and adds one, so 10 for 4 parts gives 3 and 8 for 4 also gives 3. The largest
    // number is left alone, as adding one would wrap it to 0. The number of parts must not be 0.
    const unsigned long long ulShare = ulMax / ulParts;
    return ulShare == ULLONG_MAX ? ulShare : ulShare + 1;
}

std::list<cQelElement*> cQelBranch::shareFairly(std::vector<std::list<cQelElement*>>& vecGroups,
                                                unsigned long long ulMax) {
    typedef std::pair<std::size_t, std::size_t> tGroupSize;
    std::vector<tGroupSize> vecPairs;
    for (std::size_t i = 0; i < vecGroups.size(); ++i) {
        if (!vecGroups[i].empty()) vecPairs.emplace_back(i, vecGroups[i].size());
    }
    // Small groups come first, so that what they leave of their share goes to the larger ones.
    // Equal sizes keep the order of the groups.
    std::stable_sort(vecPairs.begin(), vecPairs.end(),
                     [](const tGroupSize& first, const tGroupSize& second) {
                         return first.second < second.second;
                     });
    std::list<cQelElement*> liResult;
    unsigned long long ulLeft = vecPairs.size();
    if (ulLeft == 0) return liResult;
    // For a limit of 10 and groups of 1, 8 and 9 the share is 4: the first gives 1. The share then
    // becomes 9 / 2 + 1 = 5, the second gives 5, and the third fills the room of 4.
    unsigned long long ulShare = shareOf(ulMax, ulLeft);
    for (const tGroupSize& pair : vecPairs) {
        std::list<cQelElement*>& liGroup = vecGroups[pair.first];
        const unsigned long long ulRoom = ulMax - liResult.size();
        if (liGroup.size() < ulShare && liGroup.size() < ulRoom) {
            // Groups taken whole go to the front and parts of groups to the end, so the result
            // does not follow the order of the entries.
            liResult.splice(liResult.begin(), liGroup);
        } else {
            moveFront(liGroup, std::min(ulShare, ulRoom), liResult);
        }
        // Stopping here also keeps the room from wrapping below zero in the next round.
        if (liResult.size() >= ulMax) break;
        --ulLeft;
        if (ulLeft == 0) break;
        ulShare = shareOf(ulMax - liResult.size(), ulLeft);
    }
    // One at a time from each group still holding elements; an emptied
    // group leaves the cycle.
    std::list<std::list<cQelElement*>*> liCycle;
    for (const tGroupSize& pair : vecPairs) {
        if (!vecGroups[pair.first].empty()) liCycle.push_back(&vecGroups[pair.first]);
    }
    while (liResult.size() < ulMax && !liCycle.empty()) {
        for (auto it = liCycle.begin(); it != liCycle.end() && liResult.size() < ulMax;) {
            moveFront(**it, 1, liResult);
            it = (*it)->empty() ? liCycle.erase(it) : std::next(it);
        }
    }
    return liResult;
}

void cQelBranch::moveFront(std::list<cQelElement*>& liFrom, unsigned long long ulCount,
                           std::list<cQelElement*>& liTo) {
    // The nodes are moved, not copied, and asking for more than there is moves the whole list,
    // which also keeps the advance below within the list.
    if (ulCount >= liFrom.size()) {
        liTo.splice(liTo.end(), liFrom);
        return;
    }
    auto itEnd = liFrom.begin();
    std::advance(itEnd, static_cast<std::ptrdiff_t>(ulCount));
    liTo.splice(liTo.end(), liFrom, liFrom.begin(), itEnd);
}

// Comparison

bool cQelBranch::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                               tMapElements& mapEqualDefinedVariables,
                               bool bCheckExternalObjects) const {
    if (getType() != ofQelElement.getType() || !ofQelElement.isBranch()) return false;
    const cQelBranch& other = static_cast<const cQelBranch&>(ofQelElement);
    // Equal lengths are settled first, because the loop steps through the other row without
    // testing for its end.
    if (liUnderObjects.size() != other.liUnderObjects.size()) return false;
    auto itOther = other.liUnderObjects.begin();
    for (const cQelElement* pEntry : liUnderObjects) {
        const cQelElement* pOther = *itOther++;
        // An empty place equals only an empty place. Order matters, and the maps go from entry to
        // entry, so variables matched earlier stay matched.
        if (pEntry == nullptr || pOther == nullptr) {
            if (pEntry != pOther) return false;
            continue;
        }
        if (!pEntry->equalInternal(*pOther, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects)) {
            return false;
        }
    }
    return true;
}

// Helpers

cQelBranch::tEntry cQelBranch::findEntry(const cQelElement* pElement) {
    // Null may be searched for too and gives the first empty place.
    return std::find(liUnderObjects.begin(), liUnderObjects.end(), pElement);
}

cQelBranch::tConstEntry cQelBranch::findEntry(const cQelElement* pElement) const {
    return std::find(liUnderObjects.begin(), liUnderObjects.end(), pElement);
}

std::vector<cQelElement*> cQelBranch::newSubobjects(const std::list<cQelElement*>& liElements,
                                                    bool& bThisOrAbove) const {
    if (liElements.size() <= uiFewSubobjects) {
        std::array<cQelElement*, uiFewSubobjects> aChosen;
        const std::size_t uiChosen =
            chooseFewNewSubobjects(liElements, aChosen.data(), bThisOrAbove);
        return std::vector<cQelElement*>(aChosen.begin(), aChosen.begin() + uiChosen);
    }
    // Sorted copies instead of hash sets: a hash set took a block for each.
    std::vector<const cQelElement*> vecChain;
    for (const cQelElement* pChain = this; pChain != nullptr;
         pChain = pChain->getSuperiorQelElement()) {
        vecChain.push_back(pChain);
    }
    // std::less orders unrelated pointers reliably, which the plain comparison does not promise.
    const std::less<const cQelElement*> lower;
    std::sort(vecChain.begin(), vecChain.end(), lower);
    std::vector<cQelElement*> vecNew;
    vecNew.reserve(liElements.size());
    bThisOrAbove = false;
    for (cQelElement* pElement : liElements) {
        if (pElement == nullptr) continue;
        if (std::binary_search(vecChain.begin(), vecChain.end(), pElement, lower)) {
            bThisOrAbove = true;
        } else {
            vecNew.push_back(pElement);
        }
    }
    // Sorting a copy only shows whether something is named twice; vecNew keeps the given order.
    // The set is built just for that case, where A, B, A becomes A, B.
    std::vector<cQelElement*> vecSorted(vecNew);
    std::sort(vecSorted.begin(), vecSorted.end(), lower);
    if (std::adjacent_find(vecSorted.begin(), vecSorted.end()) == vecSorted.end()) return vecNew;
    // An element named twice is taken where it comes first.
    std::unordered_set<const cQelElement*> setTaken;
    std::vector<cQelElement*> vecOnce;
    for (cQelElement* pElement : vecNew) {
        if (setTaken.insert(pElement).second) vecOnce.push_back(pElement);
    }
    return vecOnce;
}

std::size_t cQelBranch::chooseFewNewSubobjects(const std::list<cQelElement*>& liElements,
                                               cQelElement** pChosen, bool& bThisOrAbove) const {
    // A few subobjects, as a rule: each is looked for in the chain above and
    // among those chosen, without sorted copies.
    std::size_t uiChosen = 0;
    // The caller provides room for as many pointers as the list has elements. Null, repeated and
    // higher elements are dropped, so fewer may be filled.
    bThisOrAbove = false;
    for (cQelElement* pElement : liElements) {
        if (pElement == nullptr) continue;
        if (isThisOrAbove(pElement)) {
            bThisOrAbove = true;
        } else if (std::find(pChosen, pChosen + uiChosen, pElement) == pChosen + uiChosen) {
            pChosen[uiChosen++] = pElement;
        }
    }
    return uiChosen;
}

cQelBranch::tEntry cQelBranch::findHeldEntry(const cQelElement* pElement) {
    // Looks from both ends at once, so entries leaving from the front or the back are found
    // quickly. Of A, B, C it tests A, C, then B, and ends when both meet.
    tEntry itFront = liUnderObjects.begin();
    tEntry itBack = liUnderObjects.end();
    while (itFront != itBack) {
        if (*itFront == pElement) return itFront;
        if (--itBack == itFront) break;
        if (*itBack == pElement) return itBack;
        ++itFront;
    }
    return liUnderObjects.end();
}

bool cQelBranch::isEntry(const cQelElement* pElement) const {
    // Null is ruled out first, as findEntry would take an empty place for it.
    return pElement != nullptr && findEntry(pElement) != liUnderObjects.end();
}

cQelObjectCounts cQelBranch::countsAsEntry(const cQelElement* pElement) const {
    cQelObjectCounts counts;
    addEntryCounts(counts, pElement);
    // The total over all types is formed last, once the single types have been added.
    counts.evalueAllQelElements();
    return counts;
}

void cQelBranch::takeOver(cQelElement* pElement) {
    // In the opposite order the element would already name this branch and be detached from it.
    // The caller still has to list the element and pass on its counts.
    detachFromSuperior(pElement);
    setSuperiorLink(pElement, this);
}

void cQelBranch::entriesChanged() {}

const cQelElement* cQelBranch::findObjectPoint(unsigned int& uiObjectPoint) const {
    // The number must be at least 1 and is changed on the way: with entries owning 1 and 3 object
    // points, number 3 gives the second entry and 1 left below it. A 0 left over means the entry
    // itself.
    for (const cQelElement* pEntry : liUnderObjects) {
        if (pEntry == nullptr) continue;
        const unsigned int uiOwned = pEntry->getNumberOfObjectPoints() + 1;
        if (uiObjectPoint <= uiOwned) {
            uiObjectPoint -= 1;
            return pEntry;
        }
        uiObjectPoint -= uiOwned;
    }
    return nullptr;
}

cQelObjectCounts cQelBranch::oneElement(char cType, unsigned int uiObjectPoints) {
    // The count for a single element without its subtree, with the object points given by the
    // caller, since they depend on what becomes of its place.
    cQelObjectCounts counts;
    counts.vecCounters[cQelObjectCounts::elementTypeToIndex(cType)] += 1;
    counts.evalueAllQelElements();
    counts.uiNumberOfObjectPoints = uiObjectPoints;
    return counts;
}

}  // namespace qel
