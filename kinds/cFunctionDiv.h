// The quotient of the first operand by the second; 0 for a divisor of 0.
#ifndef QEL_KINDS_CFUNCTIONDIV_H
#define QEL_KINDS_CFUNCTIONDIV_H

#include "kinds/cFunctionTwoValue.h"

namespace qel {

// Unlike cFunctionAdd, this class has no constructor that takes operand pointers over, so a caller
// with fresh operands still owns them afterwards.
class cFunctionDiv : public cFunctionTwoValue {
public:
    // Keeps copies of both operands.
    cFunctionDiv(const cUnderFunction& firstUnderFunction,
                 const cUnderFunction& secondUnderFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    // With its defaults it is the copy constructor as well, and clone passes its two arguments
    // through it.
    cFunctionDiv(const cFunctionDiv& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    // The superior function and the defining element have no defaults in the readers, so each
    // caller has to name them.
    cFunctionDiv(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    cFunctionDiv(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionDiv* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    // Not the number from getType: the code is 15, the type 23.
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
