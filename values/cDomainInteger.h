// Integers between a minimum and a maximum, times a scaling factor.
#ifndef QEL_VALUES_CDOMAININTEGER_H
#define QEL_VALUES_CDOMAININTEGER_H

#include "values/cDomainNaturalNumberBit.h"

namespace qel {

class cDomainInteger : public cDomainIntegerBasis {
public:
    // Bounds given the wrong way round are swapped.
    cDomainInteger(long long lMinNumber, long long lMaxNumber, double dScalingFactor = 1.0);

    std::string getType() const override;
    cDomainInteger* clone() const override;
    bool operator==(const cDomain& domain) const override;

    unsigned int getCompressedSizeForValue() const override;
    long long getMaximumUnscaled() const override;
    long long getMinimumUnscaled() const override;
    long long getNullUnscaled() const override;
    bool storeUnscaledValue(long long lValue, std::ostream& stream, char& cRestBits,
                            unsigned char& uiRestBitPosition) const override;
    long long restoreIntegerValue(cReadBits& iBitStream, int& outStatus) const override;

    unsigned long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    [[nodiscard]] int restoreXml(const TiXmlElement* pXmlElement) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

private:
    // Rebuilds the coder from the bounds (which may come unswapped from a file).
    void setBounds(long long lMinNumber, long long lMaxNumber);

    long long lMinNumber;
    long long lMaxNumber;
    // The range count b - a + 1, kept unsigned so that a full range fits.
    unsigned long long ulRangeCount;
    cDomainNaturalNumberBit valueDomain;
};

}  // namespace qel

#endif
