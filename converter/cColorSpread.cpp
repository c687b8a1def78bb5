/*
 * Keeps just the lowest and highest diagonal keys of three groups of colours, so testing a foreign
 * colour costs a few comparisons however many colours the spread holds. Each colour enters through
 * add, which widens two groups at once. isTooDifferentFrom and covers turn the foreign colours
 * into the same keys and ask the groups; all numbers must come from the colour list passed along.
 */
#include "converter/cColorSpread.h"

#include <algorithm>

namespace nConvertToQel {
namespace nConvertReduced {

cColorSpread::cColorSpread(const cNodeColors& colors, const cColorNumbers& colorList) {
    for (const auto& color : colors) add(color.first, color.second.second, colorList);
}

void cColorSpread::add(std::uint32_t uiColor, bool bSmall, const cColorNumbers& colorList) {
    const cKeys keys = keysOf(colorList.channelsOfNumber(uiColor));
    (bSmall ? small : other).add(keys);
    all.add(keys);
}

bool cColorSpread::isTooDifferentFrom(const cNodeColors& others, const cColorNumbers& colorList,
                                      unsigned long ulMaxAreaDiff, unsigned long ulMaxDiff) const {
    for (const auto& color : others) {
        const cKeys keys = keysOf(colorList.channelsOfNumber(color.first));
        // A small colour has the same limit against every partner, so one test of all suffices;
        // another colour needs the two groups apart.
        if (color.second.second) {
            if (all.isFartherThan(keys, ulMaxDiff)) return true;
        } else if (small.isFartherThan(keys, ulMaxDiff) ||
                   other.isFartherThan(keys, ulMaxAreaDiff)) {
            return true;
        }
    }
    return false;
}

bool cColorSpread::covers(const cNodeColors& colors, const cColorNumbers& colorList) const {
    for (const auto& color : colors) {
        const cKeys keys = keysOf(colorList.channelsOfNumber(color.first));
        if (!(color.second.second ? all : other).holds(keys)) return false;
    }
    return true;
}

bool cColorSpread::cExtremes::holds(const cKeys& keys) const {
    // An empty group holds nothing: a spread of small colours alone covers no colour that is not
    // small.
    if (bEmpty) return false;
    for (int i = 0; i < 4; ++i) {
        if (keys.a[i] < aLow[i] || keys.a[i] > aHigh[i]) return false;
    }
    return true;
}

void cColorSpread::cExtremes::add(const cKeys& keys) {
    for (int i = 0; i < 4; ++i) {
        aLow[i] = bEmpty ? keys.a[i] : std::min(aLow[i], keys.a[i]);
        aHigh[i] = bEmpty ? keys.a[i] : std::max(aHigh[i], keys.a[i]);
    }
    // Cleared only after the loop, or the later diagonals would be mixed with the starting zeros.
    bEmpty = false;
}

bool cColorSpread::cExtremes::isFartherThan(const cKeys& keys, unsigned long ulLimit) const {
    if (bEmpty) return false;
    int iFarthest = 0;
    for (int i = 0; i < 4; ++i) {
        iFarthest = std::max({iFarthest, aHigh[i] - keys.a[i], keys.a[i] - aLow[i]});
    }
    return static_cast<unsigned long>(iFarthest) > ulLimit;
}

cColorSpread::cKeys cColorSpread::keysOf(std::uint32_t uiChannels) {
    // The sum of the absolute differences of three channels is the largest
    // of |d0 + d1 + d2|, |d0 + d1 - d2|, |d0 - d1 + d2| and |d0 - d1 - d2|.
    const int i0 = static_cast<int>(uiChannels & 0xFF);
    const int i1 = static_cast<int>((uiChannels >> 8) & 0xFF);
    const int i2 = static_cast<int>((uiChannels >> 16) & 0xFF);
    // Channels 10, 20, 30 give 60, 0, 20, -40; a grey gives its entry four times.
    return cKeys{{i0 + i1 + i2, i0 + i1 - i2, i0 - i1 + i2, i0 - i1 - i2}};
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
