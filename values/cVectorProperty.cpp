/*
 * Extends the general vector with a property kind, a number that decides its type name, its place
 * in the order and whether it overwrites or is evaluated. The kind is given by the caller, copied
 * from another vector or a type, or read from the XML type name, and questions about it are passed
 * to cTypeProperty. The number of entries comes from a vector domain unless the caller states it.
 * Assignment, ordering and the distances work on the entries of cQelVector, and the first two also
 * look at the kind.
 */
#include "values/cVectorProperty.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "elements/cQelElement.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeProperty.h"
#include "values/qelStatus.h"

namespace qel {

#if UINTPTR_MAX == UINT64_MAX
// The kind takes 4 bytes after the 24 of the base, and alignment rounds 28 up to 32. Another
// 4-byte member would fill that gap and pass this check unnoticed.
static_assert(sizeof(cVectorProperty) == 32, "a property vector adds only its kind");
#endif

namespace {

const char* const szPropertyPrefix = "property.";

}  // namespace

// The base starts with 0 entries because the size is known only after the search for a domain. The
// element's valid domains come first, then the standard domain of the kind. If neither yields a
// vector domain, the vector stays empty.
cVectorProperty::cVectorProperty(unsigned int uiPropertyType, cQelElement* pDefiningElement)
    : cQelVector(0, pDefiningElement), uiPropertyType(uiPropertyType) {
    const cDomainVectorBasis* pDomain = nullptr;
    // Kept as a local up to the end of the constructor, so that the domain found in it can still
    // be read below. Without an element the collection is a default one.
    const cDomains domains =
        (pDefiningElement != nullptr) ? pDefiningElement->getValidDomains() : cDomains();
    pDomain = findVectorDomain(domains);
    if (pDomain != nullptr) {
        setNumberOfElements(pDomain->getNumberOfElements());
        return;
    }
    // Without an element the standard domain is that for 2 dimensions.
    const unsigned int uiDimensions =
        (pDefiningElement != nullptr) ? pDefiningElement->getNumberOfDimensions() : 2;
    // Owns the standard domain, while pDomain only looks at it; the number of elements must be
    // read before this goes out of scope.
    const std::unique_ptr<cDomain> pStandard(
        cTypeProperty(uiPropertyType, uiDimensions).getStandardDomain());
    pDomain = asVectorDomain(pStandard.get());
    if (pDomain != nullptr) setNumberOfElements(pDomain->getNumberOfElements());
}

cVectorProperty::cVectorProperty(unsigned int uiPropertyType, unsigned int uiNumberOfElements,
                                 cQelElement* pDefiningElement)
    : cQelVector(uiNumberOfElements, pDefiningElement), uiPropertyType(uiPropertyType) {}

cVectorProperty::cVectorProperty(const cTypeProperty& typeProperty)
    : cQelVector(0, nullptr), uiPropertyType(typeProperty.getNumberOfProperty()) {
    const std::unique_ptr<cDomain> pStandard(typeProperty.getStandardDomain());
    const cDomainVectorBasis* pDomain = asVectorDomain(pStandard.get());
    if (pDomain != nullptr) setNumberOfElements(pDomain->getNumberOfElements());
}

cVectorProperty::cVectorProperty(const cVectorProperty& vector, cQelElement* pDefiningElement)
    : cQelVector(vector, pDefiningElement), uiPropertyType(vector.uiPropertyType) {
    // As in cVectorPosition, the fitting call belongs in the body. The kind is already set by
    // then, so anything the call asks of this object sees the right one.
    if (pDefiningElement != nullptr) setDefiningQelElement(pDefiningElement, true);
}

cVectorProperty::cVectorProperty(cReadBits& iBitStream, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 const cDomainVectorBasis* pVectorDomain,
                                 const cDomainSingle* pDomainVariable, unsigned int uiPropertyType)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable, 0),
      uiPropertyType(uiPropertyType) {}

cVectorProperty::cVectorProperty(cReadBits& iBitStream, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables,
                                 const cVectorFields& fields, unsigned int uiPropertyType)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, fields, 0),
      uiPropertyType(uiPropertyType) {}

cVectorProperty::cVectorProperty(const TiXmlElement* pXmlElement, int& outStatus,
                                 std::list<cQelVariable*>& liDefinedVariables)
    : cQelVector(pXmlElement, outStatus, liDefinedVariables), uiPropertyType(0) {
    // After a failed base read the kind stays 0 and the negative status is left alone.
    if (pXmlElement != nullptr && outStatus >= 0) restoreXmlPropertyType(pXmlElement, outStatus);
}

cVectorProperty::~cVectorProperty() = default;

