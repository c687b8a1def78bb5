#include "kinds/cExternalCallDepth.h"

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
    return uiActiveCalls <= uiMaxActiveCalls;
}

unsigned int cExternalCallDepth::getActiveCalls() {
    return uiActiveCalls;
}

}  // namespace qel
