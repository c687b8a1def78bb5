/*
 * Implements the output vector of an external subobject element. Its type element carries the
 * defining element's subobject number, and type character 's' guards the cast that reads it.
 * Construction from an element sizes the vector by the domains in force, while resize sets a count
 * directly. Unlike the external object's input vector, it adds no fitting rule of its own.
 */
#include "values/cVectorExtSubobject.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "elements/cDomainsInForce.h"
#include "kinds/cExtSubobject.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeExtSubobject.h"
#include "values/qelStatus.h"

namespace qel {

cVectorExtSubobject::cVectorExtSubobject(unsigned int uiNumberOfElements,
                                         cQelElement* pDefiningElement)
    : cQelVector(uiNumberOfElements, pDefiningElement) {}

// The base starts with 0 entries, and the body sets the count once the vector domain is known.
// Without such a domain the vector stays empty.
cVectorExtSubobject::cVectorExtSubobject(cExtSubobject& definingElement)
    : cQelVector(0, &definingElement) {
    // Must stay in scope until the element count has been read, since the domains are reached
    // through it.
    const cDomainsInForce domainsInForce(definingElement, cDomainsInForce::edKind::VALID);
    const cDomains& domains = domainsInForce.get();
    // While this constructor runs, virtual calls resolve to this class's versions, so a subclass's
    // overrides have no part in the lookup.
    const cDomainVectorBasis* pDomain = findVectorDomain(domains);
    if (pDomain != nullptr) setNumberOfElements(pDomain->getNumberOfElements());
}

cVectorExtSubobject::cVectorExtSubobject(const cVectorExtSubobject& vector,
                                         cQelElement* pDefiningElement)
    : cQelVector(vector, pDefiningElement) {}

cVectorExtSubobject::cVectorExtSubobject(cReadBits& iBitStream, int& outStatus,
                                         std::list<cQelVariable*>& liDefinedVariables,
                                         const cDomainVectorBasis* pVectorDomain,
                                         const cDomainSingle* pDomainVariable,
                                         unsigned int uiNumberOfEntries)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable,
                 uiNumberOfEntries) {}

cVectorExtSubobject::cVectorExtSubobject(const TiXmlElement* pXmlElement, int& outStatus,
                                         std::list<cQelVariable*>& liDefinedVariables)
    : cQelVector(pXmlElement, outStatus, liDefinedVariables) {
    // Leaves early without an XML element or after a failed base read, so a negative status is
    // passed on as it is.
    if (pXmlElement == nullptr || outStatus < 0) return;
    const char* szType = pXmlElement->Attribute("type");
    // A missing attribute counts as a mismatch; the null test must come first because strcmp needs
    // a valid string.
    if (szType == nullptr || std::strcmp(szType, "externSubobject") != 0) {
        mergeStatus(outStatus, 2);
    }
}

cVectorExtSubobject::~cVectorExtSubobject() = default;

// The new vector has the requested count but none of this vector's values, and belongs to the
// caller.
cVectorExtSubobject* cVectorExtSubobject::createInstance(unsigned int uiNumberOfElements,
                                                         cQelElement* pNewDefiningElement) const {
    return new cVectorExtSubobject(uiNumberOfElements, pNewDefiningElement);
}

cTypeElement* cVectorExtSubobject::getElementType() const {
    // The type test must precede the cast: an element of another type is not a cExtSubobject, and
    // then number 0 is used.
    if (getDefiningType() == 's') {
        return new cTypeExtSubobject(
            static_cast<const cExtSubobject*>(pDefiningElement)->getNumberSubobject());
    }
    return new cTypeExtSubobject(0);
}

cDomain* cVectorExtSubobject::getStandardDomain() const {
    std::unique_ptr<cDomain> pStandard(cQelVector::getStandardDomain());
    // The domain itself is handed over, not a clone. If it is no vector domain, pStandard deletes
    // it and the caller gets null.
    return (asVectorDomain(pStandard.get()) != nullptr) ? pStandard.release() : nullptr;
}

std::string cVectorExtSubobject::getVectorType() const {
    return "externSubobject";
}

void cVectorExtSubobject::resize(unsigned int uiNumberOfElements) {
    setNumberOfElements(uiNumberOfElements);
}

cVectorExtSubobject& cVectorExtSubobject::operator=(const cVectorExtSubobject& vector) {
    // Forwards to the base's assignment; the cast keeps overload resolution from choosing this
    // operator again.
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

}  // namespace qel
