/*
 * Supplies the rule for the larger of two operands, together with the name, type number and
 * compressed code of that kind. Operands are passed on to cFunctionTwoValue by each constructor
 * and read back through getFirstValue and getSecondValue when a value is wanted. The XML
 * constructor also checks the element's name once the base part is built.
 */
#include "kinds/cFunctionMax.h"

namespace qel {

cFunctionMax::cFunctionMax(const cUnderFunction& firstUnderFunction,
                           const cUnderFunction& secondUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionMax::cFunctionMax(const cFunctionMax& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionMax::cFunctionMax(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    checkXmlName(pXmlElement, outStatus);
}

cFunctionMax::cFunctionMax(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionMax::getValue() const {
    const double dFirst = getFirstValue();
    const double dSecond = getSecondValue();
    // The second operand must be strictly greater to win, so 3 and 7 give 7 while equal operands
    // give the first. Comparisons with NaN are false, so the first is returned then too: 3 and NaN
    // give 3, but NaN and 3 give NaN.
    return dSecond > dFirst ? dSecond : dFirst;
}

// Differs from the compressed code, which is 27, so the two numbers must not be interchanged.
unsigned int cFunctionMax::getType() const {
    return 26;
}

std::string cFunctionMax::getUnderFunctionName() const {
    return "max";
}

cFunctionMax* cFunctionMax::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    return new cFunctionMax(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionMax::getCode() const {
    return 27;
}

// Five bits hold codes up to 31, so 27 fits.
unsigned char cFunctionMax::getCodeBits() const {
    return 5;
}

}  // namespace qel
