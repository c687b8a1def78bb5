/*
 * Represents a range of whole numbers as a vector of two entries, the lower bound at index 1 and
 * the upper at index 2, each a value or a variable. The entries live in the cQelVector base as
 * floating point values and are rounded when read as bounds. The defining element decides which
 * domain describes the bounds: type 'm' leads to the matrix domain, all else to the area domain.
 * getAreaValues turns the two bounds into the list of numbers between them.
 */
#include "values/cVectorArea.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "elements/cQelElement.h"
#include "kinds/cQelMatrix.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeArea.h"
#include "values/cTypeQelMatrix.h"
#include "values/qelDatatyps.h"
#include "values/qelLimits.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// Rounded half away from zero; saturated, and 0 for not-a-number.
long long roundToLongLong(double dValue) {
    return toLongLongSaturated(std::round(dValue));
}

}  // namespace

cVectorArea::cVectorArea(cQelElement* pDefiningElement) : cQelVector(2, pDefiningElement) {}

cVectorArea::cVectorArea(long long lLowerBound, long long lUpperBound,
                         cQelElement* pDefiningElement)
    : cQelVector(2, nullptr) {
    // The base starts without a defining element, so that both bounds are in place when the last
    // line attaches it and asks for the domain check. The other constructors from two bounds keep
    // this order too. As a double, a bound is exact up to 2^53 in magnitude.
    setValue(1, static_cast<double>(lLowerBound));
    setValue(2, static_cast<double>(lUpperBound));
    setDefiningQelElement(pDefiningElement, true);
}

cVectorArea::cVectorArea(cQelVariable* pLowerBound, long long lUpperBound,
                         cQelElement* pDefiningElement)
    : cQelVector(2, nullptr) {
    setVariable(1, pLowerBound);
    setValue(2, static_cast<double>(lUpperBound));
    setDefiningQelElement(pDefiningElement, true);
}

cVectorArea::cVectorArea(long long lLowerBound, cQelVariable* pUpperBound,
                         cQelElement* pDefiningElement)
    : cQelVector(2, nullptr) {
    setValue(1, static_cast<double>(lLowerBound));
    setVariable(2, pUpperBound);
    setDefiningQelElement(pDefiningElement, true);
}

cVectorArea::cVectorArea(cQelVariable* pLowerBound, cQelVariable* pUpperBound,
                         cQelElement* pDefiningElement)
    : cQelVector(2, nullptr) {
    setVariable(1, pLowerBound);
    setVariable(2, pUpperBound);
    setDefiningQelElement(pDefiningElement, true);
}

cVectorArea::cVectorArea(const cVectorArea& vector, cQelElement* pDefiningElement)
    : cQelVector(vector, pDefiningElement) {
    // Set again although the base received it: inside the base constructor virtual calls do not
    // yet reach the overrides of cVectorArea, while here they do.
    if (pDefiningElement != nullptr) setDefiningQelElement(pDefiningElement, true);
}

cVectorArea::cVectorArea(cReadBits& iBitStream, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables,
                         const cDomainVectorBasis* pVectorDomain,
                         const cDomainSingle* pDomainVariable)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable, 0) {}

cVectorArea::cVectorArea(const TiXmlElement* pXmlElement, int& outStatus,
                         std::list<cQelVariable*>& liDefinedVariables)
    : cQelVector(pXmlElement, outStatus, liDefinedVariables) {
    if (pXmlElement == nullptr || outStatus < 0) return;
    const char* szType = pXmlElement->Attribute("type");
    // A missing or unknown type does not stop the reading; it only merges status 2 into the
    // result. "subarea" and "area" are the names getVectorType gives, "underarea" is accepted on
    // reading only.
    if (szType == nullptr ||
        (std::strcmp(szType, "subarea") != 0 && std::strcmp(szType, "area") != 0 &&
         std::strcmp(szType, "underarea") != 0)) {
        mergeStatus(outStatus, 2);
    }
}

cVectorArea::~cVectorArea() = default;

// The requested number of elements is ignored, since an area has two entries.
cVectorArea* cVectorArea::createInstance(unsigned int, cQelElement* pNewDefiningElement) const {
    return new cVectorArea(pNewDefiningElement);
}