void cVectorProperty::restoreXmlPropertyType(const TiXmlElement* pXmlElement, int& outStatus) {
    const char* szType = pXmlElement->Attribute("type");
    const size_t uiPrefixLength = std::strlen(szPropertyPrefix);
    // The order of the tests matters: once the first 9 characters match "property.", index 9 is
    // inside the string or at its end. The bare text "property." has its end there and is turned
    // down.
    if (szType == nullptr || std::strncmp(szType, szPropertyPrefix, uiPrefixLength) != 0 ||
        szType[uiPrefixLength] == '\0') {
        uiPropertyType = 0;
        mergeStatus(outStatus, 2);
        return;
    }
    // Skips the prefix: for "property.x" only "x" is looked up.
    uiPropertyType = cTypeProperty::getNumberForPropertyName(szType + uiPrefixLength);
}

cVectorProperty* cVectorProperty::createInstance(unsigned int uiNumberOfElements,
                                                 cQelElement* pNewDefiningElement) const {
    // Passes the kind on, so the new vector differs only in size and element. The caller owns it.
    return new cVectorProperty(uiPropertyType, uiNumberOfElements, pNewDefiningElement);
}

cTypeElement* cVectorProperty::getElementType() const {
    // The type is made for 2 dimensions whatever the defining element has, and the caller must
    // delete it.
    return new cTypeProperty(uiPropertyType, 2);
}

std::string cVectorProperty::getVectorType() const {
    // Builds the same form that restoreXmlPropertyType takes apart, so both have to share the
    // prefix.
    return szPropertyPrefix + cTypeProperty(uiPropertyType).getNameOfProperty();
}

cQelVector& cVectorProperty::operator=(const cQelVector& vector) {
    // The qualified name calls the base version directly; a virtual call would come back here.
    cQelVector::operator=(vector);
    // The vector type of every property vector is "property." and its name.
    // A plain property vector, the usual case, is known by its exact type.
    const auto* pProperty = (typeid(vector) == typeid(cVectorProperty))
                                ? static_cast<const cVectorProperty*>(&vector)
                                : dynamic_cast<const cVectorProperty*>(&vector);
    // A source that is no property vector gives its entries only, and this vector keeps its kind.
    if (pProperty != nullptr) uiPropertyType = pProperty->getPropertyType();
    return *this;
}

cVectorProperty& cVectorProperty::operator=(const cVectorProperty& vector) {
    // The cast leads to the operator above, which also takes over the kind.
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

unsigned int cVectorProperty::getPropertyType() const {
    return uiPropertyType;
}

bool cVectorProperty::isOverwritenVector(const cVectorProperty& vector) const {
    return cTypeProperty(uiPropertyType, 2).isOverwritenTyp(vector.getPropertyType());
}

bool cVectorProperty::isOverwriting() const {
    return cTypeProperty::isOverwriting(uiPropertyType);
}

bool cVectorProperty::isEvalued() const {
    return cTypeProperty::isEvalued(uiPropertyType);
}

bool cVectorProperty::lowerPropertyVector(const cVectorProperty& first,
                                          const cVectorProperty& second) {
    // The kind decides before any value: a vector of kind 1 comes before one of kind 2 whatever
    // their entries are.
    if (first.getPropertyType() != second.getPropertyType()) {
        return first.getPropertyType() < second.getPropertyType();
    }
    return lowerVector(first, second);
}

bool cVectorProperty::operator<(const cVectorProperty& vector) const {
    return lowerPropertyVector(*this, vector);
}

double cVectorProperty::distanceOfProperty(const cVectorProperty& first,
                                           const cVectorProperty& second) {
    double dDistance = 0.0;
    // Entries are numbered from 1. For (1, 0, 3) and (0, 2, 3) the sum is 1 + 2 + 0 = 3. An empty
    // first vector gives 0.
    for (unsigned int uiPosition = 1; uiPosition <= first.getNumberOfElements(); ++uiPosition) {
        dDistance += std::fabs(first.getValue(uiPosition) - second.getValue(uiPosition));
    }
    return dDistance;
}

double cVectorProperty::distanceToProperty(const cVectorProperty& vector) const {
    return distanceOfProperty(*this, vector);
}

double cVectorProperty::distanceOfPropertyToNull(const cVectorProperty& vector) {
    double dDistance = 0.0;
    for (unsigned int uiPosition = 1; uiPosition <= vector.getNumberOfElements(); ++uiPosition) {
        // The same measure against a vector of zeros: (-1, 2) gives 3.
        dDistance += std::fabs(vector.getValue(uiPosition));
    }
    return dDistance;
}

double cVectorProperty::distanceOfPropertyToNull() const {
    return distanceOfPropertyToNull(*this);
}

}  // namespace qel
