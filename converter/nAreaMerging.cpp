#include "converter/nAreaMerging.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <utility>
#include <vector>

#include "converter/cColorSpread.h"
#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

void absorbSmallNeighbours(tNodeSet& setNodes, unsigned int uiMaxPoints) {
    std::vector<tNode*> vecPass;
    for (tNode* pNode : setNodes) {
        if (pNode->points.size() > uiMaxPoints) vecPass.push_back(pNode);
    }
    while (!vecPass.empty()) {
        std::sort(vecPass.begin(), vecPass.end(), higherPNeighboursPoints);
        std::vector<tNode*> vecNext;
        for (tNode* pNode : vecPass) {
            const tNodeSet setAbsorbed = pNode->combineWithSmallNeighbours(uiMaxPoints);
            if (setAbsorbed.empty()) continue;
            vecNext.push_back(pNode);
            for (tNode* pAbsorbed : setAbsorbed) {
                setNodes.erase(pAbsorbed);
                delete pAbsorbed;
            }
        }
        vecPass = std::move(vecNext);
    }
}

// The neighbours of a growing node, biggest first (more points, then
// creation order). An entry holds the order its node had when it came, and
// is dropped when it comes up while its node is no neighbour any more. One
// serves node after node, keeping its room.
class cBiggestNeighbours {
public:
    // Starts over with the neighbours of the node.
    void start(const tNode& inBig) {
        pBig = &inBig;
        vecHeap.clear();
        for (tNode* pNeighbour : inBig.neighbours) add(pNeighbour);
    }
    void add(tNode* pNeighbour) {
        vecHeap.push_back(cEntry{pNeighbour->points.size(), pNeighbour->getNumber(), pNeighbour});
        std::push_heap(vecHeap.begin(), vecHeap.end());
    }
    // The biggest neighbour, or null when there is none with points.
    tNode* biggest() {
        while (!vecHeap.empty() && !pBig->hasNeighbour(vecHeap.front().pNode)) {
            std::pop_heap(vecHeap.begin(), vecHeap.end());
            vecHeap.pop_back();
        }
        if (vecHeap.empty() || vecHeap.front().ulPoints == 0) return nullptr;
        return vecHeap.front().pNode;
    }

private:
    struct cEntry {
        unsigned long ulPoints;
        unsigned long long ulNumber;
        tNode* pNode;
        // The heap's top is the largest: more points, then the earlier node.
        bool operator<(const cEntry& other) const {
            if (ulPoints != other.ulPoints) return ulPoints < other.ulPoints;
            return ulNumber > other.ulNumber;
        }
    };

    const tNode* pBig = nullptr;
    std::vector<cEntry> vecHeap;
};

