/*
 * Caps, per thread, the bytes a read may spend. The outermost object sets the allowance from the
 * input size and closes it when destroyed. Objects nested inside it change nothing, and spend
 * draws on the shared remainder.
 */
#include "values/cReadBudget.h"

#include <limits>

#include "values/qelLimits.h"

namespace qel {

namespace {

thread_local bool bReadOpen = false;
thread_local unsigned long long ulBytesLeft = 0;

}  // namespace

cReadBudget::cReadBudget(unsigned long long ulInputBytes) : bOutermost(!bReadOpen) {
    if (!bOutermost) return;
    constexpr unsigned long long ulMax = std::numeric_limits<unsigned long long>::max();
    const unsigned long long ulBase = limits::ulReadBudgetBase;
    const unsigned long long ulPerByte = limits::ulReadBudgetPerInputByte;
    // Dividing first keeps the product from wrapping; the capped value makes the sum below exactly
    // ulMax.
    const unsigned long long ulScaled =
        ulInputBytes > (ulMax - ulBase) / ulPerByte ? ulMax - ulBase : ulInputBytes * ulPerByte;
    bReadOpen = true;
    ulBytesLeft = ulBase + ulScaled;
}

cReadBudget::~cReadBudget() {
    if (!bOutermost) return;
    bReadOpen = false;
    ulBytesLeft = 0;
}

bool cReadBudget::isOpen() {
    return bReadOpen;
}

bool cReadBudget::spend(unsigned long long ulBytes) {
    // Nothing is deducted here, so separate calls don't add up.
    if (!bReadOpen) return ulBytes <= limits::ulReadBudgetBase;
    if (ulBytes > ulBytesLeft) return false;
    ulBytesLeft -= ulBytes;
    return true;
}

bool cReadBudget::spend(unsigned long long ulCount, unsigned long long ulEntryBytes) {
    // The zero test guards the division. 2^61 entries of 8 bytes would wrap to 0 and pass, so they
    // are refused.
    if (ulEntryBytes != 0 &&
        ulCount > std::numeric_limits<unsigned long long>::max() / ulEntryBytes) {
        return false;
    }
    return spend(ulCount * ulEntryBytes);
}

}  // namespace qel
