/*
 * A condition chooses which of two sub-elements is evaluated. The condition is an owned clone or a
 * freshly read object; the cases are entries of the branch's list liUnderObjects, with the true
 * case in front and the false case at the back, and pTrueCase and pFalseCase point to them. A
 * single entry does not show its role by its place, so the pointers have to tell it. Edits must
 * keep list, pointers, superior links and counters in step, which is why they link the object and
 * enter it before they update the counters.
 */
#include "kinds/cIf.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>

#include "elements/cDefinedVariablesScope.h"
#include "elements/iEvaluePosition.h"
#include "elements/iEvalueQelElement.h"
#include "kinds/cCondition.h"
#include "kinds/cConditionFalse.h"
#include "kinds/cExpressionDomains.h"
#include "values/cReadBits.h"
#include "values/nBitStream.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// storeBit writes this code in uiCodeBits bits; 12 is 1100 in binary and so just fits the 4 bits,
// which hold 0 to 15.
constexpr unsigned int uiCodeIf = 12;
constexpr unsigned char uiCodeBits = 4;

bool isRequested(const std::list<char>& liCType, char cType) {
    return std::find(liCType.begin(), liCType.end(), cType) != liCType.end();
}

}  // namespace

// The condition is cloned, so the caller keeps its own, while the given cases themselves become
// entries. Each role is found by comparing with pInTrueCase, so a case that comes alone still gets
// the right pointer.
cIf::cIf(const cCondition& inCondition, cQelElement* pInTrueCase, cQelElement* pInFalseCase,
         cQelElement* pInSuperiorElement)
    : cQelBranch(),
      pCondition(inCondition.clone(nullptr, this)),
      pTrueCase(nullptr),
      pFalseCase(nullptr) {
    bool bThisOrAbove = false;
    for (cQelElement* pCase : newSubobjects({pInTrueCase, pInFalseCase}, bThisOrAbove)) {
        takeOver(pCase);
        liUnderObjects.push_back(pCase);
        (pCase == pInTrueCase ? pTrueCase : pFalseCase) = pCase;
    }
    // The counters are complete before the superior gets to know this element.
    updateAllCounters();
    enterIntoSuperior(pInSuperiorElement);
}

// Copies the element with its condition but without its cases; copyInternal adds those. A missing
// condition becomes a cConditionFalse, so a copy has a condition even where the source has none.
cIf::cIf(const cIf& ifElement)
    : cQelBranch(ifElement),
      pCondition(ifElement.pCondition != nullptr ? ifElement.pCondition->clone(nullptr, this)
                                                 : new cConditionFalse(nullptr, this)),
      pTrueCase(nullptr),
      pFalseCase(nullptr) {
    updateCounters();
}

cIf::cIf(cReadBits& iBitStream, int& outStatus, std::list<cQelVariable*>& liDefinedVariables,
         const cDomains& validDomains, cRoot* pNextRoot)
    : cQelBranch(), pCondition(nullptr), pTrueCase(nullptr), pFalseCase(nullptr) {
    restoreBitParts(iBitStream, outStatus, liDefinedVariables, validDomains, pNextRoot);
    // Runs also when the reading stopped halfway, so that the counters fit the entries that were
    // read.
    updateCounters();
}

cIf::cIf(const TiXmlElement* pXmlElement, int& outStatus,
         std::list<cQelVariable*>& liDefinedVariables)
    : cQelBranch(), pCondition(nullptr), pTrueCase(nullptr), pFalseCase(nullptr) {
    restoreXmlParts(pXmlElement, outStatus, liDefinedVariables);
    updateCounters();
}

cIf::~cIf() {
    // Unlinked while whole, so that the superior takes off just its counts.
    detachFromSuperior(this);
    delete pCondition;
}

char cIf::getType() const {
    return 'i';
}

