// Two's complement integers of a bit width, times a scaling factor.
#ifndef QEL_VALUES_CDOMAININTEGERBIT_H
#define QEL_VALUES_CDOMAININTEGERBIT_H

#include "values/cDomainNaturalNumberBit.h"

namespace qel {

// One width determines the three members below. They change together in setBits, so any new way of
// changing the width has to go through it as well.
class cDomainIntegerBit : public cDomainIntegerBasis {
public:
    explicit cDomainIntegerBit(unsigned int uiBits, double dScalingFactor = 1.0);

    std::string getType() const override;
    cDomainIntegerBit* clone() const override;
    bool operator==(const cDomain& domain) const override;

    unsigned int getCompressedSizeForValue() const override;
    long long getMaximumUnscaled() const override;
    long long getMinimumUnscaled() const override;
    bool storeUnscaledValue(long long lValue, std::ostream& stream, char& cRestBits,
                            unsigned char& uiRestBitPosition) const override;
    long long restoreIntegerValue(cReadBits& iBitStream, int& outStatus) const override;

    unsigned long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    // Gives 0 on success, -1 for a null element, -2 for another element name and 2 for an unusable
    // width; in the last case the domain has been changed to width 0.
    [[nodiscard]] int restoreXml(const TiXmlElement* pXmlElement) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    unsigned int getNumberOfBits() const;

private:
    // Sets the bounds and the coder from a width (saturating above 64 bits).
    void setBits(unsigned int uiBits);

    // Holds the width; the signed coding itself is done in this class.
    cDomainNaturalNumberBit valueDomain;
    // Kept for the clamping: 7 and -8 for width 4.
    long long lMaxNumber;
    long long lMinNumber;
};

}  // namespace qel

#endif
