// The domain that a set or matrix element is stored with in the compressed
// form: the domain of its kind with the largest declared domain number at or
// below the element's (else the kind's standard domain), and the domain of
// variable numbers (else its standard domain). The writer, the size and the
// reader of both kinds look their domains up alike, so that what is written
// reads back.
#ifndef QEL_KINDS_CNUMBEREDDOMAIN_H
#define QEL_KINDS_CNUMBEREDDOMAIN_H

#include <memory>
#include <ostream>

#include "kinds/cTypeDomain.h"

namespace qel {

class cDomain;
class cDomainIntegerBasis;
class cDomainSingle;
class cDomainVectorBasis;
class cDomains;
class cReadBits;

class cNumberedDomain {
public:
    enum eKind { SET, MATRIX };

    // The domains refer into valueDomains, which must outlive this object.
    cNumberedDomain(const cDomains& valueDomains, eKind kind, unsigned int uiDomainNumber);
    ~cNumberedDomain();
    cNumberedDomain(const cNumberedDomain&) = delete;
    cNumberedDomain& operator=(const cNumberedDomain&) = delete;

    // The number of element domains; 0 when the domain is no vector domain.
    unsigned int getNumberOfElements() const;
    // Element domain n as a domain of counts, or as a vector domain; null
    // when there is none of that kind.
    const cDomainIntegerBasis* getCounter(unsigned int uiPosition) const;
    const cDomainVectorBasis* getVectorElement(unsigned int uiPosition) const;
    // Null when the domain found is no scalar domain.
    const cDomainSingle* getVariableDomain() const;

    // The width of the stored domain number: the significant bits of the
    // highest domain number of the kind among the value domains.
    static unsigned int getDomainNumberBits(const cDomains& valueDomains, eKind kind);
    // The flag bit and, after flag 1, the number clamped into the width.
    static unsigned long long getDomainNumberSize(const cDomains& valueDomains, eKind kind,
                                                  unsigned int uiDomainNumber);
    static bool storeDomainNumber(std::ostream& stream, char& cRestBits,
                                  unsigned char& uiRestBitPosition, const cDomains& valueDomains,
                                  eKind kind, unsigned int uiDomainNumber);
    // A flag or number that cannot be read gives status 2 and the number 0.
    static unsigned int restoreDomainNumber(cReadBits& iBitStream, int& outStatus,
                                            const cDomains& valueDomains, eKind kind);

    // A count written with the domain's unscaled writer: false when the
    // count is no element of the domain (a clamped count would make the
    // reader lose step).
    static bool storeCount(const cDomainIntegerBasis* pDomain, unsigned long long ulCount,
                           std::ostream& stream, char& cRestBits, unsigned char& uiRestBitPosition);
    // Status -2 without a domain and for a negative count.
    static unsigned long long restoreCount(const cDomainIntegerBasis* pDomain,
                                           cReadBits& iBitStream, int& outStatus);

private:
    std::unique_ptr<cDomain> pStandardDomain;
    const cDomainVectorBasis* pDomain;
    cTypeDomain variableDomain;
};

}  // namespace qel

#endif
