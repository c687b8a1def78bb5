// The sine of the operand, in radians.
#ifndef QEL_KINDS_CFUNCTIONSIN_H
#define QEL_KINDS_CFUNCTIONSIN_H

#include "kinds/cFunctionOneValue.h"

namespace qel {

// Plugs the sine into a tree of under-functions. The operand is left to cFunctionOneValue, while
// the overrides give the value, the type, the name and the compressed code. clone and the copying
// constructor work as a pair: clone passes on the superior and the defining element meant for the
// new node.
class cFunctionSin : public cFunctionOneValue {
public:
    explicit cFunctionSin(const cUnderFunction* pUnderFunction,
                          cUnderFunction* pSuperiorUnderFunction = nullptr,
                          cQelElement* pDefiningElement = nullptr);
    cFunctionSin(const cFunctionSin& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    cFunctionSin(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    cFunctionSin(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    // The node comes from new, so the caller must own it or hand it to an owner. A caller that
    // knows the kind needs no cast.
    cFunctionSin* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
