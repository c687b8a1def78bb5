/*
 * Holds the two sub-conditions of a combining condition and walks them, first before second, for
 * everything that does not depend on the kind. Derived classes read the children through
 * getFirstValue() and getSecondValue() and supply the type, name and 4-bit code that comparing and
 * storing pick up by virtual calls. Each walk opens a cExpressionDepth guard before it descends
 * and returns a fallback past the bound. Either child may be missing, which most walks tolerate
 * but validity and bit storage do not.
 */
#include "kinds/cConditionTwoValue.h"

#include "kinds/cExpressionDepth.h"
#include "kinds/cExpressionNodes.h"
#include "values/nBitStream.h"

namespace qel {

cConditionTwoValue::cConditionTwoValue(cCondition* pFirst, cCondition* pSecond,
                                       cCondition* pSuperiorCondition,
                                       cQelElement* pDefiningElement)
    : cCondition(pSuperiorCondition, pDefiningElement),
      pFirstSubCondition(pFirst),
      pSecondSubCondition(pSecond) {
    // The pointers are already stored; these calls tie each child to this node.
    adoptSubCondition(pFirstSubCondition);
    adoptSubCondition(pSecondSubCondition);
}

cConditionTwoValue::cConditionTwoValue(const cCondition& firstSubCondition,
                                       const cCondition& secondSubCondition,
                                       cCondition* pSuperiorCondition,
                                       cQelElement* pDefiningElement)
    : cCondition(pSuperiorCondition, pDefiningElement),
      pFirstSubCondition(nullptr),
      pSecondSubCondition(nullptr) {
    // Both members start as null because the setters treat their present value as the old child to
    // be replaced.
    setFirstSubCondition(firstSubCondition);
    setSecondSubCondition(secondSubCondition);
}

cConditionTwoValue::cConditionTwoValue(const cConditionTwoValue& condition,
                                       cCondition* pSuperiorCondition,
                                       cQelElement* pDefiningElement)
    : cCondition(condition, pSuperiorCondition, pDefiningElement),
      pFirstSubCondition(nullptr),
      pSecondSubCondition(nullptr) {
    const cExpressionDepth depth;
    // Cloning the children leads back into this constructor, so the guard bounds the recursion.
    // Past the bound the copy keeps both children null and is not valid.
    if (depth.isTooDeep()) return;
    if (condition.pFirstSubCondition != nullptr) {
        setFirstSubCondition(*condition.pFirstSubCondition);
    }
    if (condition.pSecondSubCondition != nullptr) {
        setSecondSubCondition(*condition.pSecondSubCondition);
    }
}

cConditionTwoValue::~cConditionTwoValue() {
    cExpressionNodes nodes;
    // Hands both children to a local list instead of deleting them here; the qualified name fixes
    // the call to this class's version.
    cConditionTwoValue::releaseChildren(nodes);
}

void cConditionTwoValue::releaseChildren(cExpressionNodes& nodes) {
    nodes.add(pFirstSubCondition);
    nodes.add(pSecondSubCondition);
    // The list has the children now, so the pointers are cleared to keep this node from using them
    // again.
    pFirstSubCondition = nullptr;
    pSecondSubCondition = nullptr;
}

cCondition* cConditionTwoValue::getFirstSubCondition() const {
    return pFirstSubCondition;
}

cCondition* cConditionTwoValue::getSecondSubCondition() const {
    return pSecondSubCondition;
}

bool cConditionTwoValue::setFirstSubCondition(cCondition* pSubCondition, bool bDeleteOld) {
    // Null is refused before anything changes, so the present child stays. A child can thus be
    // exchanged but not removed by the setters.
    if (pSubCondition == nullptr) return false;
    replaceSubCondition(pFirstSubCondition, pSubCondition, bDeleteOld);
    return true;
}

bool cConditionTwoValue::setSecondSubCondition(cCondition* pSubCondition, bool bDeleteOld) {
    if (pSubCondition == nullptr) return false;
    replaceSubCondition(pSecondSubCondition, pSubCondition, bDeleteOld);
    return true;
}

bool cConditionTwoValue::setFirstSubCondition(const cCondition& subCondition, bool bDeleteOld) {
    // The argument is cloned before the old child is replaced, so it may even be that old child.
    return setFirstSubCondition(subCondition.clone(this, pDefiningElement), bDeleteOld);
}

bool cConditionTwoValue::setSecondSubCondition(const cCondition& subCondition, bool bDeleteOld) {
    return setSecondSubCondition(subCondition.clone(this, pDefiningElement), bDeleteOld);
}

bool cConditionTwoValue::getValueOf(const cCondition* pSubCondition) const {
    // The guard sits here because the getValue() of the derived kinds goes through this method and
    // opens none itself. A child beyond the bound counts as false, like a missing one.
    const cExpressionDepth depth;
    return pSubCondition != nullptr && !depth.isTooDeep() && pSubCondition->getValue();
}

bool cConditionTwoValue::getFirstValue() const {
    return getValueOf(pFirstSubCondition);
}

bool cConditionTwoValue::getSecondValue() const {
    return getValueOf(pSecondSubCondition);
}

bool cConditionTwoValue::isValid() const {
    const cExpressionDepth depth;
    // The null and depth tests must come first, since the calls after them go through both
    // pointers.
    return pFirstSubCondition != nullptr && pSecondSubCondition != nullptr && !depth.isTooDeep() &&
           pFirstSubCondition->isValid() && pSecondSubCondition->isValid();
}

bool cConditionTwoValue::isUsedVariable(const cQelVariable* pVariable) const {
    const cExpressionDepth depth;
    // Variables below the bound are not found, so the answer there is false.
    if (depth.isTooDeep()) return false;
    return (pFirstSubCondition != nullptr && pFirstSubCondition->isUsedVariable(pVariable)) ||
           (pSecondSubCondition != nullptr && pSecondSubCondition->isUsedVariable(pVariable));
}

void cConditionTwoValue::addUsedVariables(std::set<cQelVariable*>& setVariables) const {
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return;
    if (pFirstSubCondition != nullptr) pFirstSubCondition->addUsedVariables(setVariables);
    if (pSecondSubCondition != nullptr) pSecondSubCondition->addUsedVariables(setVariables);
}

bool cConditionTwoValue::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    const cExpressionDepth depth;
    // Past the bound nothing is replaced, and the failure is passed up through the callers'
    // results.
    if (depth.isTooDeep()) return false;
    // Both are asked, also when the first fails.
    const bool bFirst = pFirstSubCondition == nullptr ||
                        pFirstSubCondition->replaceVariable(pVariableOld, pVariableNew);
    const bool bSecond = pSecondSubCondition == nullptr ||
                         pSecondSubCondition->replaceVariable(pVariableOld, pVariableNew);
    // A false result does not mean that nothing changed: one child may have replaced the variable
    // while the other failed. A missing child counts as success.
    return bFirst && bSecond;
}

