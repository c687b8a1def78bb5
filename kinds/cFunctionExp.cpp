/*
 * Makes a power a node with two operands: the first is the base, the second the exponent, despite
 * a name that suggests powers of e. The value is kept finite by turning undefined and overflowing
 * results into 0. Operands are held and read by the cFunctionTwoValue base, to which the
 * constructors forward.
 */
#include "kinds/cFunctionExp.h"

#include <cmath>
#include <limits>

namespace qel {

cFunctionExp::cFunctionExp(const cUnderFunction& firstUnderFunction,
                           const cUnderFunction& secondUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionExp::cFunctionExp(const cFunctionExp& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionExp::cFunctionExp(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Done here and not in the base constructor, during which this class's overrides are not yet
    // reached.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionExp::cFunctionExp(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionExp::getValue() const {
    const double dBase = getFirstValue();
    const double dExponent = getSecondValue();
    // Handled before std::pow, which treats this case as a pole error. Zero to the power 0 is not
    // caught and gives 1.
    if (dBase == 0.0 && dExponent < 0.0) return 0.0;
    const double dPower = std::pow(dBase, dExponent);
    // NaN needs a test of its own because each comparison with it is false. A base of -8 with
    // exponent 0.5 gives NaN, 10 to the 400 overflows to plus infinity and -10 to the 401 to minus
    // infinity; all three become 0. The largest finite double itself passes, as the comparisons
    // are strict.
    if (std::isnan(dPower) || dPower > std::numeric_limits<double>::max() ||
        dPower < -std::numeric_limits<double>::max()) {
        return 0.0;
    }
    return dPower;
}

unsigned int cFunctionExp::getType() const {
    return 24;
}

std::string cFunctionExp::getUnderFunctionName() const {
    return "exp";
}

cFunctionExp* cFunctionExp::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    return new cFunctionExp(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionExp::getCode() const {
    // The code 19 needs all five bits of the width given below.
    return 19;
}

unsigned char cFunctionExp::getCodeBits() const {
    return 5;
}

}  // namespace qel
