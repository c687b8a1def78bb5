#include "converter/nAreaGraph.h"

#include <algorithm>
#include <cstdint>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <numeric>
#include <utility>
#include <vector>

#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"
#include "converter/nSortNumbers.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// A maximal run of one colour in one column, with the colour's channels:
// the touching runs' colours are compared without a look into the list of
// colours, which a photo's colours scatter over.
struct cRun {
    unsigned int x;
    unsigned int yLow;
    unsigned int yHigh;
    std::uint32_t uiColor;
    std::uint32_t uiChannels;
};

// Whether two runs of neighbouring columns, or of one column, hold 8-connected
// pixels: their rows overlap or follow each other.
bool touch(const cRun& first, const cRun& second) {
    return static_cast<unsigned long long>(first.yLow) <= second.yHigh + 1ULL &&
           static_cast<unsigned long long>(second.yLow) <= first.yHigh + 1ULL;
}

// The runs of the image in position order (column by column, rows
// ascending), pixels without colour and of the left-out colour passed over.
std::vector<cRun> collectRuns(const cReducedImage& image, std::uint32_t uiLeftOut) {
    const cColorNumbers& colorList = image.getColorNumbers();
    std::vector<cRun> vecRuns;
    for (unsigned int uiX = 0; uiX < image.getWidth(); ++uiX) {
        for (unsigned int uiY = 0; uiY < image.getHeight(); ++uiY) {
            const std::uint32_t uiColor = image.colorNumberAt(uiX, uiY);
            if (uiColor == cReducedImage::uiNoColor || uiColor == uiLeftOut) continue;
            if (!vecRuns.empty() && vecRuns.back().x == uiX && vecRuns.back().yHigh + 1 == uiY &&
                vecRuns.back().uiColor == uiColor) {
                vecRuns.back().yHigh = uiY;
            } else {
                vecRuns.push_back(
                    cRun{uiX, uiY, uiY, uiColor, colorList.channelsOfNumber(uiColor)});
            }
        }
    }
    return vecRuns;
}

// Where the runs of each column start, and the end.
std::vector<std::size_t> columnStarts(const std::vector<cRun>& vecRuns, unsigned int uiWidth) {
    std::vector<std::size_t> vecStarts(static_cast<std::size_t>(uiWidth) + 1, 0);
    for (const cRun& run : vecRuns) ++vecStarts[run.x + 1];
    std::partial_sum(vecStarts.begin(), vecStarts.end(), vecStarts.begin());
    return vecStarts;
}

// Calls visit(first, second) for every pair of touching runs of a column
// and the next, the earlier run first.
template <class tVisit>
void forEachTouchingPair(const std::vector<cRun>& vecRuns,
                         const std::vector<std::size_t>& vecStarts, tVisit visit) {
    for (std::size_t uiColumn = 0; uiColumn + 2 < vecStarts.size(); ++uiColumn) {
        std::size_t uiLeft = vecStarts[uiColumn];
        const std::size_t uiLeftEnd = vecStarts[uiColumn + 1];
        const std::size_t uiRightEnd = vecStarts[uiColumn + 2];
        for (std::size_t uiRight = uiLeftEnd; uiRight < uiRightEnd; ++uiRight) {
            // Left runs that end more than a row above this one touch no later run.
            while (uiLeft < uiLeftEnd && vecRuns[uiLeft].yHigh + 1ULL < vecRuns[uiRight].yLow) {
                ++uiLeft;
            }
            for (std::size_t i = uiLeft; i < uiLeftEnd && touch(vecRuns[i], vecRuns[uiRight]);
                 ++i) {
                visit(i, uiRight);
            }
        }
    }
}

