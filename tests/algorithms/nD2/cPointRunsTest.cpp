#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"

using namespace qel::algorithms::nD2;

namespace {

template <class tX>
class cPointRunsTest : public ::testing::Test {
protected:
    using tP = tPoint<tX>;

    static std::vector<std::vector<tX>> flat(const std::vector<tLine<tX>>& vecLines) {
        std::vector<std::vector<tX>> vecFlat;
        for (const tLine<tX>& line : vecLines) {
            vecFlat.push_back({line.first.x, line.first.y, line.second.x, line.second.y});
        }
        return vecFlat;
    }

    // Column 1 holding rows 2-4 and 7-8, beside columns 0 and 2 holding the
    // rows 5 and 6 that column 1 lacks: lines of other columns must not be
    // joined. The runs are filled point by point.
    static void fillColumnOne(cPointRuns<tX>& runs, tPointSet<tX>& set) {
        for (const tX y : {2, 3, 4, 7, 8}) set.emplace(1, y);
        set.emplace(0, 5);
        set.emplace(2, 6);
        for (const tP& point : set) ASSERT_TRUE(runs.insert(point));
    }

    // After a change to column 1 of fillColumnOne's runs: its lines are the
    // given ones, between the untouched lines of columns 0 and 2, and the
    // runs answer as the set, over rows 0 to height - 1.
    static void expectColumnOne(const cPointRuns<tX>& runs, const tPointSet<tX>& set,
                                std::vector<std::vector<tX>> vecColumnOne, tX height) {
        vecColumnOne.insert(vecColumnOne.begin(), {0, 5, 0, 5});
        vecColumnOne.push_back({2, 6, 2, 6});
        EXPECT_EQ(flat(runs.getLines()), vecColumnOne);
        expectHolds(runs, set, 4, height);
    }

    // Everything the runs answer, against the set they should hold: their
    // lines are the maximal lines of the set, and every lookup in and
    // around the set's box finds the line of the point.
    static void expectHolds(const cPointRuns<tX>& runs, const tPointSet<tX>& set, tX width,
                            tX height) {
        const cPointLines<tX> lines(set);
        ASSERT_EQ(flat(runs.getLines()), flat(lines.getLines()));
        EXPECT_EQ(runs.getNumberOfLines(), lines.getLines().size());
        EXPECT_EQ(runs.empty(), set.empty());
        EXPECT_EQ(runs.getLargestCoordinate(), lines.getLargestCoordinate());
        for (tX x = 0; x < width; ++x) {
            for (tX y = 0; y < height; ++y) {
                const tP point(x, y);
                const auto line = runs.findLine(point);
                const tLine<tX>* pExpected = lines.findLine(point);
                ASSERT_EQ(line.has_value(), pExpected != nullptr) << x << "," << y;
                EXPECT_EQ(runs.contains(point), set.count(point) != 0) << x << "," << y;
                if (line) {
                    EXPECT_TRUE(sameLine(*line, *pExpected)) << x << "," << y;
                }
            }
        }
        // The points of every run of rows of every column, counted by both.
        for (tX x = 0; x < width; ++x) {
            for (tX low = 0; low < height; ++low) {
                unsigned long long ulHeld = 0;
                for (tX high = low; high < height; ++high) {
                    ulHeld += set.count(tP(x, high));
                    ASSERT_EQ(runs.countRows(tP(x, low), high), ulHeld)
                        << x << "," << low << "-" << high;
                    ASSERT_EQ(lines.countRows(tP(x, low), high), ulHeld)
                        << x << "," << low << "-" << high;
                }
                EXPECT_EQ(runs.countRows(tP(x, low + 1), low), 0U);
            }
        }
    }
};

using tCoordinates = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(cPointRunsTest, tCoordinates);

}  // namespace

