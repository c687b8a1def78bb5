// A domain of single numbers.
#ifndef QEL_VALUES_CDOMAINSINGLE_H
#define QEL_VALUES_CDOMAINSINGLE_H

#include <list>
#include <vector>

#include "values/cDomain.h"

namespace qel {

class cDomainSingle : public cDomain {
public:
    // A domain that holds every number of the list at a small cost in bits:
    // a natural number bit domain, a scaled integer domain or a rational
    // domain; the caller owns it. The list is sorted ascending (not-a-number,
    // which no domain holds, last and left out).
    static cDomainSingle* createGoodDomain(std::list<double>& liValues);
    // The same domain for the numbers of a vector, sorted the same way.
    static cDomainSingle* createGoodDomain(std::vector<double>& vecValues);

    bool isScalar() const override;

    // The value equals its own rounding.
    virtual bool isElement(double dValue) const = 0;
    // The value lies within the bounds, with the kind's tolerance.
    virtual bool isInBoundaries(double dValue) const = 0;
    // The domain value nearest to the argument.
    virtual double round(double dValue) const = 0;
    virtual double getMaximum() const = 0;
    virtual double getMinimum() const = 0;
    // The value that stands for no value: as a rule the one nearest to 0.
    virtual double getNull() const = 0;
    // Bits one value costs in the compressed form.
    virtual unsigned int getCompressedSizeForValue() const = 0;
    // Rounds the value into the domain and writes it.
    virtual bool storeValue(double dValue, std::ostream& stream, char& cRestBits,
                            unsigned char& uiRestBitPosition) const = 0;
    // Reads one value; a failure sets outStatus negative.
    virtual double restoreValue(cReadBits& iBitStream, int& outStatus) const = 0;
};

}  // namespace qel

#endif
