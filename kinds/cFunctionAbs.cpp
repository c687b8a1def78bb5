/*
 * Computes the absolute value of one operand. The constructors hand the operand, the superior and
 * the defining element to cFunctionOneValue, and the methods here add the calculation, the name
 * and the codes that tell this function from others.
 */
#include "kinds/cFunctionAbs.h"

#include <cmath>

namespace qel {

cFunctionAbs::cFunctionAbs(const cUnderFunction* pUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(pUnderFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionAbs::cFunctionAbs(const cFunctionAbs& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionAbs::cFunctionAbs(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Runs in the body because virtual functions such as getUnderFunctionName answer for this
    // class just from here on, not while the base part is being built.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionAbs::cFunctionAbs(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionAbs::getValue() const {
    // An operand of -3.5 gives 3.5 and -0.0 gives 0.0; a NaN stays a NaN.
    return std::fabs(getOperandValue());
}

unsigned int cFunctionAbs::getType() const {
    return 12;
}

std::string cFunctionAbs::getUnderFunctionName() const {
    return "abs";
}

cFunctionAbs* cFunctionAbs::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    // The caller owns the new tree, as cFunction::setUnderFunction does, which deletes it later.
    return new cFunctionAbs(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionAbs::getCode() const {
    // Separate from the 12 of getType; it has to fit into the 4 bits of getCodeBits, here as 0010.
    return 2;
}

unsigned char cFunctionAbs::getCodeBits() const {
    return 4;
}

}  // namespace qel
