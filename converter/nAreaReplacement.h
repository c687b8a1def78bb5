// Area elements of a converted object traded for point elements where that
// stores smaller: the areas whose functions need the most mantissa bits,
// when the bits saved on the function domains of the others outweigh their
// points, and every area that costs more than its points.
#ifndef QEL_CONVERTER_NAREAREPLACEMENT_H
#define QEL_CONVERTER_NAREAREPLACEMENT_H

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "converter/cAreaPixels.h"
#include "converter/cAreasBitInfo.h"
#include "converter/nReducedTypes.h"

namespace qel {
class cDomainVector;
class cQelElement;
class cRoot;
}  // namespace qel

namespace nConvertToQel {
namespace nConvertReduced {

class cReducedImage;
struct cReducedSettings;

// A painted position rounded to whole numbers, two 32-bit numbers.
using tAreaPixel = cAreaPixels::tPixel;
// Every area element with the pixels it paints alone: a gradient's areas
// paint nearly every pixel, so they are kept as runs.
using tAreaPositions = std::map<qel::cQelElement*, cAreaPixels>;

// The area elements of the map (also those in the lists of the area
// builder), each with the pixels it paints alone: taken from mapRead where
// it holds them, else read where it can be, else evaluated; an area whose
// evaluation answers false is left out.
tAreaPositions collectAreaPositions(const tElementMap& mapElements, const cReducedImage& image,
                                    tAreaPositions mapRead = {});

// The pixels an area paints alone, as its evaluation into the collection's
// evaluator gives them (the position domain, sorted at twice the image's
// pixels, at most 64 times them calls); false when the evaluation answers
// false.
bool evaluatedAreaPixels(const qel::cQelElement& area, const qel::cDomainVector& positionDomain,
                         unsigned long long ulPixels, cAreaPixels& outPixels);

// The same pixels read column by column, without evaluating every one, from
// an area of the area builder's shape that paints no more positions than
// the evaluator takes and keeps unsorted; false (the pixels untouched) for
// any other area, which only its evaluation tells.
bool readAreaPixels(qel::cQelElement& area, const qel::cDomainVector& positionDomain,
                    unsigned long long ulPixels, cAreaPixels& outPixels);

// Areas read by columns, each with its pixels.
using tReadAreas = std::vector<std::pair<qel::cQelElement*, cAreaPixels>>;

// The pixels an element paints alone, as its evaluation into the
// collection's evaluator gives them: an area, or a list of areas, read by
// columns into vecAreas, each area as readAreaPixels reads it, where the
// evaluation would not stop on its calls (all the areas together); else
// evaluated into outPixels, vecAreas left empty. False when the evaluation
// answers false.
bool paintedPixels(qel::cQelElement& element, const qel::cDomainVector& positionDomain,
                   unsigned long long ulPixels, tReadAreas& vecAreas, cAreaPixels& outPixels);

// Whether the pixel is one of a width x height image, as the pixel of a
// position rounded to the nearest (minus zero being zero), with its place.
bool isImagePixel(const tAreaPixel& pixel, unsigned long ulWidth, unsigned long ulHeight,
                  unsigned long* pX, unsigned long* pY);

// Replaces areas by points as the settings ask and generates the root's
// needed domains after each step; entries of replaced areas, and of areas
// that could not be replaced, leave the map.
void reduceAreas(qel::cRoot& root, tAreaPositions& mapAreas, const cReducedSettings& settings,
                 unsigned int uiPointBits);

// The areas of the groups of the most mantissa bits whose points cost
// less than the bits that the remaining groups save on their function
// values: the lowest such group and all above it; none with fewer than two
// groups. Counts and products are 32-bit numbers.
std::set<qel::cQelElement*> areasToReplaceForBits(
    const std::map<unsigned int, cAreasBitInfo>& mapGroups, unsigned int uiPointBits);

// Whether the points of an area cost less than 90 % of its bits.
bool isDearerThanPoints(unsigned long long ulCompressedSize, unsigned long ulPositions,
                        unsigned int uiPointBits);

// The bits a point element of the image takes: its two position values
// and 6.
unsigned int pointBitsFor(const cReducedImage& image);

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
