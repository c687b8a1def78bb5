/*
 * Computes the sine of one operand and identifies this kind of node. The constructors hand their
 * work to cFunctionOneValue, and getValue asks that base for the operand's number on each call, so
 * no result is cached here. The type 11 and the compressed code 6 are separate numbers for the
 * same kind.
 */
#include "kinds/cFunctionSin.h"

#include <cmath>

namespace qel {

cFunctionSin::cFunctionSin(const cUnderFunction* pUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(pUnderFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionSin::cFunctionSin(const cFunctionSin& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionSin::cFunctionSin(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Base constructors run before this body, so outStatus may already hold the operand's result
    // when the name is checked.
    checkXmlName(pXmlElement, outStatus);
}

// The body is empty and checks no kind, so the choice of sin must have been made before this
// constructor is called.
cFunctionSin::cFunctionSin(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionSin::getValue() const {
    return std::sin(getOperandValue());
}

unsigned int cFunctionSin::getType() const {
    return 11;
}

std::string cFunctionSin::getUnderFunctionName() const {
    return "sin";
}

cFunctionSin* cFunctionSin::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    return new cFunctionSin(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionSin::getCode() const {
    return 6;
}

// The width has to hold the code: 4 bits take 0 to 15, so 6 fits.
unsigned char cFunctionSin::getCodeBits() const {
    return 4;
}

}  // namespace qel