unsigned int cConditionTwoValue::getNumberOfConditions() const {
    // Counts the two direct places, whether filled or not, and nothing nested deeper.
    return 2;
}

unsigned int cConditionTwoValue::getNumberOfUnderFunctions() const {
    return 0;
}

void cConditionTwoValue::setDefiningQelElement(cQelElement* pNewDefiningElement,
                                               bool bCheckDomains) {
    const cExpressionDepth depth;
    if (!depth.isTooDeep()) {
        if (pFirstSubCondition != nullptr) {
            pFirstSubCondition->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
        }
        if (pSecondSubCondition != nullptr) {
            pSecondSubCondition->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
        }
    }
    // Done outside the depth test, so this node gets the new element even when its children are
    // skipped.
    cCondition::setDefiningQelElement(pNewDefiningElement, bCheckDomains);
}

unsigned long long cConditionTwoValue::getTimeNeed(unsigned long long ulMaxTime) const {
    // The time is at least 1, so this bound is reached without asking the children. A bound of 0
    // means none.
    if (ulMaxTime == 1) return 1;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return 1;
    unsigned long long ulTime = 1;
    if (pFirstSubCondition != nullptr) ulTime += pFirstSubCondition->getTimeNeed(ulMaxTime);
    // With a bound of 10 and a first child of 9, 1 + 9 reaches the bound and the second is not
    // asked.
    if (ulMaxTime != 0 && ulTime >= ulMaxTime) return ulMaxTime;
    if (pSecondSubCondition != nullptr) ulTime += pSecondSubCondition->getTimeNeed(ulMaxTime);
    // The second child gets the whole bound, not the remainder, so the sum can pass it: with a
    // bound of 10 and children of 6 and 8, 1 + 6 + 8 = 15 is cut to 10.
    return (ulMaxTime != 0 && ulTime > ulMaxTime) ? ulMaxTime : ulTime;
}

