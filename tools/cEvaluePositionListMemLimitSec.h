// The memory-bounded position list of the image output's general path,
// with a time limit: it stops the evaluation once the deadline has passed.
#ifndef QEL_TOOLS_CEVALUEPOSITIONLISTMEMLIMITSEC_H
#define QEL_TOOLS_CEVALUEPOSITIONLISTMEMLIMITSEC_H

#include <list>

#include "elements/cEvaluePositionListMemLimit.h"

class cEvalueDeadline;

class cEvaluePositionListMemLimitSec : public qel::cEvaluePositionListMemLimit {
public:
    // The deadline must outlive the list.
    cEvaluePositionListMemLimitSec(unsigned long long ulSortInterval,
                                   const qel::cDomainVectorBasis* pPositionDomain,
                                   bool bDeletePointsWithoutProperties,
                                   const cEvalueDeadline& deadline);
    cEvaluePositionListMemLimitSec(const cEvaluePositionListMemLimitSec&) = delete;
    cEvaluePositionListMemLimitSec& operator=(const cEvaluePositionListMemLimitSec&) = delete;
    ~cEvaluePositionListMemLimitSec() override;

    // Stores the point; false once the deadline has passed.
    bool evaluePosition(const qel::cVectorPosition& vPosition,
                        const std::list<qel::cVectorProperty>& vProperties) override;
    // True once the deadline has passed, for the loops that hand no point.
    bool isEvaluationStopped() const override;

    const cEvalueDeadline& getDeadline() const;

private:
    const cEvalueDeadline& deadline;
};

#endif
