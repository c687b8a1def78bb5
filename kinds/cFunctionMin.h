// The lower of the two operands; the first when they compare equal or
// either is not a number.
#ifndef QEL_KINDS_CFUNCTIONMIN_H
#define QEL_KINDS_CFUNCTIONMIN_H

#include "kinds/cFunctionTwoValue.h"

namespace qel {

// Adds the choice of the lower value and the kind's identity to cFunctionTwoValue, from which the
// operand values are fetched. There are no fields here, so a copy is complete once the base part
// is copied.
class cFunctionMin : public cFunctionTwoValue {
public:
    // Keeps copies of both operands.
    cFunctionMin(const cUnderFunction& firstUnderFunction,
                 const cUnderFunction& secondUnderFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    // With the defaults this is the ordinary copy constructor and passes null as superior and
    // defining element, so a copy meant for a tree needs them given.
    cFunctionMin(const cFunctionMin& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    cFunctionMin(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    cFunctionMin(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    // Returns the concrete type, so a caller that knows the kind needs no cast; the new object is
    // the caller's to delete or pass on.
    cFunctionMin* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