// One change at a time on a column holding 2-4 and 7-8: joining the line
// before, the line after or both, starting a line, cutting a line at its
// ends and in its middle, and changes that change nothing.
TYPED_TEST(cPointRunsTest, EveryKindOfChangeKeepsTheMaximalLines) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    // A name, whether the point is added, the point's row, whether the
    // set changes, and the lines of column 1 after it.
    const std::vector<std::tuple<std::string, bool, tX, bool, std::vector<std::vector<tX>>>>
        vecCases = {
            {"after the first", true, 5, true, {{1, 2, 1, 5}, {1, 7, 1, 8}}},
            {"before the second", true, 6, true, {{1, 2, 1, 4}, {1, 6, 1, 8}}},
            {"before the first", true, 1, true, {{1, 1, 1, 4}, {1, 7, 1, 8}}},
            {"a line alone", true, 11, true, {{1, 2, 1, 4}, {1, 7, 1, 8}, {1, 11, 1, 11}}},
            {"held already", true, 3, false, {{1, 2, 1, 4}, {1, 7, 1, 8}}},
            {"lower end", false, 2, true, {{1, 3, 1, 4}, {1, 7, 1, 8}}},
            {"upper end", false, 8, true, {{1, 2, 1, 4}, {1, 7, 1, 7}}},
            {"middle", false, 3, true, {{1, 2, 1, 2}, {1, 4, 1, 4}, {1, 7, 1, 8}}},
            {"not held", false, 5, false, {{1, 2, 1, 4}, {1, 7, 1, 8}}},
        };
    for (const auto& oneCase : vecCases) {
        SCOPED_TRACE(std::get<0>(oneCase));
        cPointRuns<tX> runs;
        tPointSet<tX> set;
        TestFixture::fillColumnOne(runs, set);
        if (::testing::Test::HasFatalFailure()) return;
        const tP point(1, std::get<2>(oneCase));
        const bool bChanged = std::get<1>(oneCase) ? runs.insert(point) : runs.erase(point);
        EXPECT_EQ(bChanged, std::get<3>(oneCase));
        if (std::get<1>(oneCase)) {
            set.insert(point);
        } else {
            set.erase(point);
        }
        TestFixture::expectColumnOne(runs, set, std::get<4>(oneCase), 13);
    }
}

// Lines at the first and the last row and column of the coordinate type.
TYPED_TEST(cPointRunsTest, LinesAtTheEndsOfTheCoordinates) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    const tX max = std::numeric_limits<tX>::max();
    cPointRuns<tX> runs;
    for (const tX y : {max, tX(max - 1), tX(0), tX(1)}) {
        EXPECT_TRUE(runs.insert(tP(0, y)));
        EXPECT_TRUE(runs.insert(tP(max, y)));
    }
    EXPECT_EQ(TestFixture::flat(runs.getLines()),
              (std::vector<std::vector<tX>>{
                  {0, 0, 0, 1}, {0, max - 1, 0, max}, {max, 0, max, 1}, {max, max - 1, max, max}}));
    EXPECT_EQ(runs.getLargestCoordinate(), max);
    EXPECT_FALSE(runs.contains(tP(0, 2)));
    EXPECT_FALSE(runs.contains(tP(1, max)));
    EXPECT_EQ(runs.countRows(tP(0, 0), max), 4U);
    EXPECT_EQ(runs.countRows(tP(max, max - 1), max), 2U);
    EXPECT_EQ(cPointLines<tX>(runs.getLines()).countRows(tP(max, 1), max), 3U);
    EXPECT_TRUE(runs.erase(tP(max, max)));
    EXPECT_TRUE(runs.erase(tP(0, 0)));
    EXPECT_EQ(
        TestFixture::flat(runs.getLines()),
        (std::vector<std::vector<tX>>{
            {0, 1, 0, 1}, {0, max - 1, 0, max}, {max, 0, max, 1}, {max, max - 1, max, max - 1}}));
}

