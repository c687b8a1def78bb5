// The index of variable numbers used while a root is read: it answers as the
// search of the list from the front answers, also after the list or the
// numbers of its variables changed.
#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <memory>
#include <vector>

#include "tests/elements/allocationCounter.h"
#include "values/cQelVariable.h"
#include "values/cVariableNumberIndex.h"

namespace qel {
namespace {

struct Variables {
    explicit Variables(const std::vector<long long>& vecNumbers) {
        for (long long lNumber : vecNumbers) {
            storage.emplace_back(nullptr);
            storage.back().setIntegerValue(lNumber);
        }
    }
    cQelVariable* at(unsigned int uiIndex) { return &*std::next(storage.begin(), uiIndex); }
    std::list<cQelVariable> storage;
};

TEST(cVariableNumberIndexTest, FindsTheFirstListedVariableOfTheNumber) {
    Variables variables({4, 2, 4, 9});
    std::list<cQelVariable*> liVariables{variables.at(0), variables.at(1), variables.at(2), nullptr,
                                         variables.at(3)};
    for (bool bOpen : {false, true}) {
        SCOPED_TRACE(bOpen ? "open" : "closed");
        std::unique_ptr<cVariableNumberIndex> pIndex(bOpen ? new cVariableNumberIndex : nullptr);
        EXPECT_EQ(cVariableNumberIndex::find(liVariables, 4), variables.at(0));
        EXPECT_EQ(cVariableNumberIndex::find(liVariables, 2), variables.at(1));
        EXPECT_EQ(cVariableNumberIndex::find(liVariables, 9), variables.at(3));
        EXPECT_EQ(cVariableNumberIndex::find(liVariables, 0), nullptr);
        EXPECT_EQ(cVariableNumberIndex::find(std::list<cQelVariable*>(), 4), nullptr);
    }
}

TEST(cVariableNumberIndexTest, FollowsChangesOfTheList) {
    Variables variables({1, 2, 3, 1, 5});
    std::list<cQelVariable*> liVariables{variables.at(0), variables.at(1)};
    const cVariableNumberIndex index;
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 3), nullptr);
    // Added at the back and at the front, then taken away again.
    liVariables.push_back(variables.at(2));
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 3), variables.at(2));
    liVariables.push_front(variables.at(3));
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), variables.at(3));
    liVariables.pop_front();
    liVariables.pop_back();
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), variables.at(0));
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 3), nullptr);
    // Another list of the same length.
    std::list<cQelVariable*> liOther{variables.at(4), variables.at(2)};
    EXPECT_EQ(cVariableNumberIndex::find(liOther, 5), variables.at(4));
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 5), nullptr);
    // Numbers changed by a reader.
    variables.at(1)->setIntegerValue(7);
    cVariableNumberIndex::numbersChanged();
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 2), nullptr);
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 7), variables.at(1));
}

TEST(cVariableNumberIndexTest, ErasedEntriesLeaveTheTable) {
    // Numbers given twice: what is erased at either end uncovers the next one.
    Variables variables({1, 2, 1, 2, 1});
    std::list<cQelVariable*> liVariables{variables.at(0), variables.at(1)};
    const cVariableNumberIndex index;
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), variables.at(0));
    liVariables.push_front(variables.at(2));
    liVariables.push_back(variables.at(3));
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), variables.at(2));
    liVariables.push_back(variables.at(4));
    liVariables.push_front(nullptr);
    cVariableNumberIndex::erase(liVariables, liVariables.begin(),
                                std::next(liVariables.begin(), 2));
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), variables.at(0));
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 2), variables.at(1));
    cVariableNumberIndex::erase(liVariables, std::next(liVariables.begin()), liVariables.end());
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 2), nullptr);
    EXPECT_EQ(liVariables, std::list<cQelVariable*>{variables.at(0)});
    cVariableNumberIndex::erase(liVariables, liVariables.begin(), liVariables.end());
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), nullptr);
}

TEST(cVariableNumberIndexTest, FollowingTheListCostsWhatChanged) {
    // A long list, and a variable added at its front, looked up and erased
    // again a hundred times: the table follows without being built anew.
    const unsigned int uiListed = 5000;
    std::vector<long long> vecNumbers;
    for (unsigned int i = 1; i <= uiListed + 1; ++i) vecNumbers.push_back(i);
    Variables variables(vecNumbers);
    std::list<cQelVariable*> liVariables;
    for (unsigned int i = 0; i < uiListed; ++i) liVariables.push_back(variables.at(i));
    cQelVariable* pAdded = variables.at(uiListed);
    pAdded->setIntegerValue(7);
    const cVariableNumberIndex index;
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 7), variables.at(6));
    const unsigned long long ulBefore = qelTest::ulAllocations;
    for (unsigned int uiRound = 0; uiRound < 100; ++uiRound) {
        liVariables.push_front(pAdded);
        EXPECT_EQ(cVariableNumberIndex::find(liVariables, 7), pAdded);
        cVariableNumberIndex::erase(liVariables, liVariables.begin(),
                                    std::next(liVariables.begin()));
        EXPECT_EQ(cVariableNumberIndex::find(liVariables, 7), variables.at(6));
    }
    // A list node and an entry of the number's later variables a round.
    EXPECT_LT(qelTest::ulAllocations - ulBefore, 100u * 4);
}

TEST(cVariableNumberIndexTest, TheOutermostIndexForgetsItsTable) {
    Variables variables({1, 2});
    std::list<cQelVariable*> liVariables{variables.at(0)};
    {
        const cVariableNumberIndex outer;
        {
            const cVariableNumberIndex inner;
            EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), variables.at(0));
        }
        EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), variables.at(0));
    }
    // Closed: the list is searched, whatever changed meanwhile.
    variables.at(0)->setIntegerValue(2);
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 1), nullptr);
    EXPECT_EQ(cVariableNumberIndex::find(liVariables, 2), variables.at(0));
}

}  // namespace
}  // namespace qel
