// The extremes of a set of colours along the four diagonals of the colour
// cube (the sums and differences of the channels), kept apart for the
// colours of small areas and the others. The distance of two colours is
// the largest difference along a diagonal, so whether some colour of the
// set lies too far from a colour is read from the extremes, without
// comparing the colour with every one of the set.
#ifndef QEL_CONVERTER_CCOLORSPREAD_H
#define QEL_CONVERTER_CCOLORSPREAD_H

#include <cstdint>

#include "converter/cColorNumbers.h"
#include "converter/cNodeColors.h"

namespace nConvertToQel {
namespace nConvertReduced {

class cColorSpread {
public:
    cColorSpread() = default;
    // The spread of the colours (numbers of the list).
    cColorSpread(const cNodeColors& colors, const cColorNumbers& colorList);

    // Adds a colour, of a small area or not.
    void add(std::uint32_t uiColor, bool bSmall, const cColorNumbers& colorList);

    // Whether some colour of the set lies farther from some of the others
    // than the limit of the pair: ulMaxDiff when one of them is small, else
    // ulMaxAreaDiff (as cAreaNeighbourNode::areTooDifferent).
    bool isTooDifferentFrom(const cNodeColors& others, const cColorNumbers& colorList,
                            unsigned long ulMaxAreaDiff, unsigned long ulMaxDiff) const;

    // Whether every colour lies within the extremes it is measured against:
    // a small one within those of all colours, another within those of the
    // others. While the small colours' limit is not the smaller one, a
    // colour near every colour of the spread is then near each of these.
    bool covers(const cNodeColors& colors, const cColorNumbers& colorList) const;

private:
    // The colour along the four diagonals.
    struct cKeys {
        int a[4];
    };
    struct cExtremes {
        bool bEmpty = true;
        int aLow[4] = {0, 0, 0, 0};
        int aHigh[4] = {0, 0, 0, 0};

        void add(const cKeys& keys);
        bool holds(const cKeys& keys) const;
        // Whether the farthest colour lies beyond the limit; false when empty.
        bool isFartherThan(const cKeys& keys, unsigned long ulLimit) const;
    };

    static cKeys keysOf(std::uint32_t uiChannels);

    cExtremes small;
    cExtremes other;
    cExtremes all;
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
