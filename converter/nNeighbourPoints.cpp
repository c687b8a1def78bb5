/*
 * Settles in passes which nodes keep a position that several of them hold. Each pass first
 * examines the positions of the nodes still to do and collects removal candidates, then removes
 * them node by node within an allowance; only nodes that took part go into the next pass. Dropping
 * the nodes that are no longer needed is a separate step, to be called after the passes.
 */
#include "converter/nNeighbourPoints.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

using tCandidate = std::pair<unsigned char, tPixel>;
using tRemovals = std::map<tNode*, std::vector<tCandidate>, tNode::cLowerNumber>;

// A node keeps a position with more than this many neighbour positions.
constexpr unsigned char uiKeptNeighbours = 5;
// The share of its own area that a node of area size keeps at least.
constexpr double dKeptShare = 0.9;

// Finds the owners of the position and the removal candidates among them.
void examinePosition(tNode* pNode, const tPixel& position, const cReducedImage& image,
                     tPixelSet& setFixed, tRemovals& mapRemovals,
                     std::vector<tPixel>& vecNeighbours) {
    // Only pNode and its direct neighbours are searched, so nodes sharing a position must be
    // linked as neighbours for the sharing to be noticed.
    std::vector<tNode*> vecOwners{pNode};
    for (tNode* pNeighbour : pNode->neighbours) {
        if (pNeighbour->points.count(position) != 0) vecOwners.push_back(pNeighbour);
    }
    // Points are only ever removed, so a sole owner stays the sole owner; later passes can skip
    // the position.
    if (vecOwners.size() < 2) {
        setFixed.insert(position);
        return;
    }
    image.neighbourPositions(position, vecNeighbours);
    std::vector<unsigned char> vecCounts;
    unsigned char uiMaxCount = 0;
    for (tNode* pOwner : vecOwners) {
        unsigned char uiCount = 0;
        for (const tPixel& neighbour : vecNeighbours) uiCount += pOwner->points.count(neighbour);
        vecCounts.push_back(uiCount);
        uiMaxCount = std::max(uiMaxCount, uiCount);
    }
    for (std::size_t i = 0; i < vecOwners.size(); ++i) {
        // Owners with the highest count are never candidates, so at least one always keeps the
        // position. Counts 3, 5 and 5 make only the first a candidate; 6 and 7 make none, as 6 is
        // above the limit; equal counts make none either.
        if (vecCounts[i] <= uiKeptNeighbours && vecCounts[i] < uiMaxCount) {
            mapRemovals[vecOwners[i]].emplace_back(vecCounts[i], position);
        }
    }
}

// Takes the point from the node: its first colour loses it, and its
// neighbours' sums.
void removePoint(tNode& node, const tPixel& position, unsigned long ulMinPoints) {
    if (node.points.erase(position) == 0) return;
    if (!node.colors.empty()) {
        auto itFirst = node.colors.begin();
        // The count falls before it is tested: an entry reaching 0 is erased, one still above 0
        // but at or below ulMinPoints gets its flag set.
        if (--itFirst->second.first == 0) {
            node.colors.erase(itFirst);
        } else if (itFirst->second.first <= ulMinPoints) {
            itFirst->second.second = true;
        }
    }
    // Each neighbour keeps a sum over its neighbours' points, which has to follow every removal.
    for (tNode* pNeighbour : node.neighbours) --pNeighbour->pointsOfNeighbours;
}

// Removes candidates from the node within its allowance; true when it
// took part this pass.
bool removeCandidates(tNode& node, std::vector<tCandidate>& vecCandidates,
                      unsigned long ulOwnAreaSize, const cReducedSettings& settings) {
    const unsigned long ulCurrent = node.points.size();
    const double dKept = dKeptShare * static_cast<double>(ulOwnAreaSize);
    // An own area of 100 keeps 90: with 130 points 40 may go, with 85 none. A node smaller than
    // minPointsForArea passes this test even below its share: 30 points against a share of 36 give
    // -6, which wraps to a huge count, so all its candidates may go.
    if (ulCurrent >= settings.minPointsForArea && static_cast<double>(ulCurrent) <= dKept) {
        return false;
    }
    // Below -1 the count wraps to one that is never reached.
    const auto uiAllowed =
        static_cast<unsigned int>(static_cast<long long>(static_cast<double>(ulCurrent) - dKept));
    if (uiAllowed == 0) return false;
    // The allowance may end the loop early, so this order decides which candidates go and which
    // stay.
    std::sort(vecCandidates.begin(), vecCandidates.end(), sortNumberOrNeighbours);
    unsigned int uiProcessed = 0;
    for (auto it = vecCandidates.begin(); it != vecCandidates.end() && uiProcessed < uiAllowed;
         ++it, ++uiProcessed) {
        removePoint(node, it->second, settings.minPoints);
    }
    return true;
}

}  // namespace

void resolveNeighbourPoints(tNodeSet& setNodes, const tOwnAreaSizes& mapOwnAreaSizes,
                            const cReducedImage& image, const cReducedSettings& settings) {
    tPixelSet setFixed;
    tNodeSet setToDo = setNodes;
    std::vector<tPixel> vecNeighbours;
    while (!setToDo.empty()) {
        tPixelSet setSeen;
        tNodeSet setNext;
        tRemovals mapRemovals;
        for (tNode* pNode : setToDo) {
            for (const tPixel& position : pNode->points) {
                // A shared position turns up in several nodes, but one look covers all its owners;
                // a second would enter the same candidates twice.
                if (setFixed.count(position) != 0 || !setSeen.insert(position).second) continue;
                examinePosition(pNode, position, image, setFixed, mapRemovals, vecNeighbours);
            }
        }
        // Removal waits until all positions are examined, so every count rests on the same state
        // and no point set changes while it is being walked through.
        for (auto& removal : mapRemovals) {
            const auto itOwn = mapOwnAreaSizes.find(removal.first);
            // A node without an entry counts as having no own area, so its share is 0 and all its
            // points may go.
            const unsigned long ulOwn = itOwn != mapOwnAreaSizes.end() ? itOwn->second : 0;
            if (removeCandidates(*removal.first, removal.second, ulOwn, settings)) {
                // A node gets here only after losing at least one point, so the passes come to an
                // end.
                setNext.insert(removal.first);
            }
        }
        setToDo = std::move(setNext);
    }
}

void removeNodesNotNeeded(tNodeSet& setNodes) {
    std::vector<tNode*> vecRemoved;
    for (tNode* pNode : setNodes) {
        // Nodes are only noted here, as erasing them would disturb the walk through the set. Each
        // leaves the set before it is deleted, so the set never holds a dead pointer.
        if (pNode->removeIfNotNeeded()) vecRemoved.push_back(pNode);
    }
    for (tNode* pNode : vecRemoved) {
        setNodes.erase(pNode);
        delete pNode;
    }
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
