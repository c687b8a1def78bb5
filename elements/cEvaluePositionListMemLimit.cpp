#include "elements/cEvaluePositionListMemLimit.h"

#include "values/cDomainVectorBasis.h"

namespace qel {

namespace {

cDomainVectorBasis* cloneDomain(const cDomainVectorBasis* pDomain) {
    return pDomain == nullptr ? nullptr : static_cast<cDomainVectorBasis*>(pDomain->clone());
}

}  // namespace

cEvaluePositionListMemLimit::cEvaluePositionListMemLimit(unsigned long long ulSortInterval,
                                                         const cDomainVectorBasis* pPositionDomain,
                                                         bool bDeletePointsWithoutProperties)
    : ulSortInterval(ulSortInterval),
      ulPointsSinceSort(0),
      pPositionDomain(cloneDomain(pPositionDomain)),
      bDeletePointsWithoutProperties(bDeletePointsWithoutProperties) {}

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
    if (pPositionDomain != nullptr && position.getNumberOfElements() != 0 &&
        !pPositionDomain->isInBoundaries(position)) {
        return true;
    }
    positionData.emplace_back(position, valuesOfProperties(vProperties));
    if (ulPointsSinceSort > ulSortInterval) {
        sortPositionsData(bDeletePointsWithoutProperties);
        ulPointsSinceSort = 0;
    }
    ++ulPointsSinceSort;
    return true;
}

}  // namespace qel