// The nodes to grow, biggest first (more points, then creation order), each
// given once; absorbed ones are passed over. Only the node being grown
// changes its points, so every other keeps the place it had at the start:
// one sorted list and a flag a node instead of a tree of the nodes. Nodes
// without points of neighbours neither grow nor are absorbed: they are left
// out.
class cNodesBySize {
public:
    explicit cNodesBySize(const tNodeSet& setNodes) {
        if (setNodes.empty()) return;
        ulFirst = (*setNodes.begin())->getNumber();
        // Keys read once, in the order of higherPNeighboursPoints. Most nodes
        // have few points: those are laid out by a count per point count,
        // each count's nodes in creation order (the set's), so that only the
        // bigger ones are sorted. The keys are the order too, so that no
        // second list of the nodes is made beside them.
        std::vector<std::size_t> vecPlaces(uiFewPoints, 0);
        std::size_t uiBig = 0;
        unsigned long long ulLast = ulFirst;
        for (const tNode* pNode : setNodes) {
            ulLast = pNode->getNumber();
            if (pNode->pointsOfNeighbours == 0) continue;
            const std::size_t uiPoints = pNode->points.size();
            ++(uiPoints < uiFewPoints ? vecPlaces[uiPoints] : uiBig);
        }
        // From the most points down: where each count's nodes start.
        std::size_t uiPlace = uiBig;
        for (std::size_t uiPoints = uiFewPoints; uiPoints-- > 0;) {
            const std::size_t uiCount = vecPlaces[uiPoints];
            vecPlaces[uiPoints] = uiPlace;
            uiPlace += uiCount;
        }
        vecKeys.resize(uiPlace);
        std::size_t uiNextBig = 0;
        for (tNode* pNode : setNodes) {
            if (pNode->pointsOfNeighbours == 0) continue;
            const std::size_t uiPoints = pNode->points.size();
            std::size_t& uiNextPlace = uiPoints < uiFewPoints ? vecPlaces[uiPoints] : uiNextBig;
            vecKeys[uiNextPlace++] = cKey{uiPoints, pNode->getNumber(), pNode};
        }
        vecGone.resize(ulLast - ulFirst + 1);
        std::sort(vecKeys.begin(), vecKeys.begin() + static_cast<std::ptrdiff_t>(uiBig),
                  [](const cKey& first, const cKey& second) {
                      if (first.ulPoints != second.ulPoints) {
                          return first.ulPoints > second.ulPoints;
                      }
                      return first.ulNumber < second.ulNumber;
                  });
    }
    // The next node not absorbed, or null after the last.
    tNode* next() {
        while (uiNext < vecKeys.size() && vecGone[vecKeys[uiNext].ulNumber - ulFirst]) ++uiNext;
        return uiNext < vecKeys.size() ? vecKeys[uiNext++].pNode : nullptr;
    }
    void absorbed(const tNode& node) {
        const unsigned long long ulPlace = node.getNumber() - ulFirst;
        if (node.getNumber() >= ulFirst && ulPlace < vecGone.size()) vecGone[ulPlace] = true;
    }
    bool isAbsorbed(unsigned long long ulNumber) const {
        return ulNumber >= ulFirst && ulNumber - ulFirst < vecGone.size() &&
               vecGone[ulNumber - ulFirst];
    }

private:
    // Nodes of fewer points are counted rather than sorted.
    static constexpr std::size_t uiFewPoints = 4096;

    // A node with its point count at the start and its number, read
    // without the node, which may have been deleted.
    struct cKey {
        unsigned long ulPoints;
        unsigned long long ulNumber;
        tNode* pNode;
    };

    std::vector<cKey> vecKeys;
    std::size_t uiNext = 0;
    unsigned long long ulFirst = 0;
    std::vector<bool> vecGone;
};

// Up to this many colours a set is compared with another colour by colour;
// against more, its spread answers quicker.
constexpr std::size_t uiFewColors = 4;

bool areTooDifferent(const tNode::tColors& first, const cColorSpread& firstSpread,
                     const tNode::tColors& second, const cColorNumbers& colorList,
                     const cReducedSettings& settings) {
    if (first.size() < uiFewColors) {
        return tNode::areTooDifferent(first, second, colorList, settings.maxAreaDiff,
                                      settings.maxDiff);
    }
    return firstSpread.isTooDifferentFrom(second, colorList, settings.maxAreaDiff,
                                          settings.maxDiff);
}

// The spread of the grown node's colours, made once it has many and then
// kept up with the absorptions. A colour that lost its small flag stays
// among the small ones too: that changes no answer while the limit of small
// colours is the larger one, else the spread is made anew.
class cGrownSpread {
public:
    cGrownSpread(const tNode& inBig, const cColorNumbers& inColorList,
                 const cReducedSettings& inSettings)
        : big(inBig), colorList(inColorList), settings(inSettings) {
        update();
    }
    // After an absorption that changed the colours.
    void update(const tNode::tColors& changedColors) {
        if (!bMade || settings.maxDiff < settings.maxAreaDiff) {
            if (!changedColors.empty()) update();
            return;
        }
        for (const auto& color : changedColors) {
            spread.add(color.first, color.second.second, colorList);
        }
    }
    // Whether the colours, before they are added, cannot make a neighbour
    // that was near every colour too different: each lies within the
    // extremes of the colours it would be measured against.
    bool covers(const tNode::tColors& colors) const {
        return bMade && settings.maxDiff >= settings.maxAreaDiff &&
               spread.covers(colors, colorList);
    }
    bool isTooDifferentFrom(const tNode::tColors& others) const {
        return areTooDifferent(big.colors, spread, others, colorList, settings);
    }

private:
    void update() {
        bMade = big.colors.size() >= uiFewColors;
        if (bMade) spread = cColorSpread(big.colors, colorList);
    }

