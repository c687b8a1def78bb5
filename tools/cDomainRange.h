// The range of a scalar domain as the image output sees it: minimum,
// maximum, scaling factor and number of values, and the mapping of values
// into pixel values and pixel indexes.
#ifndef QEL_TOOLS_CDOMAINRANGE_H
#define QEL_TOOLS_CDOMAINRANGE_H

namespace qel {
class cDomain;
}

class cDomainRange {
public:
    // The empty range: 0 to 0, scaling 1, no values.
    cDomainRange();

    // Reads a scalar domain; false, the range empty, for none or another kind.
    bool read(const qel::cDomain* pDomain);

    double getMinimum() const;
    double getMaximum() const;
    double getScalingFactor() const;
    // Integer domains count their unscaled values exactly; other kinds have
    // the scaling 1. Saturated at the largest unsigned 64-bit number; 0 for
    // an invalid range.
    unsigned long long getNumberOfValues() const;
    // Finite bounds, the maximum not below the minimum, a positive finite
    // scaling factor.
    bool isValid() const;
    // Exactly these bounds and this number of values.
    bool isExactly(double dMinimum, double dMaximum, unsigned long long ulNumberOfValues) const;

    // The value's place between minimum (0) and maximum (uiLargest), rounded
    // to the nearest integer and clamped; 0 for a range of one value.
    unsigned int toPixelValue(double dValue, unsigned int uiLargest) const;
    // The number of scaling steps from the minimum, rounded to the nearest
    // integer; false when that lies outside 0 to the number of values - 1.
    bool toIndex(double dValue, unsigned long long& ulOutIndex) const;

private:
    double dMinimum;
    double dMaximum;
    double dScalingFactor;
    unsigned long long ulNumberOfValues;
};

#endif
