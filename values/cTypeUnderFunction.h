// The type element of the constant values in under-function trees.
#ifndef QEL_VALUES_CTYPEUNDERFUNCTION_H
#define QEL_VALUES_CTYPEUNDERFUNCTION_H

#include "values/cTypeElement.h"

namespace qel {

// Adds no fields, so the default constructor and the implicit copy that clone uses are enough. It
// does not override isCompatible, getStandardDomain or the comparison, so these behave as
// cTypeElement defines them.
class cTypeUnderFunction : public cTypeElement {
public:
    cTypeUnderFunction() = default;

    unsigned int getType() const override;
    cTypeUnderFunction* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    // The result has to be looked at: [[nodiscard]] lets the compiler warn when a caller drops it.
    [[nodiscard]] int restore(cReadBits& iBitStream) override;
};

}  // namespace qel

#endif