bool cIf::isValidQelElement() const {
    return pCondition != nullptr && pCondition->isValid() && hasUnderAllObjects() &&
           cQelBranch::isValidQelElement();
}

bool cIf::hasUnderAllObjects() const {
    // An entry can be null, so two entries alone do not prove that there are two cases.
    return liUnderObjects.size() == 2 && pTrueCase != nullptr && pFalseCase != nullptr &&
           cQelBranch::hasUnderAllObjects();
}

// Evaluation

cQelElement* cIf::chosenCase() const {
    // Null comes back without a condition and also when the chosen case is missing, so the callers
    // test the result.
    if (pCondition == nullptr) return nullptr;
    return pCondition->getValue() ? pTrueCase : pFalseCase;
}

bool cIf::evalueObject(iEvaluePosition& evaluePosition, unsigned int uiObjectPoint,
                       std::list<cVectorProperty>& liVecProperties) const {
    if (uiObjectPoint != 0) {
        // A part below: the condition is not asked.
        const cQelElement* pEntry = findObjectPoint(uiObjectPoint);
        return pEntry != nullptr &&
               pEntry->evalueObject(evaluePosition, uiObjectPoint, liVecProperties);
    }
    // Point 0 is this element itself. The condition is asked anew on each call, and the other case
    // is not touched.
    const cQelElement* pCase = chosenCase();
    return pCase != nullptr && pCase->evalueObject(evaluePosition, 0, liVecProperties);
}

bool cIf::evalueObject(iEvalueQelElement& evalueQelElement, unsigned int uiObjectPoint,
                       std::list<cVectorProperty>& liVecProperties,
                       const std::list<char>& liCType) {
    // Asked before the point is looked at: when the list holds 'i', the whole element goes to
    // evalueQelElement, and neither the condition nor a case is consulted here.
    if (isRequested(liCType, getType())) {
        return evalueQelElement.evalueElement(*this, liVecProperties);
    }
    if (uiObjectPoint != 0) {
        // The cast takes off the const of this lookup; the list itself holds the entries as
        // changeable elements.
        cQelElement* pEntry = const_cast<cQelElement*>(findObjectPoint(uiObjectPoint));
        return pEntry != nullptr &&
               pEntry->evalueObject(evalueQelElement, uiObjectPoint, liVecProperties, liCType);
    }
    cQelElement* pCase = chosenCase();
    return pCase != nullptr && pCase->evalueObject(evalueQelElement, 0, liVecProperties, liCType);
}

// Adds the time of the condition and of the case chosen now, cut off at ulMaxTime, where 0 stands
// for no limit. With a limit of 10 and a condition of 4, the case is asked with the limit 6; if it
// still answers 9, the sum 13 is cut to 10.
unsigned long long cIf::getTimeNeed(unsigned long long ulMaxTime) const {
    if (ulMaxTime == 1) return 1;
    if (pCondition == nullptr) return 0;
    const unsigned long long ulOwn = pCondition->getTimeNeed(ulMaxTime);
    // Besides saving the call, this keeps the rest ulMaxTime - ulOwn above 0. A rest of 0 would be
    // taken by the case as no limit, and a larger ulOwn would wrap around.
    if (ulMaxTime != 0 && ulOwn >= ulMaxTime) return ulMaxTime;
    const cQelElement* pCase = chosenCase();
    if (pCase == nullptr) return ulOwn;
    // The unlimited case is kept apart, because subtracting ulOwn from 0 would wrap around.
    if (ulMaxTime == 0) return ulOwn + pCase->getTimeNeed(0);
    return std::min(ulOwn + pCase->getTimeNeed(ulMaxTime - ulOwn), ulMaxTime);
}

// Sums the parts that storeBit writes: code, condition and both cases. A missing part adds
// nothing, although storeBit refuses such an element.
unsigned long long cIf::getCompressedSize() const {
    unsigned long long ulBits = uiCodeBits;
    if (pCondition != nullptr) ulBits += pCondition->getCompressedSize();
    if (pTrueCase != nullptr) ulBits += pTrueCase->getCompressedSize();
    if (pFalseCase != nullptr) ulBits += pFalseCase->getCompressedSize();
    return ulBits;
}

