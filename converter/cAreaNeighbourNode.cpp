#include "converter/cAreaNeighbourNode.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <vector>

namespace nConvertToQel {
namespace nConvertReduced {

namespace {

std::atomic<unsigned long long> ulNextNodeNumber{0};

template <class tNode>
bool lowerNumber(const tNode* pFirst, const tNode* pSecond) {
    return pFirst->getNumber() < pSecond->getNumber();
}

// Inserts the node into the neighbours in creation order; false when there.
template <class tNeighbours, class tNode>
bool insertInOrder(tNeighbours& neighbours, tNode* pNode) {
    // The area graph links in creation order: most nodes come last.
    if (neighbours.empty() || lowerNumber(neighbours.back(), pNode)) {
        neighbours.push_back(pNode);
        return true;
    }
    const auto it =
        std::lower_bound(neighbours.begin(), neighbours.end(), pNode, lowerNumber<tNode>);
    if (it != neighbours.end() && *it == pNode) return false;
    neighbours.insert(it, pNode);
    return true;
}

// Lists of neighbours up to this length are searched by the pointers.
constexpr std::size_t uiShortList = 16;

// The node's place in the neighbours, or their end. A short list is searched
// by the pointers alone: each number read is a node elsewhere in memory,
// which costs more than comparing a few pointers.
template <class tNeighbours, class tNode>
auto findInOrder(tNeighbours& neighbours, const tNode* pNode) {
    if (neighbours.size() <= uiShortList)
        return std::find(neighbours.begin(), neighbours.end(), pNode);
    const auto it =
        std::lower_bound(neighbours.begin(), neighbours.end(), pNode, lowerNumber<tNode>);
    return it != neighbours.end() && *it == pNode ? it : neighbours.end();
}

// Puts pNew, which the neighbours lack, in the place of pOld, which they
// hold, moving the nodes between the two places by one. As in insertInOrder
// the last one is asked first: a number read is a node elsewhere in memory.
template <class tNeighbours, class tNode>
void replaceInOrder(tNeighbours& neighbours, const tNode* pOld, tNode* pNew) {
    auto it = findInOrder(neighbours, pOld);
    if (neighbours.back() != pOld && lowerNumber(neighbours.back(), pNew)) {
        std::move(it + 1, neighbours.end(), it);
        neighbours.back() = pNew;
        return;
    }
    if (lowerNumber(pOld, pNew)) {
        for (auto itNext = it + 1; itNext != neighbours.end() && lowerNumber(*itNext, pNew);
             ++it, ++itNext) {
            *it = *itNext;
        }
    } else {
        for (; it != neighbours.begin() && lowerNumber(pNew, *(it - 1)); --it) *it = *(it - 1);
    }
    *it = pNew;
}

template <class tNeighbours, class tNode>
bool eraseInOrder(tNeighbours& neighbours, const tNode* pNode) {
    const auto it = findInOrder(neighbours, pNode);
    if (it == neighbours.end()) return false;
    neighbours.erase(it);
    return true;
}

}  // namespace

template <class tX>
cAreaNeighbourNode<tX>::cAreaNeighbourNode() : ulNumber(ulNextNodeNumber++) {}

template <class tX>
bool cAreaNeighbourNode<tX>::hasNeighbour(const cAreaNeighbourNode* pOther) const {
    return findInOrder(neighbours, pOther) != neighbours.end();
}

template <class tX>
void cAreaNeighbourNode<tX>::link(cAreaNeighbourNode* pOther) {
    if (pOther == this || !insertInOrder(neighbours, pOther)) return;
    insertInOrder(pOther->neighbours, this);
    pointsOfNeighbours += pOther->points.size();
    pOther->pointsOfNeighbours += points.size();
}

template <class tX>
void cAreaNeighbourNode<tX>::linkAll(const tNeighbours& vecNew) {
    for (cAreaNeighbourNode* pOther : vecNew) insertInOrder(pOther->neighbours, this);
    takeNeighbours(vecNew);
}

template <class tX>
void cAreaNeighbourNode<tX>::takeNeighbours(const tNeighbours& vecNew) {
    // Merged from the back in place: no buffer of the neighbours' size is
    // taken per call, which the allocator would pay for with a sweep of its
    // small free blocks.
    std::size_t uiOld = neighbours.size();
    std::size_t uiNew = vecNew.size();
    neighbours.resize(uiOld + uiNew);
    for (std::size_t uiWrite = uiOld + uiNew; uiNew > 0;) {
        if (uiOld > 0 && lowerNumber(vecNew[uiNew - 1], neighbours[uiOld - 1])) {
            neighbours[--uiWrite] = neighbours[--uiOld];
        } else {
            neighbours[--uiWrite] = vecNew[--uiNew];
        }
    }
    for (cAreaNeighbourNode* pOther : vecNew) {
        pointsOfNeighbours += pOther->points.size();
        pOther->pointsOfNeighbours += points.size();
    }
}

template <class tX>
void cAreaNeighbourNode<tX>::unlink(cAreaNeighbourNode* pOther) {
    if (!eraseInOrder(neighbours, pOther)) return;
    eraseInOrder(pOther->neighbours, this);
    pointsOfNeighbours -= pOther->points.size();
    pOther->pointsOfNeighbours -= points.size();
    // An absorbed node is unlinked after it gave its points away, so its
    // sum no longer matches; without neighbours it is 0 in any case.
    if (neighbours.empty()) pointsOfNeighbours = 0;
    if (pOther->neighbours.empty()) pOther->pointsOfNeighbours = 0;
}

template <class tX>
void cAreaNeighbourNode<tX>::unlinkAll(const tNeighbours& vecNeighbours) {
    auto drop = [this](cAreaNeighbourNode* pOther) {
        eraseInOrder(pOther->neighbours, this);
        pointsOfNeighbours -= pOther->points.size();
        pOther->pointsOfNeighbours -= points.size();
        if (pOther->neighbours.empty()) pOther->pointsOfNeighbours = 0;
    };
    if (vecNeighbours.size() == neighbours.size() && vecNeighbours == neighbours) {
        // All go, as when a node is absorbed: nothing to match.
        for (cAreaNeighbourNode* pNeighbour : neighbours) drop(pNeighbour);
        neighbours.clear();
        pointsOfNeighbours = 0;
        return;
    }
    if (neighbours.size() <= uiShortList && vecNeighbours.size() <= uiShortList) {
        // Short lists are matched by the pointers alone, reading no kept
        // neighbour's number, which lies in another node.
        auto itKept = neighbours.begin();
        for (cAreaNeighbourNode* pNeighbour : neighbours) {
            if (std::find(vecNeighbours.begin(), vecNeighbours.end(), pNeighbour) ==
                vecNeighbours.end()) {
                *itKept++ = pNeighbour;
            } else {
                drop(pNeighbour);
            }
        }
        neighbours.erase(itKept, neighbours.end());
        if (neighbours.empty()) pointsOfNeighbours = 0;
        return;
    }
    // Both lists in creation order: the kept neighbours move up in place,
    // from the first that goes on.
    auto itGone = vecNeighbours.begin();
    auto itKept = itGone == vecNeighbours.end()
                      ? neighbours.end()
                      : std::lower_bound(neighbours.begin(), neighbours.end(), *itGone,
                                         lowerNumber<cAreaNeighbourNode>);
    for (auto it = itKept; it != neighbours.end(); ++it) {
        while (itGone != vecNeighbours.end() && lowerNumber(*itGone, *it)) ++itGone;
        if (itGone == vecNeighbours.end() || *itGone != *it) {
            *itKept++ = *it;
            continue;
        }
        drop(*it);
    }
    neighbours.erase(itKept, neighbours.end());
    if (neighbours.empty()) pointsOfNeighbours = 0;
}

template <class tX>
bool cAreaNeighbourNode<tX>::areTooDifferent(const tColors& first, const tColors& second,
                                             const cColorNumbers& colorList,
                                             unsigned long ulMaxAreaDiff, unsigned long ulMaxDiff) {
    for (const auto& colorA : first) {
        for (const auto& colorB : second) {
            const bool bSmall = colorA.second.second || colorB.second.second;
            if (colorList.distanceOf(colorA.first, colorB.first) >
                (bSmall ? ulMaxDiff : ulMaxAreaDiff)) {
                return true;
            }
        }
    }
    return false;
}

template <class tX>
void cAreaNeighbourNode<tX>::reduceNeighbours(const cColorNumbers& colorList,
                                              unsigned long ulMaxAreaDiff,
                                              unsigned long ulMaxDiff) {
    tNeighbours vecCut;
    for (cAreaNeighbourNode* pNeighbour : neighbours) {
        if (areTooDifferent(colors, pNeighbour->colors, colorList, ulMaxAreaDiff, ulMaxDiff)) {
            vecCut.push_back(pNeighbour);
        }
    }
    unlinkAll(vecCut);
}

template <class tX>
bool cAreaNeighbourNode<tX>::removeIfNotNeeded() {
    for (const tPoint& point : points) {
        bool bInNeighbour = false;
        for (const cAreaNeighbourNode* pNeighbour : neighbours) {
            if (pNeighbour->points.count(point) != 0) {
                bInNeighbour = true;
                break;
            }
        }
        if (!bInNeighbour) return false;
    }
    unlinkAll(tNeighbours(neighbours));
    pointsOfNeighbours = 0;
    colors.clear();
    return true;
}

template <class tX>
typename cAreaNeighbourNode<tX>::tNodeSet cAreaNeighbourNode<tX>::combineWithSmallNeighbours(
    unsigned int uiMaxPoints) {
    tNodeSet setSmall;
    for (cAreaNeighbourNode* pNeighbour : neighbours) {
        if (pNeighbour->points.size() <= uiMaxPoints) setSmall.insert(pNeighbour);
    }
    if (setSmall.empty()) return setSmall;
    // The colour with the most points, the first in colour order on ties.
    auto itDominant = colors.begin();
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        if (it->second.first > itDominant->second.first) itDominant = it;
    }
    const unsigned long ulBefore = points.size();
    for (cAreaNeighbourNode* pSmall : setSmall) {
        points.insert(pSmall->points);
        if (itDominant == colors.end()) continue;
        for (const auto& color : pSmall->colors) itDominant->second.first += color.second.first;
    }
    const unsigned long ulAdded = points.size() - ulBefore;
    for (cAreaNeighbourNode* pNeighbour : neighbours) {
        if (setSmall.count(pNeighbour) == 0) pNeighbour->pointsOfNeighbours += ulAdded;
    }
    // The neighbours of the small ones, in creation order, each once.
    tNeighbours vecCollected;
    for (cAreaNeighbourNode* pSmall : setSmall) {
        vecCollected.insert(vecCollected.end(), pSmall->neighbours.begin(),
                            pSmall->neighbours.end());
        pSmall->unlinkAll(tNeighbours(pSmall->neighbours));
    }
    std::sort(vecCollected.begin(), vecCollected.end(), lowerNumber<cAreaNeighbourNode>);
    vecCollected.erase(std::unique(vecCollected.begin(), vecCollected.end()), vecCollected.end());
    tNeighbours vecNew;
    for (cAreaNeighbourNode* pCollected : vecCollected) {
        if (pCollected != this && setSmall.count(pCollected) == 0 && !hasNeighbour(pCollected)) {
            vecNew.push_back(pCollected);
        }
    }
    linkAll(vecNew);
    return setSmall;
}

template <class tX>
cAreaNeighbourNode<tX>* cAreaNeighbourNode<tX>::combineWithBiggestNeighbourNode() {
    cAreaNeighbourNode* pBiggest = nullptr;
    for (cAreaNeighbourNode* pNeighbour : neighbours) {
        if (pBiggest == nullptr || pNeighbour->points.size() > pBiggest->points.size()) {
            pBiggest = pNeighbour;
        }
    }
    if (pBiggest == nullptr || pBiggest->points.empty()) return nullptr;
    cAbsorption change;
    absorbNeighbour(pBiggest, true, change);
    return pBiggest;
}

template <class tX>
void cAreaNeighbourNode<tX>::absorbNeighbour(cAreaNeighbourNode* pNeighbour, bool bRaiseSums,
                                             cAbsorption& outChange) {
    const unsigned long ulAdded = points.insert(pNeighbour->points);
    if (bRaiseSums) {
        for (cAreaNeighbourNode* pOther : neighbours) {
            if (pOther != pNeighbour) pOther->pointsOfNeighbours += ulAdded;
        }
    }
    for (const auto& color : pNeighbour->colors) {
        // One search finds the colour or adds it.
        const auto [itOwn, bAdded] = colors.insert(color);
        if (bAdded) {
            outChange.changedColors.insert(color);
        } else {
            itOwn->second.first += color.second.first;
            if (itOwn->second.second && !color.second.second) {
                itOwn->second.second = false;
                outChange.changedColors.insert(*itOwn);
            }
        }
    }
    // The absorbed node's links are cut as unlinkAll cuts them. A former
    // neighbour that becomes one of this node gets it in the absorbed one's
    // place, in one pass over its list instead of an erase and an insert.
    const unsigned long ulAbsorbedPoints = pNeighbour->points.size();
    for (cAreaNeighbourNode* pFormer : pNeighbour->neighbours) {
        const bool bNew = pFormer != this && !hasNeighbour(pFormer);
        pFormer->pointsOfNeighbours -= ulAbsorbedPoints;
        if (pFormer->neighbours.size() == 1) pFormer->pointsOfNeighbours = 0;
        if (bNew) {
            replaceInOrder(pFormer->neighbours, pNeighbour, this);
            outChange.vecNewNeighbours.push_back(pFormer);
        } else {
            eraseInOrder(pFormer->neighbours, pNeighbour);
        }
    }
    pNeighbour->neighbours.clear();
    pNeighbour->pointsOfNeighbours = 0;
    takeNeighbours(outChange.vecNewNeighbours);
}

template class cAreaNeighbourNode<unsigned int>;

bool sortNumberOrNeighbours(
    const std::pair<unsigned char, qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&
        first,
    const std::pair<unsigned char, qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&
        second) {
    if (first.first != second.first) return first.first < second.first;
    return first.second < second.second;
}

bool higherPNeighboursPoints(const cAreaNeighbourNode<unsigned int>* pFirst,
                             const cAreaNeighbourNode<unsigned int>* pSecond) {
    if (pFirst->points.size() != pSecond->points.size()) {
        return pFirst->points.size() > pSecond->points.size();
    }
    return pFirst->getNumber() < pSecond->getNumber();
}

}  // namespace nConvertReduced
}  // namespace nConvertToQel
