#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"
#include "algorithms/nD2/nBorderRanges.h"

using namespace qel::algorithms::nD2;

namespace {

template <class tX>
class nBorderRangesTest : public ::testing::Test {
protected:
    using tP = tPoint<tX>;
    using tL = tLine<tX>;
    using tA = tCandidateArea<tX>;

    static tL line(tX x, tX yLow, tX yHigh) { return tL(tP(x, yLow), tP(x, yHigh)); }
    static tA area(std::initializer_list<tL> lines) {
        tA candidate(0, std::list<tL>(lines));
        for (const tL& l : lines) candidate.first += l.second.y - l.first.y + 1;
        return candidate;
    }
    // Lines and point sets as plain numbers, to compare them whole.
    static std::vector<std::vector<tX>> rows(const std::list<tL>& lines) {
        std::vector<std::vector<tX>> vecRows;
        for (const tL& l : lines) vecRows.push_back({l.first.x, l.first.y, l.second.x, l.second.y});
        return vecRows;
    }
    static std::vector<std::pair<tX, tX>> pairs(const tPointSet<tX>& set) {
        std::vector<std::pair<tX, tX>> vecPairs;
        for (const tP& p : set) vecPairs.emplace_back(p.x, p.y);
        return vecPairs;
    }
    // The points of every line of the candidate, and the same transposed.
    static tPointSet<tX> pointsOf(const tA& candidate, bool bTransposed = false) {
        tPointSet<tX> set;
        for (const tL& l : candidate.second) {
            for (tX y = l.first.y; y <= l.second.y; ++y) {
                set.insert(bTransposed ? tP(y, l.first.x) : tP(l.first.x, y));
            }
        }
        return set;
    }
};

using tCoordinates = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(nBorderRangesTest, tCoordinates);

}  // namespace

TYPED_TEST(nBorderRangesTest, LineExtendsTouchingCandidatesOfTheColumnBefore) {
    using tX = TypeParam;
    struct cCase {
        typename TestFixture::tL last;
        typename TestFixture::tL next;
        bool bExtends;
    };
    const std::vector<cCase> vecCases = {
        {TestFixture::line(3, 3, 5), TestFixture::line(4, 0, 2), true},   // rows 2 and 3 adjacent
        {TestFixture::line(3, 4, 5), TestFixture::line(4, 0, 2), false},  // a row between
        {TestFixture::line(3, 0, 1), TestFixture::line(4, 0, 0), true},   // both at row 0
        {TestFixture::line(3, 0, 0), TestFixture::line(4, 1, 1), true},   // diagonal
        {TestFixture::line(3, 7, 9), TestFixture::line(4, 0, 20), true},  // covers it
        {TestFixture::line(2, 0, 9), TestFixture::line(4, 0, 9), false},  // two columns back
        {TestFixture::line(5, 0, 9), TestFixture::line(4, 0, 9), false},  // column after
    };
    for (const cCase& testCase : vecCases) {
        tCandidateList<tX> liCandidates{TestFixture::area({testCase.last})};
        integrateLineInAreas(liCandidates, testCase.next);
        ASSERT_EQ(liCandidates.size(), 2u);
        const auto& first = liCandidates.front();
        EXPECT_EQ(first.second.size(), testCase.bExtends ? 2u : 1u)
            << testCase.last.first.x << "," << testCase.last.first.y;
        const unsigned long ulLast = testCase.last.second.y - testCase.last.first.y + 1;
        const unsigned long ulNext = testCase.next.second.y - testCase.next.first.y + 1;
        EXPECT_EQ(first.first, testCase.bExtends ? ulLast + ulNext : ulLast);
        // The line always starts a candidate of its own, at the back.
        EXPECT_EQ(liCandidates.back().first, ulNext);
        EXPECT_EQ(TestFixture::rows(liCandidates.back().second),
                  TestFixture::rows(std::list<typename TestFixture::tL>{testCase.next}));
    }
}

TYPED_TEST(nBorderRangesTest, EmptyListGetsTheLineAlone) {
    tCandidateList<TypeParam> liCandidates;
    integrateLineInAreas(liCandidates, TestFixture::line(7, 2, 6));
    ASSERT_EQ(liCandidates.size(), 1u);
    EXPECT_EQ(liCandidates.front().first, 5u);
    EXPECT_EQ(liCandidates.front().second.size(), 1u);
}

