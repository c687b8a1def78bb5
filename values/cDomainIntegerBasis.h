// Base of the integer domains: every value is an unscaled 64-bit signed
// integer times the scaling factor.
#ifndef QEL_VALUES_CDOMAININTEGERBASIS_H
#define QEL_VALUES_CDOMAININTEGERBASIS_H

#include <list>
#include <vector>

#include "values/cDomainSingle.h"

namespace qel {

class cDomainIntegerBasis : public cDomainSingle {
public:
    // Takes the absolute value of the factor; 0 becomes 1.
    explicit cDomainIntegerBasis(double dScalingFactor = 1.0);

    // The integer domain from the smallest to the largest number of the list
    // (a natural number bit domain of width 0 for none); the caller owns it.
    static cDomainIntegerBasis* createGoodDomain(const std::list<long long>& liValues);
    static cDomainIntegerBasis* createGoodDomain(const std::vector<long long>& vecValues);

    bool isElement(double dValue) const override;
    bool isInBoundaries(double dValue) const override;
    double round(double dValue) const override;
    double getMaximum() const override;
    double getMinimum() const override;
    double getNull() const override;
    bool storeValue(double dValue, std::ostream& stream, char& cRestBits,
                    unsigned char& uiRestBitPosition) const override;
    double restoreValue(cReadBits& iBitStream, int& outStatus) const override;
    bool operator==(const cDomain& domain) const override;

    virtual bool isUnscaledElement(long long lValue) const;
    // Clamps into the unscaled bounds.
    virtual long long roundUnscaled(long long lValue) const;
    virtual long long getMaximumUnscaled() const = 0;
    virtual long long getMinimumUnscaled() const = 0;
    virtual long long getNullUnscaled() const;
    virtual bool storeUnscaledValue(long long lValue, std::ostream& stream, char& cRestBits,
                                    unsigned char& uiRestBitPosition) const = 0;
    virtual long long restoreIntegerValue(cReadBits& iBitStream, int& outStatus) const = 0;

    double getScalingFactor() const;
    // roundUnscaled of the value, times the factor.
    double scale(long long lValue) const;

    // The scaling factor record, written only when the factor is not 1.
    unsigned long getCompressedSizeForScalingFactor() const;
    bool storeScalingFactor(std::ostream& stream, char& cRestBits,
                            unsigned char& uiRestBitPosition) const;
    [[nodiscard]] int restoreScalingFactor(cReadBits& iBitStream);
    // Sets the factor from the "scalingfactor" attribute text (null: 1).
    void setXmlScaling(const char* szScaling);

protected:
    // Writes the "scalingfactor" attribute, with a leading blank, when the
    // factor is not 1.
    void storeXmlScaling(std::ostream& ostream) const;
    // Reads a decimal attribute; a missing, malformed or overflowing text
    // gives 0 and false.
    static bool readXmlUnsigned(const TiXmlElement* pXmlElement, const char* szName,
                                unsigned long long& ulValue);
    static bool readXmlSigned(const TiXmlElement* pXmlElement, const char* szName,
                              long long& lValue);
    // The unsigned stored field of a value: its low uiBits bits. Widths above
    // 64 cannot be written or read (status -2).
    static bool storeField(unsigned long long ulField, unsigned int uiBits, std::ostream& stream,
                           char& cRestBits, unsigned char& uiRestBitPosition);
    static unsigned long long restoreField(cReadBits& iBitStream, unsigned int uiBits,
                                           int& outStatus);

    double dScalingFactor;
};

}  // namespace qel

#endif
