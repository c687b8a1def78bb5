// Natural numbers of a bit width, times a scaling factor.
#ifndef QEL_VALUES_CDOMAINNATURALNUMBERBIT_H
#define QEL_VALUES_CDOMAINNATURALNUMBERBIT_H

#include "values/cDomainIntegerBasis.h"

namespace qel {

// The range runs from 0 to 2^bits - 1 before scaling, so there is no sign bit and the whole field
// carries magnitude.
class cDomainNaturalNumberBit : public cDomainIntegerBasis {
public:
    // The width is taken as given; it is store that refuses one it cannot express.
    explicit cDomainNaturalNumberBit(unsigned int uiBits, double dScalingFactor = 1.0);

    std::string getType() const override;
    cDomainNaturalNumberBit* clone() const override;
    bool operator==(const cDomain& domain) const override;

    unsigned int getCompressedSizeForValue() const override;
    long long getMaximumUnscaled() const override;
    long long getMinimumUnscaled() const override;
    bool storeUnscaledValue(long long lValue, std::ostream& stream, char& cRestBits,
                            unsigned char& uiRestBitPosition) const override;
    long long restoreIntegerValue(cReadBits& iBitStream, int& outStatus) const override;
    // Every field of the width lies in the domain: only the factor applies.
    double restoreValue(cReadBits& iBitStream, int& outStatus) const override;

    unsigned long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    // Gives -1 for a null element, -2 for another element name and 2 for a width that is missing
    // or unusable, which then becomes 0.
    [[nodiscard]] int restoreXml(const TiXmlElement* pXmlElement) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    // A failure while reading the factor comes after the width has been replaced, so a negative
    // status can leave a changed object.
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    unsigned int getNumberOfBits() const;

private:
    // Bits per stored value. Both restoring methods overwrite it, and values written under one
    // width must be read under the same one.
    unsigned int uiBits;
};

}  // namespace qel

#endif
