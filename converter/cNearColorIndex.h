// The colours of a sorted list in cells of a grid, so that the colours
// within a distance limit of a colour are found among the neighbouring
// cells instead of among all colours.
#ifndef QEL_CONVERTER_CNEARCOLORINDEX_H
#define QEL_CONVERTER_CNEARCOLORINDEX_H

#include <map>
#include <vector>

#include "values/cVectorProperty.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cNearColorIndex {
public:
    // The colours must outlive the index.
    cNearColorIndex(const std::vector<const qel::cVectorProperty*>& vecColors,
                    unsigned long long ulLimit);

    // The positions in the list of the colours within the limit of the
    // colour (rounded distance), in ascending order.
    std::vector<std::size_t> nearColors(const qel::cVectorProperty& color) const;

private:
    using tCell = std::vector<long long>;

    tCell cellOf(const qel::cVectorProperty& color) const;
    void collect(const qel::cVectorProperty& color, tCell& cell, std::size_t uiEntry,
                 std::vector<std::size_t>& outNear) const;

    const std::vector<const qel::cVectorProperty*> vecColors;
    const unsigned long long ulLimit;
    // The side of a cell: one more than the limit, so that near colours lie
    // in the same or a neighbouring cell along every entry.
    const double dCellSide;
    std::map<tCell, std::vector<std::size_t>> mapCells;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
