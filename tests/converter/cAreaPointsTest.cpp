// The points of an area node held as lines: every change and question
// answered as by an ordered set of the points, the lines always maximal.
#include <gtest/gtest.h>

#include <algorithm>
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
    // Appended, the same lines follow those there were.
    auto ends = [](const tLine& line) {
        return std::vector<unsigned int>{line.first.x, line.first.y, line.second.x, line.second.y};
    };
    const tLine before(tPoint(7, 1), tPoint(7, 2));
    std::vector<tLine> vecAppended{before};
    points.appendLinesTo(vecAppended);
    ASSERT_EQ(vecAppended.size(), vecLines.size() + 1);
    EXPECT_EQ(ends(vecAppended.front()), ends(before));
    for (std::size_t i = 0; i < vecLines.size(); ++i) {
        EXPECT_EQ(ends(vecAppended[i + 1]), ends(vecLines[i]));
    }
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

TEST(cAreaPointsTest, ManyLinesComeAndGoInAnyOrder) {
    // Counts of lines around where a set moves from few lines to a tree.
    for (const unsigned int uiCount : {2u, 15u, 16u, 17u, 18u, 40u}) {
        // Lines of two rows with a row between, over two columns.
        std::vector<tLine> vecLines;
        for (unsigned int i = 0; i < uiCount; ++i) {
            vecLines.emplace_back(tPoint(i % 2, 3 * (i / 2)), tPoint(i % 2, 3 * (i / 2) + 1));
        }
        std::set<tPoint> reference;
        for (const tLine& line : vecLines) {
            for (unsigned int y = line.first.y; y <= line.second.y; ++y) {
                reference.insert(tPoint(line.first.x, y));
            }
        }
        std::mt19937 random(uiCount);
        std::vector<tLine> vecShuffled = vecLines;
        std::shuffle(vecShuffled.begin(), vecShuffled.end(), random);
        tPoints points;
        for (const tLine& line : vecShuffled) EXPECT_EQ(points.insert(line), 2u);
        expectSame(points, reference);
        std::sort(vecLines.begin(), vecLines.end());
        expectSame(tPoints(vecLines), reference);
        // Moved and copied sets hold the same lines.
        tPoints moved(std::move(points));
        expectSame(moved, reference);
        tPoints assigned;
        assigned.insert(tPoint(9, 9));
        assigned = moved;
        expectSame(assigned, reference);
        points = std::move(assigned);
        expectSame(points, reference);
        // Filling the gaps from the top joins two lines into one at every
        // other step; so does it after each line lost its first point.
        const unsigned int uiRows = 3 * ((uiCount + 1) / 2);
        auto fill = [&](tPoints& filled, std::set<tPoint> filledReference) {
            for (unsigned int y = uiRows; y-- > 0;) {
                for (unsigned int x = 0; x < 2; ++x) {
                    EXPECT_EQ(filled.insert(tPoint(x, y)),
                              filledReference.insert(tPoint(x, y)).second);
                    expectSame(filled, filledReference);
                }
            }
            EXPECT_EQ(filled.getNumberOfLines(), 2u);
        };
        tPoints filled(vecLines);
        fill(filled, reference);
        for (const tLine& line : vecShuffled) {
            EXPECT_EQ(points.erase(line.first), 1u);
            reference.erase(line.first);
        }
        expectSame(points, reference);
        fill(points, reference);
        for (unsigned int y = 0; y < uiRows; ++y) {
            for (unsigned int x = 0; x < 2; ++x) reference.insert(tPoint(x, y));
        }
        // The set of two lines a column joined into a set of one and of two.
        for (const std::size_t uiOwn : {std::size_t{1}, std::size_t{2}}) {
            const std::vector<tLine> vecOwn(vecLines.begin(),
                                            vecLines.begin() + static_cast<std::ptrdiff_t>(uiOwn));
            tPoints joined(vecOwn);
            std::set<tPoint> joinedReference(joined.begin(), joined.end());
            std::size_t uiNew = 0;
            for (const tPoint& point : points) uiNew += joinedReference.insert(point).second;
            EXPECT_EQ(joined.insert(points), uiNew);
            expectSame(joined, joinedReference);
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