// Variables

bool cIf::isUsedVariable(const cQelVariable* pVariable, edDirection direction) const {
    // The condition belongs to this element itself, so it counts only when the direction includes
    // it. The cases are left to the branch.
    if (coversThis(direction) && pCondition != nullptr && pCondition->isUsedVariable(pVariable)) {
        return true;
    }
    return cQelBranch::isUsedVariable(pVariable, direction);
}

std::set<cQelVariable*> cIf::getUsedVariables(edDirection direction) {
    std::set<cQelVariable*> setVariables;
    if (coversThis(direction) && pCondition != nullptr) {
        setVariables = pCondition->getUsedVariables();
    }
    const std::set<cQelVariable*> setBranch = cQelBranch::getUsedVariables(direction);
    // Being a set, the result holds a variable once even if both the condition and a case use it.
    setVariables.insert(setBranch.begin(), setBranch.end());
    return setVariables;
}

bool cIf::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    // The condition goes first, and when it refuses, the cases are not touched.
    if (pCondition != nullptr && !pCondition->replaceVariable(pVariableOld, pVariableNew)) {
        return false;
    }
    return cQelBranch::replaceVariable(pVariableOld, pVariableNew);
}

// Condition and cases

cCondition* cIf::getCondition() {
    return pCondition;
}

const cCondition* cIf::getCondition() const {
    return pCondition;
}

bool cIf::setCondition(const cCondition& inCondition) {
    // Cloned before the old condition is deleted, so the argument may be the present condition or
    // a part of it.
    cCondition* pNew = inCondition.clone(nullptr, this);
    delete pCondition;
    pCondition = pNew;
    return true;
}

cQelElement* cIf::getTrueCase() {
    return pTrueCase;
}

cQelElement* cIf::getFalseCase() {
    return pFalseCase;
}

bool cIf::setTrueCase(cQelElement* pElement, bool bDeleteOld) {
    return setCase(pElement, bDeleteOld, true);
}

bool cIf::setFalseCase(cQelElement* pElement, bool bDeleteOld) {
    return setCase(pElement, bDeleteOld, false);
}

// Puts an element into one role: the old entry leaves the list, the new one enters at the end that
// belongs to the role, and the counters are changed once by the difference. A refusal happens
// before anything is altered.
bool cIf::setCase(cQelElement* pElement, bool bDeleteOld, bool bTrueCase) {
    if (pElement == nullptr) return false;
    // A reference, so that the assignment further down sets the member of the chosen role.
    cQelElement*& pCase = bTrueCase ? pTrueCase : pFalseCase;
    // Deleting the element given as the new case would leave it dangling.
    if (pElement == pCase) return true;
    // An element from above would close a ring, and one that is already an entry would end up in
    // the list twice.
    if (isThisOrAbove(pElement) || isEntry(pElement)) return false;
    // Cut first, so that deleting the old case cannot reach the new one.
    detachFromSuperior(pElement);
    // Collects the old entry's counts as minus and the new one's as plus.
    cQelObjectCounts change;
    cQelElement* pOld = pCase;
    if (!liUnderObjects.empty()) {
        const tEntry itEntry = bTrueCase ? liUnderObjects.begin() : std::prev(liUnderObjects.end());
        // With two entries the place alone gives the role. A single entry must also be the case
        // held: if only the true case exists and the false one is set, the back entry is the true
        // case, pOld is null, and nothing is taken out.
        if (*itEntry == pOld || liUnderObjects.size() > 1) {
            change -= countsAsEntry(*itEntry);
            pOld = *itEntry;
            liUnderObjects.erase(itEntry);
        } else {
            // The old case has no entry of its own.
            pOld = nullptr;
        }
    }
    setSuperiorLink(pElement, this);
    if (bTrueCase) {
        liUnderObjects.push_front(pElement);
    } else {
        liUnderObjects.push_back(pElement);
    }
    pCase = pElement;
    change += countsAsEntry(pElement);
    updateAllCounters(change);
    // The old case comes last, when list, pointer and counters no longer include it. Its link is
    // cleared only if it still leads here, and without bDeleteOld it is left to the caller.
    if (pOld != nullptr) {
        if (pOld->getSuperiorQelElement() == this) setSuperiorLink(pOld, nullptr);
        if (bDeleteOld) pOld->deleteObject();
    }
    return true;
}

