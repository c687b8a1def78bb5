/*
 * Holds two operand subtrees and carries each tree operation down into them. Operands arrive by
 * take-over, by cloning, from XML or from a bit stream, and each one gets this node as its
 * superior. Either pointer may be null: evaluation then uses a substitute value, while isValid and
 * the two store methods return false. The recursive methods create a cExpressionDepth guard before
 * descending and stop when it reports too deep. Derived kinds supply the rule, code, type and
 * name.
 */
#include "kinds/cFunctionTwoValue.h"

#include <tinyxml.h>

#include "kinds/cExpressionDepth.h"
#include "kinds/cExpressionNodes.h"
#include "values/nBitStream.h"

namespace qel {

// The pointers belong to this node from here on, so the caller must not delete them or give them
// to a second node.
cFunctionTwoValue::cFunctionTwoValue(cUnderFunction* pFirst, cUnderFunction* pSecond,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement),
      pFirstUnderFunction(pFirst),
      pSecondUnderFunction(pSecond) {
    adopt(pFirstUnderFunction);
    adopt(pSecondUnderFunction);
}

cFunctionTwoValue::cFunctionTwoValue(const cUnderFunction& firstUnderFunction,
                                     const cUnderFunction& secondUnderFunction,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement),
      pFirstUnderFunction(nullptr),
      pSecondUnderFunction(nullptr) {
    // Both pointers are null at this point, which setOperand relies on: it would treat any other
    // value as an old operand to delete.
    setFirstUnderFunction(firstUnderFunction);
    setSecondUnderFunction(secondUnderFunction);
}

cFunctionTwoValue::cFunctionTwoValue(const cFunctionTwoValue& underFunction,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(underFunction, pSuperiorUnderFunction, pDefiningElement),
      pFirstUnderFunction(nullptr),
      pSecondUnderFunction(nullptr) {
    const cExpressionDepth depth;
    // Past the depth limit the copy stays without operands. No status reports this, but isValid
    // then returns false.
    if (depth.isTooDeep()) return;
    if (underFunction.pFirstUnderFunction != nullptr) {
        setFirstUnderFunction(*underFunction.pFirstUnderFunction);
    }
    if (underFunction.pSecondUnderFunction != nullptr) {
        setSecondUnderFunction(*underFunction.pSecondUnderFunction);
    }
}

cFunctionTwoValue::cFunctionTwoValue(const TiXmlElement* pXmlElement, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement),
      pFirstUnderFunction(nullptr),
      pSecondUnderFunction(nullptr) {
    // Catches a missing or childless element. One that holds just text or a comment passes, and
    // restoreXmlOperands then gets a null first element.
    if (pXmlElement == nullptr || pXmlElement->FirstChild() == nullptr) {
        outStatus = -1;
        return;
    }
    restoreXmlOperands(pXmlElement->FirstChildElement(), outStatus, liDefinedVariables);
}

cFunctionTwoValue::cFunctionTwoValue(cReadBits& iBitStream, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables,
                                     const cDomainSingle* pValueDomain,
                                     const cDomainSingle* pVariableDomain,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement),
      pFirstUnderFunction(nullptr),
      pSecondUnderFunction(nullptr) {
    restoreOperands(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain);
}

cFunctionTwoValue::~cFunctionTwoValue() {
    // The collector is a local of the destructor, so it is destroyed at the end of this body,
    // after the operands have been handed over and the pointers cleared.
    cExpressionNodes nodes;
    // The class name is spelled out because virtual dispatch does not reach a derived override
    // during destruction; this states which version runs.
    cFunctionTwoValue::releaseChildren(nodes);
}

// Hands both operands over, null ones included, and forgets them. Without the clearing, a later
// destructor run would hand over the same pointers again.
void cFunctionTwoValue::releaseChildren(cExpressionNodes& nodes) {
    nodes.add(pFirstUnderFunction);
    nodes.add(pSecondUnderFunction);
    pFirstUnderFunction = nullptr;
    pSecondUnderFunction = nullptr;
}

void cFunctionTwoValue::restoreXmlOperands(const TiXmlElement* pFirstXmlElement, int& outStatus,
                                           std::list<cQelVariable*>& liDefinedVariables) {
    pFirstUnderFunction = cUnderFunction::restoreXml(pFirstXmlElement, outStatus,
                                                     liDefinedVariables, this, pDefiningElement);
    // A negative status ends the reading with the second operand still null; a positive one, such
    // as the 2 that cFunctionValue sets for unreadable text, lets it go on. The null test guards
    // the call of NextSiblingElement below.
    if (outStatus < 0 || pFirstXmlElement == nullptr) return;
    pSecondUnderFunction =
        cUnderFunction::restoreXml(pFirstXmlElement->NextSiblingElement(), outStatus,
                                   liDefinedVariables, this, pDefiningElement);
}

void cFunctionTwoValue::restoreOperands(cReadBits& iBitStream, int& outStatus,
                                        std::list<cQelVariable*>& liDefinedVariables,
                                        const cDomainSingle* pValueDomain,
                                        const cDomainSingle* pVariableDomain) {
    pFirstUnderFunction =
        cUnderFunction::restore(iBitStream, outStatus, liDefinedVariables, pValueDomain,
                                pVariableDomain, this, pDefiningElement);
    // The second operand's bits follow the first one's directly, so after a failed first read
    // there is no known place to start from.
    if (outStatus < 0) return;
    pSecondUnderFunction =
        cUnderFunction::restore(iBitStream, outStatus, liDefinedVariables, pValueDomain,
                                pVariableDomain, this, pDefiningElement);
}

// Used for operands taken over as they are; cloned or restored ones are given this node and the
// defining element when they are made.
void cFunctionTwoValue::adopt(cUnderFunction* pUnderFunction) {
    if (pUnderFunction == nullptr) return;
    pUnderFunction->setSuperiorUnderFunction(this);
    // A tree that has the defining element already is not walked again, so
    // that building a tree from its leaves up stays linear.
    if (pUnderFunction->getDefiningQelElement() != pDefiningElement) {
        // The false keeps domains out of it: with true, a cFunctionValue below would round its
        // number to its domain merely because it was put into a tree.
        pUnderFunction->setDefiningQelElement(pDefiningElement, false);
    }
}

cUnderFunction* cFunctionTwoValue::getFirstUnderFunction() const {
    return pFirstUnderFunction;
}

cUnderFunction* cFunctionTwoValue::getSecondUnderFunction() const {
    return pSecondUnderFunction;
}

// Works on the member itself through the reference, so one body serves both operands. The result
// is true on each return; a failed clone allocation leaves by exception, with the old operand
// still in place.
bool cFunctionTwoValue::setOperand(cUnderFunction*& pOperand, const cUnderFunction& underFunction,
                                   bool bDeleteOld) {
    // Cloned before the old operand is touched, as underFunction may be that operand or a part of
    // it. Deleting first would leave nothing to copy in a call such as
    // setFirstUnderFunction(*getFirstUnderFunction()).
    cUnderFunction* pNew = underFunction.clone(this, pDefiningElement);
    if (pOperand != nullptr) {
        if (bDeleteOld) {
            // Without bDeleteOld the old pointer is dropped from this node below, so the caller
            // must have fetched it beforehand or it leaks. Its superior link is cleared just when
            // it still points here; an operand already placed under another node keeps that link.
            delete pOperand;
        } else if (pOperand->getSuperiorUnderFunction() == this) {
            pOperand->setSuperiorUnderFunction(nullptr);
        }
    }
    pOperand = pNew;
    return true;
}

bool cFunctionTwoValue::setFirstUnderFunction(const cUnderFunction& underFunction,
                                              bool bDeleteOld) {
    return setOperand(pFirstUnderFunction, underFunction, bDeleteOld);
}

bool cFunctionTwoValue::setSecondUnderFunction(const cUnderFunction& underFunction,
                                               bool bDeleteOld) {
    return setOperand(pSecondUnderFunction, underFunction, bDeleteOld);
}

double cFunctionTwoValue::getOperandValue(const cUnderFunction* pOperand) const {
    const cExpressionDepth depth;
    // A missing operand and a tree that is too deep give the same substitute, so the value alone
    // does not show which happened; isValid returns false for both.
    if (pOperand == nullptr || depth.isTooDeep()) return getMissingOperandValue();
    return pOperand->getValue();
}

double cFunctionTwoValue::getFirstValue() const {
    return getOperandValue(pFirstUnderFunction);
}

double cFunctionTwoValue::getSecondValue() const {
    return getOperandValue(pSecondUnderFunction);
}

bool cFunctionTwoValue::isValid() const {
    const cExpressionDepth depth;
    // The null tests stand first, so the later calls never go through a null pointer, and the
    // depth test stops the descent before it starts.
    return pFirstUnderFunction != nullptr && pSecondUnderFunction != nullptr &&
           !depth.isTooDeep() && pFirstUnderFunction->isValid() && pSecondUnderFunction->isValid();
}

bool cFunctionTwoValue::isUsedVariable(const cQelVariable* pVariable) const {
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    return (pFirstUnderFunction != nullptr && pFirstUnderFunction->isUsedVariable(pVariable)) ||
           (pSecondUnderFunction != nullptr && pSecondUnderFunction->isUsedVariable(pVariable));
}

void cFunctionTwoValue::addUsedVariables(std::set<cQelVariable*>& setVariables) const {
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return;
    if (pFirstUnderFunction != nullptr) pFirstUnderFunction->addUsedVariables(setVariables);
    if (pSecondUnderFunction != nullptr) pSecondUnderFunction->addUsedVariables(setVariables);
}

bool cFunctionTwoValue::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    // A failure in the first operand leaves the second untouched. Nothing is undone, so after
    // false the tree may hold the new variable in some places and the old one in others. A missing
    // operand counts as success.
    if (pFirstUnderFunction != nullptr &&
        !pFirstUnderFunction->replaceVariable(pVariableOld, pVariableNew)) {
        return false;
    }
    return pSecondUnderFunction == nullptr ||
           pSecondUnderFunction->replaceVariable(pVariableOld, pVariableNew);
}

// The number of operand places, which stays 2 even when one of them is null.
unsigned int cFunctionTwoValue::getNumberOfUnderFunctions() const {
    return 2;
}

void cFunctionTwoValue::setDefiningQelElement(cQelElement* pNewDefiningElement,
                                              bool bCheckDomains) {
    const cExpressionDepth depth;
    if (!depth.isTooDeep()) {
        if (pFirstUnderFunction != nullptr) {
            pFirstUnderFunction->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
        }
        if (pSecondUnderFunction != nullptr) {
            pSecondUnderFunction->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
        }
    }
    // Stands outside the depth test, so this node's own link changes even where the operands are
    // skipped.
    cUnderFunction::setDefiningQelElement(pNewDefiningElement, bCheckDomains);
}

// Counts 1 for this node plus the needs of its operands, and gives at most ulMaxTime, where 0
// means no limit. A node over two constants needs 1 + 1 + 1 = 3.
unsigned long long cFunctionTwoValue::getTimeNeed(unsigned long long ulMaxTime) const {
    // A limit of 1 is used up by this node. Going on would pass 1 - 1 = 0 to the operand, which
    // would read it as no limit.
    if (ulMaxTime == 1) return 1;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return 1;
    unsigned long long ulTime = 1;
    if (pFirstUnderFunction != nullptr) {
        ulTime += pFirstUnderFunction->getTimeNeed(ulMaxTime == 0 ? 0 : ulMaxTime - 1);
        // Leaves as soon as the limit is reached, which also keeps ulMaxTime - ulTime below at 1
        // or more. With limit 2 and two constants, ulTime is 2 after the first, and the second is
        // not visited. With limit 5 and a first operand of 3, ulTime is 4 and the second gets a
        // limit of 1.
        if (ulMaxTime != 0 && ulTime >= ulMaxTime) return ulMaxTime;
    }
    if (pSecondUnderFunction != nullptr) {
        ulTime += pSecondUnderFunction->getTimeNeed(ulMaxTime == 0 ? 0 : ulMaxTime - ulTime);
    }
    return (ulMaxTime == 0 || ulTime < ulMaxTime) ? ulTime : ulMaxTime;
}

unsigned long long cFunctionTwoValue::getCompressedSize() const {
    // For a sub of two constants whose values take 8 bits each, this gives 5 + (2 + 8) + (2 + 8) =
    // 25 bits.
    unsigned long long ulSize = getCodeBits();
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return ulSize;
    if (pFirstUnderFunction != nullptr) ulSize += pFirstUnderFunction->getCompressedSize();
    if (pSecondUnderFunction != nullptr) ulSize += pSecondUnderFunction->getCompressedSize();
    return ulSize;
}

bool cFunctionTwoValue::storeOperands(std::ostream& stream, char& cRestBits,
                                      unsigned char& uiRestBitPosition) const {
    const cExpressionDepth depth;
    // The order must match restoreOperands, which reads the first operand before the second. The
    // rest bits and their position are passed by reference through each write, so every operand
    // continues where the last one stopped.
    return pFirstUnderFunction != nullptr && pSecondUnderFunction != nullptr &&
           !depth.isTooDeep() && pFirstUnderFunction->store(stream, cRestBits, uiRestBitPosition) &&
           pSecondUnderFunction->store(stream, cRestBits, uiRestBitPosition);
}

bool cFunctionTwoValue::store(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition) const {
    // Refused before the code is written, so an operand missing here leaves the stream untouched.
    // A failure further down comes after this node's code, and the output is then partial.
    if (pFirstUnderFunction == nullptr || pSecondUnderFunction == nullptr) return false;
    const unsigned int uiCode = getCode();
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, getCodeBits()) &&
           storeOperands(stream, cRestBits, uiRestBitPosition);
}