unsigned long long cConditionTwoValue::getCompressedSize() const {
    // The 4 bits of the code. With two cConditionTrue children the size is 4 + 4 + 4 = 12; a
    // missing child adds nothing.
    unsigned long long ulSize = 4;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return ulSize;
    if (pFirstSubCondition != nullptr) ulSize += pFirstSubCondition->getCompressedSize();
    if (pSecondSubCondition != nullptr) ulSize += pSecondSubCondition->getCompressedSize();
    return ulSize;
}

bool cConditionTwoValue::store(std::ostream& stream, char& cRestBits,
                               unsigned char& uiRestBitPosition) const {
    const cExpressionDepth depth;
    // Checked before the first write, so a node that lacks a child puts nothing into the stream
    // itself.
    if (pFirstSubCondition == nullptr || pSecondSubCondition == nullptr || depth.isTooDeep()) {
        return false;
    }
    const unsigned int uiCode = getTypeBit();
    // Code, first, second is the stored order. The rest bits and their position pass through all
    // three calls, so each part continues in the bits where the last one ended, and the first
    // failure stops the rest.
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, 4) &&
           pFirstSubCondition->store(stream, cRestBits, uiRestBitPosition) &&
           pSecondSubCondition->store(stream, cRestBits, uiRestBitPosition);
}

bool cConditionTwoValue::storeXml(std::ostream& ostream) const {
    const cExpressionDepth depth;
    const std::string szName = getConditionName();
    ostream << "<" << szName << ">\n";
    // Past the bound the element is written empty and the result is false.
    bool bStored = !depth.isTooDeep();
    // The second is written also after a failure of the first.
    if (bStored) {
        const bool bFirst = pFirstSubCondition != nullptr && pFirstSubCondition->storeXml(ostream);
        const bool bSecond =
            pSecondSubCondition != nullptr && pSecondSubCondition->storeXml(ostream);
        bStored = bFirst && bSecond;
    }
    // The closing tag follows in every case, so the element is closed even if a child could not be
    // stored.
    ostream << "</" << szName << ">\n";
    return bStored && !ostream.fail();
}

bool cConditionTwoValue::equalInternal(const cCondition& condition, tMapRoots& mapEqualRootObjects,
                                       tMapElements& mapEqualElements,
                                       bool bCheckExternalObjects) const {
    const auto* pOther = dynamic_cast<const cConditionTwoValue*>(&condition);
    // The cast accepts any two-value kind, so the type has to separate them, such as 20 for or and
    // 23 for xor.
    if (pOther == nullptr || pOther->getType() != getType()) return false;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    const auto equalChildren = [&](const cCondition* pMine, const cCondition* pTheirs) {
        // Two missing children match; a missing one never matches a present one.
        if (pMine == nullptr || pTheirs == nullptr) return pMine == nullptr && pTheirs == nullptr;
        return pMine->equalInternal(*pTheirs, mapEqualRootObjects, mapEqualElements,
                                    bCheckExternalObjects);
    };
    // Children are compared by position, so swapped operands are not equal unless the operands
    // equal each other. The same maps serve both comparisons.
    return equalChildren(pFirstSubCondition, pOther->pFirstSubCondition) &&
           equalChildren(pSecondSubCondition, pOther->pSecondSubCondition);
}

}  // namespace qel