// The areas: runs of one colour joined when they touch, by union-find.
class cRunAreas {
public:
    cRunAreas(const std::vector<cRun>& vecRuns, const std::vector<std::size_t>& vecStarts)
        : vecParent(vecRuns.size()) {
        std::iota(vecParent.begin(), vecParent.end(), 0);
        forEachTouchingPair(vecRuns, vecStarts, [&](std::size_t uiFirst, std::size_t uiSecond) {
            if (vecRuns[uiFirst].uiColor == vecRuns[uiSecond].uiColor) {
                join(uiFirst, uiSecond);
            } else {
                ++uiOtherPairs;
            }
        });
    }
    // The number of touching runs of neighbouring columns and different colours.
    std::size_t otherColorPairs() const { return uiOtherPairs; }
    // The area of the run: the number of its first run.
    std::size_t areaOf(std::size_t uiRun) {
        while (vecParent[uiRun] != uiRun) {
            vecParent[uiRun] = vecParent[vecParent[uiRun]];
            uiRun = vecParent[uiRun];
        }
        return uiRun;
    }

private:
    void join(std::size_t uiFirst, std::size_t uiSecond) {
        const std::size_t uiA = areaOf(uiFirst);
        const std::size_t uiB = areaOf(uiSecond);
        // The smaller number stays the root: the area's first run.
        if (uiA < uiB) vecParent[uiB] = static_cast<std::uint32_t>(uiA);
        if (uiB < uiA) vecParent[uiA] = static_cast<std::uint32_t>(uiB);
    }

    // Four bytes a run: an image holds fewer runs than pixels.
    std::vector<std::uint32_t> vecParent;
    std::size_t uiOtherPairs = 0;
};

// The positions next to the node's own pixels (8-connected, inside the
// image) that are not its own, in position order.
std::vector<tPixel> borderOf(const tNode& node, const cReducedImage& image) {
    std::vector<tPixel> vecBorder;
    std::vector<tPixel> vecNeighbours;
    for (const tPixel& pixel : node.points) {
        image.neighbourPositions(pixel, vecNeighbours);
        for (const tPixel& neighbour : vecNeighbours) {
            if (node.points.count(neighbour) == 0) vecBorder.push_back(neighbour);
        }
    }
    std::sort(vecBorder.begin(), vecBorder.end());
    vecBorder.erase(std::unique(vecBorder.begin(), vecBorder.end(),
                                [](const tPixel& a, const tPixel& b) { return !(a < b || b < a); }),
                    vecBorder.end());
    return vecBorder;
}

// Values laid out by dense keys below uiKeys: forEach(put) calls put(key,
// value) for every value, the same ones in the same order each time it is
// called (twice: to count and to place). The values of key k lie from
// outEnds[k - 1] (0 for the first key) to outEnds[k], in the order they came.
template <class tIndex, class tValue, class tForEach>
void layOutByKey(std::size_t uiKeys, tForEach forEach, std::vector<tIndex>& outEnds,
                 std::vector<tValue>& outValues) {
    outEnds.assign(uiKeys, 0);
    forEach([&](std::size_t uiKey, tValue) { ++outEnds[uiKey]; });
    const tIndex uiAll = std::accumulate(outEnds.begin(), outEnds.end(), tIndex{0});
    std::exclusive_scan(outEnds.begin(), outEnds.end(), outEnds.begin(), tIndex{0});
    outValues.resize(uiAll);
    forEach([&](std::size_t uiKey, tValue value) { outValues[outEnds[uiKey]++] = value; });
}

