/*
 * Supplies the product of two operands and the name, type number and compressed code of that kind.
 * Operands enter either as pointers or as references, and cFunctionTwoValue receives them in the
 * form in which they came. Evaluation fetches the first value, then the second, and multiplies
 * them with no special cases.
 */
#include "kinds/cFunctionMult.h"

namespace qel {

// Passes the pointers themselves on, so the caller should not go on to delete the operands or give
// them to a second node.
cFunctionMult::cFunctionMult(cUnderFunction* pFirstUnderFunction,
                             cUnderFunction* pSecondUnderFunction,
                             cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pFirstUnderFunction, pSecondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionMult::cFunctionMult(const cUnderFunction& firstUnderFunction,
                             const cUnderFunction& secondUnderFunction,
                             cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionMult::cFunctionMult(const cFunctionMult& underFunction,
                             cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionMult::cFunctionMult(const TiXmlElement* pXmlElement, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables,
                             cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    checkXmlName(pXmlElement, outStatus);
}

cFunctionMult::cFunctionMult(cReadBits& iBitStream, int& outStatus,
                             std::list<cQelVariable*>& liDefinedVariables,
                             const cDomainSingle* pValueDomain,
                             const cDomainSingle* pVariableDomain,
                             cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionMult::getValue() const {
    // Fetched in a statement of its own because C++ leaves open which side of a multiplication is
    // evaluated first; this fixes the order as first, then second.
    const double dFirst = getFirstValue();
    // Plain double arithmetic applies: a large product becomes infinite, and 0 times infinity is
    // NaN.
    return dFirst * getSecondValue();
}

unsigned int cFunctionMult::getType() const {
    return 22;
}

std::string cFunctionMult::getUnderFunctionName() const {
    return "mult";
}

cFunctionMult* cFunctionMult::clone(cUnderFunction* pSuperiorUnderFunction,
                                    cQelElement* pDefiningElement) const {
    return new cFunctionMult(*this, pSuperiorUnderFunction, pDefiningElement);
}

// Half the type number 22 by value, but the two are independent. Eleven fits the five bits given
// by getCodeBits.
unsigned int cFunctionMult::getCode() const {
    return 11;
}

unsigned char cFunctionMult::getCodeBits() const {
    return 5;
}

}  // namespace qel