cTypeElement* cVectorArea::getElementType() const {
    // The 0 is no real domain number; findVectorDomain asks the matrix itself for the number when
    // it looks up the domain.
    if (getDefiningType() == 'm') return new cTypeQelMatrix(0);
    return new cTypeArea();
}

cDomainVectorBasis* cVectorArea::findVectorDomain(const cDomains& domains) const {
    if (getDefiningType() == 'm') {
        // The cast relies on type 'm' being reported only when the defining element is a
        // cQelMatrix.
        const unsigned int uiDomainNumber =
            static_cast<const cQelMatrix*>(pDefiningElement)->getDomainNr();
        // Index 3 is the place of the index ranges in the layout of cTypeQelMatrix; in an area
        // domain the bounds stand at index 2.
        return getVectorElementDomain(findMatrixDomain(domains, uiDomainNumber), 3);
    }
    return getVectorElementDomain(domains.getDomainForElement(cTypeArea()), 2);
}

cDomain* cVectorArea::getStandardDomain() const {
    const std::unique_ptr<cDomain> pStandard(cQelVector::getStandardDomain());
    const cDomainVectorBasis* pBounds =
        getVectorElementDomain(pStandard.get(), (getDefiningType() == 'm') ? 3 : 2);
    // pBounds points into pStandard, which is freed on return, so the caller gets a copy of its
    // own. Null when the standard domain has no such part.
    return (pBounds != nullptr) ? pBounds->clone() : nullptr;
}

void cVectorArea::setDefiningQelElement(cQelElement* pNewDefiningElement, bool bCheckDomains) {
    // The check is dropped while the vector has no elements, as there are no bounds to check then.
    cQelVector::setDefiningQelElement(pNewDefiningElement,
                                      bCheckDomains && getNumberOfElements() > 0);
}

std::string cVectorArea::getVectorType() const {
    return (getDefiningType() == 'm') ? "area" : "subarea";
}

cQelVector& cVectorArea::operator=(const cQelVector& vector) {
    if (this == &vector) return *this;
    // The source may have another number of elements; the area keeps two and takes over only
    // entries 1 and 2.
    setNumberOfElements(2);
    copyEntry(1, vector);
    copyEntry(2, vector);
    return *this;
}

// Needed beside the overload above, which is not a copy assignment for this class: the compiler
// would otherwise generate one that bypasses it.
cVectorArea& cVectorArea::operator=(const cVectorArea& vector) {
    operator=(static_cast<const cQelVector&>(vector));
    return *this;
}

long long cVectorArea::getLowerBound() const {
    return roundToLongLong(getValue(1));
}

long long cVectorArea::getUpperBound() const {
    return roundToLongLong(getValue(2));
}

std::list<long long> cVectorArea::getAreaValues() const {
    const long long lLower = getLowerBound();
    const long long lUpper = getUpperBound();
    // Reversed bounds are allowed and count down: 3 and 1 give 3, 2, 1, while equal bounds give
    // one value.
    const bool bUp = lLower <= lUpper;
    // The distance in unsigned arithmetic: exact for every pair of bounds.
    const unsigned long long ulDistance =
        bUp ? static_cast<unsigned long long>(lUpper) - static_cast<unsigned long long>(lLower)
            : static_cast<unsigned long long>(lLower) - static_cast<unsigned long long>(lUpper);
    std::list<long long> liValues;
    // The distance is one less than the number of values (-2 to 3 has distance 5 and six values),
    // so >= keeps the list within the limit. A larger area gives an empty list, which no other
    // case does.
    if (ulDistance >= limits::ulMaxAreaValues) return liValues;
    for (long long lValue = lLower;; lValue += bUp ? 1 : -1) {
        liValues.push_back(lValue);
        // Tested before the step, so that lValue does not overflow when the last bound is the
        // largest or smallest long long.
        if (lValue == lUpper) break;
    }
    return liValues;
}

// Neither bound is compared with the other here, so the two can be set in any order.
bool cVectorArea::setLowerBoundValue(long long lValue) {
    return setValue(1, static_cast<double>(lValue));
}

bool cVectorArea::setUpperBoundValue(long long lValue) {
    return setValue(2, static_cast<double>(lValue));
}

bool cVectorArea::setLowerBoundVariable(cQelVariable* pVariable) {
    return setVariable(1, pVariable);
}

bool cVectorArea::setUpperBoundVariable(cQelVariable* pVariable) {
    return setVariable(2, pVariable);
}

}  // namespace qel
