/*
 * Collects the points that the domain takes and hands the list to countAndTidy after each one,
 * with its interval and counter. Points are appended to positionData directly, so the maximum of
 * values in the base class does not apply. The domain is a clone that belongs to the list.
 */
#include "elements/cEvaluePositionListMemLimit.h"

#include "elements/nLimitedPositionList.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

using nLimitedPositionList::cloneDomain;

cEvaluePositionListMemLimit::cEvaluePositionListMemLimit(unsigned long long ulSortInterval,
                                                         const cDomainVectorBasis* pPositionDomain,
                                                         bool bDeletePointsWithoutProperties)
    : ulSortInterval(ulSortInterval),
      ulPointsSinceSort(0),
      pPositionDomain(cloneDomain(pPositionDomain)),
      bDeletePointsWithoutProperties(bDeletePointsWithoutProperties) {}

// Sharing the pointer instead of cloning the domain would have both destructors delete it.
cEvaluePositionListMemLimit::cEvaluePositionListMemLimit(const cEvaluePositionListMemLimit& list)
    : cEvaluePositionList(list),
      ulSortInterval(list.ulSortInterval),
      ulPointsSinceSort(0),
      pPositionDomain(cloneDomain(list.pPositionDomain)),
      bDeletePointsWithoutProperties(list.bDeletePointsWithoutProperties) {}

cEvaluePositionListMemLimit::~cEvaluePositionListMemLimit() {
    delete pPositionDomain;
}

bool cEvaluePositionListMemLimit::evaluePosition(const cVectorPosition& vPosition,
                                                 const std::list<cVectorProperty>& vProperties) {
    cVectorPosition position = valuesOfPosition(vPosition);
    // A point outside the domain is passed over with true, so the evaluation goes on, and it does
    // not reach the counter.
    if (!nLimitedPositionList::isStored(pPositionDomain, position)) return true;
    positionData.emplace_back(position, valuesOfProperties(vProperties));
    nLimitedPositionList::countAndTidy(*this, ulSortInterval, ulPointsSinceSort,
                                       bDeletePointsWithoutProperties);
    return true;
}

}  // namespace qel