// Takes the roles from the order of the list: the front is the true case, and a second entry is
// needed for the back to be read as the false case.
void cIf::syncSubobjects() {
    if (liUnderObjects.empty()) {
        pTrueCase = nullptr;
        pFalseCase = nullptr;
        return;
    }
    pTrueCase = liUnderObjects.front();
    if (liUnderObjects.size() > 1) pFalseCase = liUnderObjects.back();
}

void cIf::cutConnectionsTo(const cQelElement* pQelElement) {
    cQelBranch::cutConnectionsTo(pQelElement);
    // An element that is still an entry after the branch's part keeps its role. Otherwise the role
    // pointers are cleared, so that they do not lead to an element that has left.
    if (pQelElement == nullptr || isEntry(pQelElement)) return;
    if (pTrueCase == pQelElement) pTrueCase = nullptr;
    if (pFalseCase == pQelElement) pFalseCase = nullptr;
}

void cIf::entriesChanged() {
    syncSubobjects();
}

// Editing

bool cIf::insertAsCase(cQelElement* pObject, bool bBefore) {
    // Null was already turned away by insertObjectInElement; here a ring and a double entry are
    // refused.
    if (isThisOrAbove(pObject) || isEntry(pObject)) return false;
    if (!liUnderObjects.empty()) {
        // The first entry with bBefore, else the second (none yet: empty).
        const tEntry itPlace = bBefore ? liUnderObjects.begin() : std::next(liUnderObjects.begin());
        if (itPlace != liUnderObjects.end() && *itPlace != nullptr) {
            // The wanted place is taken, so the request becomes one beside an entry. The point is
            // 2 and not 0, so the call does not come back here. Beside a lone case the object goes
            // in front with bBefore and the old case becomes the false one; two entries leave no
            // room.
            return insertObjectInElement(pObject, 'u', 2, bBefore, false);
        }
    }
    takeOver(pObject);
    if (liUnderObjects.empty()) {
        liUnderObjects.push_back(pObject);
    } else {
        // At this spot the place is either beyond the end, which needs a new entry, or a null
        // entry, which is filled where it stands.
        const tEntry itPlace = bBefore ? liUnderObjects.begin() : std::next(liUnderObjects.begin());
        if (itPlace == liUnderObjects.end()) {
            liUnderObjects.push_back(pObject);
        } else {
            *itPlace = pObject;
        }
    }
    syncSubobjects();
    updateAllCounters(countsAsEntry(pObject));
    return true;
}

