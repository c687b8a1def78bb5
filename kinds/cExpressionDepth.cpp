/*
 * Counts the live guards per thread; each keeps the count at its creation and compares it with the
 * limit.
 */
#include "kinds/cExpressionDepth.h"

#include "values/qelLimits.h"

namespace qel {

namespace {

thread_local unsigned int uiExpressionLevel = 0;

}  // namespace

// The outermost guard gets level 1, so a level equal to the limit still passes.
cExpressionDepth::cExpressionDepth() : uiLevel(++uiExpressionLevel) {}

cExpressionDepth::~cExpressionDepth() {
    --uiExpressionLevel;
}

bool cExpressionDepth::isTooDeep() const {
    return uiLevel > limits::uiMaxExpressionNesting;
}

bool cExpressionDepth::refusesReading(int& outStatus) const {
    if (!isTooDeep()) return false;
    outStatus = -2;
    return true;
}

}  // namespace qel
