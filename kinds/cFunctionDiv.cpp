/*
 * Makes division a node with two operands, whose value is the first divided by the second, with 0
 * standing in when the divisor is zero. Operands are held and read by the cFunctionTwoValue base,
 * to which the constructors forward. Their order matters here, unlike in a sum, so it must be kept
 * wherever operands are passed on.
 */
#include "kinds/cFunctionDiv.h"

namespace qel {

cFunctionDiv::cFunctionDiv(const cUnderFunction& firstUnderFunction,
                           const cUnderFunction& secondUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionDiv::cFunctionDiv(const cFunctionDiv& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionDiv::cFunctionDiv(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Placed in the body so that the object is already a cFunctionDiv, and its own name is in
    // force, when the element name is checked.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionDiv::cFunctionDiv(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionDiv::getValue() const {
    const double dFirst = getFirstValue();
    const double dSecond = getSecondValue();
    // 7 and 2 give 3.5, 7 and 0 give 0. The comparison also catches negative zero. It is exact, so
    // a tiny divisor still divides and the quotient may become infinite; the first operand is
    // evaluated in either case.
    return dSecond == 0.0 ? 0.0 : dFirst / dSecond;
}

unsigned int cFunctionDiv::getType() const {
    return 23;
}

std::string cFunctionDiv::getUnderFunctionName() const {
    return "div";
}

cFunctionDiv* cFunctionDiv::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    return new cFunctionDiv(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionDiv::getCode() const {
    return 15;
}

unsigned char cFunctionDiv::getCodeBits() const {
    // The code 15 takes four bits and is given five, like those of add and exp.
    return 5;
}

}  // namespace qel
