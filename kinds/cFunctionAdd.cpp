/*
 * Makes addition a node of an expression tree, whose value is the sum of what its two operands
 * give. The operands belong to the cFunctionTwoValue base, so the constructors pass their
 * arguments on to it; the XML reader then checks the element name as well. The rest tells this
 * kind apart from others by a type number, a name and a bit code, and copies the node for a new
 * place in a tree.
 */
#include "kinds/cFunctionAdd.h"

namespace qel {

cFunctionAdd::cFunctionAdd(cUnderFunction* pFirstUnderFunction,
                           cUnderFunction* pSecondUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pFirstUnderFunction, pSecondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionAdd::cFunctionAdd(const cUnderFunction& firstUnderFunction,
                           const cUnderFunction& secondUnderFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(firstUnderFunction, secondUnderFunction, pSuperiorUnderFunction,
                        pDefiningElement) {}

cFunctionAdd::cFunctionAdd(const cFunctionAdd& underFunction,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(underFunction, pSuperiorUnderFunction, pDefiningElement) {}

cFunctionAdd::cFunctionAdd(const TiXmlElement* pXmlElement, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(pXmlElement, outStatus, liDefinedVariables, pSuperiorUnderFunction,
                        pDefiningElement) {
    // The check stands in this body because virtual calls made while the base constructor runs do
    // not reach the overrides of this class, such as getUnderFunctionName. It gets the same
    // outStatus as the base.
    checkXmlName(pXmlElement, outStatus);
}

cFunctionAdd::cFunctionAdd(cReadBits& iBitStream, int& outStatus,
                           std::list<cQelVariable*>& liDefinedVariables,
                           const cDomainSingle* pValueDomain, const cDomainSingle* pVariableDomain,
                           cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement)
    : cFunctionTwoValue(iBitStream, outStatus, liDefinedVariables, pValueDomain, pVariableDomain,
                        pSuperiorUnderFunction, pDefiningElement) {}

double cFunctionAdd::getValue() const {
    // The local fixes the order: the first operand is evaluated before the second, which a single
    // sum expression would leave open.
    const double dFirst = getFirstValue();
    return dFirst + getSecondValue();
}

unsigned int cFunctionAdd::getType() const {
    // This number is separate from the bit code, which is 3 for the same kind.
    return 20;
}

std::string cFunctionAdd::getUnderFunctionName() const {
    return "add";
}

cFunctionAdd* cFunctionAdd::clone(cUnderFunction* pSuperiorUnderFunction,
                                  cQelElement* pDefiningElement) const {
    return new cFunctionAdd(*this, pSuperiorUnderFunction, pDefiningElement);
}

unsigned int cFunctionAdd::getCode() const {
    return 3;
}

unsigned char cFunctionAdd::getCodeBits() const {
    // Five bits hold 0 to 31, so the code 3 fits; a larger code would need a matching change here.
    return 5;
}

}  // namespace qel
