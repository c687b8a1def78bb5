/*
 * Holds a start time and a limit, both fixed at construction, and compares them with the clock on
 * every question.
 */
#include "tools/cEvalueDeadline.h"

cEvalueDeadline::cEvalueDeadline(unsigned long ulTimeLimit) : cEvalueDeadline(ulTimeLimit, now()) {}

cEvalueDeadline::cEvalueDeadline(unsigned long ulTimeLimit, std::time_t tStartTime)
    : ulTimeLimit(ulTimeLimit), tStartTime(tStartTime) {}

bool cEvalueDeadline::hasLimit() const {
    return ulTimeLimit != 0;
}

unsigned long cEvalueDeadline::getTimeLimit() const {
    return ulTimeLimit;
}

std::time_t cEvalueDeadline::getStartTime() const {
    return tStartTime;
}

bool cEvalueDeadline::isExceeded() const {
    // Without a limit the clock is not read at all.
    return hasLimit() && isExceeded(now());
}

bool cEvalueDeadline::isExceeded(std::time_t tNow) const {
    // A clock set back counts as no time passed.
    if (!hasLimit() || tNow <= tStartTime) return false;
    const double dElapsed = std::difftime(tNow, tStartTime);
    // The limit itself is still allowed: with start 100 and limit 10, time 110 is within it and
    // 111 exceeds it.
    return dElapsed > static_cast<double>(ulTimeLimit);
}

std::time_t cEvalueDeadline::now() {
    return std::time(nullptr);
}
