#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "algorithms/nD2/cPointLines.h"

using namespace qel::algorithms::nD2;

namespace {

template <class tX>
class cPointLinesTest : public ::testing::Test {
protected:
    using tP = tPoint<tX>;

    static std::vector<std::vector<tX>> flat(const cPointLines<tX>& lines) {
        std::vector<std::vector<tX>> vecFlat;
        for (const tLine<tX>& line : lines.getLines()) {
            vecFlat.push_back({line.first.x, line.first.y, line.second.x, line.second.y});
        }
        return vecFlat;
    }

    static std::vector<std::pair<tX, tX>> pairs(const tPointSet<tX>& set) {
        std::vector<std::pair<tX, tX>> vec;
        for (const tP& point : set) vec.emplace_back(point.x, point.y);
        return vec;
    }

    // Noise of the density with empty columns and rows, offset from 0.
    static tPointSet<tX> noise(std::mt19937& random, double dDensity) {
        std::bernoulli_distribution taken(dDensity);
        tPointSet<tX> points;
        for (tX x = 3; x < 30; ++x) {
            if (x % 7 == 0) continue;
            for (tX y = 2; y < 24; ++y) {
                if (y % 9 != 0 && taken(random)) points.emplace(x, y);
            }
        }
        return points;
    }

    static tPointSet<tX> transposed(const tPointSet<tX>& points) {
        tPointSet<tX> set;
        for (const tP& point : points) set.emplace(point.y, point.x);
        return set;
    }
};

using tCoordinates = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(cPointLinesTest, tCoordinates);

}  // namespace

// Lines, lookups and counts of sparse to full sets, and their transposed
// lines made by the sweep over the columns: the same as from the set.
TYPED_TEST(cPointLinesTest, LinesOfASetAndOfItsTransposedSet) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    std::mt19937 random(4);
    for (const double dDensity : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        for (int iRound = 0; iRound < 3; ++iRound) {
            SCOPED_TRACE(std::to_string(dDensity) + "/" + std::to_string(iRound));
            const tPointSet<tX> points = TestFixture::noise(random, dDensity);
            const cPointLines<tX> lines(points);
            EXPECT_EQ(lines.getNumberOfPoints(), points.size());
            EXPECT_EQ(lines.empty(), points.empty());
            tX largest = 0;
            for (const tP& point : points) largest = std::max({largest, point.x, point.y});
            EXPECT_EQ(lines.getLargestCoordinate(), largest);
            for (tX x = 0; x < 32; ++x) {
                for (tX y = 0; y < 26; ++y) {
                    const tP point(x, y);
                    const tLine<tX>* pLine = lines.findLine(point);
                    ASSERT_EQ(pLine != nullptr, points.count(point) != 0) << x << "," << y;
                    if (pLine == nullptr) continue;
                    // The line is maximal: its ends are held, the points past them not.
                    EXPECT_EQ(pLine->first.x, x);
                    EXPECT_TRUE(pLine->first.y <= y && y <= pLine->second.y);
                    EXPECT_EQ(points.count(tP(x, pLine->first.y - 1)), 0u);
                    EXPECT_EQ(points.count(tP(x, pLine->second.y + 1)), 0u);
                }
            }
            EXPECT_EQ(TestFixture::flat(lines.transposed()),
                      TestFixture::flat(cPointLines<tX>(TestFixture::transposed(points))));
            tPointSet<tX> back;
            lines.insertInto(back);
            EXPECT_EQ(TestFixture::pairs(back), TestFixture::pairs(points));
        }
    }
    // Rows that run over many columns and close at a gap, and the largest row.
    const tX top = std::numeric_limits<tX>::max();
    const tPointSet<tX> edge{{0, top - 1}, {0, top}, {1, top}, {2, top - 1}, {2, top}, {4, top}};
    EXPECT_EQ(TestFixture::flat(cPointLines<tX>(edge).transposed()),
              TestFixture::flat(cPointLines<tX>(TestFixture::transposed(edge))));
}

