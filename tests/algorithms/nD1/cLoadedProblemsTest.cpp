#include <gtest/gtest.h>

#include <memory>
#include <string>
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
// one given up longest ago first: those that newer ones replaced and, when
// cleared, those kept.
TEST(cLoadedProblemsTest, HandsOutEachProblemGivenUpOnce) {
    tProblems problems;
    EXPECT_EQ(problems.takeSpare(), nullptr);
    for (unsigned int i = 0; i < 10; ++i) problems.keep(loaded({i, i + 1}, 2));
    for (unsigned int i : {0u, 1u}) {
        const std::unique_ptr<tProblems::cLoaded> spare = problems.takeSpare();
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->vecPositions, (std::vector<unsigned int>{i, i + 1}));
    }
    EXPECT_EQ(problems.takeSpare(), nullptr);
    problems.clear();
    const std::vector<tRange> last = rowsAt({9, 10}, 1);
    EXPECT_EQ(problems.find(last.data(), last.size(), 2), nullptr);
    // The eight kept, in the order they were kept.
    for (unsigned int i = 2; i < 10; ++i) {
        const std::unique_ptr<tProblems::cLoaded> spare = problems.takeSpare();
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->vecPositions, (std::vector<unsigned int>{i, i + 1}));
    }
    EXPECT_EQ(problems.takeSpare(), nullptr);
}

// A problem given up is taken up again, as it was built, by a step at its
// positions with as many parameters, once; the others stay spare.
TEST(cLoadedProblemsTest, TakesUpTheSpareBuiltAtThePositions) {
    tProblems problems;
    problems.keep(loaded({2, 3, 5, 8}, 3));
    problems.keep(loaded({2, 3, 5, 8}, 4));
    problems.keep(loaded({2, 3, 5}, 3));
    problems.clear();
    struct cCase {
        std::vector<unsigned int> vecPositions;
        unsigned int numberOfParameters;
        bool bTaken;
    };
    const std::vector<cCase> table = {
        {{2, 3, 5, 9}, 3, false},                            // the last position moved
        {{3, 4, 6, 9}, 3, false},                            // shifted by one
        {{2, 3, 5, 8}, 5, false},                            // another power more
        {{2, 3, 5, 8}, 4, true},  {{2, 3, 5, 8}, 4, false},  // taken up already
        {{2, 3, 5}, 3, true},
    };
    for (const cCase& testCase : table) {
        const std::vector<tRange> rows = rowsAt(testCase.vecPositions, 7);
        const std::unique_ptr<tProblems::cLoaded> spare =
            problems.takeSpareAt(rows.data(), rows.size(), testCase.numberOfParameters);
        ASSERT_EQ(spare != nullptr, testCase.bTaken)
            << testCase.vecPositions.size() << " rows, " << testCase.numberOfParameters
            << " parameters";
        if (spare == nullptr) continue;
        EXPECT_EQ(spare->vecPositions, testCase.vecPositions);
        EXPECT_EQ(spare->numberOfParameters, testCase.numberOfParameters);
    }
    const std::unique_ptr<tProblems::cLoaded> left = problems.takeSpare();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->numberOfParameters, 3u);
    EXPECT_EQ(left->vecPositions.size(), 4u);
    EXPECT_EQ(problems.takeSpare(), nullptr);
}

