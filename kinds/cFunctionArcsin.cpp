/*
 * Makes the arc sine a node with one operand, whose value is an angle in radians, or 0 where the
 * arc sine is not defined. The cFunctionOneValue base holds and reads the operand, and the
 * constructors forward to it. Evaluation fetches the operand's value from the base, tests its
 * range and only then calls the maths library.
 */
#include "kinds/cFunctionArcsin.h"

#include <cmath>

namespace qel {

cFunctionArcsin::cFunctionArcsin(const cUnderFunction* pUnderFunction,
                                 cUnderFunction* pSuperiorUnderFunction,
                                 cQelElement* pDefiningElement)
    : cFunctionOneValue(pUnderFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionArcsin::cFunctionArcsin(const cFunctionArcsin& underFunction,
                                 cUnderFunction* pSuperiorUnderFunction,
                                 cQelElement* pDefiningElement)
    : cFunctionOneValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionArcsin::cFunctionArcsin(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 cUnderFunction* pSuperiorUnderFunction,
                                 cQelElement* pDefiningElement)
    : cFunctionOneValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Runs after the base has dealt with the operand, since only now does a virtual call reach
    // this class's name.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionArcsin::cFunctionArcsin(cReadBits& iBitStream, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 const cDomainSingle* pValueDomain,
                                 const cDomainSingle* pVariableDomain,
                                 cUnderFunction* pSuperiorUnderFunction,
                                 cQelElement* pDefiningElement)
    : cFunctionOneValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionArcsin::getValue() const {
    const double dValue = getOperandValue();
    // Without the range test std::asin would give NaN for such operands. The bounds themselves are
    // let through: 1 gives about 1.5708, while 1.0001 gives 0, so the value drops sharply just
    // past the edge. A NaN operand fails both comparisons and comes back as NaN.
    return (dValue < -1.0 || dValue > 1.0) ? 0.0 : std::asin(dValue);
}

unsigned int cFunctionArcsin::getType() const {
    return 13;
}

std::string cFunctionArcsin::getUnderFunctionName() const {
    return "arcsin";
}

cFunctionArcsin* cFunctionArcsin::clone(cUnderFunction* pSuperiorUnderFunction,
                                        cQelElement* pDefiningElement) const {
    // The copy is a new object that belongs to the caller, placed under the superior function
    // given here and not under that of the source.
    return new cFunctionArcsin(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionArcsin::getCode() const {
    return 26;
}

unsigned char cFunctionArcsin::getCodeBits() const {
    // One bit wider than the codes of add, div and exp; 26 needs five bits and fits in the six.
    return 6;
}

}  // namespace qel