TYPED_TEST(nBorderRangesTest, RowsAtTheTopOfTheTypeTouchWithoutOverflow) {
    using tX = TypeParam;
    const tX top = std::numeric_limits<tX>::max();
    tCandidateList<tX> liCandidates{TestFixture::area({TestFixture::line(0, top - 1, top)})};
    integrateLineInAreas(liCandidates, TestFixture::line(1, 0, 0));
    EXPECT_EQ(liCandidates.front().second.size(), 1u);
    integrateLineInAreas(liCandidates, TestFixture::line(1, top, top));
    EXPECT_EQ(liCandidates.front().second.size(), 2u);
}

// A second line of a column branches every candidate whose line before its
// last touches it; the branch goes in front, the candidate stays.
TYPED_TEST(nBorderRangesTest, SecondLineOfAColumnBranchesFromTheLineBefore) {
    using tX = TypeParam;
    const auto a = TestFixture::line(3, 2, 4);
    const auto b1 = TestFixture::line(4, 0, 1);
    const auto b2 = TestFixture::line(4, 5, 6);
    tCandidateList<tX> liCandidates{TestFixture::area({a, b1})};
    integrateLineInAreas(liCandidates, b2);
    ASSERT_EQ(liCandidates.size(), 3u);
    auto it = liCandidates.begin();
    EXPECT_EQ(it->first, 5u);
    EXPECT_EQ(TestFixture::rows(it->second),
              TestFixture::rows(std::list<typename TestFixture::tL>{a, b2}));
    ++it;
    EXPECT_EQ(it->first, 5u);
    EXPECT_EQ(TestFixture::rows(it->second),
              TestFixture::rows(std::list<typename TestFixture::tL>{a, b1}));
    ++it;
    EXPECT_EQ(TestFixture::rows(it->second),
              TestFixture::rows(std::list<typename TestFixture::tL>{b2}));

    // No branch when the line before the last does not touch the new line.
    tCandidateList<tX> liFar{TestFixture::area({TestFixture::line(3, 0, 1), b1})};
    integrateLineInAreas(liFar, b2);
    EXPECT_EQ(liFar.size(), 2u);
}

// One long line followed by three lines of the next column: the third line
// would branch both earlier candidates into the same lines; it is kept once,
// and the branches made in a call are not visited again in that call.
TYPED_TEST(nBorderRangesTest, BranchesWithEqualLinesAreKeptOnce) {
    using tX = TypeParam;
    using tLines = std::list<typename TestFixture::tL>;
    const auto a = TestFixture::line(3, 0, 10);
    const auto b1 = TestFixture::line(4, 0, 1);
    const auto b2 = TestFixture::line(4, 3, 4);
    const auto b3 = TestFixture::line(4, 6, 7);
    tCandidateList<tX> liCandidates;
    for (const auto& l : {a, b1, b2, b3}) integrateLineInAreas(liCandidates, l);
    std::vector<std::vector<std::vector<tX>>> vecLines;
    std::vector<unsigned long> vecCounts;
    for (const auto& candidate : liCandidates) {
        vecLines.push_back(TestFixture::rows(candidate.second));
        vecCounts.push_back(candidate.first);
    }
    const std::vector<tLines> vecExpected = {{a, b3}, {a, b2}, {a, b1}, {b1}, {b2}, {b3}};
    ASSERT_EQ(vecLines.size(), vecExpected.size());
    for (size_t i = 0; i < vecLines.size(); ++i) {
        EXPECT_EQ(vecLines[i], TestFixture::rows(vecExpected[i])) << "candidate " << i;
    }
    EXPECT_EQ(vecCounts, (std::vector<unsigned long>{13, 13, 13, 2, 2, 2}));
}

// Twenty short lines of column 0 under one long line of column 1 give
// twenty paths; a second line of column 2 branches each of them. Only the
// sixteen with the most points are kept, the earlier of equal counts.
TYPED_TEST(nBorderRangesTest, OneLineAddsAtMostSixteenBranches) {
    using tX = TypeParam;
    tCandidateList<tX> liCandidates;
    for (tX i = 0; i < 20; ++i)
        integrateLineInAreas(liCandidates, TestFixture::line(0, 3 * i, 3 * i + 1));
    const auto b = TestFixture::line(1, 0, 60);
    const auto c = TestFixture::line(2, 0, 10);
    const auto d = TestFixture::line(2, 12, 20);
    for (const auto& l : {b, c, d}) integrateLineInAreas(liCandidates, l);
    // 20 paths through c, [b, c], [c], 16 branches through d and [d].
    ASSERT_EQ(liCandidates.size(), 39u);
    auto it = liCandidates.begin();
    for (tX i = 16; i-- > 0; ++it) {
        EXPECT_EQ(it->first, 72u);
        EXPECT_EQ(TestFixture::rows(it->second),
                  TestFixture::rows({TestFixture::line(0, 3 * i, 3 * i + 1), b, d}));
    }
    EXPECT_EQ(TestFixture::rows(it->second).back(), TestFixture::rows({c}).back());
    EXPECT_EQ(TestFixture::rows(liCandidates.back().second), TestFixture::rows({d}));
}