    const tNode& big;
    const cColorNumbers& colorList;
    const cReducedSettings& settings;
    bool bMade = false;
    cColorSpread spread;
};

// The lists a growth works in, kept from node to node: taken anew for each
// of a photo's many nodes they cost the allocator more than most growths.
struct cGrowBuffers {
    cBiggestNeighbours biggest;
    tNode::cAbsorption change;
    std::vector<tNode*> vecCut;
    std::vector<std::unique_ptr<tNode>> vecAbsorbed;
};

// Absorbs the biggest neighbours one by one; after each, the neighbours
// too different from the grown node are cut off. A neighbour that stayed
// was compatible with every colour before, so only the changed colours
// and the new neighbours need the test. The neighbours' sums learn the
// node's growth when they leave it, instead of at every absorption; the
// absorbed nodes are deleted at the end, so that no entry dangles.
void growNode(tNode& big, cNodesBySize& bySize, const cColorNumbers& colorList,
              const cReducedSettings& settings, cGrowBuffers& buffers) {
    cBiggestNeighbours& biggest = buffers.biggest;
    biggest.start(big);
    cGrownSpread bigSpread(big, colorList, settings);
    // A neighbour's sum holds the node's point count of the time it became
    // a neighbour: that count is taken off when it comes and the count of
    // its leaving added then (unsigned, so the sum may wrap meanwhile;
    // nothing reads it while the node grows), instead of keeping the counts
    // in a map.
    for (tNode* pNeighbour : big.neighbours) pNeighbour->pointsOfNeighbours -= big.points.size();
    auto catchUp = [&](tNode* pNeighbour) { pNeighbour->pointsOfNeighbours += big.points.size(); };
    std::vector<std::unique_ptr<tNode>>& vecAbsorbed = buffers.vecAbsorbed;
    tNode::cAbsorption& change = buffers.change;
    std::vector<tNode*>& vecCut = buffers.vecCut;
    while (big.pointsOfNeighbours != 0) {
        tNode* pAbsorbed = biggest.biggest();
        if (pAbsorbed == nullptr) break;
        change.vecNewNeighbours.clear();
        change.changedColors.clearKeepingRoom();
        vecCut.clear();
        big.absorbNeighbour(pAbsorbed, false, change);
        vecAbsorbed.emplace_back(pAbsorbed);
        bySize.absorbed(*pAbsorbed);
        pAbsorbed->points.clear();
        const bool bNeighboursStayNear = bigSpread.covers(change.changedColors);
        bigSpread.update(change.changedColors);
        for (tNode* pNew : change.vecNewNeighbours) {
            pNew->pointsOfNeighbours -= big.points.size();
            biggest.add(pNew);
            if (bigSpread.isTooDifferentFrom(pNew->colors)) {
                vecCut.push_back(pNew);
            }
        }
        if (!change.changedColors.empty() && !bNeighboursStayNear) {
            const cColorSpread changedSpread = change.changedColors.size() < uiFewColors
                                                   ? cColorSpread()
                                                   : cColorSpread(change.changedColors, colorList);
            // Both lists are in creation order.
            auto itNew = change.vecNewNeighbours.begin();
            for (tNode* pNeighbour : big.neighbours) {
                if (itNew != change.vecNewNeighbours.end() && *itNew == pNeighbour) {
                    ++itNew;
                    continue;
                }
                if (areTooDifferent(change.changedColors, changedSpread, pNeighbour->colors,
                                    colorList, settings)) {
                    vecCut.push_back(pNeighbour);
                }
            }
        }
        std::sort(vecCut.begin(), vecCut.end(), tNode::cLowerNumber());
        for (tNode* pNeighbour : vecCut) catchUp(pNeighbour);
        big.unlinkAll(vecCut);
    }
    for (tNode* pNeighbour : big.neighbours) catchUp(pNeighbour);
    vecAbsorbed.clear();
}

