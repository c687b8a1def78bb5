// The domains that a vector of an element is coded with in the compressed
// form: the domain valid for its type (else the type's standard domain) and
// the domain of variable numbers (else its standard domain). The reader and
// the writer of an element take them alike, so that what is written reads
// back.
#ifndef QEL_ELEMENTS_CSTOREDVECTORDOMAINS_H
#define QEL_ELEMENTS_CSTOREDVECTORDOMAINS_H

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "values/cVectorFields.h"

namespace qel {

class cDomain;
class cDomains;
class cQelVector;
class cTypeDimension;
class cTypeElement;
class cTypeProperty;

class cStoredVectorDomains {
public:
    // The domains refer into validDomains, which must outlive this object.
    cStoredVectorDomains(const cDomains& validDomains, const cTypeElement& typeElement);
    // The same for the positions of points and for property vectors, found
    // in a reading scope without comparing type elements: every dimension
    // type keys the domains of positions, and a property type those of its kind.
    cStoredVectorDomains(const cDomains& validDomains, const cTypeDimension& typeDimension);
    cStoredVectorDomains(const cDomains& validDomains, const cTypeProperty& typeProperty);
    ~cStoredVectorDomains();
    cStoredVectorDomains(const cStoredVectorDomains&) = delete;
    cStoredVectorDomains& operator=(const cStoredVectorDomains&) = delete;

    // Null when the domain found is of the wrong kind.
    const cDomainVectorBasis* getVectorDomain() const;
    const cDomainSingle* getVariableDomain() const;
    // Both domains, with the runs of fields of the vector domain planned
    // once per reading scope (none outside a scope).
    const cVectorFields& getFields() const;
    // Whether the vector reads back whole: the reader takes the number of
    // entries from the vector domain.
    bool fits(const cQelVector& vector) const;

    class cReadingScope;

private:
    // The domains found for a type, with the standard vector domain made
    // when the list has none.
    struct tFound {
        std::unique_ptr<cDomain> pStandardVector;
        cVectorFields fields;
    };
    // Looks the domains up in the list itself.
    static tFound lookUp(const cDomains& validDomains, const cTypeElement& typeElement);
    // What lookUp finds in an empty list, kept per type for the thread.
    static const tFound& standardFound(const cTypeElement& typeElement);
    // The fields of the type from the innermost reading scope when it serves
    // this list (found there by find), else looked up into ownFound.
    template <class tType>
    const cVectorFields* fieldsFor(const cDomains& validDomains, const tType& type,
                                   const tFound& (cReadingScope::*find)(const tType&));

    // What was found outside a scope.
    std::optional<tFound> ownFound;
    const cVectorFields* pFields;

public:
    // While a reader of sibling elements, or a root held for sizing and
    // storing, holds a scope for its domain list, the elements below it look
    // each type's domains up once, not once per element. The list must
    // neither change nor go while the scope lasts; scopes nest, and the
    // innermost one serves its own list only.
    class cReadingScope {
    public:
        explicit cReadingScope(const cDomains& validDomains);
        ~cReadingScope();
        cReadingScope(const cReadingScope&) = delete;
        cReadingScope& operator=(const cReadingScope&) = delete;

    private:
        struct tTyped {
            std::unique_ptr<cTypeElement> pType;
            std::size_t uiHash;
            std::unique_ptr<tFound> pFound;
        };
        // The domains of a type, looked up in the list the first time.
        const tFound& find(const cTypeElement& typeElement);
        const tFound& findPositions(const cTypeDimension& typeDimension);
        const tFound& findProperty(const cTypeProperty& typeProperty);

        const cDomains& validDomains;
        std::vector<tTyped> vecTyped;
        const tFound* pPositions;
        // By property kind.
        std::vector<std::pair<unsigned int, const tFound*>> vecProperties;
        cReadingScope* pOuterScope;

        friend class cStoredVectorDomains;
    };
};

}  // namespace qel

#endif
