// The area elements of a converted object whose border functions need the
// same largest number of mantissa bits, with their values and points.
#ifndef QEL_CONVERTER_CAREASBITINFO_H
#define QEL_CONVERTER_CAREASBITINFO_H

#include <list>

namespace qel {
class cQelElement;
}

namespace nConvertToQel {
namespace nConvertReduced {

struct cAreasBitInfo {
    // The constant values in the border functions of the areas.
    unsigned long numberOfValues = 0;
    // The positions the areas paint.
    unsigned long numberOfPoints = 0;
    std::list<qel::cQelElement*> areas;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
