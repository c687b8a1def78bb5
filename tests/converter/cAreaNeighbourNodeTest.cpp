// The area node of the reduced conversion: links cut by colour limits,
// nodes found not needed, and the two ways of absorbing neighbours, with
// symmetric links and sums of neighbour points kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "converter/cAreaNeighbourNode.h"
#include "tests/converter/reducedTestSupport.h"

namespace {

using tNode = nConvertToQel::nConvertReduced::cAreaNeighbourNode<unsigned int>;
using tPoint = tNode::tPoint;

// Every red and the other colours the tests use, as numbers of one list.
const qelTest::ColorList& colorList() {
    static const qelTest::ColorList list({qelTest::rgb(10, 20, 30), qelTest::rgb(10, 1, 1),
                                          qelTest::rgb(9, 1, 1), qelTest::rgb(12, 0, 4)});
    return list;
}

tNode::tColors::tColor color(double dRed, double dGreen = 0, double dBlue = 0) {
    return colorList()(qelTest::rgbColor(dRed, dGreen, dBlue));
}

// Nodes owned by the test: a node of a row of points from x0 on.
class Graph {
public:
    tNode* add(unsigned int uiX0, unsigned int uiPoints, tNode::tColors::tColor nodeColor,
               bool bSmall = false) {
        vecNodes.emplace_back(new tNode());
        tNode* pNode = vecNodes.back().get();
        for (unsigned int i = 0; i < uiPoints; ++i) pNode->points.insert(tPoint(uiX0 + i, 0));
        pNode->colors[nodeColor] = tNode::tColorCount(uiPoints, bSmall);
        return pNode;
    }
    // Every link is symmetric and every sum is the neighbours' points.
    void expectConsistent() const {
        for (const auto& pNode : vecNodes) {
            unsigned long ulSum = 0;
            for (tNode* pNeighbour : pNode->neighbours) {
                EXPECT_NE(pNeighbour, pNode.get());
                EXPECT_EQ(pNeighbour->hasNeighbour(pNode.get()), true);
                ulSum += pNeighbour->points.size();
            }
            EXPECT_EQ(pNode->pointsOfNeighbours, ulSum);
        }
    }
    std::vector<std::unique_ptr<tNode>> vecNodes;
};

// Links made in any order land in creation order, each once, whether the
// new neighbour comes after the others, before them or between them.
TEST(cAreaNeighbourNodeTest, LinksKeepTheNeighboursInCreationOrder) {
    Graph graph;
    std::vector<tNode*> vecNodes;
    for (unsigned int i = 0; i < 6; ++i) vecNodes.push_back(graph.add(10 * i, i + 1, color(1)));
    tNode* pHub = vecNodes[2];
    for (const std::size_t uiOther : {3u, 5u, 0u, 4u, 1u, 5u, 3u, 0u}) {
        pHub->link(vecNodes[uiOther]);
        vecNodes[uiOther]->link(pHub);
    }
    vecNodes[5]->link(vecNodes[4]);
    vecNodes[5]->link(vecNodes[0]);
    vecNodes[0]->link(vecNodes[5]);
    EXPECT_EQ(pHub->neighbours, (tNode::tNeighbours{vecNodes[0], vecNodes[1], vecNodes[3],
                                                    vecNodes[4], vecNodes[5]}));
    EXPECT_EQ(vecNodes[5]->neighbours, (tNode::tNeighbours{vecNodes[0], pHub, vecNodes[4]}));
    EXPECT_EQ(pHub->pointsOfNeighbours, 1u + 2u + 4u + 5u + 6u);
    graph.expectConsistent();
}

// Unlinking a part of the neighbours keeps the others in order and both
// sides' sums right, for lists short and long, the hub among them by number.
TEST(cAreaNeighbourNodeTest, UnlinkingCutsExactlyTheGivenNeighbours) {
    struct Case {
        const char* szName;
        std::size_t uiNeighbours;
        std::vector<std::size_t> vecGone;
    };
    const std::vector<Case> vecCases = {
        {"short, none", 6, {}},
        {"short, ends", 6, {0, 5}},
        {"short, all", 6, {0, 1, 2, 3, 4, 5}},
        {"long, all", 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"at the short limit", 16, {1, 2, 9, 15}},
        {"just beyond it", 17, {0, 8, 16}},
        {"long, few", 40, {3, 39}},
        {"long, many", 40, {0, 1, 2, 5, 8, 13, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 38}},
    };
    for (const Case& testCase : vecCases) {
        Graph graph;
        std::vector<tNode*> vecNodes;
        const std::size_t uiHub = testCase.uiNeighbours / 2;
        for (std::size_t i = 0; i <= testCase.uiNeighbours; ++i) {
            vecNodes.push_back(graph.add(static_cast<unsigned int>(100 * i),
                                         static_cast<unsigned int>(i + 1), color(1)));
        }
        tNode* pHub = vecNodes[uiHub];
        vecNodes.erase(vecNodes.begin() + static_cast<std::ptrdiff_t>(uiHub));
        tNode* pOther = graph.add(5000, 1, color(1));
        for (tNode* pNode : vecNodes) {
            pHub->link(pNode);
            pNode->link(pOther);
        }
        tNode::tNeighbours vecGone;
        for (const std::size_t i : testCase.vecGone) vecGone.push_back(vecNodes[i]);
        pHub->unlinkAll(vecGone);
        tNode::tNeighbours vecKept;
        for (tNode* pNode : vecNodes) {
            const bool bGone = std::find(vecGone.begin(), vecGone.end(), pNode) != vecGone.end();
            if (!bGone) vecKept.push_back(pNode);
            EXPECT_EQ(pNode->hasNeighbour(pHub), !bGone) << testCase.szName;
            EXPECT_TRUE(pNode->hasNeighbour(pOther)) << testCase.szName;
        }
        EXPECT_EQ(pHub->neighbours, vecKept) << testCase.szName;
        graph.expectConsistent();
    }
}

TEST(cAreaNeighbourNodeTest, LinksAreCutBeyondTheLimitOfTheColourPair) {
    struct Case {
        const char* szName;
        double dOtherRed;
        double dOtherGreen;
        double dOtherBlue;
        bool bOtherSmall;
        bool bLinked;
    };
    // Limits 2 for ordinary colours, 16 when one of the pair is small.
    // Every entry counts: the distance sums the three.
    for (const Case& testCase : std::vector<Case>{{"same colour", 10, 0, 0, false, true},
                                                  {"distance 2", 12, 0, 0, false, true},
                                                  {"distance 3", 13, 0, 0, false, false},
                                                  {"distance 3, small", 13, 0, 0, true, true},
                                                  {"distance 16, small", 26, 0, 0, true, true},
                                                  {"distance 17, small", 27, 0, 0, true, false},
                                                  {"distance 2 in three", 10, 1, 1, false, true},
                                                  {"distance 3 in three", 9, 1, 1, false, false},
                                                  {"distance 6, blue", 12, 0, 4, false, false},
                                                  {"lower red", 0, 0, 0, true, true}}) {
        Graph graph;
        tNode* pFirst = graph.add(0, 3, color(10));
        tNode* pSecond =
            graph.add(3, 2, color(testCase.dOtherRed, testCase.dOtherGreen, testCase.dOtherBlue),
                      testCase.bOtherSmall);
        pFirst->link(pSecond);
        pFirst->reduceNeighbours(colorList().numbers(), 2, 16);
        EXPECT_EQ(pFirst->hasNeighbour(pSecond), testCase.bLinked) << testCase.szName;
        graph.expectConsistent();
    }
    // The same colour stays linked whatever the limits.
    Graph graph;
    tNode* pFirst = graph.add(0, 3, color(10, 20, 30));
    tNode* pSecond = graph.add(3, 2, color(10, 20, 30));
    pFirst->link(pSecond);
    pSecond->reduceNeighbours(colorList().numbers(), 0, 0);
    EXPECT_EQ(pFirst->neighbours.size(), 1u);
}

TEST(cAreaNeighbourNodeTest, ANodeIsNotNeededWhenItsPointsLieInNeighbours) {
    Graph graph;
    tNode* pEmpty = graph.add(0, 0, color(1));
    EXPECT_TRUE(pEmpty->removeIfNotNeeded());

    tNode* pMiddle = graph.add(2, 2, color(5));
    tNode* pLeft = graph.add(0, 3, color(6));   // holds x 2
    tNode* pRight = graph.add(3, 3, color(7));  // holds x 3
    pMiddle->link(pLeft);
    pMiddle->link(pRight);
    pLeft->link(pRight);
    tNode* pAlone = graph.add(10, 1, color(8));
    pAlone->link(pLeft);
    EXPECT_FALSE(pAlone->removeIfNotNeeded());
    EXPECT_EQ(pAlone->neighbours.size(), 1u);
    EXPECT_EQ(pAlone->colors.size(), 1u);

    EXPECT_TRUE(pMiddle->removeIfNotNeeded());
    EXPECT_TRUE(pMiddle->neighbours.empty());
    EXPECT_TRUE(pMiddle->colors.empty());
    EXPECT_EQ(pMiddle->points.size(), 2u);
    EXPECT_FALSE(pLeft->hasNeighbour(pMiddle));
    graph.expectConsistent();
}

TEST(cAreaNeighbourNodeTest, TheBiggestNeighbourIsAbsorbedWithItsColours) {
    Graph graph;
    tNode* pBig = graph.add(0, 4, color(10), true);
    tNode* pFirst = graph.add(10, 3, color(11), true);
    tNode* pSecond = graph.add(20, 3, color(10), false);  // same count, created later
    tNode* pBehind = graph.add(30, 5, color(12));         // a neighbour of the second only
    tNode* pShared = graph.add(40, 1, color(13));         // a neighbour of both
    pBig->link(pFirst);
    pBig->link(pSecond);
    pBig->link(pShared);
    pSecond->link(pBehind);
    pSecond->link(pShared);

    EXPECT_EQ(pBig->combineWithBiggestNeighbourNode(), pFirst);
    EXPECT_TRUE(pFirst->neighbours.empty());
    EXPECT_EQ(pBig->points.size(), 7u);
    EXPECT_EQ(pBig->colors.size(), 2u);
    graph.expectConsistent();

    EXPECT_EQ(pBig->combineWithBiggestNeighbourNode(), pSecond);
    // The equal colour adds its count and is small only when both were.
    ASSERT_EQ(pBig->colors.count(color(10)), 1u);
    EXPECT_EQ(pBig->colors[color(10)].first, 7u);
    EXPECT_FALSE(pBig->colors[color(10)].second);
    EXPECT_TRUE(pBig->colors[color(11)].second);
    EXPECT_EQ(tNode::tNodeSet(pBig->neighbours.begin(), pBig->neighbours.end()),
              (tNode::tNodeSet{pBehind, pShared}));
    EXPECT_EQ(pBig->points.size(), 10u);
    graph.expectConsistent();

    tNode* pLonely = graph.add(50, 2, color(1));
    EXPECT_EQ(pLonely->combineWithBiggestNeighbourNode(), nullptr);
    tNode* pNothing = graph.add(60, 0, color(1));
    pLonely->link(pNothing);
    EXPECT_EQ(pLonely->combineWithBiggestNeighbourNode(), nullptr);
}

// The absorbed node's other neighbours join a long list of the absorbing
// one in creation order: few or many, before, between and after its own.
TEST(cAreaNeighbourNodeTest, AbsorbedNeighboursJoinALongListInCreationOrder) {
    struct Case {
        const char* szName;
        std::vector<std::size_t> vecJoining;
    };
    const std::vector<Case> vecCases = {
        {"one between", {41}},
        {"few, first, between and last", {1, 3, 57, 199}},
        {"many", {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45}},
        {"next to each other", {61, 63, 65}},
    };
    for (const Case& testCase : vecCases) {
        Graph graph;
        // Nodes 0 to 199; the absorbing node has every even one,
        // the absorbed node 0 has the joining ones and the even node 10.
        std::vector<tNode*> vecNodes;
        for (unsigned int i = 0; i < 200; ++i) vecNodes.push_back(graph.add(10 * i, 1, color(1)));
        tNode* pBig = graph.add(3000, 3, color(1));
        for (std::size_t i = 0; i < vecNodes.size(); i += 2) pBig->link(vecNodes[i]);
        tNode* pAbsorbed = vecNodes[0];
        pAbsorbed->link(vecNodes[10]);
        for (const std::size_t i : testCase.vecJoining) pAbsorbed->link(vecNodes[i]);
        tNode::cAbsorption change;
        pBig->absorbNeighbour(pAbsorbed, true, change);
        tNode::tNeighbours vecExpected;
        tNode::tNeighbours vecJoined;
        for (std::size_t i = 1; i < vecNodes.size(); ++i) {
            const bool bJoins = std::find(testCase.vecJoining.begin(), testCase.vecJoining.end(),
                                          i) != testCase.vecJoining.end();
            if (bJoins) vecJoined.push_back(vecNodes[i]);
            if (bJoins || i % 2 == 0) vecExpected.push_back(vecNodes[i]);
        }
        EXPECT_EQ(pBig->neighbours, vecExpected) << testCase.szName;
        EXPECT_EQ(change.vecNewNeighbours, vecJoined) << testCase.szName;
        EXPECT_TRUE(pAbsorbed->neighbours.empty()) << testCase.szName;
        EXPECT_EQ(pBig->points.size(), 4u) << testCase.szName;
        graph.expectConsistent();
    }
}

// A former neighbour of the absorbed node that was none of the absorbing
// one gets the absorbing node in creation order, wherever its number lies
// among the former's other neighbours, in short lists and long.
TEST(cAreaNeighbourNodeTest, AFormerNeighbourListsTheAbsorbingNodeInOrder) {
    struct Case {
        const char* szName;
        std::size_t uiOthers;    // the former's other neighbours, nodes 0 to uiOthers - 1
        std::size_t uiAbsorbed;  // the absorbed node's place among them
        std::size_t uiBig;       // the absorbing node's place among them
    };
    const std::vector<Case> vecCases = {
        {"short, later, to the end", 5, 1, 5},
        {"short, later, between", 5, 0, 3},
        {"short, earlier, to the front", 5, 4, 0},
        {"short, earlier, between", 5, 4, 2},
        {"short, next to each other", 5, 2, 2},
        {"alone", 0, 0, 0},
        {"long, later, between", 30, 3, 25},
        {"long, earlier, to the front", 30, 29, 0},
        {"short, from the end, between", 5, 5, 2},
        {"short, from the end, to it", 5, 5, 5},
        {"long, from the end, to the front", 30, 30, 0},
    };
    for (const Case& testCase : vecCases) {
        Graph graph;
        // Nodes in creation order: the others with the absorbed node and the
        // absorbing one put in at their places, then the former.
        std::vector<tNode*> vecOthers;
        tNode* pAbsorbed = nullptr;
        tNode* pBig = nullptr;
        for (std::size_t i = 0; i <= testCase.uiOthers; ++i) {
            if (i == testCase.uiAbsorbed) pAbsorbed = graph.add(1000, 2, color(1));
            if (i == testCase.uiBig) pBig = graph.add(2000, 3, color(1));
            if (i < testCase.uiOthers) {
                vecOthers.push_back(graph.add(static_cast<unsigned int>(10 * i), 1, color(1)));
            }
        }
        tNode* pFormer = graph.add(3000, 4, color(1));
        for (tNode* pOther : vecOthers) pFormer->link(pOther);
        pFormer->link(pAbsorbed);
        pBig->link(pAbsorbed);
        tNode::cAbsorption change;
        pBig->absorbNeighbour(pAbsorbed, true, change);
        tNode::tNeighbours vecExpected = vecOthers;
        vecExpected.insert(vecExpected.begin() + static_cast<std::ptrdiff_t>(testCase.uiBig), pBig);
        EXPECT_EQ(pFormer->neighbours, vecExpected) << testCase.szName;
        EXPECT_EQ(pBig->neighbours, tNode::tNeighbours{pFormer}) << testCase.szName;
        EXPECT_EQ(change.vecNewNeighbours, tNode::tNeighbours{pFormer}) << testCase.szName;
        EXPECT_TRUE(pAbsorbed->neighbours.empty()) << testCase.szName;
        EXPECT_EQ(pAbsorbed->pointsOfNeighbours, 0u) << testCase.szName;
        EXPECT_EQ(pBig->points.size(), 5u) << testCase.szName;
        graph.expectConsistent();
    }
}

TEST(cAreaNeighbourNodeTest, SmallNeighboursAreCountedToTheDominantColour) {
    Graph graph;
    tNode* pNode = graph.add(0, 6, color(10));
    pNode->colors[color(50)] = tNode::tColorCount(6, false);  // a tie: colour 10 dominates
    tNode* pLarge = graph.add(20, 5, color(90));
    EXPECT_TRUE(pNode->combineWithSmallNeighbours(2).empty());
    pNode->link(pLarge);
    EXPECT_TRUE(pNode->combineWithSmallNeighbours(2).empty());
    EXPECT_EQ(pNode->points.size(), 6u);

    tNode* pSmall = graph.add(10, 2, color(200), true);
    tNode* pTiny = graph.add(13, 1, color(150));
    tNode* pFar = graph.add(30, 4, color(30));  // behind the small node
    pNode->link(pSmall);
    pNode->link(pTiny);
    pSmall->link(pFar);
    pSmall->link(pTiny);
    pSmall->link(pLarge);
    const tNode::tNodeSet setAbsorbed = pNode->combineWithSmallNeighbours(2);
    EXPECT_EQ(setAbsorbed, (tNode::tNodeSet{pSmall, pTiny}));
    EXPECT_EQ(pNode->points.size(), 9u);
    EXPECT_EQ(pNode->colors.size(), 2u);
    EXPECT_EQ(pNode->colors[color(10)].first, 9u);
    EXPECT_EQ(tNode::tNodeSet(pNode->neighbours.begin(), pNode->neighbours.end()),
              (tNode::tNodeSet{pLarge, pFar}));
    EXPECT_TRUE(pSmall->neighbours.empty());
    EXPECT_TRUE(pTiny->neighbours.empty());
    graph.expectConsistent();
}

TEST(cAreaNeighbourNodeTest, ThePredicatesOrderCandidatesAndNodes) {
    using tCandidate = std::pair<unsigned char, tPoint>;
    std::vector<tCandidate> vecCandidates{
        {3, tPoint(0, 0)}, {1, tPoint(5, 1)}, {1, tPoint(2, 9)}, {1, tPoint(2, 3)}};
    std::sort(vecCandidates.begin(), vecCandidates.end(),
              nConvertToQel::nConvertReduced::sortNumberOrNeighbours);
    std::vector<std::string> vecOrder;
    for (const tCandidate& candidate : vecCandidates) {
        vecOrder.push_back(std::to_string(candidate.first) + ":" +
                           std::to_string(candidate.second.x) + "," +
                           std::to_string(candidate.second.y));
    }
    EXPECT_EQ(vecOrder, (std::vector<std::string>{"1:2,3", "1:2,9", "1:5,1", "3:0,0"}));

    Graph graph;
    tNode* pFirst = graph.add(0, 2, color(1));
    tNode* pSecond = graph.add(0, 5, color(1));
    tNode* pThird = graph.add(0, 2, color(1));
    std::vector<tNode*> vecNodes{pThird, pFirst, pSecond};
    std::sort(vecNodes.begin(), vecNodes.end(),
              nConvertToQel::nConvertReduced::higherPNeighboursPoints);
    EXPECT_EQ(vecNodes, (std::vector<tNode*>{pSecond, pFirst, pThird}));
}

}  // namespace