// A line added to a column holding 2-4 and 7-8: the lines it touches join
// it, and only its points not held already count as new.
TYPED_TEST(cPointRunsTest, AddedLinesJoinTheLinesTheyTouch) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    // A name, the line's rows, the new points, and the lines of column 1 after it.
    const std::vector<std::tuple<std::string, tX, tX, unsigned long, std::vector<std::vector<tX>>>>
        vecCases = {
            {"filling the gap", 5, 6, 2, {{1, 2, 1, 8}}},
            {"across both", 0, 10, 6, {{1, 0, 1, 10}}},
            {"into the first", 3, 5, 1, {{1, 2, 1, 5}, {1, 7, 1, 8}}},
            {"below the second", 6, 6, 1, {{1, 2, 1, 4}, {1, 6, 1, 8}}},
            {"held already", 2, 4, 0, {{1, 2, 1, 4}, {1, 7, 1, 8}}},
            {"after both", 10, 12, 3, {{1, 2, 1, 4}, {1, 7, 1, 8}, {1, 10, 1, 12}}},
            {"before both", 0, 0, 1, {{1, 0, 1, 0}, {1, 2, 1, 4}, {1, 7, 1, 8}}},
        };
    for (const auto& oneCase : vecCases) {
        SCOPED_TRACE(std::get<0>(oneCase));
        cPointRuns<tX> runs;
        tPointSet<tX> set;
        TestFixture::fillColumnOne(runs, set);
        if (::testing::Test::HasFatalFailure()) return;
        const tX low = std::get<1>(oneCase);
        const tX high = std::get<2>(oneCase);
        EXPECT_EQ(runs.insert(tLine<tX>(tP(1, low), tP(1, high))), std::get<3>(oneCase));
        for (tX y = low; y <= high; ++y) set.emplace(1, y);
        TestFixture::expectColumnOne(runs, set, std::get<4>(oneCase), 14);
    }
    // At the last rows of the coordinate type, joined without overflow.
    const tX max = std::numeric_limits<tX>::max();
    cPointRuns<tX> runs;
    EXPECT_EQ(runs.insert(tLine<tX>(tP(0, max - 1), tP(0, max))), 2U);
    EXPECT_EQ(runs.insert(tLine<tX>(tP(0, max - 3), tP(0, max - 2))), 2U);
    EXPECT_EQ(runs.insert(tLine<tX>(tP(0, max - 2), tP(0, max))), 0U);
    EXPECT_EQ(TestFixture::flat(runs.getLines()),
              (std::vector<std::vector<tX>>{{0, max - 3, 0, max}}));
}

// Columns whose lines are all taken out leave the set empty, and lines
// added afterwards, one by one or all at once, before, into and after such
// columns, hold the same as a set.
TYPED_TEST(cPointRunsTest, EmptiedColumnsTakeLinesAgain) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    // A name, and the points added at once after columns 2 and 5 were emptied.
    const std::vector<std::pair<std::string, std::vector<tP>>> vecCases = {
        {"nothing", {}},
        {"into the emptied columns", {tP(5, 2), tP(2, 3), tP(5, 1)}},
        {"around them", {tP(6, 0), tP(0, 4), tP(3, 3), tP(3, 2)}},
    };
    for (const auto& oneCase : vecCases) {
        SCOPED_TRACE(oneCase.first);
        cPointRuns<tX> runs;
        for (const tP& point : {tP(5, 1), tP(2, 3), tP(5, 2)}) ASSERT_TRUE(runs.insert(point));
        for (const tP& point : {tP(5, 2), tP(2, 3), tP(5, 1)}) ASSERT_TRUE(runs.erase(point));
        TestFixture::expectHolds(runs, tPointSet<tX>(), 7, 6);
        runs.insertAll(oneCase.second);
        tPointSet<tX> set(oneCase.second.begin(), oneCase.second.end());
        TestFixture::expectHolds(runs, set, 7, 6);
        EXPECT_TRUE(runs.insert(tP(2, 4)));
        EXPECT_TRUE(runs.erase(tP(2, 4)));
        EXPECT_EQ(runs.insert(tLine<tX>(tP(4, 0), tP(4, 2))), 3U);
        set.insert({tP(4, 0), tP(4, 1), tP(4, 2)});
        TestFixture::expectHolds(runs, set, 7, 6);
    }
}

// Random insertions and erasures of sparse to dense noise, checked against
// the set after every step of a round.
TYPED_TEST(cPointRunsTest, RandomChangesHoldTheSameAsASet) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    std::mt19937 random(11);
    for (const double dInsert : {0.3, 0.5, 0.8}) {
        SCOPED_TRACE(std::to_string(dInsert));
        std::bernoulli_distribution inserted(dInsert);
        std::uniform_int_distribution<unsigned int> coordinate(0, 11);
        cPointRuns<tX> runs;
        tPointSet<tX> set;
        for (int iStep = 0; iStep < 600; ++iStep) {
            const tP point(coordinate(random), coordinate(random));
            if (inserted(random)) {
                EXPECT_EQ(runs.insert(point), set.insert(point).second);
            } else {
                EXPECT_EQ(runs.erase(point), set.erase(point) != 0);
            }
            if (iStep % 20 == 0) TestFixture::expectHolds(runs, set, 13, 13);
            if (::testing::Test::HasFatalFailure()) return;
        }
        TestFixture::expectHolds(runs, set, 13, 13);
    }
}

