/*
 * Implements the input vector of an external object element. The defining element decides the type
 * identifier and, for an open-ended domain, how many entries must remain. Type character 'o'
 * guards each cast to cExtObject; with another defining element, identifier 0 and the domain's
 * count apply. Construction from an element sizes the vector by the domains in force for it.
 */
#include "values/cVectorExtObject.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "elements/cDomainsInForce.h"
#include "kinds/cExtObject.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeExtObjectInput.h"
#include "values/qelStatus.h"

namespace qel {

cVectorExtObject::cVectorExtObject(unsigned int uiNumberOfElements, cQelElement* pDefiningElement)
    : cQelVector(uiNumberOfElements, pDefiningElement) {}

// Starts with no entries and grows to the domain's count; when no vector domain is found, it stays
// empty.
cVectorExtObject::cVectorExtObject(cExtObject& definingElement) : cQelVector(0, &definingElement) {
    // Kept as a local so that it outlives the use of the domain looked up through it.
    const cDomainsInForce domainsInForce(definingElement, cDomainsInForce::edKind::VALID);
    const cDomains& domains = domainsInForce.get();
    const cDomainVectorBasis* pDomain = findVectorDomain(domains);
    if (pDomain != nullptr) setNumberOfElements(pDomain->getNumberOfElements());
}

cVectorExtObject::cVectorExtObject(const cVectorExtObject& vector, cQelElement* pDefiningElement)
    : cQelVector(vector, pDefiningElement) {}

cVectorExtObject::cVectorExtObject(cReadBits& iBitStream, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables,
                                   const cDomainVectorBasis* pVectorDomain,
                                   const cDomainSingle* pDomainVariable,
                                   unsigned int uiNumberOfEntries)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable,
                 uiNumberOfEntries) {}

cVectorExtObject::cVectorExtObject(const TiXmlElement* pXmlElement, int& outStatus,
                                   std::list<cQelVariable*>& liDefinedVariables)
    : cQelVector(pXmlElement, outStatus, liDefinedVariables) {
    if (pXmlElement == nullptr || outStatus < 0) return;
    const char* szType = pXmlElement->Attribute("type");
    // The text must match in full; a mismatch is reported in the status, but the entries read are
    // kept.
    if (szType == nullptr || std::strcmp(szType, "externObjectInput") != 0) {
        mergeStatus(outStatus, 2);
    }
}

cVectorExtObject::~cVectorExtObject() = default;

// Passes on the count and the element, not this vector's entries; the caller owns the result.
cVectorExtObject* cVectorExtObject::createInstance(unsigned int uiNumberOfElements,
                                                   cQelElement* pNewDefiningElement) const {
    return new cVectorExtObject(uiNumberOfElements, pNewDefiningElement);
}

cTypeElement* cVectorExtObject::getElementType() const {
    if (getDefiningType() == 'o') {
        return new cTypeExtObjectInput(
            static_cast<const cExtObject*>(pDefiningElement)->getIdentifier());
    }
    return new cTypeExtObjectInput(0);
}

cDomain* cVectorExtObject::getStandardDomain() const {
    std::unique_ptr<cDomain> pStandard(cQelVector::getStandardDomain());
    // Ownership passes to the caller only for a vector domain; any other domain is deleted with
    // pStandard and null is returned.
    return (asVectorDomain(pStandard.get()) != nullptr) ? pStandard.release() : nullptr;
}

std::string cVectorExtObject::getVectorType() const {
    return "externObjectInput";
}

void cVectorExtObject::resize(unsigned int uiNumberOfElements) {
    setNumberOfElements(uiNumberOfElements);
}

// Keeps input values beyond an open-ended domain's listed element domains: with 2 element domains
// and 5 input values the result is 5, with 3 and 1 it is 3. Other domain types give their own
// count.
unsigned int cVectorExtObject::getFittedNumberOfElements(const cDomainVectorBasis& domain) const {
    unsigned int uiCount = domain.getNumberOfElements();
    if (getDefiningType() == 'o' && domain.getType() == "DomainVectorOpenEnd") {
        uiCount = std::max(
            uiCount, static_cast<const cExtObject*>(pDefiningElement)->getNumberOfInputValues());
    }
    return uiCount;
}

cVectorExtObject& cVectorExtObject::operator=(const cVectorExtObject& vector) {
    // The cast selects the base overload; without it this operator would call itself endlessly.
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

}  // namespace qel
