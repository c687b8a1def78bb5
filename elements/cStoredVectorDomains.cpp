#include "elements/cStoredVectorDomains.h"

#include <utility>

#include "values/cDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cQelVector.h"
#include "values/cTypeElement.h"
#include "values/cTypeVariable.h"

namespace qel {

namespace {

// The standard domain of variable numbers, made once: every element read
// without a variable domain of its own takes it.
const cDomain& standardVariableDomain() {
    static const std::unique_ptr<const cDomain> pDomain(cTypeVariable().getStandardDomain());
    return *pDomain;
}

// The innermost reading scope of this thread, if any.
thread_local cStoredVectorDomains::cReadingScope* pCurrentScope = nullptr;

}  // namespace

cStoredVectorDomains::cStoredVectorDomains(const cDomains& validDomains,
                                           const cTypeElement& typeElement)
    : pVectorDomain(nullptr), pVariableDomain(nullptr) {
    cReadingScope* pScope = pCurrentScope;
    if (pScope == nullptr || &pScope->validDomains != &validDomains) {
        lookUp(validDomains, typeElement);
        return;
    }
    const std::size_t uiHash = typeElement.getElementTypeHash();
    const cReadingScope::tFound* pFound = pScope->find(typeElement, uiHash);
    if (pFound == nullptr) pFound = &pScope->add(typeElement, uiHash);
    pVectorDomain = pFound->pVectorDomain;
    pVariableDomain = pFound->pVariableDomain;
}

void cStoredVectorDomains::lookUp(const cDomains& validDomains, const cTypeElement& typeElement) {
    const cDomain* pVector = validDomains.getDomainForElement(typeElement);
    if (pVector == nullptr) {
        pStandardVector.reset(typeElement.getStandardDomain());
        pVector = pStandardVector.get();
    }
    const cDomain* pVariable = validDomains.getDomainForElement(cTypeVariable());
    if (pVariable == nullptr) pVariable = &standardVariableDomain();
    // Only vector domains answer isVector, and only scalar domains isScalar.
    pVectorDomain = (pVector != nullptr && pVector->isVector())
                        ? static_cast<const cDomainVectorBasis*>(pVector)
                        : nullptr;
    pVariableDomain = (pVariable != nullptr && pVariable->isScalar())
                          ? static_cast<const cDomainSingle*>(pVariable)
                          : nullptr;
}

cStoredVectorDomains::~cStoredVectorDomains() = default;

const cDomainVectorBasis* cStoredVectorDomains::getVectorDomain() const {
    return pVectorDomain;
}

const cDomainSingle* cStoredVectorDomains::getVariableDomain() const {
    return pVariableDomain;
}

bool cStoredVectorDomains::fits(const cQelVector& vector) const {
    return pVectorDomain != nullptr && pVariableDomain != nullptr &&
           vector.getNumberOfElements() == pVectorDomain->getNumberOfElements();
}

// Reading scope

cStoredVectorDomains::cReadingScope::cReadingScope(const cDomains& validDomains)
    : validDomains(validDomains), pOuterScope(pCurrentScope) {
    pCurrentScope = this;
}

cStoredVectorDomains::cReadingScope::~cReadingScope() {
    pCurrentScope = pOuterScope;
}

const cStoredVectorDomains::cReadingScope::tFound* cStoredVectorDomains::cReadingScope::find(
    const cTypeElement& typeElement, std::size_t uiHash) const {
    for (const tFound& found : vecFound) {
        if (found.uiHash == uiHash && found.pType->equalElementType(typeElement)) return &found;
    }
    return nullptr;
}

const cStoredVectorDomains::cReadingScope::tFound& cStoredVectorDomains::cReadingScope::add(
    const cTypeElement& typeElement, std::size_t uiHash) {
    cStoredVectorDomains stored;
    stored.lookUp(validDomains, typeElement);
    vecFound.push_back(tFound{std::unique_ptr<cTypeElement>(typeElement.clone()), uiHash,
                              std::move(stored.pStandardVector), stored.pVectorDomain,
                              stored.pVariableDomain});
    return vecFound.back();
}

cStoredVectorDomains::cStoredVectorDomains() : pVectorDomain(nullptr), pVariableDomain(nullptr) {}

}  // namespace qel