// Columns holding more lines than a column keeps in a vector, filled one
// line at a time from the top or all at once, then changed at random: they
// answer as the set, before and after the changes.
TYPED_TEST(cPointRunsTest, TallColumnsHoldTheSameAsASet) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    const tX height = static_cast<tX>(2 * cPointRuns<tX>::uiMaxVectorLines + 64);
    std::vector<tP> vecPoints{tP(0, 3), tP(2, 5)};
    for (tX y = height; y >= 2; y -= 2) vecPoints.emplace_back(1, y - 2);
    std::mt19937 random(3);
    std::uniform_int_distribution<unsigned int> row(0, height - 1);
    for (const bool bAtOnce : {false, true}) {
        SCOPED_TRACE(bAtOnce ? "all at once" : "one by one");
        cPointRuns<tX> runs;
        tPointSet<tX> set(vecPoints.begin(), vecPoints.end());
        if (bAtOnce) {
            runs.insertAll(vecPoints);
        } else {
            for (const tP& point : vecPoints) ASSERT_TRUE(runs.insert(point));
        }
        TestFixture::expectHolds(runs, set, 3, height);
        for (int iStep = 0; iStep < 400; ++iStep) {
            const tP point(1, row(random));
            if (iStep % 2 == 0) {
                EXPECT_EQ(runs.insert(point), set.insert(point).second);
            } else {
                EXPECT_EQ(runs.erase(point), set.erase(point) != 0);
            }
        }
        TestFixture::expectHolds(runs, set, 3, height);
        // A long line joins many of them.
        unsigned long ulNew = 0;
        for (tX y = 10; y <= 300; ++y) ulNew += set.insert(tP(1, y)).second ? 1 : 0;
        EXPECT_EQ(runs.insert(tLine<tX>(tP(1, 10), tP(1, 300))), ulNew);
        TestFixture::expectHolds(runs, set, 3, height);
    }
}

// Orders of changes that would shift the lines of a sorted column or the
// columns themselves by thousands each time: no change moves more lines than
// a column keeps in a vector, so that the work stays linear in the changes.
TYPED_TEST(cPointRunsTest, HostileOrdersMoveBoundedLines) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    const tX n = 6000;
    // A name, the points added at once first, and the changes after them
    // (whether the point is added, the point).
    using tChanges = std::vector<std::pair<bool, tP>>;
    std::vector<std::tuple<std::string, std::vector<tP>, tChanges>> vecCases(5);
    vecCases[0] = {"lines added from the top", {}, {}};
    vecCases[1] = {"lines cut from the bottom", {}, {}};
    vecCases[2] = {"lines joined from the bottom", {}, {}};
    vecCases[3] = {"lines taken out from the bottom", {}, {}};
    vecCases[4] = {"columns added from the right", {}, {}};
    for (tX i = 0; i < n; ++i) {
        std::get<2>(vecCases[0]).emplace_back(true, tP(1, 2 * (n - i)));
        for (const tX y : {4 * i, 4 * i + 1, 4 * i + 2})
            std::get<1>(vecCases[1]).emplace_back(1, y);
        std::get<2>(vecCases[1]).emplace_back(false, tP(1, 4 * i + 1));
        for (size_t uiCase : {2, 3}) std::get<1>(vecCases[uiCase]).emplace_back(1, 4 * i);
        std::get<2>(vecCases[2]).emplace_back(true, tP(1, 4 * i + 2));
        std::get<2>(vecCases[3]).emplace_back(false, tP(1, 4 * i));
        std::get<2>(vecCases[4]).emplace_back(true, tP(n - i, 3));
    }
    for (const auto& oneCase : vecCases) {
        SCOPED_TRACE(std::get<0>(oneCase));
        cPointRuns<tX> runs;
        runs.insertAll(std::get<1>(oneCase));
        const unsigned long long ullBefore = runs.getShiftedLines();
        tPointSet<tX> set(std::get<1>(oneCase).begin(), std::get<1>(oneCase).end());
        for (const auto& change : std::get<2>(oneCase)) {
            if (change.first) {
                ASSERT_EQ(runs.insert(change.second), set.insert(change.second).second);
            } else {
                ASSERT_EQ(runs.erase(change.second), set.erase(change.second) != 0);
            }
        }
        EXPECT_LE(runs.getShiftedLines() - ullBefore,
                  std::get<2>(oneCase).size() * cPointRuns<tX>::uiMaxVectorLines);
        EXPECT_EQ(TestFixture::flat(runs.getLines()),
                  TestFixture::flat(cPointLines<tX>(set).getLines()));
    }
}

