#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "algorithms/nD1/cLoadedProblems.h"

using qel::algorithms::nD1::cDataPointRange;
using qel::algorithms::nD1::cLoadedProblems;

namespace {

using tRange = cDataPointRange<unsigned int, double>;
using tProblems = cLoadedProblems<unsigned int, double>;

// Rows at the positions, with bounds that the problems do not hold.
std::vector<tRange> rowsAt(const std::vector<unsigned int>& vecPositions, double bound) {
    std::vector<tRange> rows;
    for (unsigned int x : vecPositions) rows.push_back({x, -bound, bound});
    return rows;
}

// A problem kept without a solver problem: the test needs its matrix only.
std::unique_ptr<tProblems::cLoaded> loaded(const std::vector<unsigned int>& vecPositions,
                                           unsigned int numberOfParameters) {
    std::unique_ptr<tProblems::cLoaded> result(new tProblems::cLoaded);
    result->numberOfParameters = numberOfParameters;
    result->vecPositions = vecPositions;
    return result;
}

TEST(cLoadedProblemsTest, FindsOnlyTheSamePositionsAndParameters) {
    tProblems problems;
    const tProblems::cLoaded* pKept = &problems.keep(loaded({2, 3, 5, 8}, 3));
    struct cCase {
        std::vector<unsigned int> vecPositions;
        unsigned int numberOfParameters;
        bool bFound;
    };
    const std::vector<cCase> table = {
        {{2, 3, 5, 8}, 3, true},   // other bounds, the same matrix
        {{2, 3, 5, 8}, 4, false},  // another power more
        {{2, 3, 5, 9}, 3, false},  // the last position moved
        {{3, 4, 6, 9}, 3, false},  // shifted by one
        {{2, 3, 5}, 3, false},     // a row fewer
        {{2, 3, 5, 8, 9}, 3, false},
    };
    for (const cCase& testCase : table) {
        const std::vector<tRange> rows = rowsAt(testCase.vecPositions, 7);
        const tProblems::cLoaded* pFound =
            problems.find(rows.data(), rows.size(), testCase.numberOfParameters);
        EXPECT_EQ(pFound, testCase.bFound ? pKept : nullptr)
            << testCase.vecPositions.size() << " rows, " << testCase.numberOfParameters
            << " parameters";
    }
}

TEST(cLoadedProblemsTest, GivesUpTheProblemUnusedLongest) {
    tProblems problems;
    const unsigned int kept = 8;
    for (unsigned int i = 0; i < kept; ++i) problems.keep(loaded({i, i + 1}, 2));
    const std::vector<tRange> first = rowsAt({0, 1}, 1);
    const std::vector<tRange> second = rowsAt({1, 2}, 1);
    // The first one used again: the second is now the one unused longest.
    ASSERT_NE(problems.find(first.data(), first.size(), 2), nullptr);
    problems.keep(loaded({100, 101}, 2));
    EXPECT_NE(problems.find(first.data(), first.size(), 2), nullptr);
    EXPECT_EQ(problems.find(second.data(), second.size(), 2), nullptr);
    for (unsigned int i = 2; i < kept; ++i) {
        const std::vector<tRange> rows = rowsAt({i, i + 1}, 1);
        EXPECT_NE(problems.find(rows.data(), rows.size(), 2), nullptr) << i;
    }
    problems.clear();
    EXPECT_EQ(problems.find(first.data(), first.size(), 2), nullptr);
}

// The problems given up, to be built again, are handed out once each, the
// last first: those that newer ones replaced and, when cleared, those kept.
TEST(cLoadedProblemsTest, HandsOutEachProblemGivenUpOnce) {
    tProblems problems;
    EXPECT_EQ(problems.takeSpare(), nullptr);
    for (unsigned int i = 0; i < 10; ++i) problems.keep(loaded({i, i + 1}, 2));
    for (unsigned int i : {1u, 0u}) {
        const std::unique_ptr<tProblems::cLoaded> spare = problems.takeSpare();
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->vecPositions, (std::vector<unsigned int>{i, i + 1}));
    }
    EXPECT_EQ(problems.takeSpare(), nullptr);
    problems.clear();
    const std::vector<tRange> last = rowsAt({9, 10}, 1);
    EXPECT_EQ(problems.find(last.data(), last.size(), 2), nullptr);
    // The eight kept, the last first.
    for (unsigned int i = 10; i-- > 2;) {
        const std::unique_ptr<tProblems::cLoaded> spare = problems.takeSpare();
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->vecPositions, (std::vector<unsigned int>{i, i + 1}));
    }
    EXPECT_EQ(problems.takeSpare(), nullptr);
}

// Long borders are kept a few at most: a new one gives up the oldest while
// more than 2048 rows are kept; 128 rows at most stay spare.
TEST(cLoadedProblemsTest, KeepsAFewLongProblemsAtMost) {
    tProblems problems;
    std::vector<std::vector<unsigned int>> vecBorders;
    for (unsigned int i = 0; i < 4; ++i) {
        std::vector<unsigned int> vecPositions(700);
        for (unsigned int k = 0; k < 700; ++k) vecPositions[k] = i + k;
        vecBorders.push_back(vecPositions);
        problems.keep(loaded(vecPositions, 4));
    }
    for (unsigned int i = 0; i < 4; ++i) {
        const std::vector<tRange> rows = rowsAt(vecBorders[i], 1);
        EXPECT_EQ(problems.find(rows.data(), rows.size(), 4) != nullptr, i >= 2) << i;
    }
    problems.clear();
    EXPECT_EQ(problems.takeSpare(), nullptr);
    problems.keep(loaded(std::vector<unsigned int>(100, 1), 4));
    problems.keep(loaded(std::vector<unsigned int>(60, 2), 4));
    problems.clear();
    const std::unique_ptr<tProblems::cLoaded> spare = problems.takeSpare();
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->vecPositions.size(), 60u);
    EXPECT_EQ(problems.takeSpare(), nullptr);
}

}  // namespace
