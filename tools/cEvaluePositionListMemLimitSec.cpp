/*
 * Passes each point to the base list and then lets the deadline overrule the base's answer; the
 * deadline is only referenced, so it can be shared with other evaluators.
 */
#include "tools/cEvaluePositionListMemLimitSec.h"

#include "tools/cEvalueDeadline.h"

cEvaluePositionListMemLimitSec::cEvaluePositionListMemLimitSec(
    unsigned long long ulSortInterval, const qel::cDomainVectorBasis* pPositionDomain,
    bool bDeletePointsWithoutProperties, const cEvalueDeadline& deadline)
    : cEvaluePositionListMemLimit(ulSortInterval, pPositionDomain, bDeletePointsWithoutProperties),
      deadline(deadline) {}

cEvaluePositionListMemLimitSec::~cEvaluePositionListMemLimitSec() = default;

bool cEvaluePositionListMemLimitSec::evaluePosition(
    const qel::cVectorPosition& vPosition, const std::list<qel::cVectorProperty>& vProperties) {
    // The point is stored before the clock is asked, so the one during which the time runs out is
    // still handed to the list.
    const bool bGoOn = cEvaluePositionListMemLimit::evaluePosition(vPosition, vProperties);
    if (deadline.isExceeded()) return false;
    return bGoOn;
}

bool cEvaluePositionListMemLimitSec::isEvaluationStopped() const {
    return deadline.isExceeded();
}

const cEvalueDeadline& cEvaluePositionListMemLimitSec::getDeadline() const {
    return deadline;
}
