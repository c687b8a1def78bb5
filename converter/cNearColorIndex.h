// The colours of a list sorted by cells of a grid over all entries but the
// last, and within a cell by the last entry, so that the colours within a
// distance limit of a colour are found in a few ranges of neighbouring cells
// instead of among all colours.
#ifndef QEL_CONVERTER_CNEARCOLORINDEX_H
#define QEL_CONVERTER_CNEARCOLORINDEX_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "values/cVectorProperty.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cNearColorIndex {
public:
    // The list and its colours must outlive the index; there are fewer than
    // 2^32 colours.
    cNearColorIndex(const std::vector<const qel::cVectorProperty*>& vecColors,
                    unsigned long long ulLimit);

    // The positions in the list of the colours within the limit of the
    // colour (rounded distance), in ascending order.
    std::vector<std::size_t> nearColors(const qel::cVectorProperty& color) const;
    // Calls visit with the position of every colour within the limit, in no
    // particular order.
    template <class tVisit>
    void forEachNear(const qel::cVectorProperty& color, tVisit&& visit) const {
        std::vector<double> vecEntries;
        tRanges vecRanges;
        switch (rangesNear(color, vecEntries, vecRanges)) {
            case eSearch::WHOLE_KEYS:
                for (const auto& range : vecRanges) {
                    for (std::size_t uiPlace = range.first; uiPlace < range.second; ++uiPlace) {
                        visit(static_cast<std::size_t>(vecWholeKeys[uiPlace].second));
                    }
                }
                break;
            case eSearch::GRID:
                for (const auto& range : vecRanges) {
                    for (std::size_t uiPlace = range.first; uiPlace < range.second; ++uiPlace) {
                        if (isNear(vecEntries, uiPlace))
                            visit(static_cast<std::size_t>(vecOrder[uiPlace]));
                    }
                }
                break;
            case eSearch::ALL:
                for (std::size_t i = 0; i < vecColors.size(); ++i) {
                    if (isWithinLimit(color, i)) visit(i);
                }
                break;
        }
    }

private:
    using tCell = std::vector<long long>;
    // A colour of whole entries packed into one number, with its place.
    using tWholeKey = std::pair<std::uint64_t, std::uint32_t>;
    // Ranges [first, end) of places.
    using tRanges = std::vector<std::pair<std::size_t, std::size_t>>;
    enum class eSearch { WHOLE_KEYS, GRID, ALL };

    // The colours' whole keys in order, when every colour is of whole
    // entries and the limit small: then the near colours are looked up by
    // the rows of whole offsets within the limit, as many as the limit
    // allows, however densely the colours lie. False, and no keys, else.
    bool makeWholeKeys();
    // The key of whole entries (their number that of the colours); false
    // when some entry is not whole or too large for a key.
    bool wholeKeyOf(const std::vector<double>& vecEntries, std::uint64_t& outKey) const;
    // The cells of the keys' entries but the last over the box of the
    // keys, when it is not much larger than the keys are many: then a row
    // of offsets looks among its cell's keys alone.
    void makePrefixCells();

    // Whether the grid serves: the colours share their number of entries
    // and are not so few that testing all is as quick.
    bool hasGrid() const { return !vecOrder.empty(); }
    // The entries of the colour, and the cell of entries, into the buffer.
    void entriesOf(const qel::cVectorProperty& color, std::vector<double>& outEntries) const;
    void cellOf(const double* pEntries, tCell& outCell) const;
    // Whether the colour at the place in grid order lies within the limit of
    // the entries.
    bool isNear(const std::vector<double>& vecEntries, std::size_t uiPlace) const;
    // Appends the ranges [first, end) of places in grid order of the
    // colours that may lie within the limit of the entries: per cell around
    // the entries' cell that the limit reaches (from the grid entry uiEntry
    // on, with the distance dGap that the cells chosen so far keep at least)
    // those whose last entry the limit reaches.
    void appendGridRanges(const std::vector<double>& vecEntries, const tCell& center, tCell& cell,
                          std::size_t uiEntry, double dGap, tRanges& outRanges) const;
    // Appends the ranges of places among the whole keys of the colours
    // within the limit of the whole key's entries: per row of whole offsets
    // of all entries but the last, the keys of the last entries it reaches.
    void appendWholeKeyRanges(const std::vector<double>& vecEntries, tRanges& outRanges) const;
    // How the colours near the colour are found, with the colour's entries
    // and the ranges of places to look at (of the keys or the grid).
    eSearch rangesNear(const qel::cVectorProperty& color, std::vector<double>& outEntries,
                       tRanges& outRanges) const;
    // Whether the colour at the place in the list lies within the limit.
    bool isWithinLimit(const qel::cVectorProperty& color, std::size_t uiColor) const;
    // The first place of a colour not before the cell and last entry (with
    // bAfterEqual: after it).
    std::size_t firstPlaceFrom(const tCell& cell, double dLast, bool bAfterEqual) const;
    // Whether a search for the entries' near colours looks in the grid.
    bool searchesGrid(const std::vector<double>& vecEntries) const;

    const std::vector<const qel::cVectorProperty*>& vecColors;
    const unsigned long long ulLimit;
    // The side of a cell: one more than the limit, so that near colours lie
    // in the same or a neighbouring cell along every entry.
    const double dCellSide;
    std::size_t uiEntries = 0;
    // The colours in grid order (by cell, then by the last entry), and at
    // each place the entries and the cell of that colour.
    std::vector<std::uint32_t> vecOrder;
    std::vector<double> vecValues;
    std::vector<long long> vecCells;
    std::vector<tWholeKey> vecWholeKeys;
    // The rows of whole offsets within the limit: the offsets of all
    // entries but the last and the rest of the limit for the last, uiEntries
    // numbers each.
    std::vector<long long> vecRows;
    // The box of the cells (its low fields and sizes per entry but the
    // last) and per cell the place of its first key, one more at the end;
    // empty without cells.
    std::vector<long long> vecPrefixLow;
    std::vector<long long> vecPrefixSize;
    std::vector<std::uint32_t> vecPrefixStart;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
