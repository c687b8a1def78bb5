// The arc sine of the operand; 0 outside [-1, 1].
#ifndef QEL_KINDS_CFUNCTIONARCSIN_H
#define QEL_KINDS_CFUNCTIONARCSIN_H

#include "kinds/cFunctionOneValue.h"

namespace qel {

// The range rule lives in getValue alone, so a node whose operand leaves [-1, 1] can still be
// built and copied.
class cFunctionArcsin : public cFunctionOneValue {
public:
    // Being explicit, it rules out an unnoticed conversion from an operand pointer to an arc sine
    // node.
    explicit cFunctionArcsin(const cUnderFunction* pUnderFunction,
                             cUnderFunction* pSuperiorUnderFunction = nullptr,
                             cQelElement* pDefiningElement = nullptr);
    // Serves as the copy constructor too, because the last two parameters have defaults.
    cFunctionArcsin(const cFunctionArcsin& underFunction,
                    cUnderFunction* pSuperiorUnderFunction = nullptr,
                    cQelElement* pDefiningElement = nullptr);
    // The name check comes on top of the base's reading, so the caller should look at outStatus
    // once the object exists.
    cFunctionArcsin(const TiXmlElement* pXmlElement, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables,
                    cUnderFunction* pSuperiorUnderFunction, cQelElement* pDefiningElement);
    cFunctionArcsin(cReadBits& iBitStream, int& outStatus,
                    std::list<cQelVariable*>& liDefinedVariables, const cDomainSingle* pValueDomain,
                    const cDomainSingle* pVariableDomain, cUnderFunction* pSuperiorUnderFunction,
                    cQelElement* pDefiningElement);

    double getValue() const override;
    unsigned int getType() const override;
    std::string getUnderFunctionName() const override;
    cFunctionArcsin* clone(cUnderFunction* pSuperiorUnderFunction = nullptr,
                           cQelElement* pDefiningElement = nullptr) const override;

protected:
    // The code and its width below go together: the width must be large enough for the code.
    unsigned int getCode() const override;
    unsigned char getCodeBits() const override;
};

}  // namespace qel

#endif
