// The absolute value of the operand.
#ifndef QEL_KINDS_CFUNCTIONABS_H
#define QEL_KINDS_CFUNCTIONABS_H

#include "kinds/cFunctionOneValue.h"

namespace qel {

// The class adds no data of its own: the operand is left to cFunctionOneValue, and the overrides
// supply what is particular to this kind.
class cFunctionAbs : public cFunctionOneValue {
public:
    // Being explicit, it keeps a bare cUnderFunction pointer from turning silently into a node of
    // this kind.
    explicit cFunctionAbs(const cUnderFunction* pUnderFunction,
                          cUnderFunction* pSuperiorUnderFunction = nullptr,
                          cQelElement* pDefiningElement = nullptr);
    // With both defaults in place this is also the copy constructor, so a plain copy passes null
    // for the superior function and the defining element.
    cFunctionAbs(const cFunctionAbs& underFunction,
                 cUnderFunction* pSuperiorUnderFunction = nullptr,
                 cQelElement* pDefiningElement = nullptr);
    cFunctionAbs(const TiXmlElement* pXmlElement, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables,
                 cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    cFunctionAbs(cReadBits& iBitStream, int& outStatus,
                 std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                 const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                 cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    // The narrower return type spares a caller that holds a cFunctionAbs the cast.
    cFunctionAbs* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                        cQelElement* pDefiningElement = nullptr) const override;

protected:
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