unsigned long saturatedWeight(double dWeight) {
    if (!(dWeight < static_cast<double>(std::numeric_limits<unsigned long>::max()))) {
        return std::numeric_limits<unsigned long>::max();
    }
    return static_cast<unsigned long>(dWeight);
}

// The powers of the factor 1 - 1/maxAreaDiff by distance, made when first
// needed and kept for all nodes: the distances of byte channels are few.
class cFactorPowers {
public:
    explicit cFactorPowers(unsigned long ulMaxAreaDiff)
        : fFactor(ulMaxAreaDiff == 0 ? 0.0f : 1.0f - 1.0f / static_cast<float>(ulMaxAreaDiff)),
          bChoosing(ulMaxAreaDiff != 0) {}
    bool choosing() const { return bChoosing; }
    double of(unsigned long ulDistance) {
        if (ulDistance >= vecPowers.size()) {
            vecPowers.resize(ulDistance + 1, std::numeric_limits<double>::quiet_NaN());
        }
        double& dPower = vecPowers[ulDistance];
        if (std::isnan(dPower)) {
            dPower = std::pow(static_cast<double>(fFactor), static_cast<double>(ulDistance));
        }
        return dPower;
    }

private:
    const float fFactor;
    const bool bChoosing;
    std::vector<double> vecPowers;
};

// The distance from which a colour adds less than a quarter point to a
// weight: the powers fall with the distance, so that from there on no count
// up to ulMostPoints changes a whole-number weight. No reach (the largest
// distance and one) when every distance may add.
unsigned long reachOf(cFactorPowers& powers, unsigned long ulMostPoints) {
    constexpr unsigned long ulNoReach = 3 * 255 + 1;
    for (unsigned long ulDistance = 1; ulDistance < ulNoReach; ++ulDistance) {
        if (powers.of(ulDistance) * static_cast<double>(ulMostPoints) < 0.25) return ulDistance;
    }
    return ulNoReach;
}

// The lists a colour choice works in, kept from node to node: taken anew for
// each of a photo's many nodes they cost the allocator more than the choice.
struct cChoiceBuffers {
    std::vector<unsigned long> vecWeights;
    std::vector<unsigned int> vecFirstEntries;
    std::vector<std::size_t> vecAdding;
};

