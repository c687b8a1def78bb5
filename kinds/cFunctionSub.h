// The difference of the first operand less the second.
#ifndef QEL_KINDS_CFUNCTIONSUB_H
#define QEL_KINDS_CFUNCTIONSUB_H

#include "kinds/cFunctionTwoValue.h"

namespace qel {

// Makes a two-operand node into a subtraction, where the order of the operands matters.
// cFunctionTwoValue owns the operands and carries out the shared work; the overrides here supply
// the rule and the marks by which the kind is written and compared. getType takes part in
// equality, so it must differ between two-operand kinds.
class cFunctionSub : public cFunctionTwoValue {
public:
    // Keeps copies of both operands.
    cFunctionSub(const cUnderFunction& firstUnderFunction,
                 const cUnderFunction& secondUnderFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    // Copies the operands as well, through the base, so the new tree shares no operand with the
    // old one.
    cFunctionSub(const cFunctionSub& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    cFunctionSub(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // The kind's code must already be taken from the stream, as reading starts with the first
    // operand.
    cFunctionSub(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionSub* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