// One node per area, in colour order and by first run within a colour
// (outNodes, in creation order), holding the area's pixels and its colour;
// per run, the place in outNodes of its area's node; in outOtherColorPairs
// the number of touching runs of neighbouring columns and different colours.
std::vector<std::uint32_t> createNodes(const std::vector<cRun>& vecRuns,
                                       const std::vector<std::size_t>& vecStarts,
                                       const cReducedImage& image, const cReducedSettings& settings,
                                       std::vector<tNode*>& outNodes,
                                       tOwnAreaSizes* pOutOwnAreaSizes,
                                       std::size_t& outOtherColorPairs) {
    std::vector<std::uint32_t> vecNodeOfRun(vecRuns.size(), 0);
    // Per area its colour above its first run: sorted as numbers, the areas
    // come in node order without reading a run at every comparison.
    std::vector<std::uint64_t> vecAreas;
    {
        cRunAreas areas(vecRuns, vecStarts);
        outOtherColorPairs = areas.otherColorPairs();
        for (std::size_t i = 0; i < vecRuns.size(); ++i) {
            if (areas.areaOf(i) == i) {
                vecAreas.push_back(static_cast<std::uint64_t>(vecRuns[i].uiColor) << 32 | i);
            }
        }
        sortNumbers(vecAreas);
        for (std::size_t k = 0; k < vecAreas.size(); ++k) {
            vecNodeOfRun[vecAreas[k] & 0xFFFFFFFFU] = static_cast<std::uint32_t>(k);
        }
        // An area's first run comes before its others, so its node is known.
        for (std::size_t i = 0; i < vecRuns.size(); ++i) {
            vecNodeOfRun[i] = vecNodeOfRun[areas.areaOf(i)];
        }
    }
    outNodes.reserve(vecAreas.size());
    for (std::size_t k = 0; k < vecAreas.size(); ++k) outNodes.push_back(new tNode());
    // The runs by node, each node's in position order, so that the nodes are
    // filled one after the other instead of a scattered node per run. The
    // runs of an area never touch in their column: each is one of its lines.
    {
        std::vector<std::uint32_t> vecEnds;
        std::vector<std::uint32_t> vecRunsByNode;
        layOutByKey(
            outNodes.size(),
            [&](auto put) {
                for (std::size_t i = 0; i < vecRuns.size(); ++i) {
                    put(vecNodeOfRun[i], static_cast<std::uint32_t>(i));
                }
            },
            vecEnds, vecRunsByNode);
        std::vector<tNode::tPoints::tLine> vecLines;
        for (std::size_t k = 0; k < outNodes.size(); ++k) {
            vecLines.clear();
            for (std::uint32_t j = k == 0 ? 0 : vecEnds[k - 1]; j < vecEnds[k]; ++j) {
                const cRun& run = vecRuns[vecRunsByNode[j]];
                vecLines.emplace_back(tPixel(run.x, run.yLow), tPixel(run.x, run.yHigh));
            }
            outNodes[k]->points = tNode::tPoints(vecLines);
        }
    }
    for (std::size_t k = 0; k < outNodes.size(); ++k) {
        tNode* pNode = outNodes[k];
        const unsigned long ulOwnSize = pNode->points.size();
        if (settings.addNeighbours) {
            for (const tPixel& position : borderOf(*pNode, image)) pNode->points.insert(position);
            if (pOutOwnAreaSizes != nullptr) (*pOutOwnAreaSizes)[pNode] = ulOwnSize;
        }
        pNode->colors[static_cast<std::uint32_t>(vecAreas[k] >> 32)] =
            tNode::tColorCount(pNode->points.size(), ulOwnSize <= settings.minPoints);
    }
    return vecNodeOfRun;
}

// Per node, the places of the nodes whose areas touch its own, each once
// or more, in no order: the range of node k ends at vecEnds[k].
struct cTouches {
    std::vector<std::size_t> vecEnds;
    std::vector<std::uint32_t> vecPlaces;
};

// The touching areas' nodes; with bOnlyMergeable only those not too
// different in colour. The runs of neighbouring columns give at most
// uiOtherColorPairs pairs of nodes.
cTouches collectTouches(const std::vector<cRun>& vecRuns, const std::vector<std::size_t>& vecStarts,
                        const std::vector<std::uint32_t>& vecNodeOfRun,
                        const std::vector<tNode*>& vecNodes, const cReducedSettings& settings,
                        bool bOnlyMergeable, std::size_t uiOtherColorPairs) {
    // A new node holds the one colour of its runs: the runs' colours and a
    // small flag per node are read instead of both nodes, which lie
    // scattered in memory, at every touching pair of runs.
    // A byte a node: read at every pair, it costs less than a bit.
    std::vector<unsigned char> vecSmall;
    if (bOnlyMergeable) {
        vecSmall.reserve(vecNodes.size());
        for (const tNode* pNode : vecNodes) {
            vecSmall.push_back(pNode->colors.begin()->second.second ? 1 : 0);
        }
    }
    // Areas touch where their runs do: in one column one after the other,
    // or in neighbouring columns. A border's runs give their pair again and
    // again, often in a row: a repeat in a row is passed over. The pairs are
    // found once and kept: the layout reads them twice (to count, to place).
    // Their room is taken at once for the most there can be (those of one
    // column and those of neighbouring columns), and written by place.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> vecPairs(
        uiOtherColorPairs + (vecRuns.empty() ? 0 : vecRuns.size() - 1));
    std::size_t uiPairs = 0;
    {
        std::uint32_t uiLastA = 0;
        std::uint32_t uiLastB = 0;
        auto addPair = [&](std::size_t uiFirst, std::size_t uiSecond) {
            const std::uint32_t uiA = vecNodeOfRun[uiFirst];
            const std::uint32_t uiB = vecNodeOfRun[uiSecond];
            if (uiA == uiB || (uiA == uiLastA && uiB == uiLastB)) return;
            // As areTooDifferent of the nodes' single colours.
            if (bOnlyMergeable &&
                cColorNumbers::distanceOfChannels(vecRuns[uiFirst].uiChannels,
                                                  vecRuns[uiSecond].uiChannels) >
                    ((vecSmall[uiA] | vecSmall[uiB]) != 0 ? settings.maxDiff
                                                          : settings.maxAreaDiff)) {
                return;
            }
            uiLastA = uiA;
            uiLastB = uiB;
            vecPairs[uiPairs++] = {uiA, uiB};
        };
        for (std::size_t i = 0; i + 1 < vecRuns.size(); ++i) {
            if (vecRuns[i].x == vecRuns[i + 1].x && vecRuns[i].yHigh + 1 == vecRuns[i + 1].yLow) {
                addPair(i, i + 1);
            }
        }
        forEachTouchingPair(vecRuns, vecStarts, addPair);
    }
    vecPairs.resize(uiPairs);
    cTouches touches;
    layOutByKey(
        vecNodes.size(),
        [&](auto put) {
            for (const auto& pair : vecPairs) {
                put(pair.first, pair.second);
                put(pair.second, pair.first);
            }
        },
        touches.vecEnds, touches.vecPlaces);
    return touches;
}

