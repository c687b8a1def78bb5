#include "elements/cEvaluePositionListLimit.h"

#include "values/cDomainVectorBasis.h"

namespace qel {

namespace {

cDomainVectorBasis* cloneDomain(const cDomainVectorBasis* pDomain) {
    return pDomain == nullptr ? nullptr : static_cast<cDomainVectorBasis*>(pDomain->clone());
}

}  // namespace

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
    const bool bStore = pPositionDomain == nullptr || position.getNumberOfElements() == 0 ||
                        pPositionDomain->isInBoundaries(position);
    if (bStore) {
        positionData.emplace_back(position, valuesOfProperties(vProperties));
        if (ulSortInterval != 0) {
            if (ulPointsSinceSort > ulSortInterval) {
                sortPositionsData(bDeletePointsWithoutProperties);
                ulPointsSinceSort = 0;
            }
            ++ulPointsSinceSort;
        }
        if (ulMaxPoints != 0 && positionData.size() > ulMaxPoints) {
            sortPositionsData(bDeletePointsWithoutProperties);
            if (positionData.size() > ulMaxPoints) return false;
        }
    }
    if (ulMaxCalls != 0) {
        // Past the maximum the count no longer matters; it stops short of wrapping.
        if (ulCalls <= ulMaxCalls) ++ulCalls;
        if (ulCalls > ulMaxCalls) return false;
    }
    return true;
}

}  // namespace qel
