// The domains that a vector of an element is coded with in the compressed
// form: the domain valid for its type (else the type's standard domain) and
// the domain of variable numbers (else its standard domain). The reader and
// the writer of an element take them alike, so that what is written reads
// back.
#ifndef QEL_ELEMENTS_CSTOREDVECTORDOMAINS_H
#define QEL_ELEMENTS_CSTOREDVECTORDOMAINS_H

#include <cstddef>
#include <memory>
#include <vector>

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

    // While a reader of sibling elements holds a scope for its domain list,
    // the elements read below it look each type's domains up once, not once
    // per element. The list must neither change nor go while the scope lasts;
    // scopes nest, and the innermost one serves its own list only.
    class cReadingScope {
    public:
        explicit cReadingScope(const cDomains& validDomains);
        ~cReadingScope();
        cReadingScope(const cReadingScope&) = delete;
        cReadingScope& operator=(const cReadingScope&) = delete;

    private:
        struct tFound {
            std::unique_ptr<cTypeElement> pType;
            std::size_t uiHash;
            std::unique_ptr<cDomain> pStandardVector;
            const cDomainVectorBasis* pVectorDomain;
            const cDomainSingle* pVariableDomain;
        };
        // The domains of the type found earlier in this scope's list, or null.
        const tFound* find(const cTypeElement& typeElement, std::size_t uiHash) const;
        const tFound& add(const cTypeElement& typeElement, std::size_t uiHash);

        const cDomains& validDomains;
        std::vector<tFound> vecFound;
        cReadingScope* pOuterScope;

        friend class cStoredVectorDomains;
    };

private:
    // Nothing found yet.
    cStoredVectorDomains();
    // Looks the domains up in the list itself.
    void lookUp(const cDomains& validDomains, const cTypeElement& typeElement);

    std::unique_ptr<cDomain> pStandardVector;
    const cDomainVectorBasis* pVectorDomain;
    const cDomainSingle* pVariableDomain;
};

}  // namespace qel

#endif
