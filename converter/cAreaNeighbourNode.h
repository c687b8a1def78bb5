// One area of the reduced conversion as a node of the graph of touching
// areas: its pixels, the colours of its pixels with their counts, its
// neighbours and the sum of their point counts.
#ifndef QEL_CONVERTER_CAREANEIGHBOURNODE_H
#define QEL_CONVERTER_CAREANEIGHBOURNODE_H

#include <utility>
#include <vector>

#include "algorithms/nD1/cDataPoint.h"
#include "converter/cAreaPoints.h"
#include "converter/cColorNumbers.h"
#include "converter/cNodeColors.h"
#include "converter/cNodeSet.h"

namespace nConvertToQel {
namespace nConvertReduced {

template <class tX>
class cAreaNeighbourNode {
public:
    using tPoint = qel::algorithms::nD1::cDataPoint<tX, tX>;
    using tPoints = cAreaPoints<tX>;
    // The number of points of a colour, and whether it came from a small area.
    using tColorCount = cNodeColors::tColorCount;
    using tColors = cNodeColors;

    // Nodes in the order of their creation, so that every tie-break is the
    // same from run to run.
    struct cLowerNumber {
        bool operator()(const cAreaNeighbourNode* pFirst, const cAreaNeighbourNode* pSecond) const {
            return pFirst->getNumber() < pSecond->getNumber();
        }
    };
    using tNodeSet = cNodeSet<cAreaNeighbourNode>;
    // The neighbours in creation order; a few words per link.
    using tNeighbours = std::vector<cAreaNeighbourNode*>;

    // What absorbing a neighbour changed in the absorbing node.
    struct cAbsorption {
        // The nodes that became its neighbours.
        std::vector<cAreaNeighbourNode*> vecNewNeighbours;
        // The colours it gained or whose small flag it lost.
        tColors changedColors;
    };

    tPoints points;
    tColors colors;
    unsigned long pointsOfNeighbours = 0;
    tNeighbours neighbours;

    cAreaNeighbourNode();
    cAreaNeighbourNode(const cAreaNeighbourNode&) = delete;
    cAreaNeighbourNode& operator=(const cAreaNeighbourNode&) = delete;

    // The creation number: later nodes have larger ones.
    unsigned long long getNumber() const { return ulNumber; }

    bool hasNeighbour(const cAreaNeighbourNode* pOther) const;
    // Links both ways, each adding the other's point count; nothing for the
    // node itself or a neighbour.
    void link(cAreaNeighbourNode* pOther);
    // Unlinks both ways, each subtracting the other's point count now.
    void unlink(cAreaNeighbourNode* pOther);
    // Unlinks the neighbours (in creation order) as unlink does one by one.
    void unlinkAll(const tNeighbours& vecNeighbours);

    // Whether some colour of the one lies farther from some colour of the
    // other than the limit of the pair: ulMaxDiff when one of them is
    // small, else ulMaxAreaDiff. The colours are numbers of the list.
    static bool areTooDifferent(const tColors& first, const tColors& second,
                                const cColorNumbers& colorList, unsigned long ulMaxAreaDiff,
                                unsigned long ulMaxDiff);

    // Cuts the links to the neighbours too different in colour.
    void reduceNeighbours(const cColorNumbers& colorList, unsigned long ulMaxAreaDiff,
                          unsigned long ulMaxDiff);
    // True when every point lies in a neighbour (or there is none); then
    // the node is unlinked from all and its colours are cleared.
    bool removeIfNotNeeded();
    // Takes over the points of the neighbours of at most uiMaxPoints
    // points, counted to the dominant colour; returns them unlinked (the
    // caller deletes them).
    tNodeSet combineWithSmallNeighbours(unsigned int uiMaxPoints);
    // Takes over the points and colours of the neighbour with the most
    // points and returns it unlinked (the caller deletes it); null when
    // there is none with points.
    cAreaNeighbourNode* combineWithBiggestNeighbourNode();
    // Takes over the points and colours of the neighbour as
    // combineWithBiggestNeighbourNode does with the biggest, and tells
    // what changed. Without bRaiseSums the other neighbours' sums are not
    // raised by the points gained: the caller makes up for that.
    void absorbNeighbour(cAreaNeighbourNode* pNeighbour, bool bRaiseSums, cAbsorption& outChange);

private:
    // Links the nodes (in creation order, none a neighbour yet) as link
    // does one by one.
    void linkAll(const tNeighbours& vecNew);
    // Merges the nodes (in creation order, none a neighbour yet, each
    // listing this node already) into the neighbours, adding both sums.
    void takeNeighbours(const tNeighbours& vecNew);

    unsigned long long ulNumber;
};

// Removal candidates (neighbour count, point): fewer neighbours first, then
// by x, then by y.
bool sortNumberOrNeighbours(
    const std::pair<unsigned char, qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&
        first,
    const std::pair<unsigned char, qel::algorithms::nD1::cDataPoint<unsigned int, unsigned int>>&
        second);

// Nodes with more points first, then in creation order.
bool higherPNeighboursPoints(const cAreaNeighbourNode<unsigned int>* pFirst,
                             const cAreaNeighbourNode<unsigned int>* pSecond);

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
