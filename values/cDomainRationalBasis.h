// Base of the rational domain: values mantissa * 2^exponent, both taken from
// owned integer domains (only their unscaled view is used).
#ifndef QEL_VALUES_CDOMAINRATIONALBASIS_H
#define QEL_VALUES_CDOMAINRATIONALBASIS_H

#include "values/cDomainIntegerBasis.h"

namespace qel {

class cDomainRationalBasis : public cDomainSingle {
public:
    cDomainRationalBasis(const cDomainIntegerBasis& mantissa, const cDomainIntegerBasis& exponent);
    cDomainRationalBasis(const cDomainRationalBasis& domain);
    cDomainRationalBasis& operator=(const cDomainRationalBasis&) = delete;
    ~cDomainRationalBasis() override;

    bool operator==(const cDomain& domain) const override;

    bool isElement(double dValue) const override;
    bool isInBoundaries(double dValue) const override;
    double round(double dValue) const override;
    double getMaximum() const override;
    double getMinimum() const override;
    double getNull() const override;
    unsigned int getCompressedSizeForValue() const override;
    bool storeValue(double dValue, std::ostream& stream, char& cRestBits,
                    unsigned char& uiRestBitPosition) const override;
    double restoreValue(cReadBits& iBitStream, int& outStatus) const override;

    // The pair of the domain nearest to the value; (0, 1) without sub-domains.
    void decomposeDoubleQel(double dValue, long long& lMantissa, long long& lExponent) const;

    const cDomainIntegerBasis* getMantissaDomain() const;
    const cDomainIntegerBasis* getExponentDomain() const;

protected:
    cDomainIntegerBasis* pMantissa;
    cDomainIntegerBasis* pExponent;
};

}  // namespace qel

#endif
