// The sum of the two operands.
#ifndef QEL_KINDS_CFUNCTIONADD_H
#define QEL_KINDS_CFUNCTIONADD_H

#include "kinds/cFunctionTwoValue.h"

namespace qel {

// Both operands sit in the cFunctionTwoValue base, so this class needs no destructor or fields of
// its own.
class cFunctionAdd : public cFunctionTwoValue {
public:
    // Takes both operands over as they are.
    cFunctionAdd(cUnderFunction* pFirstUnderFunction, cUnderFunction* pSecondUnderFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    // Keeps copies of both operands.
    cFunctionAdd(const cUnderFunction& firstUnderFunction,
                 const cUnderFunction& secondUnderFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    // Callable with one argument, this doubles as the copy constructor; such a copy passes null
    // for both the superior function and the defining element.
    cFunctionAdd(const cFunctionAdd& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    // A constructor returns nothing, so outStatus is the way for the XML reader to report an
    // outcome to its caller.
    cFunctionAdd(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // The bit stream reader takes two domains that the XML reader does without; both go unchanged
    // to the base.
    cFunctionAdd(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    // The caller gets a new object and has to see to its deletion or hand it to a tree.
    cFunctionAdd* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
