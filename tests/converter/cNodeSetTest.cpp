// The node set of the reduced conversion: questions, changes and walks
// answered as by an ordered set of nodes in creation order.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "tests/converter/reducedTestSupport.h"

namespace {

using namespace qelTest;

void expectSame(const tNodeSet& setNodes, const std::set<tNode*, tNode::cLowerNumber>& reference) {
    EXPECT_EQ(setNodes.size(), reference.size());
    EXPECT_EQ(setNodes.empty(), reference.empty());
    EXPECT_EQ(std::vector<tNode*>(setNodes.begin(), setNodes.end()),
              std::vector<tNode*>(reference.begin(), reference.end()));
}

TEST(cNodeSetTest, ChangesAndWalksAreThoseOfAnOrderedSet) {
    std::vector<std::unique_ptr<tNode>> vecNodes;
    for (int i = 0; i < 40; ++i) vecNodes.push_back(std::make_unique<tNode>());
    std::mt19937 random(11);
    tNodeSet setNodes;
    std::set<tNode*, tNode::cLowerNumber> reference;
    for (int iStep = 0; iStep < 2000; ++iStep) {
        // Mostly later nodes, as the phases add them, but any node too.
        const std::size_t uiNode =
            random() % 3 == 0 ? random() % vecNodes.size() : vecNodes.size() - 1 - random() % 4;
        tNode* pNode = vecNodes[uiNode].get();
        switch (random() % 5) {
            case 0:
            case 1: {
                const auto inserted = setNodes.insert(pNode);
                EXPECT_EQ(inserted.second, reference.insert(pNode).second);
                EXPECT_EQ(*inserted.first, pNode);
                break;
            }
            case 2:
                EXPECT_EQ(setNodes.erase(pNode), reference.erase(pNode));
                break;
            case 3: {
                // Every other node erased in one walk, as the phases do.
                bool bErase = false;
                for (auto it = setNodes.begin(); it != setNodes.end();) {
                    bErase = !bErase;
                    if (!bErase) {
                        ++it;
                        continue;
                    }
                    reference.erase(*it);
                    it = setNodes.erase(it);
                }
                break;
            }
            default:
                if (iStep % 100 == 0) {
                    setNodes.clear();
                    reference.clear();
                }
        }
        EXPECT_EQ(setNodes.count(pNode), reference.count(pNode));
        expectSame(setNodes, reference);
    }
    // Copies and sets made from nodes out of order compare by their nodes.
    const tNodeSet copy = setNodes;
    expectSame(copy, reference);
    EXPECT_TRUE(copy == setNodes);
    const tNodeSet reversed(reference.rbegin(), reference.rend());
    EXPECT_TRUE(reversed == setNodes);
    EXPECT_FALSE((tNodeSet{vecNodes[0].get()}) == (tNodeSet{vecNodes[1].get()}));
}

TEST(cNodeSetTest, ErasingByNumberKeepsTheOthersInOrderWithoutReadingTheErased) {
    std::vector<std::unique_ptr<tNode>> vecNodes;
    for (int i = 0; i < 12; ++i) vecNodes.push_back(std::make_unique<tNode>());
    const unsigned long long ulFirst = vecNodes.front()->getNumber();
    tNodeSet setNodes;
    std::set<tNode*, tNode::cLowerNumber> reference;
    for (const auto& pNode : vecNodes) {
        setNodes.insert(pNode.get());
        reference.insert(pNode.get());
    }
    // A gap left by an ordinary erase goes as well.
    setNodes.erase(vecNodes[4].get());
    reference.erase(vecNodes[4].get());
    // Every third node goes, the first and the last among them; the erased
    // ones are deleted before, so that a read of one shows under the sanitizer.
    std::set<unsigned long long> setGone;
    for (std::size_t i = 0; i < vecNodes.size(); i += 3) {
        setGone.insert(vecNodes[i]->getNumber());
        reference.erase(vecNodes[i].get());
    }
    setGone.insert(vecNodes.back()->getNumber());
    reference.erase(vecNodes.back().get());
    for (const unsigned long long ulNumber : setGone) vecNodes[ulNumber - ulFirst].reset();
    setNodes.eraseByNumber(
        [&](unsigned long long ulNumber) { return setGone.count(ulNumber) != 0; });
    expectSame(setNodes, reference);
    // The set goes on answering and changing as before.
    tNode* pKept = vecNodes[5].get();
    EXPECT_EQ(setNodes.count(pKept), 1U);
    EXPECT_EQ(setNodes.erase(pKept), 1U);
    reference.erase(pKept);
    EXPECT_TRUE(setNodes.insert(vecNodes[4].get()).second);
    reference.insert(vecNodes[4].get());
    expectSame(setNodes, reference);
}

}  // namespace
