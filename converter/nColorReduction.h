// Colour reduction of an image before its conversion: the pixels of every
// colour are counted, the counted colours clustered, and every pixel takes
// the representative of its colour.
#ifndef QEL_CONVERTER_NCOLORREDUCTION_H
#define QEL_CONVERTER_NCOLORREDUCTION_H

#include <cstdint>
#include <map>
#include <vector>

class fipImage;

namespace nConvertToQel {

using tColor = std::vector<std::uint32_t>;
using tColorCounts = std::map<tColor, std::uint32_t>;
using tColorMapping = std::map<tColor, tColor>;

// The number of pixels of every colour; pixels without colour are left out.
tColorCounts countColors(const fipImage& image);

// Gives every pixel whose colour the mapping sends elsewhere the
// representative: in a palette image the first palette entry of that
// colour (the pixel stays when there is none), else the colour itself with
// the pixel's own reserved (alpha) byte. The palette is never changed.
void mapColors(fipImage& image, const tColorMapping& mapping);

// The reduction with the converter's two options (nothing when both are 0):
// a minimal colour distance clusters by distance, an exponential factor
// clusters by counts weighed against distance; with both, the second
// clustering runs over the representatives of the first.
void reduceColors(fipImage& image, std::uint32_t uiMinColDist, double dExpColDistFactor);

}  // namespace nConvertToQel

#endif
