// A position list that filters points by a position domain, tidies itself
// at an interval and stops the evaluation at a maximum of stored points or
// of calls.
#ifndef QEL_ELEMENTS_CEVALUEPOSITIONLISTLIMIT_H
#define QEL_ELEMENTS_CEVALUEPOSITIONLISTLIMIT_H

#include "elements/cEvaluePositionList.h"

namespace qel {

class cDomainVectorBasis;

class cEvaluePositionListLimit : public cEvaluePositionList {
public:
    // A null domain stores every position; 0 as interval or maximum means
    // never tidy on the way, no maximum.
    cEvaluePositionListLimit(unsigned long long ulSortInterval,
                             const cDomainVectorBasis* pPositionDomain,
                             bool bDeletePointsWithoutProperties, unsigned long long ulMaxPoints,
                             unsigned long long ulMaxCalls);
    // Copies the points and the settings; the counters start again at 0.
    cEvaluePositionListLimit(const cEvaluePositionListLimit& list);
    cEvaluePositionListLimit& operator=(const cEvaluePositionListLimit& list) = delete;
    ~cEvaluePositionListLimit() override;

    // False when the stored points stay above their maximum after tidying or
    // when the calls exceed theirs.
    bool evaluePosition(const cVectorPosition& vPosition,
                        const std::list<cVectorProperty>& vProperties) override;

protected:
    unsigned long long ulSortInterval;
    unsigned long long ulPointsSinceSort;
    cDomainVectorBasis* pPositionDomain;
    bool bDeletePointsWithoutProperties;
    unsigned long long ulMaxPoints;
    unsigned long long ulMaxCalls;
    unsigned long long ulCalls;
};

}  // namespace qel

#endif