// A step that builds its problem anew takes up the spare, long ones too,
// whose first rows lie at the most of its first positions, for as many
// parameters, but fewer than all of its rows; of those sharing as many a
// short one first. None without a first row shared.
TEST(cLoadedProblemsTest, TakesUpTheSpareSharingTheMostFirstRows) {
    std::vector<unsigned int> vecLong(100);
    for (unsigned int k = 0; k < 100; ++k) vecLong[k] = 10 + k;
    std::vector<unsigned int> vecLonger = vecLong;
    vecLonger.push_back(500);
    struct cCase {
        std::vector<unsigned int> vecPositions;
        unsigned int numberOfParameters;
        std::vector<unsigned int> vecTaken;
        std::size_t sharedRows;
    };
    const std::vector<cCase> table = {
        {{10, 11, 12, 13, 50}, 4, vecLong, 4},
        {{10, 11, 12, 40, 41}, 4, {10, 11, 12, 40}, 4},
        {{10, 11, 12}, 4, {10, 11, 12, 40}, 2},  // all three shared by both
        {{10, 11, 12, 13}, 3, {10, 11, 12, 13}, 3},
        {vecLonger, 4, vecLong, 100},
        {{11, 12}, 4, {}, 0},  // the first position not shared
        {{10}, 4, {}, 0},
        {{10, 11}, 5, {}, 0},
    };
    for (const cCase& testCase : table) {
        tProblems problems;
        problems.keep(loaded(vecLong, 4));
        problems.keep(loaded({10, 11, 12, 40}, 4));
        problems.keep(loaded({10, 11, 12, 13}, 3));
        problems.clear();
        const std::vector<tRange> rows = rowsAt(testCase.vecPositions, 3);
        std::size_t sharedRows = 99;
        const std::unique_ptr<tProblems::cLoaded> spare = problems.takeSpareSharing(
            rows.data(), rows.size(), testCase.numberOfParameters, sharedRows);
        const std::string szCase = std::to_string(testCase.vecPositions.size()) + " rows from " +
                                   std::to_string(testCase.vecPositions[0]) + ", " +
                                   std::to_string(testCase.numberOfParameters) + " parameters";
        EXPECT_EQ(sharedRows, testCase.sharedRows) << szCase;
        ASSERT_EQ(spare != nullptr, !testCase.vecTaken.empty()) << szCase;
        if (spare == nullptr) continue;
        EXPECT_EQ(spare->vecPositions, testCase.vecTaken) << szCase;
        // Taken once.
        EXPECT_EQ(problems.takeSpareAt(rowsAt(testCase.vecTaken, 1).data(),
                                       testCase.vecTaken.size(), spare->numberOfParameters),
                  nullptr)
            << szCase;
    }
}

// A long problem given up is taken up again at its positions, the last two
// only.
TEST(cLoadedProblemsTest, TakesUpTheLastLongProblemsGivenUpAtTheirPositions) {
    tProblems problems;
    std::vector<std::vector<unsigned int>> vecBorders;
    for (unsigned int i = 0; i < 3; ++i) {
        std::vector<unsigned int> vecPositions(300);
        for (unsigned int k = 0; k < 300; ++k) vecPositions[k] = i + k;
        vecBorders.push_back(vecPositions);
        problems.keep(loaded(vecPositions, 4));
    }
    problems.clear();
    EXPECT_EQ(problems.takeSpare(), nullptr);
    for (unsigned int i = 0; i < 3; ++i) {
        const std::vector<tRange> rows = rowsAt(vecBorders[i], 1);
        EXPECT_EQ(problems.takeSpareAt(rows.data(), rows.size(), 4) != nullptr, i >= 1) << i;
    }
}

// Long borders are kept a few at most: a new one gives up the oldest while
// more than 2048 rows are kept. A spare has 64 rows at most, the spares 512
// rows and 32 problems together, the oldest given up first.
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
    struct cCase {
        std::vector<unsigned int> vecLengths;
        std::vector<unsigned int> vecSpareLengths;
    };
    const std::vector<cCase> table = {
        {{65, 60}, {60}},
        {{64, 64, 64, 64, 64, 64, 64, 64, 63}, {64, 64, 64, 64, 64, 64, 64, 63}},
        {std::vector<unsigned int>(40, 2), std::vector<unsigned int>(32, 2)},
    };
    for (const cCase& testCase : table) {
        for (unsigned int length : testCase.vecLengths) {
            problems.keep(loaded(std::vector<unsigned int>(length, 1), 4));
            problems.clear();
        }
        std::vector<unsigned int> vecSpareLengths;
        while (const std::unique_ptr<tProblems::cLoaded> spare = problems.takeSpare()) {
            vecSpareLengths.push_back(static_cast<unsigned int>(spare->vecPositions.size()));
        }
        EXPECT_EQ(vecSpareLengths, testCase.vecSpareLengths) << testCase.vecLengths.size();
    }
}

}  // namespace
