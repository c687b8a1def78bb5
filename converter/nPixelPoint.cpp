#include "converter/nPixelPoint.h"

#include "elements/cPoint.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {

qel::cPoint* newPixelPoint(unsigned long ulX, unsigned long ulY) {
    qel::cVectorPosition position(2);
    position.setValue(1, static_cast<double>(ulX));
    position.setValue(2, static_cast<double>(ulY));
    return new qel::cPoint(&position);
}

}  // namespace nConvertToQel