// Links every node to the nodes it touches: each node's range sorted and
// without repeats is its neighbours in creation order. Every node's
// neighbours take their room once, and the nodes are visited one after the
// other rather than at both ends of every link.
void linkTouching(cTouches& touches, const std::vector<tNode*>& vecNodes) {
    std::vector<unsigned long> vecSizes;
    vecSizes.reserve(vecNodes.size());
    for (const tNode* pNode : vecNodes) vecSizes.push_back(pNode->points.size());
    auto itBegin = touches.vecPlaces.begin();
    for (std::size_t i = 0; i < vecNodes.size(); ++i) {
        const auto itLast =
            touches.vecPlaces.begin() + static_cast<std::ptrdiff_t>(touches.vecEnds[i]);
        std::sort(itBegin, itLast);
        const auto itEnd = std::unique(itBegin, itLast);
        tNode& node = *vecNodes[i];
        node.neighbours.reserve(static_cast<std::size_t>(itEnd - itBegin));
        for (auto it = itBegin; it != itEnd; ++it) {
            node.neighbours.push_back(vecNodes[*it]);
            node.pointsOfNeighbours += vecSizes[*it];
        }
        itBegin = itLast;
    }
}

}  // namespace

tNodeSet createAreaGraph(const cReducedImage& image, const cReducedSettings& settings,
                         const qel::cVectorProperty* pFileBackground,
                         tOwnAreaSizes* pOutOwnAreaSizes, bool bOnlyMergeable) {
    const std::uint32_t uiLeftOut = pFileBackground != nullptr
                                        ? image.colorNumberOf(*pFileBackground)
                                        : cReducedImage::uiNoColor;
    std::vector<tNode*> vecNodes;
    cTouches touches;
    {
        // The runs are given back before the links are made.
        const std::vector<cRun> vecRuns = collectRuns(image, uiLeftOut);
        const std::vector<std::size_t> vecStarts = columnStarts(vecRuns, image.getWidth());
        std::size_t uiOtherColorPairs = 0;
        const std::vector<std::uint32_t> vecNodeOfRun = createNodes(
            vecRuns, vecStarts, image, settings, vecNodes, pOutOwnAreaSizes, uiOtherColorPairs);
        touches = collectTouches(vecRuns, vecStarts, vecNodeOfRun, vecNodes, settings,
                                 bOnlyMergeable, uiOtherColorPairs);
    }
    linkTouching(touches, vecNodes);
    touches = cTouches();
#if defined(__GLIBC__)
    // The runs and the layouts lay below the nodes' lists: their pages go
    // back, rather than stay held beside what merging takes next.
    malloc_trim(0);
#endif
    return tNodeSet(vecNodes.begin(), vecNodes.end());
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
