/*
 * Holds two under-function trees and carries out the work that all comparing conditions share:
 * ownership, validity, variables, cost, storing and equality. A derived class fetches both numbers
 * through getValues and adds its own test, its type, its name and its 4-bit code, which the
 * storing and equality methods here call back for. Methods that descend into the trees first
 * create a cExpressionDepth and give a fallback answer when it reports too deep. Either slot may
 * be null, so each descent tests for that.
 */
#include "kinds/cConditionComparison.h"

#include "kinds/cExpressionDepth.h"
#include "kinds/cExpressionNodes.h"
#include "kinds/cUnderFunction.h"
#include "values/nBitStream.h"

namespace qel {

cConditionComparison::cConditionComparison(cUnderFunction* pFirst, cUnderFunction* pSecond,
                                           cCondition* pSuperiorCondition,
                                           cQelElement* pDefiningElement)
    : cCondition(pSuperiorCondition, pDefiningElement),
      pFirstSubFunction(pFirst),
      pSecondSubFunction(pSecond) {
    // Both trees are already in their slots; this only links them to this condition's defining
    // element.
    adoptSubFunction(pFirstSubFunction);
    adoptSubFunction(pSecondSubFunction);
}

cConditionComparison::cConditionComparison(const cUnderFunction& firstSubFunction,
                                           const cUnderFunction& secondSubFunction,
                                           cCondition* pSuperiorCondition,
                                           cQelElement* pDefiningElement)
    : cCondition(pSuperiorCondition, pDefiningElement),
      pFirstSubFunction(nullptr),
      pSecondSubFunction(nullptr) {
    // The setters delete what the slot held, so both slots must be null before this point; an
    // uninitialised pointer would be deleted otherwise.
    setFirstSubFunction(firstSubFunction);
    setSecondSubFunction(secondSubFunction);
}

cConditionComparison::cConditionComparison(const cConditionComparison& condition,
                                           cCondition* pSuperiorCondition,
                                           cQelElement* pDefiningElement)
    : cCondition(condition, pSuperiorCondition, pDefiningElement),
      pFirstSubFunction(nullptr),
      pSecondSubFunction(nullptr) {
    // Lives until the constructor ends, so it still exists while the sub-functions are cloned
    // below. When too deep, the copy keeps two null slots and isValid answers false for it.
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return;
    if (condition.pFirstSubFunction != nullptr) setFirstSubFunction(*condition.pFirstSubFunction);
    if (condition.pSecondSubFunction != nullptr) {
        setSecondSubFunction(*condition.pSecondSubFunction);
    }
}

// Hands the sub-functions to the node collection instead of deleting them one by one here. The
// call names the class because a destructor does not dispatch to more derived overrides.
cConditionComparison::~cConditionComparison() {
    cExpressionNodes nodes;
    cConditionComparison::releaseChildren(nodes);
}

// Gives both trees away: the slots are cleared after the hand-over, so this condition no longer
// refers to them and a second call passes on only nulls.
void cConditionComparison::releaseChildren(cExpressionNodes& nodes) {
    nodes.add(pFirstSubFunction);
    nodes.add(pSecondSubFunction);
    pFirstSubFunction = nullptr;
    pSecondSubFunction = nullptr;
}

void cConditionComparison::adoptSubFunction(cUnderFunction* pSubFunction) {
    if (pSubFunction == nullptr) return;
    // The parent of this tree is a condition and not an under-function, so a link left from an
    // earlier place in another tree has to be cut.
    pSubFunction->setSuperiorUnderFunction(nullptr);
    // A tree that has the defining element already is not walked again.
    if (pSubFunction->getDefiningQelElement() != pDefiningElement) {
        pSubFunction->setDefiningQelElement(pDefiningElement, true);
    }
}

void cConditionComparison::replaceSubFunction(cUnderFunction*& pSlot, cUnderFunction* pSubFunction,
                                              bool bDeleteOld) {
    // Setting the pointer that is already in the slot must not delete it, or the slot would keep a
    // dangling pointer. The slot is a reference to the member, so the old tree has to be deleted
    // before the next line overwrites it.
    if (bDeleteOld && pSlot != pSubFunction) delete pSlot;
    pSlot = pSubFunction;
    adoptSubFunction(pSlot);
}

cUnderFunction* cConditionComparison::getFirstSubFunction() const {
    return pFirstSubFunction;
}

cUnderFunction* cConditionComparison::getSecondSubFunction() const {
    return pSecondSubFunction;
}

// With bDeleteOld false the old tree is no longer reachable from here afterwards, so a caller who
// wants it must fetch it with getFirstSubFunction before.
bool cConditionComparison::setFirstSubFunction(cUnderFunction* pSubFunction, bool bDeleteOld) {
    if (pSubFunction == nullptr) return false;
    replaceSubFunction(pFirstSubFunction, pSubFunction, bDeleteOld);
    return true;
}

bool cConditionComparison::setSecondSubFunction(cUnderFunction* pSubFunction, bool bDeleteOld) {
    if (pSubFunction == nullptr) return false;
    replaceSubFunction(pSecondSubFunction, pSubFunction, bDeleteOld);
    return true;
}

bool cConditionComparison::setFirstSubFunction(const cUnderFunction& subFunction, bool bDeleteOld) {
    // The clone is made before the old tree is deleted, so the current sub-function itself may be
    // passed in. It is cloned without a superior under-function and for this defining element.
    return setFirstSubFunction(subFunction.clone(nullptr, pDefiningElement), bDeleteOld);
}

bool cConditionComparison::setSecondSubFunction(const cUnderFunction& subFunction,
                                                bool bDeleteOld) {
    return setSecondSubFunction(subFunction.clone(nullptr, pDefiningElement), bDeleteOld);
}

// On false the two output values are left untouched, so callers must test the result before they
// use them. The depth limit gives false as well, which makes a comparison that is nested too deep
// not hold.
bool cConditionComparison::getValues(double& dFirst, double& dSecond) const {
    const cExpressionDepth depth;
    if (pFirstSubFunction == nullptr || pSecondSubFunction == nullptr || depth.isTooDeep()) {
        return false;
    }
    dFirst = pFirstSubFunction->getValue();
    dSecond = pSecondSubFunction->getValue();
    return true;
}

bool cConditionComparison::isValid() const {
    const cExpressionDepth depth;
    // The null tests stand before the calls, as the && chain relies on them; the trees are walked
    // last.
    return pFirstSubFunction != nullptr && pSecondSubFunction != nullptr && !depth.isTooDeep() &&
           pFirstSubFunction->isValid() && pSecondSubFunction->isValid();
}

bool cConditionComparison::isUsedVariable(const cQelVariable* pVariable) const {
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    return (pFirstSubFunction != nullptr && pFirstSubFunction->isUsedVariable(pVariable)) ||
           (pSecondSubFunction != nullptr && pSecondSubFunction->isUsedVariable(pVariable));
}

void cConditionComparison::addUsedVariables(std::set<cQelVariable*>& setVariables) const {
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return;
    if (pFirstSubFunction != nullptr) pFirstSubFunction->addUsedVariables(setVariables);
    if (pSecondSubFunction != nullptr) pSecondSubFunction->addUsedVariables(setVariables);
}

// A missing sub-function counts as success, since there is nothing to replace in it. The result is
// false as soon as one side fails, but a replacement done in the other side is not undone.
bool cConditionComparison::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    // Both are asked, also when the first fails.
    const bool bFirst = pFirstSubFunction == nullptr ||
                        pFirstSubFunction->replaceVariable(pVariableOld, pVariableNew);
    const bool bSecond = pSecondSubFunction == nullptr ||
                         pSecondSubFunction->replaceVariable(pVariableOld, pVariableNew);
    return bFirst && bSecond;
}

