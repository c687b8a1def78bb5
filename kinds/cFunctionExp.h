// The first operand to the power of the second; 0 for 0 to a negative
// power and for a power that is infinite or not a number.
#ifndef QEL_KINDS_CFUNCTIONEXP_H
#define QEL_KINDS_CFUNCTIONEXP_H

#include "kinds/cFunctionTwoValue.h"

namespace qel {

class cFunctionExp : public cFunctionTwoValue {
public:
    // Keeps copies of both operands.
    cFunctionExp(const cUnderFunction& firstUnderFunction,
                 const cUnderFunction& secondUnderFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    cFunctionExp(const cFunctionExp& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    cFunctionExp(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    cFunctionExp(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionExp* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
