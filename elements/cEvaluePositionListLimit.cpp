/*
 * Filters points and can end the evaluation while they arrive. evaluePosition reduces the position
 * to numbers, asks isStored whether the domain takes it, appends the point, has countAndTidy see
 * to the interval and then checks the two maxima. It appends to positionData itself, so the base
 * class's count of held values plays no part here. The domain is a clone that belongs to the list.
 */
#include "elements/cEvaluePositionListLimit.h"

#include "elements/nLimitedPositionList.h"
#include "values/cDomainVectorBasis.h"

namespace qel {

using nLimitedPositionList::cloneDomain;

cEvaluePositionListLimit::cEvaluePositionListLimit(unsigned long long ulSortInterval,
                                                   const cDomainVectorBasis* pPositionDomain,
                                                   bool bDeletePointsWithoutProperties,
                                                   unsigned long long ulMaxPoints,
                                                   unsigned long long ulMaxCalls)
    : ulSortInterval(ulSortInterval),
      ulPointsSinceSort(0),
      pPositionDomain(cloneDomain(pPositionDomain)),
      bDeletePointsWithoutProperties(bDeletePointsWithoutProperties),
      ulMaxPoints(ulMaxPoints),
      ulMaxCalls(ulMaxCalls),
      ulCalls(0) {}

// The domain is cloned again because each list deletes its own.
cEvaluePositionListLimit::cEvaluePositionListLimit(const cEvaluePositionListLimit& list)
    : cEvaluePositionList(list),
      ulSortInterval(list.ulSortInterval),
      ulPointsSinceSort(0),
      pPositionDomain(cloneDomain(list.pPositionDomain)),
      bDeletePointsWithoutProperties(list.bDeletePointsWithoutProperties),
      ulMaxPoints(list.ulMaxPoints),
      ulMaxCalls(list.ulMaxCalls),
      ulCalls(0) {}

cEvaluePositionListLimit::~cEvaluePositionListLimit() {
    delete pPositionDomain;
}

bool cEvaluePositionListLimit::evaluePosition(const cVectorPosition& vPosition,
                                              const std::list<cVectorProperty>& vProperties) {
    cVectorPosition position = valuesOfPosition(vPosition);
    if (nLimitedPositionList::isStored(pPositionDomain, position)) {
        positionData.emplace_back(position, valuesOfProperties(vProperties));
        if (ulSortInterval != 0) {
            nLimitedPositionList::countAndTidy(*this, ulSortInterval, ulPointsSinceSort,
                                               bDeletePointsWithoutProperties);
        }
        // Merging may bring the list back within the maximum, so it is tidied before giving up.
        // The point that leads to false stays stored.
        if (ulMaxPoints != 0 && positionData.size() > ulMaxPoints) {
            sortPositionsData(bDeletePointsWithoutProperties);
            if (positionData.size() > ulMaxPoints) return false;
        }
    }
    // Calls count whether or not their point was stored. With a maximum of 3 the fourth call is
    // the first to answer false.
    if (ulMaxCalls != 0) {
        // Past the maximum the count no longer matters; it stops short of wrapping.
        if (ulCalls <= ulMaxCalls) ++ulCalls;
        if (ulCalls > ulMaxCalls) return false;
    }
    return true;
}

}  // namespace qel
