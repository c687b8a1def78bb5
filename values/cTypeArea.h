// The type element of the subareas of area elements.
#ifndef QEL_VALUES_CTYPEAREA_H
#define QEL_VALUES_CTYPEAREA_H

#include "values/cTypeElement.h"

namespace qel {

// Adds no fields, so by the inherited comparison two objects are equal as soon as their type codes
// match.
class cTypeArea : public cTypeElement {
public:
    cTypeArea() = default;

    unsigned int getType() const override;
    bool isCompatible(const cDomain& domain) const override;
    cDomain* getStandardDomain() const override;
    cTypeArea* clone() const override;

    unsigned long long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream, const cDomain* pDomain = nullptr) const override;
    cDomain* restoreXmlWithDomain(const TiXmlElement* pXmlElement, int& outStatus,
                                  bool bRestoreDomain) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    // Gives 0 for the byte that store writes, 2 for another byte, and the status of the read
    // itself if that fails.
    [[nodiscard]] int restore(cReadBits& iBitStream) override;
};

}  // namespace qel

#endif
