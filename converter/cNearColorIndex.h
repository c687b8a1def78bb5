// The colours of a list sorted by cells of a grid over all entries but the
// last, and within a cell by the last entry, so that the colours within a
// distance limit of a colour are found in a few ranges of neighbouring cells
// instead of among all colours.
#ifndef QEL_CONVERTER_CNEARCOLORINDEX_H
#define QEL_CONVERTER_CNEARCOLORINDEX_H

#include <cstddef>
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

    // Whether the grid serves: the colours share their number of entries
    // and are not so few that testing all is as quick.
    bool hasGrid() const { return !vecOrder.empty(); }
    std::vector<double> entriesOf(const qel::cVectorProperty& color) const;
    tCell cellOf(const double* pEntries) const;
    // Whether the colour at the position lies within the limit of the entries.
    bool isNear(const std::vector<double>& vecEntries, std::size_t uiColor) const;
    // Collects the near colours of the cells around the entries' cell, from
    // the grid entry uiEntry on, with the distance dGap that the cells
    // chosen so far keep at least.
    void collect(const std::vector<double>& vecEntries, const tCell& center, tCell& cell,
                 std::size_t uiEntry, double dGap, std::vector<std::size_t>& outNear) const;
    // The colours of one cell whose last entry lies within dReach of the
    // last of the entries.
    void collectCell(const std::vector<double>& vecEntries, const tCell& cell, double dReach,
                     std::vector<std::size_t>& outNear) const;
    // Sorts by cell, then by the last entry.
    bool isBefore(std::size_t uiFirst, std::size_t uiSecond) const;

    const std::vector<const qel::cVectorProperty*> vecColors;
    const unsigned long long ulLimit;
    // The side of a cell: one more than the limit, so that near colours lie
    // in the same or a neighbouring cell along every entry.
    const double dCellSide;
    std::size_t uiEntries = 0;
    // Per colour its entries, and its cell.
    std::vector<double> vecValues;
    std::vector<long long> vecCells;
    // The colours in grid order.
    std::vector<std::size_t> vecOrder;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
