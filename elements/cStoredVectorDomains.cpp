/*
 * Finds the pair of domains that vectors of an element type are coded with and hands it out as
 * cVectorFields. The constructors all go through fieldsFor, which takes the pair from the thread's
 * innermost reading scope, from a per-thread store of standard domains, or from a lookup kept in
 * the object itself. Pairs from a scope or the store are shared by pointer, so an object made
 * under a scope must not be used after that scope ends. Scopes form a stack per thread, linked
 * through pOuterScope.
 */
#include "elements/cStoredVectorDomains.h"

#include <type_traits>
#include <utility>

#include "values/cDomain.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"
#include "values/cDomains.h"
#include "values/cQelVector.h"
#include "values/cTypeDimension.h"
#include "values/cTypeElement.h"
#include "values/cTypeProperty.h"
#include "values/cTypeVariable.h"

namespace qel {

namespace {

// The standard domain of variable numbers, made once: every element read
// without a variable domain of its own takes it.
const cDomain& standardVariableDomain() {
    // Made on the first call, which the language guards against other threads, and then shared by
    // all threads.
    static const std::unique_ptr<const cDomain> pDomain(cTypeVariable().getStandardDomain());
    return *pDomain;
}

// The innermost reading scope of this thread, if any.
thread_local cStoredVectorDomains::cReadingScope* pCurrentScope = nullptr;

}  // namespace

cStoredVectorDomains::cStoredVectorDomains(const cDomains& validDomains,
                                           const cTypeElement& typeElement)
    : pFields(fieldsFor(validDomains, typeElement, &cReadingScope::find)) {}

cStoredVectorDomains::cStoredVectorDomains(const cDomains& validDomains,
                                           const cTypeDimension& typeDimension)
    : pFields(fieldsFor(validDomains, typeDimension, &cReadingScope::findPositions)) {}

cStoredVectorDomains::cStoredVectorDomains(const cDomains& validDomains,
                                           const cTypeProperty& typeProperty)
    : pFields(fieldsFor(validDomains, typeProperty, &cReadingScope::findProperty)) {}

template <class tType>
const cVectorFields* cStoredVectorDomains::fieldsFor(
    const cDomains& validDomains, const tType& type,
    const tFound& (cReadingScope::*find)(const tType&)) {
    cReadingScope* pScope = pCurrentScope;
    // Lists are compared by address, and outer scopes are not searched: with a scope for list A
    // around one for list B, an element read with A makes its own lookup.
    if (pScope != nullptr && &pScope->validDomains == &validDomains) {
        return &(pScope->*find)(type).fields;
    }
    // A position in an empty list (an element under no root, sized on its
    // own) takes the standard domains of its type: made once per type.
    if constexpr (std::is_same_v<tType, cTypeDimension>) {
        if (validDomains.getNumberOfDomains() == 0) return &standardFound(type).fields;
    }
    // pFields then points into this object, which is why it cannot be copied. ownFound must stay
    // declared before pFields: this runs in the initializer of pFields and needs ownFound already
    // constructed.
    return &ownFound.emplace(lookUp(validDomains, type)).fields;
}

cStoredVectorDomains::~cStoredVectorDomains() = default;

cStoredVectorDomains::tFound cStoredVectorDomains::lookUp(const cDomains& validDomains,
                                                          const cTypeElement& typeElement) {
    std::unique_ptr<cDomain> pStandardVector;
    const cDomain* pVector = validDomains.getDomainForElement(typeElement);
    if (pVector == nullptr) {
        pStandardVector.reset(typeElement.getStandardDomain());
        pVector = pStandardVector.get();
    }
    // No owner is needed for this domain: it belongs to the list or lasts as long as the process.
    const cDomain* pVariable = validDomains.getDomainForElement(cTypeVariable());
    if (pVariable == nullptr) pVariable = &standardVariableDomain();
    // Only vector domains answer isVector, and only scalar domains isScalar.
    const cVectorFields fields((pVector != nullptr && pVector->isVector())
                                   ? static_cast<const cDomainVectorBasis*>(pVector)
                                   : nullptr,
                               (pVariable != nullptr && pVariable->isScalar())
                                   ? static_cast<const cDomainSingle*>(pVariable)
                                   : nullptr);
    // The move passes on ownership but leaves the domain at its address, so the pointer in fields
    // still holds.
    return tFound{std::move(pStandardVector), fields};
}

const cStoredVectorDomains::tFound& cStoredVectorDomains::standardFound(
    const cTypeElement& typeElement) {
    struct tStandard {
        std::unique_ptr<cTypeElement> pType;
        tFound found;
    };
    // Entries are held by pointer so that references handed out earlier survive the growth of the
    // vector.
    thread_local std::vector<std::unique_ptr<tStandard>> vecStandard;
    for (const std::unique_ptr<tStandard>& pStandard : vecStandard) {
        if (*pStandard->pType == typeElement) return pStandard->found;
    }
    // An own empty list finds the same as the caller's empty one.
    thread_local const cDomains emptyDomains;
    vecStandard.push_back(std::unique_ptr<tStandard>(new tStandard{
        std::unique_ptr<cTypeElement>(typeElement.clone()), lookUp(emptyDomains, typeElement)}));
    // The runs pay off over all the elements sized or read on their own.
    vecStandard.back()->found.fields.planRuns();
    return vecStandard.back()->found;
}

const cDomainVectorBasis* cStoredVectorDomains::getVectorDomain() const {
    return pFields->getVectorDomain();
}

const cDomainSingle* cStoredVectorDomains::getVariableDomain() const {
    return pFields->getVariableDomain();
}

const cVectorFields& cStoredVectorDomains::getFields() const {
    return *pFields;
}

// A vector of 2 entries does not fit a domain of 3, as the reader would take 3 entries.
bool cStoredVectorDomains::fits(const cQelVector& vector) const {
    return getVectorDomain() != nullptr && getVariableDomain() != nullptr &&
           vector.getNumberOfElements() == getVectorDomain()->getNumberOfElements();
}

// Reading scope

cStoredVectorDomains::cReadingScope::cReadingScope(const cDomains& validDomains)
    : validDomains(validDomains), pPositions(nullptr), pOuterScope(pCurrentScope) {
    pCurrentScope = this;
}

cStoredVectorDomains::cReadingScope::~cReadingScope() {
    // Scopes must end on their own thread in reverse order of their making, else this brings back
    // the wrong one.
    pCurrentScope = pOuterScope;
}

const cStoredVectorDomains::tFound& cStoredVectorDomains::cReadingScope::find(
    const cTypeElement& typeElement) {
    const std::size_t uiHash = typeElement.getElementTypeHash();
    for (const tTyped& typed : vecTyped) {
        // The hash rules out most types cheaply; the comparison settles types that share one.
        if (typed.uiHash == uiHash && typed.pType->equalElementType(typeElement)) {
            return *typed.pFound;
        }
    }
    std::unique_ptr<tFound> pFound(new tFound(lookUp(validDomains, typeElement)));
    // The runs pay off over the many vectors of the scope.
    pFound->fields.planRuns();
    // The type is cloned because the caller's may go before the scope does. The pair sits on the
    // heap, so pPositions, vecProperties and the pFields of objects stay valid when vecTyped
    // grows.
    vecTyped.push_back(
        tTyped{std::unique_ptr<cTypeElement>(typeElement.clone()), uiHash, std::move(pFound)});
    return *vecTyped.back().pFound;
}

const cStoredVectorDomains::tFound& cStoredVectorDomains::cReadingScope::findPositions(
    const cTypeDimension& typeDimension) {
    // The first dimension type asked for makes the entry; later calls get it without a look at
    // their type.
    if (pPositions == nullptr) pPositions = &find(typeDimension);
    return *pPositions;
}

const cStoredVectorDomains::tFound& cStoredVectorDomains::cReadingScope::findProperty(
    const cTypeProperty& typeProperty) {
    const unsigned int uiKind = typeProperty.getNumberOfProperty();
    for (const auto& property : vecProperties) {
        if (property.first == uiKind) return *property.second;
    }
    // The pair stays owned by vecTyped; this is a shortcut by number past the hash and comparison
    // in find.
    vecProperties.emplace_back(uiKind, &find(typeProperty));
    return *vecProperties.back().second;
}

}  // namespace qel
