#include "converter/nAreaGraph.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

// A maximal run of one colour in one column.
struct cRun {
    unsigned int x;
    unsigned int yLow;
    unsigned int yHigh;
    std::uint32_t uiColor;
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
    std::vector<cRun> vecRuns;
    for (unsigned int uiX = 0; uiX < image.getWidth(); ++uiX) {
        for (unsigned int uiY = 0; uiY < image.getHeight(); ++uiY) {
            const std::uint32_t uiColor = image.colorNumberAt(uiX, uiY);
            if (uiColor == cReducedImage::uiNoColor || uiColor == uiLeftOut) continue;
            if (!vecRuns.empty() && vecRuns.back().x == uiX && vecRuns.back().yHigh + 1 == uiY &&
                vecRuns.back().uiColor == uiColor) {
                vecRuns.back().yHigh = uiY;
            } else {
                vecRuns.push_back(cRun{uiX, uiY, uiY, uiColor});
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
            if (vecRuns[uiFirst].uiColor == vecRuns[uiSecond].uiColor) join(uiFirst, uiSecond);
        });
    }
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

// One node per area, in colour order and by first run within a colour
// (outNodes, in creation order), holding the area's pixels and its colour;
// per run, the place in outNodes of its area's node.
std::vector<std::uint32_t> createNodes(const std::vector<cRun>& vecRuns,
                                       const std::vector<std::size_t>& vecStarts,
                                       const cReducedImage& image, const cReducedSettings& settings,
                                       std::vector<tNode*>& outNodes,
                                       tOwnAreaSizes* pOutOwnAreaSizes) {
    std::vector<std::uint32_t> vecNodeOfRun(vecRuns.size(), 0);
    std::vector<std::uint32_t> vecFirstRuns;
    {
        cRunAreas areas(vecRuns, vecStarts);
        for (std::size_t i = 0; i < vecRuns.size(); ++i) {
            if (areas.areaOf(i) == i) vecFirstRuns.push_back(static_cast<std::uint32_t>(i));
        }
        std::stable_sort(vecFirstRuns.begin(), vecFirstRuns.end(),
                         [&](std::uint32_t uiFirst, std::uint32_t uiSecond) {
                             return vecRuns[uiFirst].uiColor < vecRuns[uiSecond].uiColor;
                         });
        outNodes.reserve(vecFirstRuns.size());
        for (const std::uint32_t uiArea : vecFirstRuns) {
            vecNodeOfRun[uiArea] = static_cast<std::uint32_t>(outNodes.size());
            outNodes.push_back(new tNode());
        }
        // An area's first run comes before its others, so its node is known;
        // the runs of an area never touch in their column, so each adds a line.
        for (std::size_t i = 0; i < vecRuns.size(); ++i) {
            vecNodeOfRun[i] = vecNodeOfRun[areas.areaOf(i)];
            outNodes[vecNodeOfRun[i]]->points.insert(tNode::tPoints::tLine(
                tPixel(vecRuns[i].x, vecRuns[i].yLow), tPixel(vecRuns[i].x, vecRuns[i].yHigh)));
        }
    }
    for (const std::uint32_t uiArea : vecFirstRuns) {
        tNode* pNode = outNodes[vecNodeOfRun[uiArea]];
        const unsigned long ulOwnSize = pNode->points.size();
        if (settings.addNeighbours) {
            for (const tPixel& position : borderOf(*pNode, image)) pNode->points.insert(position);
            if (pOutOwnAreaSizes != nullptr) (*pOutOwnAreaSizes)[pNode] = ulOwnSize;
        }
        pNode->colors[vecRuns[uiArea].uiColor] =
            tNode::tColorCount(pNode->points.size(), ulOwnSize <= settings.minPoints);
    }
    return vecNodeOfRun;
}

// Links the nodes of areas whose runs touch; with bOnlyMergeable only those
// not too different in colour. The touching pairs (by the nodes' places,
// which are in creation order) are gathered first, so that every node's
// neighbours take their room once, and in creation order, instead of
// growing link by link.
void linkAreas(const std::vector<cRun>& vecRuns, const std::vector<std::size_t>& vecStarts,
               const std::vector<std::uint32_t>& vecNodeOfRun, const std::vector<tNode*>& vecNodes,
               const cColorNumbers& colorList, const cReducedSettings& settings,
               bool bOnlyMergeable) {
    // Each pair (earlier, later) as one number, the earlier place above: in
    // the order of the pairs, and sorted as numbers.
    std::vector<std::uint64_t> vecPairs;
    auto firstOf = [](std::uint64_t uiPair) { return static_cast<std::size_t>(uiPair >> 32); };
    auto secondOf = [](std::uint64_t uiPair) {
        return static_cast<std::size_t>(uiPair & 0xFFFFFFFFU);
    };
    // A new node holds the one colour of its runs: the runs' colours and a
    // small flag per node are read instead of both nodes, which lie
    // scattered in memory, at every touching pair of runs.
    std::vector<bool> vecSmall;
    if (bOnlyMergeable) {
        vecSmall.reserve(vecNodes.size());
        for (const tNode* pNode : vecNodes) {
            vecSmall.push_back(pNode->colors.begin()->second.second);
        }
    }
    // Areas touch where their runs do: in one column one after the other,
    // or in neighbouring columns.
    auto addPair = [&](std::size_t uiFirst, std::size_t uiSecond) {
        const std::uint32_t uiA = vecNodeOfRun[uiFirst];
        const std::uint32_t uiB = vecNodeOfRun[uiSecond];
        if (uiA == uiB) return;
        // As areTooDifferent of the nodes' single colours.
        if (bOnlyMergeable &&
            colorList.distanceOf(vecRuns[uiFirst].uiColor, vecRuns[uiSecond].uiColor) >
                (vecSmall[uiA] || vecSmall[uiB] ? settings.maxDiff : settings.maxAreaDiff)) {
            return;
        }
        const std::uint64_t uiPair =
            (static_cast<std::uint64_t>(std::min(uiA, uiB)) << 32) | std::max(uiA, uiB);
        // A border's runs give their pair again and again, often in a row.
        if (vecPairs.empty() || vecPairs.back() != uiPair) vecPairs.push_back(uiPair);
    };
    for (std::size_t i = 0; i + 1 < vecRuns.size(); ++i) {
        if (vecRuns[i].x == vecRuns[i + 1].x && vecRuns[i].yHigh + 1 == vecRuns[i + 1].yLow) {
            addPair(i, i + 1);
        }
    }
    forEachTouchingPair(vecRuns, vecStarts, addPair);
    std::sort(vecPairs.begin(), vecPairs.end());
    vecPairs.erase(std::unique(vecPairs.begin(), vecPairs.end()), vecPairs.end());
    {
        std::vector<std::uint32_t> vecDegrees(vecNodes.size(), 0);
        for (const std::uint64_t uiPair : vecPairs) {
            ++vecDegrees[firstOf(uiPair)];
            ++vecDegrees[secondOf(uiPair)];
        }
        for (std::size_t i = 0; i < vecNodes.size(); ++i) {
            vecNodes[i]->neighbours.reserve(vecDegrees[i]);
        }
    }
    // In pair order a node gets its earlier neighbours first, each pair
    // being (earlier, later), then its later ones: each link lands at the end.
    for (const std::uint64_t uiPair : vecPairs) {
        vecNodes[firstOf(uiPair)]->link(vecNodes[secondOf(uiPair)]);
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
    {
        // The runs are given back before the node set is made.
        const std::vector<cRun> vecRuns = collectRuns(image, uiLeftOut);
        const std::vector<std::size_t> vecStarts = columnStarts(vecRuns, image.getWidth());
        const std::vector<std::uint32_t> vecNodeOfRun =
            createNodes(vecRuns, vecStarts, image, settings, vecNodes, pOutOwnAreaSizes);
        linkAreas(vecRuns, vecStarts, vecNodeOfRun, vecNodes, image.getColorNumbers(), settings,
                  bOnlyMergeable);
    }
    return tNodeSet(vecNodes.begin(), vecNodes.end());
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
