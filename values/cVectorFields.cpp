#include "values/cVectorFields.h"

#include <typeinfo>

#include "values/cDomainIntegerBasis.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainSingle.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

namespace {

// Variable numbers take a natural or integer domain: the integer-basis
// domains are exactly those. The usual one, natural numbers by bits, is
// known by its exact type, without searching the class tree.
const cDomainIntegerBasis* asIntegerBasis(const cDomainSingle* pDomain) {
    if (pDomain == nullptr) return nullptr;
    if (typeid(*pDomain) == typeid(cDomainNaturalNumberBit)) {
        return static_cast<const cDomainNaturalNumberBit*>(pDomain);
    }
    return dynamic_cast<const cDomainIntegerBasis*>(pDomain);
}

// The two domains whose value is the stored field, kept at most at the
// domain's maximum, times the factor. Subclasses could read otherwise.
const cDomainIntegerBasis* asPlainNaturalNumbers(const cDomain* pDomain) {
    if (pDomain == nullptr) return nullptr;
    if (typeid(*pDomain) == typeid(cDomainNaturalNumberBit)) {
        return static_cast<const cDomainNaturalNumberBit*>(pDomain);
    }
    if (typeid(*pDomain) == typeid(cDomainNaturalNumber)) {
        return static_cast<const cDomainNaturalNumber*>(pDomain);
    }
    return nullptr;
}

// Vectors have a handful of entries; runs are planned for domains of up to
// this many, so that a plan stays small whatever a domain list holds.
constexpr unsigned int uiMaxPlannedEntries = 64;

}  // namespace

cVectorFields::cVectorFields(const cDomainVectorBasis* pVectorDomain,
                             const cDomainSingle* pVariableDomain)
    : pVectorDomain(pVectorDomain != nullptr && pVectorDomain->isVector() ? pVectorDomain
                                                                          : nullptr),
      pVariableDomain(pVariableDomain),
      pVariableNumbers(asIntegerBasis(pVariableDomain)),
      uiEntriesInRuns(0),
      uiWidestWholeField(64),
      ulLargestMaximum(0) {}

void cVectorFields::planRuns() {
    if (!isUsable() || !vecRuns.empty()) return;
    const unsigned int uiEntries = pVectorDomain->getNumberOfElements();
    if (uiEntries > uiMaxPlannedEntries) return;
    uiWidestWholeField = 0;
    tRun run{0, 0, 0, 0};
    for (unsigned int uiPosition = 1; uiPosition <= uiEntries; ++uiPosition) {
        if (!addField(pVectorDomain->getElementDomain(uiPosition), run)) {
            vecFields.clear();
            vecRuns.clear();
            uiWidestWholeField = 64;
            ulLargestMaximum = 0;
            return;
        }
    }
    if (run.uiEntries > 0) vecRuns.push_back(run);
    uiEntriesInRuns = vecRuns.empty() ? 0 : uiEntries;
}

bool cVectorFields::addField(const cDomain* pDomain, tRun& run) {
    const cDomainIntegerBasis* pNumbers = asPlainNaturalNumbers(pDomain);
    if (pNumbers == nullptr) return false;
    const unsigned int uiBits = pNumbers->getCompressedSizeForValue();
    if (uiBits + 1 > cReadBits::uiMaxPeekBits) return false;
    if (run.uiBits + uiBits + 1 > cReadBits::uiMaxPeekBits) {
        vecRuns.push_back(run);
        run = tRun{static_cast<unsigned int>(vecFields.size()), 0, 0, 0};
    }
    // The flag bit comes first, then the value.
    run.ulFlags |= std::uint64_t{1} << run.uiBits;
    vecFields.push_back(tField{run.uiBits + 1, (std::uint64_t{1} << uiBits) - 1,
                               static_cast<unsigned long long>(pNumbers->getMaximumUnscaled()),
                               pNumbers->getScalingFactor()});
    if (pNumbers->getScalingFactor() != 1.0) uiWidestWholeField = 64;
    if (ulLargestMaximum < vecFields.back().ulMax) ulLargestMaximum = vecFields.back().ulMax;
    if (uiWidestWholeField < uiBits) uiWidestWholeField = uiBits;
    run.uiBits += uiBits + 1;
    ++run.uiEntries;
    return true;
}

}  // namespace qel
