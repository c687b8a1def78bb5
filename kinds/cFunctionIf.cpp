/*
 * Makes a choice a node of an expression tree: a condition decides which of two operands supplies
 * the value. The operands stay in the cFunctionTwoValue base and the condition is kept here, so
 * the tree operations handle the condition first and then call the base version for the rest.
 * Methods that descend into the condition first create a cExpressionDepth and skip or refuse the
 * descent when it reports too deep. Both readers and both writers keep the order condition, first
 * operand, second operand.
 */
#include "kinds/cFunctionIf.h"

#include <tinyxml.h>

#include <cstring>

#include "kinds/cCondition.h"
#include "kinds/cExpressionDepth.h"
#include "kinds/cExpressionNodes.h"
#include "values/cReadBits.h"
#include "values/nBitStream.h"

namespace qel {

cFunctionIf::cFunctionIf(cCondition* pNewCondition, cUnderFunction* pFirstUnderFunction,
                         cUnderFunction* pSecondUnderFunction,
                         cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pFirstUnderFunction, pSecondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement),
      pCondition(nullptr) {
    // pCondition has to be null before this call, because setCondition deletes the old pointer. A
    // null condition is refused and leaves the member null.
    setCondition(pNewCondition);
}

cFunctionIf::cFunctionIf(const cCondition& condition, const cUnderFunction& firstUnderFunction,
                         const cUnderFunction& secondUnderFunction,
                         cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement),
      pCondition(nullptr) {
    setCondition(condition);
}

cFunctionIf::cFunctionIf(const cFunctionIf& underFunction, cUnderFunction* pSuperiorUnderFunction,
                         cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement),
      pCondition(nullptr) {
    const cExpressionDepth depth;
    // Beyond the depth limit the copy is left without a condition; store then refuses it and
    // getValue falls to the second operand.
    if (underFunction.pCondition != nullptr && !depth.isTooDeep()) {
        setCondition(*underFunction.pCondition);
    }
}

cFunctionIf::cFunctionIf(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables,
                         cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(nullptr, nullptr, pSuperiorUnderFunction, pDefiningElement),
      pCondition(nullptr) {
    if (pXmlElement == nullptr) {
        outStatus = -1;
        return;
    }
    // The status tells the failures apart: -1 for a null or childless element, -2 for a name other
    // than "if". In each case the node stays without condition and operands.
    if (std::strcmp(pXmlElement->Value(), "if") != 0) {
        outStatus = -2;
        return;
    }
    if (pXmlElement->FirstChild() == nullptr) {
        outStatus = -1;
        return;
    }
    const TiXmlElement* pConditionXml = pXmlElement->FirstChildElement();
    setCondition(cCondition::restoreXml(pConditionXml, outStatus, liDefinedVariables, nullptr,
                                        pDefiningElement));
    // A failed condition ends the reading before the operands; whatever condition was set stays
    // owned by this node.
    if (outStatus < 0) return;
    restoreXmlOperands(pConditionXml->NextSiblingElement(), outStatus, liDefinedVariables);
}

cFunctionIf::cFunctionIf(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables,
                         const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                         cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(nullptr, nullptr, pSuperiorUnderFunction, pDefiningElement),
      pCondition(nullptr) {
    if (!iBitStream.getStream().good()) {
        outStatus = -1;
        return;
    }
    // The condition must be read first, as store writes it before the operands; another order
    // would misread the bits that follow.
    setCondition(cCondition::restore(iBitStream, outStatus, liDefinedVariables, pValueDomain,
                                     pVariableDomain, nullptr, pDefiningElement));
    if (outStatus < 0) return;
    restoreOperands(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain);
}

cFunctionIf::~cFunctionIf() {
    // The children are handed to a local collection that ends with this destructor. The qualified
    // call names this class's version outright.
    cExpressionNodes nodes;
    cFunctionIf::releaseChildren(nodes);
}

void cFunctionIf::releaseChildren(cExpressionNodes& nodes) {
    // The pointer is cleared once handed over, so the condition has one owner and is not released
    // twice.
    nodes.add(pCondition);
    pCondition = nullptr;
    cFunctionTwoValue::releaseChildren(nodes);
}

cCondition* cFunctionIf::getCondition() const {
    return pCondition;
}

bool cFunctionIf::setCondition(const cCondition& condition, bool bDeleteOld) {
    // The clone gets this node's defining element at once, so the overload for pointers need not
    // walk it again if the clone reports that element.
    return setCondition(condition.clone(nullptr, pDefiningElement), bDeleteOld);
}

bool cFunctionIf::setCondition(cCondition* pNewCondition, bool bDeleteOld) {
    if (pNewCondition == nullptr) return false;
    // Setting the same pointer again must not delete it, since it is used right below. With
    // bDeleteOld false the old condition is only dropped here, so the caller needs its pointer
    // beforehand.
    if (bDeleteOld && pCondition != pNewCondition) delete pCondition;
    pCondition = pNewCondition;
    // The condition is the top of its own condition tree; what stands above it is an
    // under-function, not a condition.
    pCondition->setSuperiorCondition(nullptr);
    // A condition that has the defining element already is not walked again.
    if (pCondition->getDefiningQelElement() != pDefiningElement) {
        pCondition->setDefiningQelElement(pDefiningElement, true);
    }
    return true;
}

double cFunctionIf::getValue() const {
    bool bHolds = false;
    {
        const cExpressionDepth depth;
        // A missing condition or one nested too deep counts as not holding, which selects the
        // second operand.
        bHolds = pCondition != nullptr && !depth.isTooDeep() && pCondition->getValue();
    }
    return bHolds ? getFirstValue() : getSecondValue();
}

bool cFunctionIf::isValid() const {
    const cExpressionDepth depth;
    return pCondition != nullptr && !depth.isTooDeep() && pCondition->isValid() &&
           cFunctionTwoValue::isValid();
}

bool cFunctionIf::isUsedVariable(const cQelVariable* pVariable) const {
    const cExpressionDepth depth;
    // Too deep a tree is reported as not using the variable, so false is no proof that it is
    // absent.
    if (depth.isTooDeep()) return false;
    return (pCondition != nullptr && pCondition->isUsedVariable(pVariable)) ||
           cFunctionTwoValue::isUsedVariable(pVariable);
}

void cFunctionIf::addUsedVariables(std::set<cQelVariable*>& setVariables) const {
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return;
    if (pCondition != nullptr) pCondition->addUsedVariables(setVariables);
    cFunctionTwoValue::addUsedVariables(setVariables);
}

bool cFunctionIf::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    // The condition goes first, and its failure leaves the operands untouched. If the operands
    // fail afterwards, the changes in the condition stay, so false does not mean that nothing was
    // replaced.
    if (pCondition != nullptr && !pCondition->replaceVariable(pVariableOld, pVariableNew)) {
        return false;
    }
    return cFunctionTwoValue::replaceVariable(pVariableOld, pVariableNew);
}

void cFunctionIf::setDefiningQelElement(cQelElement* pNewDefiningElement, bool bCheckDomains) {
    const cExpressionDepth depth;
    // Only the condition is skipped when too deep; the base is still told of the new element.
    if (pCondition != nullptr && !depth.isTooDeep()) {
        pCondition->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
    }
    cFunctionTwoValue::setDefiningQelElement(pNewDefiningElement, bCheckDomains);
}

unsigned long long cFunctionIf::getTimeNeed(unsigned long long ulMaxTime) const {
    // A limit of 1 is answered at once, so that the subtraction below cannot turn it into 0, which
    // stands for no limit.
    if (ulMaxTime == 1) return 1;
    const cExpressionDepth depth;
    if (pCondition == nullptr || depth.isTooDeep())
        return cFunctionTwoValue::getTimeNeed(ulMaxTime);
    if (ulMaxTime == 0) return pCondition->getTimeNeed(0) + cFunctionTwoValue::getTimeNeed(0);
    const unsigned long long ulCondition = pCondition->getTimeNeed(ulMaxTime - 1);
    // Stops when the condition has used up the limit. Past this line at least 2 remain for the
    // operands, so they are never passed 0 by accident. With a limit of 10 and a condition of 9
    // the result is 10; with a condition of 4 the operands get a limit of 6, and if they need 5
    // the result is 9.
    if (ulCondition + 1 >= ulMaxTime) return ulMaxTime;
    const unsigned long long ulTime =
        ulCondition + cFunctionTwoValue::getTimeNeed(ulMaxTime - ulCondition);
    return ulTime < ulMaxTime ? ulTime : ulMaxTime;
}

unsigned long long cFunctionIf::getCompressedSize() const {
    const cExpressionDepth depth;
    if (pCondition == nullptr || depth.isTooDeep()) return cFunctionTwoValue::getCompressedSize();
    return pCondition->getCompressedSize() + cFunctionTwoValue::getCompressedSize();
}

bool cFunctionIf::store(std::ostream& stream, char& cRestBits,
                        unsigned char& uiRestBitPosition) const {
    const cExpressionDepth depth;
    // Checked before the first bit goes out, so an incomplete node writes nothing.
    if (pCondition == nullptr || pFirstUnderFunction == nullptr ||
        pSecondUnderFunction == nullptr || depth.isTooDeep()) {
        return false;
    }
    const unsigned int uiCode = getCode();
    // The code goes first to announce the kind, and the chain stops at the first failure. Bits
    // already written by then remain in the stream.
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, getCodeBits()) &&
           pCondition->store(stream, cRestBits, uiRestBitPosition) &&
           storeOperands(stream, cRestBits, uiRestBitPosition);
}

bool cFunctionIf::storeXml(std::ostream& ostream) const {
    const cExpressionDepth depth;
    ostream << "<if>\n";
    // A missing condition writes nothing in its place.
    const bool bCondition =
        pCondition == nullptr || (!depth.isTooDeep() && pCondition->storeXml(ostream));
    // Kept apart from the return so that the operands and the closing tag are written even after
    // the condition has failed.
    const bool bOperands = storeXmlOperands(ostream);
    ostream << "</if>\n";
    return bCondition && bOperands && !ostream.fail();
}

unsigned int cFunctionIf::getType() const {
    return 30;
}

std::string cFunctionIf::getUnderFunctionName() const {
    return "if";
}

cFunctionIf* cFunctionIf::clone(cUnderFunction* pSuperiorUnderFunction,
                                cQelElement* pDefiningElement) const {
    return new cFunctionIf(*this, pSuperiorUnderFunction, pDefiningElement);
}

bool cFunctionIf::equalInternal(const cUnderFunction& underFunction, tMapRoots& mapEqualRootObjects,
                                tMapElements& mapEqualElements, bool bCheckExternalObjects) const {
    const auto* pOther = dynamic_cast<const cFunctionIf*>(&underFunction);
    // The type is compared as well, since the cast would also accept a class derived from this
    // one.
    if (pOther == nullptr || pOther->getType() != getType()) return false;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    if (pCondition == nullptr || pOther->pCondition == nullptr) {
        // Two missing conditions count as equal; one missing on a single side makes the nodes
        // differ.
        if (pCondition != nullptr || pOther->pCondition != nullptr) return false;
    } else if (!pCondition->equalInternal(*pOther->pCondition, mapEqualRootObjects,
                                          mapEqualElements, bCheckExternalObjects)) {
        return false;
    }
    return cFunctionTwoValue::equalInternal(underFunction, mapEqualRootObjects, mapEqualElements,
                                            bCheckExternalObjects);
}

unsigned int cFunctionIf::getCode() const {
    // In ten bits 31 is 0000011111; the width leaves room up to 1023.
    return 31;
}

unsigned char cFunctionIf::getCodeBits() const {
    return 10;
}

}  // namespace qel
