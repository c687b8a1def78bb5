// Node graphs of the reduced conversion in its tests: the graph of a
// picture, its nodes found by colour, and their deletion.
#ifndef QEL_TESTS_CONVERTER_REDUCEDTESTSUPPORT_H
#define QEL_TESTS_CONVERTER_REDUCEDTESTSUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"
#include "converter/nAreaGraph.h"
#include "converter/nReducedTypes.h"
#include "tests/converter/imageTestSupport.h"

namespace qelTest {

using namespace nConvertToQel::nConvertReduced;

inline qel::cVectorProperty rgbColor(double dRed, double dGreen, double dBlue) {
    qel::cVectorProperty property(1, 3);
    property.setValue(1, dRed);
    property.setValue(2, dGreen);
    property.setValue(3, dBlue);
    return property;
}

inline qel::cVectorProperty redColor(double dRed) {
    return rgbColor(dRed, 0, 0);
}

// The nodes of a set, deleted with it.
struct NodeSetOwner {
    tNodeSet setNodes;
    ~NodeSetOwner() {
        for (tNode* pNode : setNodes) delete pNode;
    }
};

// The nodes whose colours include the colour, in node order.
inline std::vector<tNode*> nodesOfColor(const tNodeSet& setNodes,
                                        const qel::cVectorProperty& color) {
    std::vector<tNode*> vecNodes;
    for (tNode* pNode : setNodes) {
        if (pNode->colors.count(color) != 0) vecNodes.push_back(pNode);
    }
    return vecNodes;
}

// Every link is symmetric and every sum is the neighbours' points.
inline void expectConsistentGraph(const tNodeSet& setNodes) {
    for (const tNode* pNode : setNodes) {
        unsigned long ulSum = 0;
        for (tNode* pNeighbour : pNode->neighbours) {
            EXPECT_EQ(setNodes.count(pNeighbour), 1u);
            EXPECT_EQ(pNeighbour->neighbours.count(const_cast<tNode*>(pNode)), 1u);
            ulSum += pNeighbour->points.size();
        }
        EXPECT_EQ(pNode->pointsOfNeighbours, ulSum);
    }
}

}  // namespace qelTest

#endif
