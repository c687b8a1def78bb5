// A position list that filters points by a position domain and tidies
// itself whenever more than its interval of points arrived since the last
// tidying, so that it stays bounded; it never stops the evaluation.
#ifndef QEL_ELEMENTS_CEVALUEPOSITIONLISTMEMLIMIT_H
#define QEL_ELEMENTS_CEVALUEPOSITIONLISTMEMLIMIT_H

#include "elements/cEvaluePositionList.h"

namespace qel {

class cDomainVectorBasis;

class cEvaluePositionListMemLimit : public cEvaluePositionList {
public:
    // A null domain stores every position.
    cEvaluePositionListMemLimit(unsigned long long ulSortInterval,
                                const cDomainVectorBasis* pPositionDomain,
                                bool bDeletePointsWithoutProperties);
    // Copies the points and the settings; the counter starts again at 0.
    cEvaluePositionListMemLimit(const cEvaluePositionListMemLimit& list);
    cEvaluePositionListMemLimit& operator=(const cEvaluePositionListMemLimit& list) = delete;
    ~cEvaluePositionListMemLimit() override;

    // Always true.
    bool evaluePosition(const cVectorPosition& vPosition,
                        const std::list<cVectorProperty>& vProperties) override;

protected:
    unsigned long long ulSortInterval;
    unsigned long long ulPointsSinceSort;
    cDomainVectorBasis* pPositionDomain;
    bool bDeletePointsWithoutProperties;
};

}  // namespace qel

#endif
