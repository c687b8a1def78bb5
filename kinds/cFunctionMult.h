// The product of the two operands.
#ifndef QEL_KINDS_CFUNCTIONMULT_H
#define QEL_KINDS_CFUNCTIONMULT_H

#include "kinds/cFunctionTwoValue.h"

namespace qel {

// Adds multiplication and the kind's identity to cFunctionTwoValue. Operands can be given by
// pointer, which hands over existing nodes, or by reference, which leaves the caller's nodes
// untouched. The argument types alone choose between the two, so writing *pNode instead of pNode
// changes who has to delete the node.
class cFunctionMult : public cFunctionTwoValue {
public:
    // Takes both operands over as they are.
    cFunctionMult(cUnderFunction* pFirstUnderFunction, cUnderFunction* pSecondUnderFunction,
                  cUnderFunction* pSuperiorUnderFunction = nullptr,
                  cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both operands.
    cFunctionMult(const cUnderFunction& firstUnderFunction,
                  const cUnderFunction& secondUnderFunction,
                  cUnderFunction* pSuperiorUnderFunction = nullptr,
                  cQelElement* pDefiningElement = nullptr);
    // This overload takes a whole product node and not an operand; the arguments after it place
    // the copy in its new tree.
    cFunctionMult(const cFunctionMult& underFunction,
                  cUnderFunction* pSuperiorUnderFunction = nullptr,
                  cQelElement* pDefiningElement = nullptr);
    cFunctionMult(const TiXmlElement* pXmlElement, int& outStatus,
                  std::list<cQelVariable*>& liDefinedVariables,
                  cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    cFunctionMult(cReadBits& iBitStream, int& outStatus,
                  std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                  const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                  cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    // A clone made without arguments passes null for both links, so it starts as a separate tree.
    cFunctionMult* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                         cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