unsigned int cConditionComparison::getNumberOfConditions() const {
    return 0;
}

// Counts the slots and not the trees present, so it stays 2 when one is null.
unsigned int cConditionComparison::getNumberOfUnderFunctions() const {
    return 2;
}

void cConditionComparison::setDefiningQelElement(cQelElement* pNewDefiningElement,
                                                 bool bCheckDomains) {
    const cExpressionDepth depth;
    if (!depth.isTooDeep()) {
        if (pFirstSubFunction != nullptr) {
            pFirstSubFunction->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
        }
        if (pSecondSubFunction != nullptr) {
            pSecondSubFunction->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
        }
    }
    // Done even when the trees are too deep to be walked, so this condition itself gets the new
    // element in either case.
    cCondition::setDefiningQelElement(pNewDefiningElement, bCheckDomains);
}

// Adds 1 for the comparison to the time of both trees; ulMaxTime caps the sum and 0 means no cap.
// With trees that report 5 and 7 the result is 13 without a cap. A cap of 10 gives 10, and a cap
// of 6 is reached by 1 + 5, so the second tree is not asked.
unsigned long long cConditionComparison::getTimeNeed(unsigned long long ulMaxTime) const {
    if (ulMaxTime == 1) return 1;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return 1;
    unsigned long long ulTime = 1;
    if (pFirstSubFunction != nullptr) ulTime += pFirstSubFunction->getTimeNeed(ulMaxTime);
    if (ulMaxTime != 0 && ulTime >= ulMaxTime) return ulMaxTime;
    if (pSecondSubFunction != nullptr) ulTime += pSecondSubFunction->getTimeNeed(ulMaxTime);
    return (ulMaxTime != 0 && ulTime > ulMaxTime) ? ulMaxTime : ulTime;
}

