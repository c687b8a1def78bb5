// The operand rounded half away from zero to a 64-bit integer; values
// beyond its range saturate and not-a-number gives 0.
#ifndef QEL_KINDS_CFUNCTIONROUND_H
#define QEL_KINDS_CFUNCTIONROUND_H

#include "kinds/cFunctionOneValue.h"

namespace qel {

// An expression node that leaves the holding of its operand to cFunctionOneValue and adds what is
// its own: the rule in getValue, a type number, a name, and a code with its width. It can be built
// around an operand, as a copy, from an XML element or from a bit stream. The two readers report
// through outStatus, so the caller has to look at it after construction.
class cFunctionRound : public cFunctionOneValue {
public:
    explicit cFunctionRound(const cUnderFunction* pUnderFunction,
                            cUnderFunction* pSuperiorUnderFunction = nullptr,
                            cQelElement* pDefiningElement = nullptr);
    // With both pointers defaulted this is also the copy constructor, so a plain copy passes null
    // for its superior and its defining element.
    cFunctionRound(const cFunctionRound& underFunction,
                   cUnderFunction* pSuperiorUnderFunction = nullptr,
                   cQelElement* pDefiningElement = nullptr);
    cFunctionRound(const TiXmlElement* pXmlElement, int& outStatus,
                   std::list<cQelVariable*>& liDefinedVariables,
                   cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    cFunctionRound(cReadBits& iBitStream, int& outStatus,
                   std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                   const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                   cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionRound* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                          cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