bool cIf::insertObjectInElement(cQelElement* pObject, char cType, unsigned int uiElementPoint,
                                bool bBefore, bool bAbsolute) {
    // An object of type 'r' cannot become a part of this element.
    if (pObject == nullptr || pObject->getType() == 'r' || !cQelObjectCounts::isValidType(cType)) {
        return false;
    }
    if (uiElementPoint == 0) return insertAsCase(pObject, bBefore);
    // With an absolute point no target is looked up here, which sends the request on to the branch
    // below.
    cQelElement* pTarget = bAbsolute ? nullptr : getQelElement(cType, uiElementPoint, false);
    if (cType != 'u' || pTarget == nullptr || !isEntry(pTarget)) {
        // Not beside a case of this element: the branch passes the request on.
        return cQelBranch::insertObjectInElement(pObject, cType, uiElementPoint, bBefore,
                                                 bAbsolute);
    }
    // Beside the only case: the new object becomes the other one.
    if (liUnderObjects.size() > 1 || pObject == pTarget || isThisOrAbove(pObject) ||
        isEntry(pObject)) {
        return false;
    }
    takeOver(pObject);
    // If the only entry was the true case and bBefore is set, the new object becomes the true case
    // and the old one the false case, once syncSubobjects has read the new order.
    if (bBefore) {
        liUnderObjects.push_front(pObject);
    } else {
        liUnderObjects.push_back(pObject);
    }
    syncSubobjects();
    updateAllCounters(countsAsEntry(pObject));
    return true;
}

// Runs an edit of the branch that may exchange entries and then points each role to what now
// stands at its end of the list. A role is renewed only if its case stood there before: a lone
// false case is front and back at once, but with pTrueCase null just pFalseCase is renewed here.
template <class tEdit>
auto cIf::keepingRoles(tEdit edit) -> decltype(edit()) {
    const bool bTrueFirst =
        pTrueCase != nullptr && !liUnderObjects.empty() && liUnderObjects.front() == pTrueCase;
    const bool bFalseLast =
        pFalseCase != nullptr && !liUnderObjects.empty() && liUnderObjects.back() == pFalseCase;
    const auto result = edit();
    if (bTrueFirst) pTrueCase = liUnderObjects.empty() ? nullptr : liUnderObjects.front();
    if (bFalseLast) pFalseCase = liUnderObjects.empty() ? nullptr : liUnderObjects.back();
    return result;
}

// Tells whether a request is aimed at the cases of this element. For a leaf, point 2 counts even
// if no entry is there yet, since the leaf may be meant to fill the gap.
bool cIf::isOwnEntryRequest(char cType, unsigned int uiElementPoint, bool bLeaf) {
    if (uiElementPoint == 0) return true;
    if (cType != 'u') return false;
    return (bLeaf && uiElementPoint == 2) || isEntry(getQelElement('u', uiElementPoint, false));
}

bool cIf::insertElement(cQelElement* pElement, char cType, unsigned int uiElementPoint,
                        bool bAbsolute, bool bCheckVariables) {
    if (pElement == nullptr || !cQelObjectCounts::isValidType(cType)) return false;
    if (bAbsolute) {
        // The point counts from the master root, so for the root it is no longer absolute and
        // false is passed.
        return getMasterRoot()->insertElement(pElement, cType, uiElementPoint, false,
                                              bCheckVariables);
    }
    const bool bLeaf = pElement->isLeaf();
    const bool bOwnEntries = isOwnEntryRequest(cType, uiElementPoint, bLeaf);
    if (!bLeaf || !bOwnEntries || (uiElementPoint == 0 && liUnderObjects.empty())) {
        // In place: the empty first entry, or a limb put above a case.
        return keepingRoles([&]() {
            return cQelBranch::insertElement(pElement, cType, uiElementPoint, false,
                                             bCheckVariables);
        });
    }
    // A leaf fills the missing case.
    const char cElementType = pElement->getType();
    // Only a leaf that is a single element, for an element with a free role, gets past this test.
    // All refusals come before takeOver, so a refused leaf stays where it was.
    if (cElementType == 'r' || pElement->getNumberOfElements('u') != 1 ||
        liUnderObjects.size() >= 2 || (pTrueCase != nullptr && pFalseCase != nullptr) ||
        isThisOrAbove(pElement) || isEntry(pElement)) {
        return false;
    }
    // A leaf used as a case sees what is defined at this element and above; a variable from
    // elsewhere would be left without a definition in reach.
    if (bCheckVariables &&
        !variablesAreDefined(pElement->getUsedVariables(ED_THIS), ED_THIS_AND_ABOVE)) {
        return false;
    }
    takeOver(pElement);
    // The true case is filled first. If only the false case exists, the leaf goes in front of it;
    // if only the true case exists, it goes behind.
    addRead(pElement, pTrueCase == nullptr);
    updateAllCounters(countsAsEntry(pElement));
    return true;
}

