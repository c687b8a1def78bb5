/*
 * Keeps a per-thread count that a guard object raises when built and lowers when destroyed, and
 * does the cost arithmetic for time queries, where a maximum of 0 means no limit.
 */
#include "kinds/cExternalCallDepth.h"

#include <algorithm>
#include <limits>

namespace qel {

namespace {

thread_local unsigned int uiActiveCalls = 0;

}  // namespace

cExternalCallDepth::cExternalCallDepth() {
    ++uiActiveCalls;
}

cExternalCallDepth::~cExternalCallDepth() {
    --uiActiveCalls;
}

bool cExternalCallDepth::isAllowed() const {
    // The asking call is already counted, so the 64th nested call passes and the 65th is refused.
    return uiActiveCalls <= uiMaxActiveCalls;
}

unsigned int cExternalCallDepth::getActiveCalls() {
    return uiActiveCalls;
}

unsigned long long cExternalCallDepth::getRefusedTime(unsigned long long ulMaxTime) {
    return (ulMaxTime != 0) ? ulMaxTime : std::numeric_limits<unsigned long long>::max();
}

unsigned long long cExternalCallDepth::addOwnTime(unsigned long long ulCalledTime,
                                                  unsigned long long ulOwnTime,
                                                  unsigned long long ulMaxTime) {
    // Tested before adding, because the unsigned sum would wrap: own time 5 on a called time of
    // ~0ULL - 3 gives ~0ULL, not 1.
    const unsigned long long ulTime =
        (ulCalledTime > ~0ULL - ulOwnTime) ? ~0ULL : ulCalledTime + ulOwnTime;
    return (ulMaxTime != 0) ? std::min(ulTime, ulMaxTime) : ulTime;
}

}  // namespace qel
