/*
 * Supplies rounding to a whole number and the name, type number and compressed code of that kind.
 * The operand is kept by cFunctionOneValue and fetched with getOperandValue, which also covers a
 * missing operand. The result passes through long long before it returns to double, so it is a
 * whole number within that type's range.
 */
#include "kinds/cFunctionRound.h"

#include <cmath>

#include "values/qelDatatyps.h"
namespace qel {

cFunctionRound::cFunctionRound(const cUnderFunction* pUnderFunction,
                               cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : cFunctionOneValue(pUnderFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionRound::cFunctionRound(const cFunctionRound& underFunction,
                               cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : cFunctionOneValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionRound::cFunctionRound(const TiXmlElement* pXmlElement, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables,
                               cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : cFunctionOneValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Follows the base constructor, which has by then tried to read the operand and may have set
    // outStatus to -1.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionRound::cFunctionRound(cReadBits& iBitStream, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables,
                               const cDomainSingle* pValueDomain,
                               const cDomainSingle* pVariableDomain,
                               cUnderFunction* pSuperiorUnderFunction,
                               cQelElement* pDefiningElement)
    : cFunctionOneValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionRound::getValue() const {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. A direct cast of NaN or of a value
    // beyond long long would be undefined, hence the helper. Going through an integer also turns
    // the -0.0 that -0.4 rounds to into plain 0.
    return static_cast<double>(toLongLongSaturated(std::round(getOperandValue())));
}

unsigned int cFunctionRound::getType() const {
    return 14;
}

std::string cFunctionRound::getUnderFunctionName() const {
    return "round";
}

cFunctionRound* cFunctionRound::clone(cUnderFunction* pSuperiorUnderFunction,
                                      cQelElement* pDefiningElement) const {
    // setUnderFunction relies on this to copy an operand and link it to its new superior.
    return new cFunctionRound(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionRound::getCode() const {
    return 42;
}

// Six bits hold codes up to 63, so 42 fits; getCompressedSize adds this width for the node.
unsigned char cFunctionRound::getCodeBits() const {
    return 6;
}

}  // namespace qel
