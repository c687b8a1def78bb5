#include "converter/cDomainPaintedPositions.h"

#include "elements/nLimitedPositionList.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {

bool cDomainPaintedPositions::evaluePosition(const qel::cVectorPosition& vPosition,
                                             const std::list<qel::cVectorProperty>& vProperties) {
    // The domain sees the position's values, as the position list shows it them.
    qel::cVectorPosition position(vPosition.getNumberOfElements());
    for (unsigned int i = 1; i <= vPosition.getNumberOfElements(); ++i) {
        position.setValue(i, vPosition.getValue(i));
    }
    if (qel::nLimitedPositionList::isStored(pPositionDomain, position)) {
        painted.evaluePosition(position, vProperties);
    }
    if (ulMaxCalls != 0) {
        // Past the maximum the count no longer matters; it stops short of wrapping.
        if (ulCalls <= ulMaxCalls) ++ulCalls;
        if (ulCalls > ulMaxCalls) return false;
    }
    return true;
}

}  // namespace nConvertToQel
