// The points of an area node held as lines: every change and question
// answered as by an ordered set of the points, the lines always maximal.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <set>
#include <vector>

#include "converter/cAreaPoints.h"

namespace {

using tPoints = nConvertToQel::nConvertReduced::cAreaPoints<unsigned int>;
using tPoint = tPoints::tPoint;
using tLine = tPoints::tLine;

// The same points, lines and count as the reference set.
void expectSame(const tPoints& points, const std::set<tPoint>& reference) {
    ASSERT_EQ(points.size(), reference.size());
    EXPECT_EQ(points.empty(), reference.empty());
    const std::vector<tPoint> vecPoints(points.begin(), points.end());
    ASSERT_EQ(vecPoints.size(), reference.size());
    auto itReference = reference.begin();
    for (const tPoint& point : vecPoints) {
        EXPECT_EQ(point.x, itReference->x);
        EXPECT_EQ(point.y, itReference->y);
        ++itReference;
    }
    // Maximal lines in set order: none touches the next in its column.
    const std::vector<tLine> vecLines = points.getLines();
    unsigned long long ulCount = 0;
    for (std::size_t i = 0; i < vecLines.size(); ++i) {
        EXPECT_EQ(vecLines[i].first.x, vecLines[i].second.x);
        EXPECT_LE(vecLines[i].first.y, vecLines[i].second.y);
        ulCount += vecLines[i].second.y - vecLines[i].first.y + 1;
        if (i > 0 && vecLines[i - 1].first.x == vecLines[i].first.x) {
            EXPECT_GT(vecLines[i].first.y, vecLines[i - 1].second.y + 1);
        }
        if (i > 0) {
            EXPECT_TRUE(vecLines[i - 1].first < vecLines[i].first);
        }
    }
    EXPECT_EQ(ulCount, reference.size());
    EXPECT_EQ(points.getNumberOfLines(), vecLines.size());
}

TEST(cAreaPointsTest, ChangesAndQuestionsAreThoseOfAnOrderedSet) {
    for (const unsigned int uiSeed : {1u, 2u, 3u}) {
        std::mt19937 random(uiSeed);
        // Few columns and rows, so that lines join and split often.
        auto randomPoint = [&]() { return tPoint(random() % 4, random() % 12); };
        tPoints points;
        std::set<tPoint> reference;
        for (int iStep = 0; iStep < 2000; ++iStep) {
            const tPoint point = randomPoint();
            switch (random() % 5) {
                case 0:
                case 1:
                    EXPECT_EQ(points.insert(point), reference.insert(point).second);
                    break;
                case 3: {
                    // A line of the column, overlapping the points or not.
                    const tPoint last(point.x, point.y + random() % 4);
                    std::size_t uiNew = 0;
                    for (unsigned int y = point.y; y <= last.y; ++y) {
                        uiNew += reference.insert(tPoint(point.x, y)).second ? 1 : 0;
                    }
                    EXPECT_EQ(points.insert(tLine(point, last)), uiNew);
                    break;
                }
                case 2:
                    EXPECT_EQ(points.erase(point), reference.erase(point));
                    break;
                default: {
                    // A whole set joined, overlapping the points or not.
                    tPoints other;
                    std::set<tPoint> otherReference;
                    for (int i = static_cast<int>(random() % 8); i > 0; --i) {
                        const tPoint added = randomPoint();
                        other.insert(added);
                        otherReference.insert(added);
                    }
                    std::size_t uiNew = 0;
                    for (const tPoint& added : otherReference) {
                        uiNew += reference.insert(added).second ? 1 : 0;
                    }
                    EXPECT_EQ(points.insert(other), uiNew);
                    expectSame(other, otherReference);
                }
            }
            EXPECT_EQ(points.count(point), reference.count(point));
            expectSame(points, reference);
            if (iStep % 500 == 499) {
                points.clear();
                reference.clear();
            }
        }
    }
}

TEST(cAreaPointsTest, CopiesAreIndependentOfTheirSource) {
    // No line, a single line and several lines (held in a tree).
    const std::vector<std::vector<tLine>> vecShapes{
        {},
        {{tPoint(2, 3), tPoint(2, 6)}},
        {{tPoint(0, 0), tPoint(0, 1)}, {tPoint(0, 4), tPoint(0, 4)}, {tPoint(3, 2), tPoint(3, 9)}}};
    for (const std::vector<tLine>& vecLines : vecShapes) {
        const tPoints source(vecLines);
        const std::set<tPoint> reference(source.begin(), source.end());
        tPoints copy(source);
        tPoints assigned;
        assigned.insert(tPoint(7, 7));
        assigned = source;
        expectSame(copy, reference);
        expectSame(assigned, reference);
        // Changing the copies leaves the source as it was.
        copy.insert(tPoint(1, 1));
        assigned.clear();
        if (!reference.empty()) copy.erase(*reference.begin());
        expectSame(source, reference);
        tPoints moved(std::move(copy));
        copy = source;
        expectSame(copy, reference);
        EXPECT_EQ(moved.count(tPoint(1, 1)), 1u);
    }
}

TEST(cAreaPointsTest, MaximalLinesGiveTheirPointsAtTheExtremes) {
    // Lines at the largest coordinates, where one more would wrap.
    const unsigned int uiMax = ~0u;
    const std::vector<tLine> vecLines{{tPoint(0, 0), tPoint(0, 2)},
                                      {tPoint(0, uiMax - 1), tPoint(0, uiMax)},
                                      {tPoint(uiMax, 5), tPoint(uiMax, 5)}};
    tPoints points(vecLines);
    std::set<tPoint> reference{tPoint(0, 0),         tPoint(0, 1),     tPoint(0, 2),
                               tPoint(0, uiMax - 1), tPoint(0, uiMax), tPoint(uiMax, 5)};
    expectSame(points, reference);
    EXPECT_TRUE(points.insert(tPoint(0, uiMax - 2)));
    reference.insert(tPoint(0, uiMax - 2));
    EXPECT_EQ(points.erase(tPoint(0, uiMax)), 1u);
    reference.erase(tPoint(0, uiMax));
    expectSame(points, reference);
    EXPECT_EQ(points.count(tPoint(1, 0)), 0u);
    EXPECT_EQ(points.count(tPoint(uiMax, 5)), 1u);
    EXPECT_EQ(points.begin()->y, 0u);
}

}  // namespace
