/*
 * Pairs a type element with a domain and tracks whether that domain belongs to the pair. The type
 * element is always an own clone, while the domain is either owned or merely referred to, as
 * bDomainOwner records. Constructors fall back to the type's standard domain, whereas the setters
 * refuse an unsuitable one. Sizing and storing use the domain without a null check, so one must be
 * held at all times.
 */
#include "values/cDomainElement.h"

#include <utility>

#include "values/cDomain.h"
#include "values/cDomainRationalBasis.h"
#include "values/cDomainVectorBasis.h"
#include "values/cTypeElement.h"

namespace qel {

namespace {

// The domain is whole or a part of it at any depth (the element domains of a
// vector, the sub-domains of a rational).
bool holdsDomain(const cDomain& whole, const cDomain* pPart) {
    // Compares addresses, not values: an equal domain held elsewhere is not a part.
    if (&whole == pPart) return true;
    if (const auto* pVector = dynamic_cast<const cDomainVectorBasis*>(&whole)) {
        for (unsigned int ui = 1; ui <= pVector->getNumberOfElements(); ++ui) {
            const cDomain* pElement = pVector->getElementDomain(ui);
            if (pElement != nullptr && holdsDomain(*pElement, pPart)) return true;
        }
    } else if (const auto* pRational = dynamic_cast<const cDomainRationalBasis*>(&whole)) {
        return pPart == pRational->getMantissaDomain() || pPart == pRational->getExponentDomain();
    }
    return false;
}

}  // namespace

cDomainElement::cDomainElement(const cTypeElement& typeElement, cDomain* pGivenDomain)
    : pTypeElement(typeElement.clone()), pDomain(pGivenDomain), bDomainOwner(false) {
    if (pGivenDomain == nullptr || !isCompatible(typeElement, *pGivenDomain)) {
        pDomain = typeElement.getStandardDomain();
        bDomainOwner = true;
    }
}

cDomainElement::cDomainElement(const cTypeElement& typeElement, const cDomain& domain)
    : pTypeElement(typeElement.clone()), pDomain(nullptr), bDomainOwner(true) {
    pDomain = isCompatible(typeElement, domain) ? domain.clone() : typeElement.getStandardDomain();
}

// A shared domain must outlive both the original and the copy.
cDomainElement::cDomainElement(const cDomainElement& domainElement)
    : pTypeElement(domainElement.pTypeElement->clone()),
      pDomain(domainElement.bDomainOwner ? domainElement.pDomain->clone() : domainElement.pDomain),
      bDomainOwner(domainElement.bDomainOwner) {}

cDomainElement& cDomainElement::operator=(const cDomainElement& domainElement) {
    if (this != &domainElement) {
        // The copy is made in full before this object changes; after the swap it holds the old
        // members and frees them as it leaves the block.
        cDomainElement copy(domainElement);
        swap(copy);
    }
    return *this;
}

cDomainElement::~cDomainElement() {
    delete pTypeElement;
    if (bDomainOwner) delete pDomain;
}

void cDomainElement::swap(cDomainElement& other) {
    std::swap(pTypeElement, other.pTypeElement);
    std::swap(pDomain, other.pDomain);
    std::swap(bDomainOwner, other.bDomainOwner);
}

unsigned long long cDomainElement::getCompressedSize() const {
    return pTypeElement->getCompressedSize() + pDomain->getCompressedSize();
}

bool cDomainElement::storeXml(std::ostream& ostream) const {
    return pTypeElement->storeXml(ostream, pDomain);
}

bool cDomainElement::store(std::ostream& stream, char& cRestBits,
                           unsigned char& uiRestBitPosition) const {
    // The domain's record follows the type element's and continues from the same rest bits; if the
    // first fails, the second is not written.
    if (!pTypeElement->store(stream, cRestBits, uiRestBitPosition)) return false;
    return pDomain->store(stream, cRestBits, uiRestBitPosition);
}

bool cDomainElement::isCompatible(const cTypeElement& typeElement, const cDomain& domain) {
    return domain.isReference() || typeElement.isCompatible(domain);
}

// The new domain must not be the owned old one or lie inside it, since that is freed first; both
// setDomain forms see to this.
void cDomainElement::replaceDomain(cDomain* pNewDomain, bool bOwner) {
    if (bDomainOwner) delete pDomain;
    pDomain = pNewDomain;
    bDomainOwner = bOwner;
}

bool cDomainElement::setDomain(cDomain* pNewDomain) {
    if (pNewDomain == nullptr || !isCompatible(*pTypeElement, *pNewDomain)) return false;
    // The domain already held stays as it is; one inside it is copied before
    // the old domain is freed.
    if (pNewDomain == pDomain) return true;
    // With an owned vector of A and B, passing B itself lands here: B is cloned while the vector
    // still lives, then the vector is freed and the clone is owned.
    if (keepsAlive(*pNewDomain)) {
        replaceDomain(pNewDomain->clone(), true);
    } else {
        replaceDomain(pNewDomain, false);
    }
    return true;
}

bool cDomainElement::setDomain(const cDomain& domain) {
    if (!isCompatible(*pTypeElement, domain)) return false;
    // Cloned before the old domain goes, since the two may be the same object.
    replaceDomain(domain.clone(), true);
    return true;
}

cTypeElement* cDomainElement::getElementType() const {
    return pTypeElement;
}

cDomain* cDomainElement::getDomain() const {
    return pDomain;
}

// A referred domain gives false even when it is the one asked about, because this element does not
// free it.
bool cDomainElement::keepsAlive(const cDomain& domain) const {
    return bDomainOwner && holdsDomain(*pDomain, &domain);
}

}  // namespace qel