bool cIf::overwriteObjectWithObject(cQelElement* pObject, char cType, unsigned int uiElementPoint,
                                    bool bDeleteOld, bool bAbsolute) {
    if (pObject == nullptr || pObject->getType() == 'r' || !cQelObjectCounts::isValidType(cType)) {
        return false;
    }
    // An empty element has nothing to overwrite, so the object simply becomes the true case and
    // bDeleteOld plays no part.
    if (uiElementPoint == 0 && liUnderObjects.empty()) {
        if (isThisOrAbove(pObject)) return false;
        takeOver(pObject);
        addRead(pObject, true);
        updateAllCounters(countsAsEntry(pObject));
        return true;
    }
    // The branch may put the object in the place of a case, so the role pointers are renewed after
    // it.
    return keepingRoles([&]() {
        return cQelBranch::overwriteObjectWithObject(pObject, cType, uiElementPoint, bDeleteOld,
                                                     bAbsolute);
    });
}

cQelElement* cIf::cutElement(char cType, unsigned int uiElementPoint, bool bAbsolute,
                             bool bCheckVariables) {
    if (!cQelObjectCounts::isValidType(cType)) return nullptr;
    const cQelElement* pCut = getQelElement(cType, uiElementPoint, bAbsolute);
    // A case that is one single element is not cut, as there is nothing below it that could fill
    // the role.
    if (pCut != nullptr && isEntry(pCut) && pCut->getNumberOfElements('u') == 1) return nullptr;
    return keepingRoles([&]() {
        return cQelBranch::cutElement(cType, uiElementPoint, bAbsolute, bCheckVariables);
    });
}

// Copying and comparison

cQelElement* cIf::copyElement(char cType, unsigned int uiElementPoint, bool bAbsolute) const {
    // Point 0 gives this element alone, with its condition and without cases; copyInternal is the
    // one that takes the cases along.
    if (uiElementPoint == 0) return new cIf(*this);
    return copyFoundElement(cType, uiElementPoint, bAbsolute);
}

// Copies the whole part: the copy constructor supplies the condition, then each entry is copied
// and linked to the new element. The result belongs to the caller, and null means failure.
cQelElement* cIf::copyInternal(unsigned int uiObjectPoint) const {
    if (uiObjectPoint != 0) {
        const cQelElement* pEntry = findObjectPoint(uiObjectPoint);
        return pEntry != nullptr ? pEntry->copyInternal(uiObjectPoint) : nullptr;
    }
    cIf* pCopy = new cIf(*this);
    for (const cQelElement* pEntry : liUnderObjects) {
        cQelElement* pEntryCopy = nullptr;
        if (pEntry != nullptr) {
            pEntryCopy = pEntry->copyInternal(0);
            if (pEntryCopy == nullptr) {
                // The unfinished copy is given up together with the case copies already linked to
                // it.
                pCopy->deleteObject();
                return nullptr;
            }
            setSuperiorLink(pEntryCopy, pCopy);
        }
        // A null entry is copied as null, so that the entries keep their places.
        pCopy->liUnderObjects.push_back(pEntryCopy);
    }
    // A lone entry does not show its role, so it is read from the pointers of this element: a lone
    // false case stays the false case in the copy.
    if (pCopy->liUnderObjects.size() == 1) {
        (liUnderObjects.front() == pTrueCase ? pCopy->pTrueCase : pCopy->pFalseCase) =
            pCopy->liUnderObjects.front();
    } else if (pCopy->liUnderObjects.size() > 1) {
        pCopy->pTrueCase = pCopy->liUnderObjects.front();
        pCopy->pFalseCase = pCopy->liUnderObjects.back();
    }
    // Only now are all entries in place to be counted.
    pCopy->updateAllCounters();
    return pCopy;
}

