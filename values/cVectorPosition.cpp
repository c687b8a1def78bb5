/*
 * Turns the general vector into the position of a point: its size can follow an element's
 * dimensions, its type name is "position" and its element type is a dimension type. Holding,
 * reading and assigning the entries is left to cQelVector, and the constructors add the size, the
 * type check or the fitting. A new defining element passes through setDefiningQelElement, which
 * spares a vector without entries the domain check.
 */
#include "values/cVectorPosition.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>

#include "elements/cDomainsInForce.h"
#include "elements/cQelElement.h"
#include "values/cDomains.h"
#include "values/cTypeDimension.h"

namespace qel {

#if UINTPTR_MAX == UINT64_MAX
static_assert(sizeof(cVectorPosition) == 24, "a position adds nothing to the vector");
#endif

cVectorPosition::cVectorPosition(cQelElement& definingElement)
    : cQelVector(definingElement.getNumberOfDimensions(), &definingElement) {}

cVectorPosition::cVectorPosition(unsigned int uiNumberOfElements, cQelElement* pDefiningElement)
    : cQelVector(uiNumberOfElements, pDefiningElement) {}

cVectorPosition::cVectorPosition(const cVectorPosition& vector, cQelElement* pDefiningElement)
    : cQelVector(vector, pDefiningElement) {
    // While the base constructor runs, a virtual call does not reach this class's override. The
    // fitting is therefore done here, where the rule for positions without entries applies.
    if (pDefiningElement != nullptr) setDefiningQelElement(pDefiningElement, true);
}

cVectorPosition::cVectorPosition(cReadBits& iBitStream, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 const cDomainVectorBasis* pVectorDomain,
                                 const cDomainSingle* pDomainVariable)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable, 0) {}

cVectorPosition::cVectorPosition(cReadBits& iBitStream, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 const cVectorFields& fields)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, fields, 0) {}

cVectorPosition::cVectorPosition(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables)
    : cQelVector(pXmlElement, outStatus, liDefinedVariables) {
    // A negative status from the base stays as it is. A status of 0 or more is replaced by -2 when
    // the type is missing or is not "position".
    if (pXmlElement == nullptr || outStatus < 0) return;
    const char* szType = pXmlElement->Attribute("type");
    if (szType == nullptr || std::strcmp(szType, "position") != 0) outStatus = -2;
}

cVectorPosition::~cVectorPosition() = default;

cVectorPosition* cVectorPosition::createInstance(unsigned int uiNumberOfElements,
                                                 cQelElement* pNewDefiningElement) const {
    return new cVectorPosition(uiNumberOfElements, pNewDefiningElement);
}

// Both ways out return an object of its own, which the caller has to delete.
cTypeElement* cVectorPosition::getElementType() const {
    if (pDefiningElement != nullptr) {
        const cTypeDimension probe(0);
        const cDomainsInForce domainsInForce(*pDefiningElement, cDomainsInForce::edKind::VALID);
        const cDomains& domains = domainsInForce.get();
        // Domain numbers start at 1, so the last one equals the count. The first match ends the
        // search.
        for (unsigned int uiEntry = 1; uiEntry <= domains.getNumberOfDomains(); ++uiEntry) {
            const cTypeElement* pType = domains.getType(uiEntry);
            if (pType != nullptr && pType->equalElementType(probe)) return pType->clone();
        }
    }
    return new cTypeDimension(getNumberOfElements());
}

void cVectorPosition::setDefiningQelElement(cQelElement* pNewDefiningElement, bool bCheckDomains) {
    // With 0 entries the flag becomes false even if the caller asked for the check; with 3 entries
    // it passes unchanged.
    cQelVector::setDefiningQelElement(pNewDefiningElement,
                                      bCheckDomains && getNumberOfElements() > 0);
}

std::string cVectorPosition::getVectorType() const {
    return "position";
}

cVectorPosition& cVectorPosition::operator=(const cVectorPosition& vector) {
    // The cast selects the inherited operator; without it this one would call itself without end.
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

}  // namespace qel