// Erasing points in any order, with points not held and twice the same,
// gives the lines of the set less those points; the returned index is the
// first line that changed. Erasing the same points as their maximal lines
// or as lines of one point each does the same.
TYPED_TEST(cPointLinesTest, ErasingIsAsFromTheSmallerSet) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    std::mt19937 random(9);
    for (const double dDensity : {0.4, 0.9, 1.0}) {
        tPointSet<tX> points = TestFixture::noise(random, dDensity);
        cPointLines<tX> lines(points);
        for (int iStep = 0; iStep < 25; ++iStep) {
            SCOPED_TRACE(std::to_string(dDensity) + " step " + std::to_string(iStep));
            std::vector<tP> vecErased;
            const tX x = static_cast<tX>(random() % 32);
            const tX y = static_cast<tX>(random() % 26);
            // A block, a few scattered points and a repeated one.
            for (tX dx = 0; dx < 1 + random() % 4; ++dx) {
                for (tX dy = 0; dy < 1 + random() % 6; ++dy) vecErased.emplace_back(x + dx, y + dy);
            }
            vecErased.emplace_back(static_cast<tX>(random() % 32), static_cast<tX>(random() % 26));
            vecErased.push_back(vecErased.front());
            std::shuffle(vecErased.begin(), vecErased.end(), random);

            const std::vector<tLine<tX>> vecBefore = lines.getLines();
            const tPointSet<tX> setErased(vecErased.begin(), vecErased.end());
            std::vector<tLine<tX>> vecSinglePoints;
            for (const tP& point : setErased) vecSinglePoints.emplace_back(point, point);
            const std::vector<std::vector<tLine<tX>>> vecAsLines{
                cPointLines<tX>(setErased).getLines(), vecSinglePoints};
            std::vector<cPointLines<tX>> vecByLines(vecAsLines.size(), lines);
            const size_t uiChanged = lines.erase(vecErased);
            for (const tP& point : vecErased) points.erase(point);
            const cPointLines<tX> expected(points);
            ASSERT_EQ(TestFixture::flat(lines), TestFixture::flat(expected));
            for (size_t i = 0; i < vecAsLines.size(); ++i) {
                EXPECT_EQ(vecByLines[i].eraseLines(vecAsLines[i]), uiChanged) << i;
                EXPECT_EQ(TestFixture::flat(vecByLines[i]), TestFixture::flat(expected)) << i;
            }
            const std::vector<tLine<tX>>& vecAfter = lines.getLines();
            ASSERT_LE(uiChanged, std::max(vecBefore.size(), vecAfter.size()));
            for (size_t i = 0; i < uiChanged && i < vecAfter.size(); ++i) {
                EXPECT_TRUE(sameLine(vecBefore[i], vecAfter[i])) << i;
            }
            if (uiChanged < vecBefore.size() && uiChanged < vecAfter.size()) {
                EXPECT_FALSE(sameLine(vecBefore[uiChanged], vecAfter[uiChanged]));
            } else {
                EXPECT_EQ(uiChanged == vecBefore.size() && uiChanged == vecAfter.size(),
                          vecBefore.size() == vecAfter.size());
            }
        }
    }
    cPointLines<tX> empty{tPointSet<tX>()};
    EXPECT_EQ(empty.erase({tP(1, 1)}), 0u);
    EXPECT_TRUE(empty.transposed().empty());
}

// Transposing one set after another, from sets whose rows stay open over
// thousands of lines to a single point and back: each comes out as from
// its own set, whatever the sets before left behind.
TYPED_TEST(cPointLinesTest, TransposingInTurnIsAsFromEachSet) {
    using tX = TypeParam;
    std::mt19937 random(11);
    const auto block = [](tX xFirst, tX xLast, tX yFirst, tX yLast) {
        tPointSet<tX> points;
        for (tX x = xFirst; x <= xLast; ++x) {
            for (tX y = yFirst; y <= yLast; ++y) points.emplace(x, y);
        }
        return points;
    };
    // Columns of 5000 rows with a gap, a plain block, one point, nothing,
    // a band of single rows, noise, and the tall columns once more.
    tPointSet<tX> tall = block(2, 4, 0, 4999);
    tall.erase(tPoint<tX>(3, 2500));
    const std::vector<tPointSet<tX>> vecSets{tall,
                                             block(5, 9, 7, 11),
                                             tPointSet<tX>{{6, 6}},
                                             tPointSet<tX>(),
                                             block(0, 3000, 1, 1),
                                             TestFixture::noise(random, 0.5),
                                             tall};
    for (size_t i = 0; i < vecSets.size(); ++i) {
        SCOPED_TRACE(i);
        const cPointLines<tX> transposed = cPointLines<tX>(vecSets[i]).transposed();
        EXPECT_EQ(transposed.getNumberOfPoints(), vecSets[i].size());
        EXPECT_EQ(TestFixture::flat(transposed),
                  TestFixture::flat(cPointLines<tX>(TestFixture::transposed(vecSets[i]))));
    }
}

// Counting rows from a hint gives the counts of the plain search, for
// points in order, back to front, repeated, between and beyond the lines;
// the hint ends at the first line after the point.
TYPED_TEST(cPointLinesTest, CountingFromAHintIsAsCountingAlone) {
    using tX = TypeParam;
    using tP = tPoint<tX>;
    std::mt19937 random(13);
    const cPointLines<tX> lines(TestFixture::noise(random, 0.5));
    std::vector<tP> vecForward;
    for (tX x = 0; x < 32; ++x) {
        for (tX y = 0; y < 26; y += 5) vecForward.emplace_back(x, y);
    }
    const std::vector<tP> vecBackward(vecForward.rbegin(), vecForward.rend());
    std::vector<tP> vecShuffled = vecForward;
    std::shuffle(vecShuffled.begin(), vecShuffled.end(), random);
    const std::vector<tP> vecRepeated{{3, 2}, {3, 2}, {29, 23}, {29, 23}, {0, 0}, {31, 25}};
    const std::vector<std::vector<tP>> vecSequences{vecForward, vecBackward, vecShuffled,
                                                    vecRepeated};
    for (size_t uiSequence = 0; uiSequence < vecSequences.size(); ++uiSequence) {
        // A hint past the lines is no hint.
        for (const size_t uiStart : {size_t{0}, lines.getLines().size(), size_t{100000}}) {
            size_t uiHint = uiStart;
            for (const tP& low : vecSequences[uiSequence]) {
                SCOPED_TRACE(std::to_string(uiSequence) + " from " + std::to_string(uiStart) +
                             " at " + std::to_string(low.x) + "," + std::to_string(low.y));
                for (const tX high : {low.y, static_cast<tX>(low.y + 3), static_cast<tX>(40)}) {
                    ASSERT_EQ(lines.countRows(low, high, uiHint), lines.countRows(low, high));
                }
                const std::vector<tLine<tX>>& vecLines = lines.getLines();
                ASSERT_LE(uiHint, vecLines.size());
                EXPECT_TRUE(uiHint == vecLines.size() || low < vecLines[uiHint].first);
                EXPECT_TRUE(uiHint == 0 || !(low < vecLines[uiHint - 1].first));
            }
        }
    }
}
