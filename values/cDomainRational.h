// The rational domain "DomainRational".
#ifndef QEL_VALUES_CDOMAINRATIONAL_H
#define QEL_VALUES_CDOMAINRATIONAL_H

#include "values/cDomainRationalBasis.h"

namespace qel {

// Adds the name and the stored forms to the base, and has no data of its own.
class cDomainRational : public cDomainRationalBasis {
public:
    // Both arguments are cloned, so the caller keeps its objects.
    cDomainRational(const cDomainIntegerBasis& mantissa, const cDomainIntegerBasis& exponent);
    // Reads the XML element; outStatus is set to the reader's result.
    cDomainRational(const TiXmlElement* pXmlElement, int& outStatus);
    cDomainRational(const cDomainRational& domain);

    std::string getType() const override;
    cDomainRational* clone() const override;

    unsigned long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    // Returns a negative status on failure, by which time the mantissa may already be the new one.
    [[nodiscard]] int restoreXml(const TiXmlElement* pXmlElement) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    // The stream must stand at the type byte.
    [[nodiscard]] int restore(cReadBits& iBitStream) override;
};

}  // namespace qel

#endif