TYPED_TEST(nBorderRangesTest, BorderRangesOfSinglePoints) {
    using tX = TypeParam;
    const auto candidate =
        TestFixture::area({TestFixture::line(0, 5, 5), TestFixture::line(1, 5, 5)});
    const tPointSet<tX> border = TestFixture::pointsOf(candidate);
    std::vector<tBorderRange<tX>> vecLower, vecUpper;
    EXPECT_TRUE(findBorderRanges(candidate, true, border, tPointSet<tX>(), vecLower, vecUpper));
    ASSERT_EQ(vecLower.size(), 2u);
    ASSERT_EQ(vecUpper.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        for (const auto* pRanges : {&vecLower, &vecUpper}) {
            EXPECT_EQ((*pRanges)[i].x, i);
            EXPECT_DOUBLE_EQ((*pRanges)[i].minY, 4.51);
            EXPECT_DOUBLE_EQ((*pRanges)[i].maxY, 5.49);
        }
    }
}

// Border points that continue a line widen its ranges, only within the
// line's own column, down to row 0 and up to the largest row.
TYPED_TEST(nBorderRangesTest, BorderRangesReachOverContinuingBorderPoints) {
    using tX = TypeParam;
    const tX top = std::numeric_limits<tX>::max();
    struct cCase {
        tPointSet<tX> border;
        typename TestFixture::tL line;
        double dLowerMin, dLowerMax, dUpperMin, dUpperMax;
        bool bOnePixel;
    };
    const std::vector<cCase> vecCases = {
        {{{0, 3}, {0, 4}, {0, 5}}, TestFixture::line(0, 5, 5), 2.51, 5.49, 4.51, 5.49, false},
        {{{0, 5}, {0, 6}, {0, 8}}, TestFixture::line(0, 5, 5), 4.51, 5.49, 4.51, 6.49, false},
        {{{0, 5}}, TestFixture::line(0, 5, 5), 4.51, 5.49, 4.51, 5.49, true},
        {{}, TestFixture::line(0, 5, 5), 4.51, 5.49, 4.51, 5.49, true},
        {{{0, 9}, {1, 0}, {1, 1}}, TestFixture::line(1, 1, 1), -0.49, 1.49, 0.51, 1.49, false},
        {{{0, 9}, {1, 0}, {1, 1}}, TestFixture::line(0, 9, 9), 8.51, 9.49, 8.51, 9.49, true},
        {{{0, 2}, {0, 3}, {0, 4}}, TestFixture::line(0, 3, 3), 1.51, 3.49, 2.51, 4.49, false},
        {{{0, 2}, {0, 3}}, TestFixture::line(0, 2, 3), 1.51, 2.49, 2.51, 3.49, false},
        {{{0, top - 1}, {0, top}},
         TestFixture::line(0, top - 1, top - 1),
         static_cast<double>(top - 1) - 0.49,
         static_cast<double>(top - 1) + 0.49,
         static_cast<double>(top - 1) - 0.49,
         static_cast<double>(top) + 0.49,
         // The largest unsigned long and the row below it are one double.
         static_cast<double>(top - 1) == static_cast<double>(top)},
    };
    for (size_t i = 0; i < vecCases.size(); ++i) {
        const cCase& c = vecCases[i];
        std::vector<tBorderRange<tX>> vecLower, vecUpper;
        EXPECT_EQ(findBorderRanges(TestFixture::area({c.line}), true, c.border, tPointSet<tX>(),
                                   vecLower, vecUpper),
                  c.bOnePixel)
            << "case " << i;
        ASSERT_EQ(vecLower.size(), 1u);
        EXPECT_DOUBLE_EQ(vecLower[0].minY, c.dLowerMin) << "case " << i;
        EXPECT_DOUBLE_EQ(vecLower[0].maxY, c.dLowerMax) << "case " << i;
        EXPECT_DOUBLE_EQ(vecUpper[0].minY, c.dUpperMin) << "case " << i;
        EXPECT_DOUBLE_EQ(vecUpper[0].maxY, c.dUpperMax) << "case " << i;
    }
}