bool cFunctionTwoValue::storeXmlOperands(std::ostream& ostream) const {
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    // The second is written also after a failure of the first.
    const bool bFirst = pFirstUnderFunction != nullptr && pFirstUnderFunction->storeXml(ostream);
    const bool bSecond = pSecondUnderFunction != nullptr && pSecondUnderFunction->storeXml(ostream);
    return bFirst && bSecond;
}

bool cFunctionTwoValue::storeXml(std::ostream& ostream) const {
    const std::string szName = getUnderFunctionName();
    ostream << "<" << szName << ">\n";
    // The result is kept until the closing tag is out, so the element is closed even when an
    // operand could not be written.
    const bool bStored = storeXmlOperands(ostream);
    ostream << "</" << szName << ">\n";
    return bStored && !ostream.fail();
}

bool cFunctionTwoValue::equalInternal(const cUnderFunction& underFunction,
                                      tMapRoots& mapEqualRootObjects,
                                      tMapElements& mapEqualElements,
                                      bool bCheckExternalObjects) const {
    const auto* pOther = dynamic_cast<const cFunctionTwoValue*>(&underFunction);
    // The cast succeeds for every kind built on this class, so the type has to tell a sub from
    // another two-operand kind.
    if (pOther == nullptr || pOther->getType() != getType()) return false;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return false;
    const auto equalOperands = [&](const cUnderFunction* pMine, const cUnderFunction* pTheirs) {
        // Two missing operands are equal; one missing and one present are not.
        if (pMine == nullptr || pTheirs == nullptr) return pMine == nullptr && pTheirs == nullptr;
        return pMine->equalInternal(*pTheirs, mapEqualRootObjects, mapEqualElements,
                                    bCheckExternalObjects);
    };
    // Operands are compared place by place and never crosswise: sub of 5 and 3 is not equal to sub
    // of 3 and 5.
    return equalOperands(pFirstUnderFunction, pOther->pFirstUnderFunction) &&
           equalOperands(pSecondUnderFunction, pOther->pSecondUnderFunction);
}

}  // namespace qel
