// One declaration of a root's domain list: a type element and the domain of
// the values of that type.
#ifndef QEL_VALUES_CDOMAINELEMENT_H
#define QEL_VALUES_CDOMAINELEMENT_H

#include <ostream>

namespace qel {

class cDomain;
class cTypeElement;

class cDomainElement {
public:
    // Refers to a compatible domain (not owned); a null or incompatible one is
    // replaced by the type's standard domain, owned.
    cDomainElement(const cTypeElement& typeElement, cDomain* pDomain);
    // Owns a clone of a compatible domain, else the type's standard domain.
    cDomainElement(const cTypeElement& typeElement, const cDomain& domain);
    // Clones the type element and an owned domain; a referred domain is shared.
    cDomainElement(const cDomainElement& domainElement);
    cDomainElement& operator=(const cDomainElement& domainElement);
    virtual ~cDomainElement();

    // Bits of the type element's record plus the domain's record.
    virtual unsigned long long getCompressedSize() const;
    virtual bool storeXml(std::ostream& ostream) const;
    virtual bool store(std::ostream& stream, char& cRestBits,
                       unsigned char& uiRestBitPosition) const;

    // A reference domain is always compatible; any other domain when the
    // type element accepts it.
    static bool isCompatible(const cTypeElement& typeElement, const cDomain& domain);

    // Refers to the domain; false and nothing changed for a null or
    // incompatible one. A domain that would go with the old one (an element
    // domain inside it) is copied first, and the copy is owned.
    bool setDomain(cDomain* pDomain);
    // Owns a clone of the domain; false and nothing changed when incompatible.
    bool setDomain(const cDomain& domain);

    cTypeElement* getElementType() const;
    cDomain* getDomain() const;
    // The element owns the domain, or one that holds it inside: it goes when
    // the element's domain is replaced or the element is destroyed.
    bool keepsAlive(const cDomain& domain) const;

private:
    void swap(cDomainElement& other);
    // Replaces the domain, freeing an owned old one.
    void replaceDomain(cDomain* pNewDomain, bool bOwner);

    cTypeElement* pTypeElement;
    cDomain* pDomain;
    bool bDomainOwner;
};

}  // namespace qel

#endif
