// The natural logarithm of the operand; 0 for an operand up to 0.
#ifndef QEL_KINDS_CFUNCTIONLOG_H
#define QEL_KINDS_CFUNCTIONLOG_H

#include "kinds/cFunctionOneValue.h"

namespace qel {

// Adds the logarithm's rule and identity to cFunctionOneValue, which keeps the operand and does
// the copying, comparing and storing. It has no fields of its own, so a copy needs nothing beyond
// what the base copies.
class cFunctionLog : public cFunctionOneValue {
public:
    explicit cFunctionLog(const cUnderFunction* pUnderFunction,
                          cUnderFunction* pSuperiorUnderFunction = nullptr,
                          cQelElement* pDefiningElement = nullptr);
    // Also serves as the plain copy constructor; null is then passed for both the superior and the
    // defining element.
    cFunctionLog(const cFunctionLog& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    cFunctionLog(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    // Starts at the operand's bits; the kind's code must already be consumed from the stream.
    cFunctionLog(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    // The result is a new object that the caller must delete or hand to an owner.
    cFunctionLog* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
