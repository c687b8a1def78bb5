// The floating remainder of the first operand by the second, with the
// sign of the first; 0 when either is 0.
#ifndef QEL_KINDS_CFUNCTIONMOD_H
#define QEL_KINDS_CFUNCTIONMOD_H

#include "kinds/cFunctionTwoValue.h"

namespace qel {

// Adds the remainder rule and the kind's identity to cFunctionTwoValue. The order of the operands
// matters, since the first is divided by the second: 7 and 3 give 1, while 3 and 7 give 3.
class cFunctionMod : public cFunctionTwoValue {
public:
    // Keeps copies of both operands.
    cFunctionMod(const cUnderFunction& firstUnderFunction,
                 const cUnderFunction& secondUnderFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    // Left to its defaults, it is the plain copy constructor and hands null to the base for
    // superior and defining element.
    cFunctionMod(const cFunctionMod& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    cFunctionMod(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // The two domains are passed on to the base constructor unchanged; this class does not look at
    // them.
    cFunctionMod(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionMod* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    // Protected, as the code is a matter between the kind and its base classes; outside callers
    // have getType.
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