// A candidate given by its lines alone gets the ranges and the line flag of
// the candidate, in either line system and with the border held as lines
// or as changeable lines; the ranges are appended to those already there.
TYPED_TEST(nBorderRangesTest, LinesAloneGiveTheCandidatesRanges) {
    using tX = TypeParam;
    using tL = typename TestFixture::tL;
    struct cCase {
        std::vector<tL> vecLines;
        tPointSet<tX> border;
        bool bVerticalLines;
    };
    const auto line = &TestFixture::line;
    const std::vector<cCase> vecCases = {
        {{line(0, 5, 5), line(1, 5, 5)}, {{0, 5}, {1, 5}}, true},
        {{line(0, 5, 5), line(1, 5, 5)}, {{0, 5}, {1, 5}}, false},
        {{line(0, 3, 4), line(1, 2, 6), line(2, 6, 6)},
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 6}, {1, 7}, {2, 6}, {2, 9}},
         true},
        {{line(3, 0, 1), line(4, 1, 1)}, {{0, 3}, {1, 3}, {1, 4}, {2, 3}, {3, 1}}, false},
        {{line(7, 2, 2)}, {}, true},
    };
    for (size_t i = 0; i < vecCases.size(); ++i) {
        const cCase& c = vecCases[i];
        tPointSet<tX> transposed;
        for (const auto& point : c.border) transposed.emplace(point.y, point.x);
        const auto candidate =
            std::make_pair(0UL, std::list<tL>(c.vecLines.begin(), c.vecLines.end()));
        std::vector<tBorderRange<tX>> vecLower{{9, 1.0, 2.0}}, vecUpper;
        const bool bOnePixel =
            findBorderRanges(candidate, c.bVerticalLines, c.border, transposed, vecLower, vecUpper);
        const auto same = [&](bool bGot, const std::vector<tBorderRange<tX>>& vecGotLower,
                              const std::vector<tBorderRange<tX>>& vecGotUpper) {
            EXPECT_EQ(bGot, bOnePixel) << "case " << i;
            ASSERT_EQ(vecGotLower.size(), vecLower.size()) << "case " << i;
            ASSERT_EQ(vecGotUpper.size(), vecUpper.size()) << "case " << i;
            for (size_t j = 0; j < vecLower.size(); ++j) {
                EXPECT_FALSE(vecGotLower[j] < vecLower[j] || vecLower[j] < vecGotLower[j]);
            }
            for (size_t j = 0; j < vecUpper.size(); ++j) {
                EXPECT_FALSE(vecGotUpper[j] < vecUpper[j] || vecUpper[j] < vecGotUpper[j]);
            }
        };
        const cPointLines<tX> lines(c.border);
        const cPointLines<tX> linesTransposed(transposed);
        std::vector<tBorderRange<tX>> vecLinesLower{{9, 1.0, 2.0}}, vecLinesUpper;
        same(findBorderRanges(c.vecLines, c.bVerticalLines, lines, linesTransposed, vecLinesLower,
                              vecLinesUpper),
             vecLinesLower, vecLinesUpper);
        cPointRuns<tX> runs;
        cPointRuns<tX> runsTransposed;
        runs.insertAll(std::vector<tPoint<tX>>(c.border.begin(), c.border.end()));
        runsTransposed.insertAll(std::vector<tPoint<tX>>(transposed.begin(), transposed.end()));
        std::vector<tBorderRange<tX>> vecRunsLower{{9, 1.0, 2.0}}, vecRunsUpper;
        same(findBorderRanges(c.vecLines, c.bVerticalLines, runs, runsTransposed, vecRunsLower,
                              vecRunsUpper),
             vecRunsLower, vecRunsUpper);
    }
}