bool cIf::equalElementInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                               tMapElements& mapEqualDefinedVariables,
                               bool bCheckExternalObjects) const {
    if (ofQelElement.getType() != getType()) return false;
    const cIf* pOther = dynamic_cast<const cIf*>(&ofQelElement);
    if (pOther == nullptr) return false;
    // Inside this branch at least one condition is missing, so the pointers are equal only when
    // both are.
    if (pCondition == nullptr || pOther->pCondition == nullptr) {
        return pCondition == pOther->pCondition;
    }
    return pCondition->equalInternal(*pOther->pCondition, mapEqualRootObjects,
                                     mapEqualDefinedVariables, bCheckExternalObjects);
}

bool cIf::equalInternal(const cQelElement& ofQelElement, tMapRoots& mapEqualRootObjects,
                        tMapElements& mapEqualDefinedVariables, bool bCheckExternalObjects) const {
    if (!equalElementInternal(ofQelElement, mapEqualRootObjects, mapEqualDefinedVariables,
                              bCheckExternalObjects)) {
        return false;
    }
    // The cast is sound because equalElementInternal has already compared the type and made the
    // dynamic cast.
    const cIf& other = static_cast<const cIf&>(ofQelElement);
    if (liUnderObjects.size() != other.liUnderObjects.size()) return false;
    const auto equalCases = [&](const cQelElement* pOwn, const cQelElement* pOthers) {
        if (pOwn == nullptr || pOthers == nullptr) return pOwn == pOthers;
        return pOwn->equalInternal(*pOthers, mapEqualRootObjects, mapEqualDefinedVariables,
                                   bCheckExternalObjects);
    };
    // Compared by role and not by place, so a lone true case does not equal a lone false case. The
    // true case goes first and the same maps serve both.
    return equalCases(pTrueCase, other.pTrueCase) && equalCases(pFalseCase, other.pFalseCase);
}

// Storing

bool cIf::storeXml(std::ostream& ostream) const {
    ostream << "<if>\n";
    if (pCondition != nullptr) {
        ostream << "<condition>\n";
        if (!pCondition->storeXml(ostream)) return false;
        ostream << "</condition>\n";
    }
    bool bStored = true;
    if (pTrueCase != nullptr) bStored = pTrueCase->storeXml(ostream);
    // The call stands left of the &&, so the false case is written even if the true case failed.
    if (pFalseCase != nullptr) bStored = pFalseCase->storeXml(ostream) && bStored;
    ostream << "</if>\n";
    // What there is gets written; the missing parts are not failures here.
    return bStored && ostream.good();
}

bool cIf::storeBit(std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition) const {
    // Without condition bits the cases would be read as the condition.
    if (pTrueCase == nullptr || pFalseCase == nullptr || pCondition == nullptr) return false;
    // The code goes first, then condition, true case and false case. restoreBitParts reads these
    // three in the same order and does not read the code itself, so a change of order has to be
    // made in both.
    if (!nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCodeIf, uiCodeBits)) {
        return false;
    }
    if (!pCondition->store(stream, cRestBits, uiRestBitPosition)) return false;
    if (!pTrueCase->storeBit(stream, cRestBits, uiRestBitPosition)) return false;
    return pFalseCase->storeBit(stream, cRestBits, uiRestBitPosition);
}

// Readers

void cIf::addRead(cQelElement* pCase, bool bTrueCase) {
    // Also accepts null, which then takes up an entry. Putting the true case in front keeps the
    // order even if the false case is already there. The counters are left to the callers.
    if (pCase != nullptr) setSuperiorLink(pCase, this);
    if (bTrueCase) {
        liUnderObjects.push_front(pCase);
        pTrueCase = pCase;
    } else {
        liUnderObjects.push_back(pCase);
        pFalseCase = pCase;
    }
}