tNode::tColors::tColor chooseColorWith(const tNode::tColors& colors, const cColorNumbers& colorList,
                                       cFactorPowers& powers, cChoiceBuffers& buffers) {
    if (colors.size() == 1 || !powers.choosing()) return colors.begin()->first;
    std::vector<unsigned long>& vecWeights = buffers.vecWeights;
    vecWeights.clear();
    unsigned long ulMostPoints = 0;
    unsigned long long ulAllPoints = 0;
    for (const auto& color : colors) {
        vecWeights.push_back(color.second.first);
        ulMostPoints = std::max(ulMostPoints, color.second.first);
        ulAllPoints += std::min<unsigned long long>(color.second.first, 1ULL << 52);
    }
    // A colour that adds less than half a point leaves a weight below 2^52
    // as it was: only the colours within the reach along the first entry
    // (the colours' order) are added, in the same order as all would be.
    const unsigned long ulReach =
        ulAllPoints < (1ULL << 51) ? reachOf(powers, ulMostPoints) : 3 * 255 + 1;
    std::vector<unsigned int>& vecFirstEntries = buffers.vecFirstEntries;
    vecFirstEntries.clear();
    for (const auto& color : colors) vecFirstEntries.push_back(colorList.firstEntryOf(color.first));
    const auto* const pColors = colors.begin();
    // Below 2^51 the doubles lie at most a quarter apart, so that a sum
    // adding less than three quarters of a point leaves a whole weight as it
    // was: a colour that adds less at distance 1 (every other colour lies at
    // least that far) changes no weight and is passed over. A photo's many
    // colours of a point or two add nothing so.
    std::vector<std::size_t>& vecAdding = buffers.vecAdding;
    vecAdding.clear();
    for (std::size_t b = 0; b < colors.size(); ++b) {
        if (ulAllPoints >= (1ULL << 51) ||
            !(powers.of(1) * static_cast<double>(pColors[b].second.first) < 0.75)) {
            vecAdding.push_back(b);
        }
    }
    std::size_t uiLow = 0;
    std::size_t uiHigh = 0;
    for (std::size_t a = 0; a < colors.size(); ++a) {
        const unsigned long ulFirst = vecFirstEntries[a];
        while (uiLow < vecAdding.size() && vecFirstEntries[vecAdding[uiLow]] + ulReach <= ulFirst) {
            ++uiLow;
        }
        while (uiHigh < vecAdding.size() &&
               vecFirstEntries[vecAdding[uiHigh]] < ulFirst + ulReach) {
            ++uiHigh;
        }
        for (std::size_t k = uiLow; k < uiHigh; ++k) {
            const std::size_t b = vecAdding[k];
            if (a == b) continue;
            const unsigned long ulDistance =
                colorList.distanceOf(pColors[a].first, pColors[b].first);
            vecWeights[a] = saturatedWeight(static_cast<double>(vecWeights[a]) +
                                            powers.of(ulDistance) *
                                                static_cast<double>(pColors[b].second.first));
        }
    }
    std::size_t uiChosen = 0;
    for (std::size_t b = 1; b < vecWeights.size(); ++b) {
        if (vecWeights[b] > vecWeights[uiChosen]) uiChosen = b;
    }
    return (colors.begin() + uiChosen)->first;
}

}  // namespace

tNodeSet mergeAreas(tNodeSet& setNodes, const cColorNumbers& colorList,
                    const cReducedSettings& settings, bool bLinksMergeable) {
    if (settings.minPointsForNeighbourArea != 0) {
        absorbSmallNeighbours(setNodes, settings.minPointsForNeighbourArea);
    }
    // Absorbing changes colours: then every link is tested again.
    if (!bLinksMergeable || settings.minPointsForNeighbourArea != 0) {
        for (tNode* pNode : setNodes) {
            pNode->reduceNeighbours(colorList, settings.maxAreaDiff, settings.maxDiff);
        }
    }
    // The nodes stay in the set while they grow; the absorbed ones, which
    // are deleted, are taken out by their numbers at the end.
    cNodesBySize bySize(setNodes);
    cGrowBuffers buffers;
    for (tNode* pBig = bySize.next(); pBig != nullptr; pBig = bySize.next()) {
        if (pBig->points.empty()) break;
        growNode(*pBig, bySize, colorList, settings, buffers);
    }
    setNodes.eraseByNumber(
        [&](unsigned long long ulNumber) { return bySize.isAbsorbed(ulNumber); });
    tNodeSet setResult = std::move(setNodes);
    setNodes.clear();
    return setResult;
}

tNode::tColors::tColor chooseColor(const tNode::tColors& colors, const cColorNumbers& colorList,
                                   unsigned long ulMaxAreaDiff) {
    cFactorPowers powers(ulMaxAreaDiff);
    cChoiceBuffers buffers;
    return chooseColorWith(colors, colorList, powers, buffers);
}

