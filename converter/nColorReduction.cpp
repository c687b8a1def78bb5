/*
 * Colours travel through this code as vectors of channel entries, so that they can serve as map
 * keys for counting, clustering and painting. The reduction first builds a complete count of the
 * image, derives a colour-to-representative mapping from it, and only then writes pixels. Counting
 * and painting turn a pixel into its key in the same way, which is what lets a painted pixel find
 * its counted colour again. In palette images a representative must first be traced back to an
 * index.
 */
#include "converter/nColorReduction.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "algorithms/nCluster/cClusterFunArea.h"
#include "algorithms/nCluster/cClusterFunExp.h"
#include "algorithms/nCluster/cluster.h"
#include "converter/cColorDistance.h"
#include "converter/cPixelColors.h"
#include "tools/fipImage.h"

namespace nConvertToQel {

namespace {

using qel::algorithms::nCluster::cClusterFunArea;
using qel::algorithms::nCluster::cClusterFunExp;
using qel::algorithms::nCluster::cluster;

// Entries are 32 bits wide but a channel is one byte, so larger values are clamped instead of
// wrapping: 300 gives 255, where a plain cast would give 44.
unsigned char channel(std::uint32_t uiEntry) {
    return static_cast<unsigned char>(std::min<std::uint32_t>(uiEntry, 255));
}

// Whether the record has the colour's channels (for greyscale all three
// equal to its one entry).
bool hasChannels(const tagRGBQUAD& record, const tColor& color, bool bGrayscale) {
    if (bGrayscale) {
        return record.rgbRed == color[0] && record.rgbGreen == color[0] &&
               record.rgbBlue == color[0];
    }
    return record.rgbRed == color[0] && record.rgbGreen == color[1] && record.rgbBlue == color[2];
}

// The index of the first palette entry of the colour, if any; the answers
// are kept, since the palette does not change.
class cPaletteSearch {
public:
    explicit cPaletteSearch(const cPixelColors& inColors) : colors(inColors) {}

    // Failed searches are stored too, as an empty optional, so a colour missing from the palette
    // costs one scan and not one per pixel.
    std::optional<unsigned char> find(const tColor& color) {
        auto itFound = mapFound.find(color);
        if (itFound != mapFound.end()) return itFound->second;
        std::optional<unsigned char> index;
        // The index must fit an unsigned char, hence the bound of 256 besides the palette size.
        for (unsigned int i = 0; i < colors.getPaletteSize() && i < 256; ++i) {
            if (hasChannels(colors.getPalette()[i], color, colors.isGrayscale())) {
                index = static_cast<unsigned char>(i);
                break;
            }
        }
        mapFound.emplace(color, index);
        return index;
    }

private:
    const cPixelColors& colors;
    std::map<tColor, std::optional<unsigned char>> mapFound;
};

// The record comes by value with the pixel's current content; only its three colour channels are
// overwritten, which carries the reserved byte over.
void setPixel(fipImage& image, const cPixelColors& colors, cPaletteSearch& palette,
              unsigned long ulX, unsigned long ulY, tagRGBQUAD record, const tColor& target) {
    if (colors.hasPalette()) {
        std::optional<unsigned char> index = palette.find(target);
        if (index) image.setPixelIndex(ulX, ulY, &*index);
        return;
    }
    const bool bGrayscale = colors.isGrayscale();
    record.rgbRed = channel(target[0]);
    record.rgbGreen = channel(bGrayscale ? target[0] : target[1]);
    record.rgbBlue = channel(bGrayscale ? target[0] : target[2]);
    image.setPixelColor(ulX, ulY, &record);
}

}  // namespace

tColorCounts countColors(const fipImage& image) {
    const cPixelColors colors(image);
    tColorCounts mapCounts;
    tagRGBQUAD record{};
    for (unsigned long ulX = 0; ulX < image.getWidth(); ++ulX) {
        for (unsigned long ulY = 0; ulY < image.getHeight(); ++ulY) {
            if (!colors.getColor(ulX, ulY, record)) continue;
            // A new colour starts at zero here, and the count stops at the 32-bit maximum, since
            // wrapping would make a very frequent colour look rare.
            std::uint32_t& uiCount = mapCounts[colors.entriesOf(record)];
            if (uiCount < std::numeric_limits<std::uint32_t>::max()) ++uiCount;
        }
    }
    return mapCounts;
}

// Each pixel is visited once and read before it is written, so mappings are not chained: with A to
// B and B to C, a pixel of A ends as B.
void mapColors(fipImage& image, const tColorMapping& mapping) {
    const cPixelColors colors(image);
    cPaletteSearch palette(colors);
    const std::size_t uiEntries = colors.isGrayscale() ? 1 : 3;
    tagRGBQUAD record{};
    for (unsigned long ulX = 0; ulX < image.getWidth(); ++ulX) {
        for (unsigned long ulY = 0; ulY < image.getHeight(); ++ulY) {
            if (!colors.getColor(ulX, ulY, record)) continue;
            auto itMapped = mapping.find(colors.entriesOf(record));
            if (itMapped == mapping.end() || itMapped->second == itMapped->first) continue;
            // A representative without the image's channels cannot be painted.
            if (itMapped->second.size() < uiEntries) continue;
            setPixel(image, colors, palette, ulX, ulY, record, itMapped->second);
        }
    }
}

void reduceColors(fipImage& image, std::uint32_t uiMinColDist, double dExpColDistFactor) {
    if (uiMinColDist == 0 && dExpColDistFactor == 0.0) return;
    const tColorCounts mapCounts = countColors(image);
    const cColorDistance distance;
    const cClusterFunExp<tColor> byCounts(&distance, dExpColDistFactor);
    tColorMapping mapping;
    if (uiMinColDist != 0) {
        mapping = cluster(mapCounts, cClusterFunArea<std::uint32_t>(uiMinColDist));
        if (dExpColDistFactor != 0.0) {
            // Each representative gets the summed pixels of its colours: with counts A 5, B 3, C 4
            // and B mapped to A, the second clustering sees A 8 and C 4. If that sends C to A, the
            // loop after it turns C's entry into A as well.
            tColorCounts mapRepresented;
            for (const auto& [color, representative] : mapping) {
                std::uint32_t& uiSum = mapRepresented[representative];
                const std::uint32_t uiAdd = mapCounts.at(color);
                // Comparing with the room left avoids computing a sum that could wrap.
                uiSum = uiAdd > std::numeric_limits<std::uint32_t>::max() - uiSum
                            ? std::numeric_limits<std::uint32_t>::max()
                            : uiSum + uiAdd;
            }
            const tColorMapping second = cluster(mapRepresented, byCounts);
            for (auto& entry : mapping) entry.second = second.at(entry.second);
        }
    } else {
        // The early return leaves only a nonzero factor for this branch.
        mapping = cluster(mapCounts, byCounts);
    }
    mapColors(image, mapping);
}

}  // namespace nConvertToQel
