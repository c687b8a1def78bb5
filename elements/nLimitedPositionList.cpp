/*
 * Helpers for position lists with limits: copying the filter domain, testing a position against
 * it, and tidying by a counter that the caller keeps between calls.
 */
#include "elements/nLimitedPositionList.h"

#include "elements/cEvaluePositionList.h"
#include "values/cDomainVectorBasis.h"
#include "values/cVectorPosition.h"

namespace qel {

namespace nLimitedPositionList {

cDomainVectorBasis* cloneDomain(const cDomainVectorBasis* pDomain) {
    return pDomain == nullptr ? nullptr : static_cast<cDomainVectorBasis*>(pDomain->clone());
}

bool isStored(const cDomainVectorBasis* pDomain, const cVectorPosition& position) {
    return pDomain == nullptr || position.getNumberOfElements() == 0 ||
           pDomain->isInBoundaries(position);
}

void countAndTidy(cEvaluePositionList& list, unsigned long long ulInterval,
                  unsigned long long& ulPointsSinceSort, bool bDeletePointsWithoutProperties) {
    // With an interval of 2, three calls count up to 3; the fourth sorts first, then leaves the
    // count at 1.
    if (ulPointsSinceSort > ulInterval) {
        list.sortPositionsData(bDeletePointsWithoutProperties);
        ulPointsSinceSort = 0;
    }
    ++ulPointsSinceSort;
}

}  // namespace nLimitedPositionList

}  // namespace qel