tResultMap chooseColors(tNodeSet& setResult, const cReducedImage& image,
                        const cReducedSettings& settings) {
    auto isSplit = [&](const tNode& node) {
        return node.points.size() < settings.minPointsForArea && node.colors.size() >= 2;
    };
    tResultMap mapResult(&image);
    cFactorPowers powers(settings.maxAreaDiff);
    cChoiceBuffers buffers;
    std::size_t uiEntries = 0;
    for (const tNode* pNode : setResult) uiEntries += isSplit(*pNode) ? pNode->points.size() : 1;
    mapResult.reserve(uiEntries);
    for (auto it = setResult.begin(); it != setResult.end();) {
        tNode* pNode = *it;
        if (!isSplit(*pNode)) {
            if (!pNode->colors.empty()) {
                mapResult.add(
                    chooseColorWith(pNode->colors, image.getColorNumbers(), powers, buffers),
                    pNode);
            }
            ++it;
            continue;
        }
        for (const tPixel& pixel : pNode->points) {
            const std::uint32_t uiColor = image.colorNumberAt(pixel.x, pixel.y);
            if (uiColor == cReducedImage::uiNoColor) continue;
            // The pixel and its colour are all that later phases ask of it.
            mapResult.addPixel(uiColor, pixel);
        }
        // A split node is done with at once.
        it = setResult.erase(it);
        delete pNode;
    }
    mapResult.group();
    return mapResult;
}

void compactResult(tNodeSet& setResult, tResultMap& mapResult) {
    // The place of each entry's node in the set, read while the nodes live.
    std::vector<tNode*> vecOld(setResult.begin(), setResult.end());
    std::vector<std::size_t> vecPlaces;
    vecPlaces.reserve(mapResult.size());
    mapResult.replaceNodes([&](tNode* pNode) {
        vecPlaces.push_back(static_cast<std::size_t>(
            std::lower_bound(vecOld.begin(), vecOld.end(), pNode, tNode::cLowerNumber()) -
            vecOld.begin()));
        return pNode;
    });
    // The lines and colours of all nodes one after the other.
    std::size_t uiLines = 0;
    std::size_t uiColors = 0;
    for (const tNode* pNode : vecOld) {
        uiLines += pNode->points.getNumberOfLines();
        uiColors += pNode->colors.size();
    }
    std::vector<tNode::tPoints::tLine> vecLines;
    std::vector<tNode::tColors::value_type> vecColors;
    std::vector<std::pair<std::size_t, std::size_t>> vecCounts;
    vecLines.reserve(uiLines);
    vecColors.reserve(uiColors);
    vecCounts.reserve(vecOld.size());
    for (tNode*& pNode : vecOld) {
        const std::size_t uiLinesBefore = vecLines.size();
        pNode->points.appendLinesTo(vecLines);
        vecColors.insert(vecColors.end(), pNode->colors.begin(), pNode->colors.end());
        vecCounts.emplace_back(vecLines.size() - uiLinesBefore, pNode->colors.size());
        delete pNode;
        pNode = nullptr;
    }
    setResult.clear();
#if defined(__GLIBC__)
    // The graph's blocks are free now: their pages go back before the new
    // nodes take some of them again.
    malloc_trim(0);
#endif
    auto itLine = vecLines.cbegin();
    auto itColor = vecColors.cbegin();
    std::vector<tNode::tPoints::tLine> vecOwn;
    for (std::size_t i = 0; i < vecOld.size(); ++i) {
        auto* pNode = new tNode();
        vecOld[i] = pNode;
        setResult.insert(setResult.end(), pNode);
        vecOwn.assign(itLine, itLine + static_cast<std::ptrdiff_t>(vecCounts[i].first));
        itLine += static_cast<std::ptrdiff_t>(vecCounts[i].first);
        pNode->points = tNode::tPoints(vecOwn);
        for (std::size_t j = 0; j < vecCounts[i].second; ++j) pNode->colors.insert(*itColor++);
    }
    auto itPlace = vecPlaces.cbegin();
    mapResult.replaceNodes([&](tNode*) { return vecOld[*itPlace++]; });
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
