/*
 * Negates one owned sub-condition and answers each question about the tree by asking that child
 * and adding its own share. Setting a child runs through the pointer form of setSubCondition; the
 * reference form clones first and then calls it. Methods that descend hold a cExpressionDepth
 * guard while they do so, and past the bound they return a fallback instead of going further. A
 * missing child is a permitted state that each method handles for itself.
 */
#include "kinds/cConditionNot.h"

#include "kinds/cExpressionDepth.h"
#include "kinds/cExpressionNodes.h"
#include "values/nBitStream.h"

namespace qel {

cConditionNot::cConditionNot(cCondition* pSubCondition, cCondition* pSuperiorCondition,
                             cQelElement* pDefiningElement)
    : cCondition(pSuperiorCondition, pDefiningElement), pSubCondition(pSubCondition) {
    // The initialiser only stores the pointer; this call is what ties the child to this node.
    adoptSubCondition(pSubCondition);
}

cConditionNot::cConditionNot(const cCondition& subCondition, cCondition* pSuperiorCondition,
                             cQelElement* pDefiningElement)
    : cCondition(pSuperiorCondition, pDefiningElement), pSubCondition(nullptr) {
    // The member must already be null here, because the setter hands it on as the old child to be
    // replaced.
    setSubCondition(subCondition);
}

cConditionNot::cConditionNot(const cConditionNot& condition, cCondition* pSuperiorCondition,
                             cQelElement* pDefiningElement)
    : cCondition(condition, pSuperiorCondition, pDefiningElement), pSubCondition(nullptr) {
    // Copying recurses through clone() back into this constructor, one guard per level. Past the
    // bound the copy is left without sub-condition, so isValid() is false for it.
    const cExpressionDepth depth;
    if (condition.pSubCondition != nullptr && !depth.isTooDeep()) {
        setSubCondition(*condition.pSubCondition);
    }
}

cConditionNot::~cConditionNot() {
    cExpressionNodes nodes;
    // The qualified name fixes the call to this class's version, the one that knows pSubCondition.
    cConditionNot::releaseChildren(nodes);
}

void cConditionNot::releaseChildren(cExpressionNodes& nodes) {
    nodes.add(pSubCondition);
    // Once the child is handed to the list, this node must not refer to it any more.
    pSubCondition = nullptr;
}

cCondition* cConditionNot::getSubCondition() const {
    return pSubCondition;
}

bool cConditionNot::setSubCondition(cCondition* pNewSubCondition, bool bDeleteOld) {
    // A refused null leaves the present sub-condition in place.
    if (pNewSubCondition == nullptr) return false;
    replaceSubCondition(pSubCondition, pNewSubCondition, bDeleteOld);
    return true;
}

bool cConditionNot::setSubCondition(const cCondition& subCondition, bool bDeleteOld) {
    // The clone is complete before the old child is replaced, so the argument may be the present
    // sub-condition or a part of it.
    return setSubCondition(subCondition.clone(this, pDefiningElement), bDeleteOld);
}

bool cConditionNot::isValid() const {
    const cExpressionDepth depth;
    return pSubCondition != nullptr && !depth.isTooDeep() && pSubCondition->isValid();
}

bool cConditionNot::isUsedVariable(const cQelVariable* pVariable) const {
    const cExpressionDepth depth;
    return pSubCondition != nullptr && !depth.isTooDeep() &&
           pSubCondition->isUsedVariable(pVariable);
}

void cConditionNot::addUsedVariables(std::set<cQelVariable*>& setVariables) const {
    const cExpressionDepth depth;
    if (pSubCondition != nullptr && !depth.isTooDeep()) {
        pSubCondition->addUsedVariables(setVariables);
    }
}

bool cConditionNot::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    // Nothing to replace counts as success, whereas a tree cut off by the depth bound counts as
    // failure.
    if (pSubCondition == nullptr) return true;
    const cExpressionDepth depth;
    return !depth.isTooDeep() && pSubCondition->replaceVariable(pVariableOld, pVariableNew);
}

