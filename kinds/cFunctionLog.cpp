/*
 * Supplies what sets the natural logarithm apart among the one-operand nodes of an expression
 * tree: its value rule, name, type number and compressed code. The constructors hand the operand
 * to cFunctionOneValue, whose shared walks over the tree call back into the overrides here. The
 * name, the code and its width go into stored data, so changing one of them changes the stored
 * form.
 */
#include "kinds/cFunctionLog.h"

#include <cmath>

namespace qel {

cFunctionLog::cFunctionLog(const cUnderFunction* pUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(pUnderFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionLog::cFunctionLog(const cFunctionLog& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionLog::cFunctionLog(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Runs in this body because virtual calls reach the overrides of this class after the base is
    // built, not during it.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionLog::cFunctionLog(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionOneValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionLog::getValue() const {
    const double dValue = getOperandValue();
    // Zero and negative operands never reach std::log, so -3 gives 0 and not NaN. An operand of 1
    // also gives 0, so the result does not tell the two cases apart. A NaN operand fails the
    // comparison and stays NaN.
    return dValue <= 0.0 ? 0.0 : std::log(dValue);
}

unsigned int cFunctionLog::getType() const {
    return 10;
}

std::string cFunctionLog::getUnderFunctionName() const {
    return "log";
}

cFunctionLog* cFunctionLog::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    return new cFunctionLog(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionLog::getCode() const {
    return 10;
}

// The code must fit this width: 10 is below 64, the limit of six bits.
unsigned char cFunctionLog::getCodeBits() const {
    return 6;
}

}  // namespace qel