unsigned long long cConditionComparison::getCompressedSize() const {
    // The 4 bits of the kind's code that store writes; both must change together. Trees of 10 and
    // 12 bits give 26.
    unsigned long long ulSize = 4;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return ulSize;
    if (pFirstSubFunction != nullptr) ulSize += pFirstSubFunction->getCompressedSize();
    if (pSecondSubFunction != nullptr) ulSize += pSecondSubFunction->getCompressedSize();
    return ulSize;
}

bool cConditionComparison::store(std::ostream& stream, char& cRestBits,
                                 unsigned char& uiRestBitPosition) const {
    const cExpressionDepth depth;
    // Tested before the first write, so a condition with a missing sub-function leaves the stream
    // and the rest bits as they were.
    if (pFirstSubFunction == nullptr || pSecondSubFunction == nullptr || depth.isTooDeep()) {
        return false;
    }
    const unsigned int uiCode = getTypeBit();
    // Prefix order: code, first tree, second tree. The rest bits and their position go through all
    // three calls by reference, so each part goes on where the one before ended. The chain stops
    // at the first failure, and what was written until then stays in the stream.
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, 4) &&
           pFirstSubFunction->store(stream, cRestBits, uiRestBitPosition) &&
           pSecondSubFunction->store(stream, cRestBits, uiRestBitPosition);
}

bool cConditionComparison::storeXml(std::ostream& ostream) const {
    const cExpressionDepth depth;
    const std::string szName = getConditionName();
    ostream << "<" << szName << ">\n";
    bool bStored = !depth.isTooDeep();
    if (bStored) {
        // Both results are taken before they are combined, so the second tree is written even if
        // the first fails. The end tag follows in every case and keeps the element closed: with
        // two null slots a "gr" condition writes its start and end tag and returns false.
        const bool bFirst = pFirstSubFunction != nullptr && pFirstSubFunction->storeXml(ostream);
        const bool bSecond = pSecondSubFunction != nullptr && pSecondSubFunction->storeXml(ostream);
        bStored = bFirst && bSecond;
    }
    ostream << "</" << szName << ">\n";
    return bStored && !ostream.fail();
}

bool cConditionComparison::equalInternal(const cCondition& condition,
                                         tMapRoots& mapEqualRootObjects,
                                         tMapElements& mapEqualElements,
                                         bool bCheckExternalObjects) const {
    const auto* pOther = dynamic_cast<const cConditionComparison*>(&condition);
    // The cast alone would accept any comparison, such as a "lo" against a "gr"; the type tells
    // them apart.
    if (pOther == nullptr || pOther->getType() != getType()) return false;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    const auto equalChildren = [&](const cUnderFunction* pMine, const cUnderFunction* pTheirs) {
        // Two missing sub-functions are equal, one missing and one present are not.
        if (pMine == nullptr || pTheirs == nullptr) return pMine == nullptr && pTheirs == nullptr;
        return pMine->equalInternal(*pTheirs, mapEqualRootObjects, mapEqualElements,
                                    bCheckExternalObjects);
    };
    // Compared slot by slot, so the same two trees in swapped order do not count as equal. The
    // maps are handed on by reference and shared by both comparisons.
    return equalChildren(pFirstSubFunction, pOther->pFirstSubFunction) &&
           equalChildren(pSecondSubFunction, pOther->pSecondSubFunction);
}

}  // namespace qel