bool cConditionNot::getValue() const {
    const cExpressionDepth depth;
    // Only the child's value is negated, not the guards: a missing child gives false, not the
    // negation of false.
    return pSubCondition != nullptr && !depth.isTooDeep() && !pSubCondition->getValue();
}

unsigned int cConditionNot::getNumberOfConditions() const {
    return 1;
}

unsigned int cConditionNot::getNumberOfUnderFunctions() const {
    return 0;
}

void cConditionNot::setDefiningQelElement(cQelElement* pNewDefiningElement, bool bCheckDomains) {
    const cExpressionDepth depth;
    if (pSubCondition != nullptr && !depth.isTooDeep()) {
        pSubCondition->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
    }
    // The own element is set even if the child was skipped for depth.
    cCondition::setDefiningQelElement(pNewDefiningElement, bCheckDomains);
}

unsigned long long cConditionNot::getTimeNeed(unsigned long long ulMaxTime) const {
    // The result is at least 1, so a bound of 1 is answered without descending. A bound of 0 means
    // no bound.
    if (pSubCondition == nullptr || ulMaxTime == 1) return 1;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return 1;
    const unsigned long long ulTime = pSubCondition->getTimeNeed(ulMaxTime) + 1;
    // With a bound of 5 and a child reporting 5, the sum 6 is cut back to 5.
    return (ulMaxTime != 0 && ulTime > ulMaxTime) ? ulMaxTime : ulTime;
}

unsigned long long cConditionNot::getCompressedSize() const {
    const cExpressionDepth depth;
    if (pSubCondition == nullptr || depth.isTooDeep()) return 4;
    // The 4 matches the 4 bits that store() writes for the code; a negated cConditionTrue takes 4
    // + 4 = 8.
    return 4 + pSubCondition->getCompressedSize();
}

bool cConditionNot::store(std::ostream& stream, char& cRestBits,
                          unsigned char& uiRestBitPosition) const {
    const cExpressionDepth depth;
    if (pSubCondition == nullptr || depth.isTooDeep()) return false;
    const unsigned int uiCode = 1;
    // The code goes before the child, and both calls share the rest bits and their position, so
    // the child continues where the code ended. A child that fails leaves the code already
    // written.
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, 4) &&
           pSubCondition->store(stream, cRestBits, uiRestBitPosition);
}

bool cConditionNot::storeXml(std::ostream& ostream) const {
    const cExpressionDepth depth;
    ostream << "<not>\n";
    // The result is kept until the end so that the closing tag is written after a failure too.
    const bool bStored =
        pSubCondition != nullptr && !depth.isTooDeep() && pSubCondition->storeXml(ostream);
    ostream << "</not>\n";
    return bStored && !ostream.fail();
}

unsigned int cConditionNot::getType() const {
    return 10;
}

std::string cConditionNot::getConditionName() const {
    return "not";
}

cConditionNot* cConditionNot::clone(cCondition* pSuperiorCondition,
                                    cQelElement* pDefiningElement) const {
    return new cConditionNot(*this, pSuperiorCondition, pDefiningElement);
}

bool cConditionNot::equalInternal(const cCondition& condition, tMapRoots& mapEqualRootObjects,
                                  tMapElements& mapEqualElements,
                                  bool bCheckExternalObjects) const {
    const auto* pOther = dynamic_cast<const cConditionNot*>(&condition);
    if (pOther == nullptr || pOther->getType() != getType()) return false;
    if (pSubCondition == nullptr || pOther->pSubCondition == nullptr) {
        // Two negations without child are equal; one with and one without are not.
        return pSubCondition == nullptr && pOther->pSubCondition == nullptr;
    }
    const cExpressionDepth depth;
    return !depth.isTooDeep() &&
           pSubCondition->equalInternal(*pOther->pSubCondition, mapEqualRootObjects,
                                        mapEqualElements, bCheckExternalObjects);
}

}  // namespace qel
