/*
 * Supplies the rule for the smaller of two operands, along with the name, type number and
 * compressed code that identify the kind. Construction and operand access go through
 * cFunctionTwoValue, so evaluation here is one comparison of two fetched values. Reading from XML
 * adds a name check after the base part has been built.
 */
#include "kinds/cFunctionMin.h"

namespace qel {

cFunctionMin::cFunctionMin(const cUnderFunction& firstUnderFunction,
                           const cUnderFunction& secondUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionMin::cFunctionMin(const cFunctionMin& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionMin::cFunctionMin(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // Comes after the base constructor has been given the same outStatus, so both can report
    // through it.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionMin::cFunctionMin(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionMin::getValue() const {
    const double dFirst = getFirstValue();
    const double dSecond = getSecondValue();
    // The second operand is taken when the first is strictly greater: 7 and 3 give 3. With NaN the
    // test is false, so the order of the operands matters: 3 and NaN give 3, NaN and 3 give NaN.
    return dFirst > dSecond ? dSecond : dFirst;
}

unsigned int cFunctionMin::getType() const {
    return 25;
}

std::string cFunctionMin::getUnderFunctionName() const {
    return "min";
}

cFunctionMin* cFunctionMin::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    // Passing *this selects the copying constructor, with the new superior and defining element in
    // place of defaults.
    return new cFunctionMin(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionMin::getCode() const {
    return 23;
}

// The code 23 needs all five bits, as four bits end at 15.
unsigned char cFunctionMin::getCodeBits() const {
    return 5;
}

}  // namespace qel