namespace {

// Points added all at once, unsorted and with repeats, into an empty set and
// into one that holds points already (including the last coordinate).
TYPED_TEST(cPointRunsTest, PointsAddedAtOnceHoldTheSameAsASet) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    const tX max = std::numeric_limits<tX>::max();
    std::mt19937 random(5);
    for (const double dDensity : {0.2, 0.6, 0.95}) {
        SCOPED_TRACE(std::to_string(dDensity));
        std::bernoulli_distribution taken(dDensity);
        std::vector<tP> vecFirst{tP(3, max), tP(3, max - 1)};
        std::vector<tP> vecSecond;
        for (unsigned int x = 0; x < 12; ++x) {
            for (unsigned int y = 0; y < 12; ++y) {
                if (taken(random)) vecFirst.emplace_back(x, y);
                if (taken(random)) vecSecond.emplace_back(x, y);
            }
        }
        vecFirst.push_back(vecFirst[vecFirst.size() / 2]);
        std::shuffle(vecFirst.begin(), vecFirst.end(), random);
        std::shuffle(vecSecond.begin(), vecSecond.end(), random);
        cPointRuns<tX> runs;
        tPointSet<tX> set(vecFirst.begin(), vecFirst.end());
        runs.insertAll(vecFirst);
        TestFixture::expectHolds(runs, set, 13, 13);
        EXPECT_TRUE(runs.contains(tP(3, max)));
        set.insert(vecSecond.begin(), vecSecond.end());
        runs.insertAll(vecSecond);
        TestFixture::expectHolds(runs, set, 13, 13);
    }
}

// The same points added at once in set order, ordered by rows (as the
// transposed pixels of an area come), ordered by rows over columns far
// apart, and shuffled: every order gives the lines of the set.
TYPED_TEST(cPointRunsTest, PointsAddedAtOnceInAnyOrderGiveTheSameLines) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    const auto byRows = [](const tP& first, const tP& second) {
        return first.y < second.y || (first.y == second.y && first.x < second.x);
    };
    std::mt19937 random(7);
    std::bernoulli_distribution taken(0.6);
    std::vector<tP> vecNear;
    for (unsigned int x = 0; x < 12; ++x) {
        for (unsigned int y = 0; y < 12; ++y) {
            if (taken(random)) vecNear.emplace_back(x, y);
        }
    }
    vecNear.push_back(vecNear[vecNear.size() / 3]);
    std::vector<tP> vecFar = vecNear;
    vecFar.emplace_back(100000, 4);
    vecFar.emplace_back(100000, 5);
    const std::vector<std::pair<std::string, std::vector<tP>>> vecCases{
        {"set order", vecNear},
        {"rows", vecNear},
        {"rows, far columns", vecFar},
        {"shuffled", vecFar}};
    for (auto oneCase : vecCases) {
        SCOPED_TRACE(oneCase.first);
        std::vector<tP>& vecPoints = oneCase.second;
        std::sort(vecPoints.begin(), vecPoints.end());
        if (oneCase.first != "set order")
            std::stable_sort(vecPoints.begin(), vecPoints.end(), byRows);
        if (oneCase.first == "shuffled") std::shuffle(vecPoints.begin(), vecPoints.end(), random);
        const tPointSet<tX> set(vecPoints.begin(), vecPoints.end());
        cPointRuns<tX> runs;
        runs.insertAll(vecPoints);
        EXPECT_EQ(TestFixture::flat(runs.getLines()),
                  TestFixture::flat(cPointLines<tX>(set).getLines()));
        TestFixture::expectHolds(runs, set, 13, 13);
    }
}

}  // namespace
