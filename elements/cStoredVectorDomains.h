// The domains that a vector of an element is coded with in the compressed
// form: the domain valid for its type (else the type's standard domain) and
// the domain of variable numbers (else its standard domain). The reader and
// the writer of an element take them alike, so that what is written reads
// back.
#ifndef QEL_ELEMENTS_CSTOREDVECTORDOMAINS_H
#define QEL_ELEMENTS_CSTOREDVECTORDOMAINS_H

#include <memory>

namespace qel {

class cDomain;
class cDomainSingle;
class cDomainVectorBasis;
class cDomains;
class cQelVector;
class cTypeElement;

class cStoredVectorDomains {
public:
    // The domains refer into validDomains, which must outlive this object.
    cStoredVectorDomains(const cDomains& validDomains, const cTypeElement& typeElement);
    ~cStoredVectorDomains();
    cStoredVectorDomains(const cStoredVectorDomains&) = delete;
    cStoredVectorDomains& operator=(const cStoredVectorDomains&) = delete;

    // Null when the domain found is of the wrong kind.
    const cDomainVectorBasis* getVectorDomain() const;
    const cDomainSingle* getVariableDomain() const;
    // Whether the vector reads back whole: the reader takes the number of
    // entries from the vector domain.
    bool fits(const cQelVector& vector) const;

private:
    std::unique_ptr<cDomain> pStandardVector;
    const cDomainVectorBasis* pVectorDomain;
    const cDomainSingle* pVariableDomain;
};

}  // namespace qel

#endif