void cIf::restoreBitParts(cReadBits& iBitStream, int& outStatus,
                          std::list<cQelVariable*>& liDefinedVariables,
                          const cDomains& validDomains, cRoot* pNextRoot) {
    if (!iBitStream.getStream().good()) {
        mergeStatus(outStatus, -1);
        return;
    }
    {
        const cExpressionDomains domains(validDomains);
        pCondition =
            cCondition::restore(iBitStream, outStatus, liDefinedVariables, domains.getValueDomain(),
                                domains.getVariableDomain(), nullptr, this);
    }
    // Only a negative status stops the reading; a positive one lets it go on. After a stop the
    // remaining cases stay null.
    if (outStatus < 0) return;
    {
        // What the true case defines stays out of the false case's sight.
        const cDefinedVariablesScope scope(liDefinedVariables);
        // Unlike in the XML reader, a null result takes its entry here, so the true case keeps its
        // place before the false one.
        addRead(cQelElement::restoreInternal(iBitStream, outStatus, liDefinedVariables,
                                             validDomains, pNextRoot),
                true);
    }
    if (outStatus < 0) return;
    addRead(cQelElement::restoreInternal(iBitStream, outStatus, liDefinedVariables, validDomains,
                                         pNextRoot),
            false);
}

// Goes through the child elements in order: the condition may stand anywhere among them, and of
// the others the first that builds an element is the true case and the next the false case.
void cIf::restoreXmlParts(const TiXmlElement* pXmlElement, int& outStatus,
                          std::list<cQelVariable*>& liDefinedVariables) {
    if (pXmlElement == nullptr) {
        mergeStatus(outStatus, -1);
        return;
    }
    if (pXmlElement->ValueStr() != "if") {
        mergeStatus(outStatus, -2);
        return;
    }
    // Comments, declarations and text are passed over.
    for (const TiXmlElement* pChild = pXmlElement->FirstChildElement(); pChild != nullptr;
         pChild = pChild->NextSiblingElement()) {
        if (pChild->ValueStr() == "condition") {
            const TiXmlElement* pTree = pChild->FirstChildElement();
            // A second condition or one without content is passed over with status 2, so the first
            // usable one stays.
            if (pCondition != nullptr || pTree == nullptr) {
                mergeStatus(outStatus, 2);
                continue;
            }
            pCondition =
                cCondition::restoreXml(pTree, outStatus, liDefinedVariables, nullptr, this);
        } else if (pTrueCase == nullptr) {
            cQelElement* pRead = nullptr;
            {
                // The scope ends before the false case is read, which therefore does not see the
                // definitions of the true case.
                const cDefinedVariablesScope scope(liDefinedVariables);
                pRead = cQelElement::restoreXml(pChild, outStatus, liDefinedVariables);
            }
            // An element that builds nothing takes no entry: the next one
            // is again taken as the true case.
            if (pRead != nullptr) addRead(pRead, true);
        } else if (pFalseCase == nullptr) {
            cQelElement* pRead = cQelElement::restoreXml(pChild, outStatus, liDefinedVariables);
            if (pRead != nullptr) addRead(pRead, false);
        } else {
            // Both roles are filled, so a further element is reported and left unread.
            mergeStatus(outStatus, 2);
        }
        // This way out skips the checks below, so pCondition may still be null afterwards.
        if (outStatus < 0) return;
    }
    if (pCondition == nullptr) {
        mergeStatus(outStatus, 2);
        // The element leaves the reader with a condition object even though the text had none;
        // status 2 reports it.
        pCondition = new cConditionFalse(nullptr, this);
    } else if (pTrueCase == nullptr || pFalseCase == nullptr) {
        // With a condition present, a missing case counts as a failure and not merely as a remark
        // like status 2.
        mergeStatus(outStatus, -2);
    }
}

}  // namespace qel
