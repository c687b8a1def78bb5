/*
 * Supplies the floating remainder of two operands and the name, type number and compressed code of
 * that kind. The constructors pass the operands to cFunctionTwoValue, and getValue fetches both
 * before it looks at either. Zero operands are settled before the library call, so the divisor
 * given to std::fmod is never zero.
 */
#include "kinds/cFunctionMod.h"

#include <cmath>

namespace qel {

cFunctionMod::cFunctionMod(const cUnderFunction& firstUnderFunction,
                           const cUnderFunction& secondUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionMod::cFunctionMod(const cFunctionMod& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionMod::cFunctionMod(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    checkXmlName(pXmlElement, outStatus);
}

cFunctionMod::cFunctionMod(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionMod::getValue() const {
    const double dFirst = getFirstValue();
    const double dSecond = getSecondValue();
    // A zero divisor would make std::fmod return NaN, so it yields 0 here. A zero first operand
    // gives 0 even when the second is NaN, and a first operand of -0.0 comes out as plain 0.
    if (dFirst == 0.0 || dSecond == 0.0) return 0.0;
    // Fractions are kept and the divisor's sign has no effect: 5.5 and 2 give 1.5, -7 and 3 give
    // -1, 7 and -3 give 1. An infinite first operand gives NaN.
    return std::fmod(dFirst, dSecond);
}

unsigned int cFunctionMod::getType() const {
    return 31;
}

std::string cFunctionMod::getUnderFunctionName() const {
    return "mod";
}

cFunctionMod* cFunctionMod::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    return new cFunctionMod(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionMod::getCode() const {
    return 95;
}

// The value 95 would fit in seven bits; the width is part of the code's form and must not be
// derived from the value.
unsigned char cFunctionMod::getCodeBits() const {
    return 10;
}

}  // namespace qel
