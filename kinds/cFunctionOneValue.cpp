/*
 * Holds the single operand of a node and carries out the work that is the same for such kinds:
 * copying, reading, storing, comparing and walking down the tree. The walks follow one pattern:
 * they create a cExpressionDepth, stop if it reports too deep, and otherwise call the same method
 * on the operand. What differs between kinds comes from the virtual getCode, getCodeBits, getType
 * and getUnderFunctionName. The operand belongs to this node and links back to it as its superior.
 */
#include "kinds/cFunctionOneValue.h"

#include <tinyxml.h>

#include "kinds/cExpressionDepth.h"
#include "kinds/cExpressionNodes.h"
#include "values/nBitStream.h"

namespace qel {

cFunctionOneValue::cFunctionOneValue(const cUnderFunction* pOperand,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), pUnderFunction(nullptr) {
    // The field must be null by now, because setUnderFunction reads it to find an old operand to
    // delete.
    if (pOperand != nullptr) setUnderFunction(*pOperand);
}

cFunctionOneValue::cFunctionOneValue(const cFunctionOneValue& underFunction,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(underFunction, pSuperiorUnderFunction, pDefiningElement),
      pUnderFunction(nullptr) {
    // Must live until the end of the constructor: setUnderFunction clones the operand, which may
    // run this constructor again one level down.
    const cExpressionDepth depth;
    // Past the depth limit the copy is left without operand, and isValid then returns false for
    // it.
    if (underFunction.pUnderFunction != nullptr && !depth.isTooDeep()) {
        setUnderFunction(*underFunction.pUnderFunction);
    }
}

cFunctionOneValue::cFunctionOneValue(const TiXmlElement* pXmlElement, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), pUnderFunction(nullptr) {
    // An element without content leaves the operand null and reports -1, so callers must check
    // outStatus and not just the pointer they get.
    if (pXmlElement == nullptr || pXmlElement->FirstChild() == nullptr) {
        outStatus = -1;
        return;
    }
    pUnderFunction = cUnderFunction::restoreXml(pXmlElement->FirstChildElement(), outStatus,
                                                liDefinedVariables, this, pDefiningElement);
}

cFunctionOneValue::cFunctionOneValue(cReadBits& iBitStream, int& outStatus,
                                     std::list<cQelVariable*>& liDefinedVariables,
                                     const cDomainSingle* pValueDomain,
                                     const cDomainSingle* pVariableDomain,
                                     cUnderFunction* pSuperiorUnderFunction,
                                     cQelElement* pDefiningElement)
    : cUnderFunction(pSuperiorUnderFunction, pDefiningElement), pUnderFunction(nullptr) {
    // The operand's bits follow directly after the kind's code, which is the order in which store
    // writes them.
    pUnderFunction = cUnderFunction::restore(iBitStream, outStatus, liDefinedVariables,
                                             pValueDomain, pVariableDomain, this, pDefiningElement);
}

cFunctionOneValue::~cFunctionOneValue() {
    cExpressionNodes nodes;
    // The class is named because a destructor does not dispatch to derived overrides anyway.
    cFunctionOneValue::releaseChildren(nodes);
}

void cFunctionOneValue::releaseChildren(cExpressionNodes& nodes) {
    nodes.add(pUnderFunction);
    // Without this the destructor, which calls releaseChildren again, would add the same operand a
    // second time.
    pUnderFunction = nullptr;
}

cUnderFunction* cFunctionOneValue::getUnderFunction() const {
    return pUnderFunction;
}

bool cFunctionOneValue::setUnderFunction(const cUnderFunction& underFunction, bool bDeleteOld) {
    // Cloned before the old operand is touched, since the argument may be that operand or a part
    // of it.
    cUnderFunction* pNew = underFunction.clone(this, pDefiningElement);
    if (pUnderFunction != nullptr) {
        if (bDeleteOld) {
            delete pUnderFunction;
        } else if (pUnderFunction->getSuperiorUnderFunction() == this) {
            // The link is cleared if it still points here; an operand that already has another
            // superior keeps it.
            pUnderFunction->setSuperiorUnderFunction(nullptr);
        }
    }
    pUnderFunction = pNew;
    return true;
}

// The depth object exists before the operand's getValue runs, so it spans the nested evaluation.
double cFunctionOneValue::getOperandValue() const {
    const cExpressionDepth depth;
    if (pUnderFunction == nullptr || depth.isTooDeep()) return getMissingOperandValue();
    return pUnderFunction->getValue();
}

bool cFunctionOneValue::isValid() const {
    const cExpressionDepth depth;
    return pUnderFunction != nullptr && !depth.isTooDeep() && pUnderFunction->isValid();
}

bool cFunctionOneValue::isUsedVariable(const cQelVariable* pVariable) const {
    const cExpressionDepth depth;
    return pUnderFunction != nullptr && !depth.isTooDeep() &&
           pUnderFunction->isUsedVariable(pVariable);
}

void cFunctionOneValue::addUsedVariables(std::set<cQelVariable*>& setVariables) const {
    const cExpressionDepth depth;
    if (pUnderFunction != nullptr && !depth.isTooDeep()) {
        pUnderFunction->addUsedVariables(setVariables);
    }
}

// A null variable is refused, but a missing operand counts as success because there is nothing to
// replace.
bool cFunctionOneValue::replaceVariable(cQelVariable* pVariableOld, cQelVariable* pVariableNew) {
    if (pVariableOld == nullptr || pVariableNew == nullptr) return false;
    if (pUnderFunction == nullptr) return true;
    const cExpressionDepth depth;
    return !depth.isTooDeep() && pUnderFunction->replaceVariable(pVariableOld, pVariableNew);
}

unsigned int cFunctionOneValue::getNumberOfUnderFunctions() const {
    return 1;
}

void cFunctionOneValue::setDefiningQelElement(cQelElement* pNewDefiningElement,
                                              bool bCheckDomains) {
    const cExpressionDepth depth;
    if (pUnderFunction != nullptr && !depth.isTooDeep()) {
        pUnderFunction->setDefiningQelElement(pNewDefiningElement, bCheckDomains);
    }
    // Runs even without an operand or past the depth limit, so this node gets the new element in
    // those cases too.
    cUnderFunction::setDefiningQelElement(pNewDefiningElement, bCheckDomains);
}

// A limit of 0 means no limit. Otherwise the result is capped: with an operand that needs 5, no
// limit gives 6, and a limit of 3 passes 2 down and returns 3.
unsigned long long cFunctionOneValue::getTimeNeed(unsigned long long ulMaxTime) const {
    // A limit of 1 has to end here, since passing on 1 - 1 = 0 would ask the operand for an
    // unlimited count.
    if (ulMaxTime == 1 || pUnderFunction == nullptr) return 1;
    const cExpressionDepth depth;
    if (depth.isTooDeep()) return 1;
    if (ulMaxTime == 0) return pUnderFunction->getTimeNeed(0) + 1;
    const unsigned long long ulTime = pUnderFunction->getTimeNeed(ulMaxTime - 1) + 1;
    return ulTime < ulMaxTime ? ulTime : ulMaxTime;
}

unsigned long long cFunctionOneValue::getCompressedSize() const {
    const cExpressionDepth depth;
    if (pUnderFunction == nullptr || depth.isTooDeep()) return getCodeBits();
    // Counted in bits: a 6-bit kind over an operand of 20 bits gives 26.
    return getCodeBits() + pUnderFunction->getCompressedSize();
}

bool cFunctionOneValue::store(std::ostream& stream, char& cRestBits,
                              unsigned char& uiRestBitPosition) const {
    const cExpressionDepth depth;
    // Checked before the code is written, so a node without operand adds no bits. A failure
    // further down leaves the codes already written in place.
    if (pUnderFunction == nullptr || depth.isTooDeep()) return false;
    const unsigned int uiCode = getCode();
    return nBitStream::store(stream, cRestBits, uiRestBitPosition, uiCode, getCodeBits()) &&
           pUnderFunction->store(stream, cRestBits, uiRestBitPosition);
}

bool cFunctionOneValue::storeXml(std::ostream& ostream) const {
    const cExpressionDepth depth;
    const std::string szName = getUnderFunctionName();
    ostream << "<" << szName << ">\n";
    const bool bStored =
        pUnderFunction != nullptr && !depth.isTooDeep() && pUnderFunction->storeXml(ostream);
    // The closing tag is written even when the operand is missing or fails, so the tags stay
    // paired; the failure shows in the result.
    ostream << "</" << szName << ">\n";
    return bStored && !ostream.fail();
}

bool cFunctionOneValue::equalInternal(const cUnderFunction& underFunction,
                                      tMapRoots& mapEqualRootObjects,
                                      tMapElements& mapEqualElements,
                                      bool bCheckExternalObjects) const {
    const auto* pOther = dynamic_cast<const cFunctionOneValue*>(&underFunction);
    // The cast accepts any one-operand kind, so the type number separates them: a logarithm (10)
    // never equals a rounding (14).
    if (pOther == nullptr || pOther->getType() != getType()) return false;
    if (pUnderFunction == nullptr || pOther->pUnderFunction == nullptr) {
        // Two nodes without operand are equal; one with and one without are not.
        return pUnderFunction == nullptr && pOther->pUnderFunction == nullptr;
    }
    const cExpressionDepth depth;
    // Past the depth limit the answer is false, even for identical trees.
    return !depth.isTooDeep() &&
           pUnderFunction->equalInternal(*pOther->pUnderFunction, mapEqualRootObjects,
                                         mapEqualElements, bCheckExternalObjects);
}

}  // namespace qel
