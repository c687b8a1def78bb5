/*
 * Implements what set and matrix value vectors share, driven by a table with one row per kind. The
 * character from getDefinerType picks the row, which supplies the type text, the type element, the
 * domain lookup and the entry count. Functions that read the defining element first check that it
 * is of the matching kind, because the row's functions cast it unchecked. With another defining
 * element, domain number 0 and the domain's own entry count are used.
 */
#include "values/cVectorDefiner.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "kinds/cQelMatrix.h"
#include "kinds/cQelSet.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cTypeQelMatrix.h"
#include "values/cTypeQelSet.h"
#include "values/qelStatus.h"

namespace qel {

namespace {

// What the two kinds of defining elements give their vectors.
struct tDefinerKind {
    // Serves both as the answer of getVectorType and as the text expected in the XML "type"
    // attribute.
    const char* szVectorType;
    // The element domain of the element's domain that holds the vectors' domain.
    unsigned int uiVectorDomainPosition;
    // Returns a new object that the caller must delete.
    cTypeElement* (*newType)(unsigned int uiDomainNumber);
    cDomain* (*findDomain)(const cDomains& domains, unsigned int uiDomainNumber);
    // This function and getEntries cast the element statically, so call them only once
    // isDefinedByItsKind holds.
    unsigned int (*getDomainNumber)(const cQelElement& element);
    unsigned int (*getEntries)(const cQelElement& element);
};

const tDefinerKind setKind = {
    "set",
    3,
    [](unsigned int uiNumber) -> cTypeElement* { return new cTypeQelSet(uiNumber); },
    cQelVector::findSetDomain,
    [](const cQelElement& element) { return static_cast<const cQelSet&>(element).getDomainNr(); },
    [](const cQelElement& element) {
        return static_cast<const cQelSet&>(element).getNumberOfVariables();
    }};

const tDefinerKind matrixKind = {
    "matrix",
    4,
    [](unsigned int uiNumber) -> cTypeElement* { return new cTypeQelMatrix(uiNumber); },
    cQelVector::findMatrixDomain,
    [](const cQelElement& element) {
        return static_cast<const cQelMatrix&>(element).getDomainNr();
    },
    [](const cQelElement& element) {
        return static_cast<const cQelMatrix&>(element).getNumberOfVectorElements();
    }};

// Only 'v' selects the set row; every other character falls to the matrix row, so a further kind
// would need its own case here.
const tDefinerKind& kindOf(char cDefinerType) {
    return (cDefinerType == 'v') ? setKind : matrixKind;
}

}  // namespace

cVectorDefiner::cVectorDefiner(unsigned int uiNumberOfElements, cQelElement* pDefiningElement)
    : cQelVector(uiNumberOfElements, pDefiningElement) {}

cVectorDefiner::cVectorDefiner(const cVectorDefiner& vector, cQelElement* pDefiningElement)
    : cQelVector(vector, pDefiningElement) {}

cVectorDefiner::cVectorDefiner(cReadBits& iBitStream, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables,
                               const cDomainVectorBasis* pVectorDomain,
                               const cDomainSingle* pDomainVariable, unsigned int uiNumberOfEntries)
    : cQelVector(iBitStream, outStatus, liDefinedVariables, pVectorDomain, pDomainVariable,
                 uiNumberOfEntries) {}

// The kind comes in as an argument because getDefinerType is pure virtual here and can't be
// dispatched to the derived class while this constructor runs.
cVectorDefiner::cVectorDefiner(const TiXmlElement* pXmlElement, int& outStatus,
                               std::list<cQelVariable*>& liDefinedVariables, char cDefinerType)
    : cQelVector(pXmlElement, outStatus, liDefinedVariables) {
    if (pXmlElement == nullptr || outStatus < 0) return;
    const char* szGiven = pXmlElement->Attribute("type");
    if (szGiven == nullptr || std::strcmp(szGiven, kindOf(cDefinerType).szVectorType) != 0) {
        // A wrong or missing type text only affects the status; the entries already read stay.
        mergeStatus(outStatus, 2);
    }
}

cVectorDefiner::~cVectorDefiner() = default;

bool cVectorDefiner::isDefinedByItsKind() const {
    return getDefiningType() == getDefinerType();
}

// The check comes before the dereference, so pDefiningElement is used only when its type matches.
unsigned int cVectorDefiner::getDefinerDomainNumber() const {
    return isDefinedByItsKind() ? kindOf(getDefinerType()).getDomainNumber(*pDefiningElement) : 0;
}

cTypeElement* cVectorDefiner::getElementType() const {
    return kindOf(getDefinerType()).newType(getDefinerDomainNumber());
}

cDomainVectorBasis* cVectorDefiner::findVectorDomain(const cDomains& domains) const {
    const tDefinerKind& kind = kindOf(getDefinerType());
    if (!isDefinedByItsKind()) {
        // Here the type element carries number 0; the unique_ptr deletes it after the lookup.
        const std::unique_ptr<cTypeElement> pType(getElementType());
        return getVectorElementDomain(domains.getDomainForElement(*pType),
                                      kind.uiVectorDomainPosition);
    }
    // The element domain at the kind's position is taken from the domain found: the 3rd for a set,
    // the 4th for a matrix.
    return getVectorElementDomain(kind.findDomain(domains, getDefinerDomainNumber()),
                                  kind.uiVectorDomainPosition);
}

cDomain* cVectorDefiner::getStandardDomain() const {
    const std::unique_ptr<cDomain> pStandard(cQelVector::getStandardDomain());
    const cDomainVectorBasis* pValues =
        getVectorElementDomain(pStandard.get(), kindOf(getDefinerType()).uiVectorDomainPosition);
    // The vector domain is part of pStandard, which is destroyed on return, so the caller gets a
    // clone of its own.
    return (pValues != nullptr) ? pValues->clone() : nullptr;
}

std::string cVectorDefiner::getVectorType() const {
    return kindOf(getDefinerType()).szVectorType;
}

// For an element of the kind, the element's count wins over the domain's: a set with 3 variables
// gives 3 even if the domain has 5 element domains.
unsigned int cVectorDefiner::getFittedNumberOfElements(const cDomainVectorBasis& domain) const {
    if (!isDefinedByItsKind()) return domain.getNumberOfElements();
    return kindOf(getDefinerType()).getEntries(*pDefiningElement);
}

}  // namespace qel
