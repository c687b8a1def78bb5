/*
 * Subtracts the second operand from the first and identifies this kind of node. The constructors
 * pass both operands, or the source to read them from, to cFunctionTwoValue, which also does the
 * storing, comparing and walking of the tree. That base calls back into getCode, getCodeBits and
 * getUnderFunctionName when it writes the node.
 */
#include "kinds/cFunctionSub.h"

namespace qel {

cFunctionSub::cFunctionSub(const cUnderFunction& firstUnderFunction,
                           const cUnderFunction& secondUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionSub::cFunctionSub(const cFunctionSub& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionSub::cFunctionSub(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Runs after the base has read both operands, so outStatus may already be negative here.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionSub::cFunctionSub(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionSub::getValue() const {
    // C++ leaves the order in which the two sides of a minus are evaluated open; the local makes
    // the first operand come first. Operands 5 and 3 give 2.
    const double dFirst = getFirstValue();
    return dFirst - getSecondValue();
}

unsigned int cFunctionSub::getType() const {
    return 21;
}

std::string cFunctionSub::getUnderFunctionName() const {
    return "sub";
}

cFunctionSub* cFunctionSub::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    return new cFunctionSub(*this, pSuperiorUnderFunction, pDefiningElement);
}

// cFunctionTwoValue::store writes this number in getCodeBits bits, here 5, which hold 0 to 31. The
// two must be changed together.
unsigned int cFunctionSub::getCode() const {
    return 7;
}

unsigned char cFunctionSub::getCodeBits() const {
    return 5;
}

}  // namespace qel
