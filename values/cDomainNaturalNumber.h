// Natural numbers up to a maximum, times a scaling factor.
#ifndef QEL_VALUES_CDOMAINNATURALNUMBER_H
#define QEL_VALUES_CDOMAINNATURALNUMBER_H

#include "values/cDomainNaturalNumberBit.h"

namespace qel {

// The maximum and the coder belong together: code that assigns one has to rebuild the other, or
// values would be written and read with a width that does not fit the maximum.
class cDomainNaturalNumber : public cDomainIntegerBasis {
public:
    explicit cDomainNaturalNumber(unsigned long long ulMaxNumber, double dScalingFactor = 1.0);

    std::string getType() const override;
    cDomainNaturalNumber* clone() const override;
    bool operator==(const cDomain& domain) const override;

    unsigned int getCompressedSizeForValue() const override;
    long long getMaximumUnscaled() const override;
    long long getMinimumUnscaled() const override;
    bool storeUnscaledValue(long long lValue, std::ostream& stream, char& cRestBits,
                            unsigned char& uiRestBitPosition) const override;
    long long restoreIntegerValue(cReadBits& iBitStream, int& outStatus) const override;
    // The field clamped to the maximum, times the factor.
    double restoreValue(cReadBits& iBitStream, int& outStatus) const override;

    unsigned long getCompressedSize() const override;
    bool storeXml(std::ostream& ostream) const override;
    // Gives 0 on success, -1 for a null element, -2 for another element name and 2 for an
    // unreadable maximum, which then counts as 0.
    [[nodiscard]] int restoreXml(const TiXmlElement* pXmlElement) override;
    bool store(std::ostream& stream, char& cRestBits,
               unsigned char& uiRestBitPosition) const override;
    [[nodiscard]] int restore(cReadBits& iBitStream) override;

    // The exact maximum, which above LLONG_MAX differs from getMaximumUnscaled.
    unsigned long long getMaxNumber() const;

private:
    // Declared before the coder; unsigned, so that it can use the whole 64 bits of its stored
    // field.
    unsigned long long ulMaxNumber;
    // Codes the stored values in getDigits(maximum) bits.
    cDomainNaturalNumberBit valueDomain;
};

}  // namespace qel

#endif