TYPED_TEST(nBorderRangesTest, BorderRangesSearchTheSetOfTheLineSystemAndAppend) {
    using tX = TypeParam;
    const auto candidate = TestFixture::area({TestFixture::line(0, 5, 5)});
    const tPointSet<tX> lineSystem{{0, 4}, {0, 5}};
    const tPointSet<tX> other{{0, 5}, {0, 6}};
    std::vector<tBorderRange<tX>> vecLower{{9, 1.0, 2.0}}, vecUpper;
    EXPECT_FALSE(findBorderRanges(candidate, false, other, lineSystem, vecLower, vecUpper));
    ASSERT_EQ(vecLower.size(), 2u);
    EXPECT_EQ(vecLower[0].x, 9u);
    EXPECT_DOUBLE_EQ(vecLower[1].minY, 3.51);
    EXPECT_DOUBLE_EQ(vecUpper[0].maxY, 5.49);

    std::vector<tBorderRange<tX>> vecNoLower, vecNoUpper;
    EXPECT_TRUE(
        findBorderRanges(tCandidateArea<tX>(), true, lineSystem, other, vecNoLower, vecNoUpper));
    EXPECT_TRUE(vecNoLower.empty());
}

// The three lines (0, 5)-(0, 10), (1, 9)-(1, 10), (2, 9)-(2, 10): the
// largest jump is 3 at (0, 5); then the last jump of 0 inserted, (1, 10).
TYPED_TEST(nBorderRangesTest, SmoothBordersTakesTheLargestJumps) {
    using tX = TypeParam;
    using tP = typename TestFixture::tP;
    const auto candidate = TestFixture::area(
        {TestFixture::line(0, 5, 10), TestFixture::line(1, 9, 10), TestFixture::line(2, 9, 10)});
    for (const bool bVertical : {true, false}) {
        // In the line system the border is the candidate; in the image it is
        // the candidate itself for vertical lines, transposed for horizontal.
        const tPointSet<tX> lineSystem = TestFixture::pointsOf(candidate);
        const tPointSet<tX> transposed = TestFixture::pointsOf(candidate, true);
        const tPointSet<tX>& image = bVertical ? lineSystem : transposed;
        const tPointSet<tX>& imageTransposed = bVertical ? transposed : lineSystem;
        tPointSet<tX> points = image;
        tPointSet<tX> pointsTransposed = imageTransposed;
        const tPointSet<tX> taken =
            smoothBorders(candidate, bVertical, image, imageTransposed, points, pointsTransposed);
        const tPointSet<tX> expected =
            bVertical ? tPointSet<tX>{tP(0, 5), tP(1, 10)} : tPointSet<tX>{tP(5, 0), tP(10, 1)};
        EXPECT_EQ(TestFixture::pairs(taken), TestFixture::pairs(expected)) << bVertical;
        EXPECT_EQ(points.size(), image.size() - 2);
        EXPECT_EQ(pointsTransposed.size(), image.size() - 2);
        for (const tP& point : expected) {
            EXPECT_EQ(points.count(point), 0u);
            EXPECT_EQ(pointsTransposed.count(tP(point.y, point.x)), 0u);
        }
    }
}

// 32 single points climbing 3 rows per column: every lower and upper step
// is a jump of 2; 32 / 16 + 2 points are taken, the upper ends inserted last.
TYPED_TEST(nBorderRangesTest, SmoothBordersTakesAtMostASixteenthPlusTwo) {
    using tX = TypeParam;
    using tP = typename TestFixture::tP;
    tCandidateArea<tX> candidate;
    for (tX x = 0; x < 32; ++x) {
        candidate.second.push_back(TestFixture::line(x, 3 * x, 3 * x));
        ++candidate.first;
    }
    const tPointSet<tX> border = TestFixture::pointsOf(candidate);
    tPointSet<tX> points = border;
    tPointSet<tX> pointsTransposed = TestFixture::pointsOf(candidate, true);
    const tPointSet<tX> taken =
        smoothBorders(candidate, true, border, pointsTransposed, points, pointsTransposed);
    EXPECT_EQ(TestFixture::pairs(taken),
              TestFixture::pairs({tP(28, 84), tP(29, 87), tP(30, 90), tP(31, 93)}));
    EXPECT_EQ(points.size(), 28u);

    // A single line has no step: nothing is taken.
    tPointSet<tX> one{tP(0, 0)};
    tPointSet<tX> oneTransposed{tP(0, 0)};
    EXPECT_TRUE(smoothBorders(TestFixture::area({TestFixture::line(0, 0, 0)}), true, one,
                              oneTransposed, one, oneTransposed)
                    .empty());
    EXPECT_EQ(one.size(), 1u);
}
