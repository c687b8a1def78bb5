#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <map>
#include <new>
#include <random>
#include <vector>

#include "algorithms/nD2/cLineCandidates.h"
#include "algorithms/nD2/cPointLines.h"

using namespace qel::algorithms::nD2;

namespace {

// Bytes and blocks asked for from operator new while counting.
bool bCountAllocations = false;
size_t uiAllocatedBytes = 0;
size_t uiAllocations = 0;

}  // namespace

void* operator new(size_t uiBytes) {
    if (bCountAllocations) {
        uiAllocatedBytes += uiBytes;
        ++uiAllocations;
    }
    void* pMemory = std::malloc(uiBytes == 0 ? 1 : uiBytes);
    if (pMemory == nullptr) throw std::bad_alloc();
    return pMemory;
}
// The counting operator new takes its memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* pMemory) noexcept {
    std::free(pMemory);
}
void operator delete(void* pMemory, size_t) noexcept {
    std::free(pMemory);
}
#pragma GCC diagnostic pop

namespace {

template <class tX>
class cLineCandidatesTest : public ::testing::Test {
protected:
    using tP = tPoint<tX>;
    using tL = tLine<tX>;

    // Candidates as plain numbers: the count, then per line x, yLow, yHigh.
    static std::vector<std::vector<tX>> flat(const tCandidateList<tX>& liCandidates) {
        std::vector<std::vector<tX>> vecFlat;
        for (const auto& candidate : liCandidates) {
            std::vector<tX> vecCandidate{static_cast<tX>(candidate.first)};
            for (const tL& l : candidate.second) {
                vecCandidate.insert(vecCandidate.end(), {l.first.x, l.first.y, l.second.y});
            }
            vecFlat.push_back(vecCandidate);
        }
        return vecFlat;
    }

    // The maximal lines of the set in set order.
    static std::vector<tL> linesOf(const tPointSet<tX>& points) {
        std::vector<tL> vecLines;
        for (const tP& point : points) {
            if (!vecLines.empty() && vecLines.back().second.x == point.x &&
                vecLines.back().second.y + 1 == point.y) {
                vecLines.back().second = point;
            } else {
                vecLines.emplace_back(point, point);
            }
        }
        return vecLines;
    }

    static tPointSet<tX> noise(std::mt19937& random, tX width, tX height, double dDensity) {
        std::bernoulli_distribution taken(dDensity);
        tPointSet<tX> points;
        for (tX x = 0; x < width; ++x) {
            for (tX y = 0; y < height; ++y) {
                if (taken(random)) points.emplace(x, y);
            }
        }
        return points;
    }

    static void expectAsIntegrated(const std::vector<tL>& vecLines, const std::string& strCase) {
        tCandidateList<tX> liIntegrated;
        cLineCandidates<tX> candidates;
        for (const tL& l : vecLines) {
            integrateLineInAreas(liIntegrated, l);
            candidates.addLine(l);
        }
        const tCandidateList<tX> liCollected = candidates.getCandidates();
        ASSERT_EQ(candidates.getNumberOfCandidates(), liIntegrated.size()) << strCase;
        EXPECT_EQ(flat(liCollected), flat(liIntegrated)) << strCase;
        // The counts one by one and all at once, after those already held.
        std::vector<unsigned long> vecCounts(1, 7);
        candidates.appendPointCounts(vecCounts);
        ASSERT_EQ(vecCounts.size(), liIntegrated.size() + 1) << strCase;
        size_t i = 0;
        for (const auto& candidate : liIntegrated) {
            EXPECT_EQ(vecCounts[i + 1], candidate.first) << strCase;
            EXPECT_EQ(candidates.getPoints(i++), candidate.first) << strCase;
        }
    }
};

using tCoordinates = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(cLineCandidatesTest, tCoordinates);

}  // namespace

// Ragged noise of several densities (the dense ones branch more than
// sixteen times per line and make equal branches), straight and transposed:
// the same candidates in the same order as line by line integration.
TYPED_TEST(cLineCandidatesTest, SameCandidatesAsIntegratingEveryLine) {
    using tX = TypeParam;
    std::mt19937 random(12);
    for (const double dDensity : {0.3, 0.5, 0.7, 0.9}) {
        for (int iRound = 0; iRound < 3; ++iRound) {
            const tPointSet<tX> points = TestFixture::noise(random, 24, 18, dDensity);
            tPointSet<tX> transposed;
            for (const auto& point : points) transposed.emplace(point.y, point.x);
            const std::string strCase = std::to_string(dDensity) + "/" + std::to_string(iRound);
            TestFixture::expectAsIntegrated(TestFixture::linesOf(points), strCase);
            TestFixture::expectAsIntegrated(TestFixture::linesOf(transposed), strCase + "t");

            cLineCandidates<tX> fromSet(points);
            tCandidateList<tX> liIntegrated;
            for (const auto& l : TestFixture::linesOf(points))
                integrateLineInAreas(liIntegrated, l);
            EXPECT_EQ(TestFixture::flat(fromSet.getCandidates()), TestFixture::flat(liIntegrated))
                << strCase;
        }
    }
}

// Strips three points wide, straight and transposed: long chains of
// short lines give many candidates with equal counts at every line. The
// candidates are those of integration, and each line keeps no more
// possible branch sources than it may branch.
TYPED_TEST(cLineCandidatesTest, ThinStripsKeepFewBranchSources) {
    using tX = TypeParam;
    std::mt19937 random(5);
    for (const double dDensity : {0.1, 0.5, 0.9}) {
        const tPointSet<tX> points = TestFixture::noise(random, 3, 400, dDensity);
        tPointSet<tX> transposed;
        for (const auto& point : points) transposed.emplace(point.y, point.x);
        for (const tPointSet<tX>* pPoints :
             {&points, static_cast<const tPointSet<tX>*>(&transposed)}) {
            const std::string strCase = std::to_string(dDensity) + (pPoints == &points ? "" : "t");
            const auto vecLines = TestFixture::linesOf(*pPoints);
            TestFixture::expectAsIntegrated(vecLines, strCase);
            const cLineCandidates<tX> candidates(*pPoints);
            EXPECT_LE(candidates.getNumberOfBranchSources(), uiMaxBranchesPerLine * vecLines.size())
                << strCase;
        }
    }
}

// Lines whose columns go back and forth: candidates left behind by a later
// column take lines again when an earlier column comes.
TYPED_TEST(cLineCandidatesTest, LinesOutOfColumnOrder) {
    using tX = TypeParam;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> column(0, 5);
    std::uniform_int_distribution<int> row(0, 12);
    for (int iRound = 0; iRound < 20; ++iRound) {
        std::vector<typename TestFixture::tL> vecLines;
        for (int i = 0; i < 40; ++i) {
            const tX x = static_cast<tX>(column(random));
            const tX y = static_cast<tX>(row(random));
            const tX yHigh = y + static_cast<tX>(row(random) % 4);
            vecLines.emplace_back(tPoint<tX>(x, y), tPoint<tX>(x, yHigh));
        }
        TestFixture::expectAsIntegrated(vecLines, "round " + std::to_string(iRound));
    }
}

// Collecting again, as the builder does after each pass, keeps the
// candidates of the unchanged columns: the result is as from scratch, for
// sets that lose points at random, in one late column, in the first
// column, that gain points, and for an unrelated set.
TYPED_TEST(cLineCandidatesTest, CollectingAgainIsAsFromScratch) {
    using tX = TypeParam;
    std::mt19937 random(3);
    for (const double dDensity : {0.4, 0.8}) {
        tPointSet<tX> points = TestFixture::noise(random, 20, 16, dDensity);
        cLineCandidates<tX> candidates(points);
        const auto expectFresh = [&](const std::string& strStep) {
            candidates.collect(points);
            EXPECT_EQ(TestFixture::flat(candidates.getCandidates()),
                      TestFixture::flat(cLineCandidates<tX>(points).getCandidates()))
                << dDensity << " " << strStep;
        };
        expectFresh("unchanged");
        for (int iStep = 0; iStep < 12 && !points.empty(); ++iStep) {
            auto it = points.begin();
            std::advance(it, std::uniform_int_distribution<size_t>(0, points.size() - 1)(random));
            const tX xCut = it->x;
            for (int i = 0; i < 5 && it != points.end(); ++i) it = points.erase(it);
            expectFresh("step " + std::to_string(iStep) + " from column " + std::to_string(xCut));
        }
        points.erase(points.begin());
        expectFresh("first point");
        points.emplace(tX(30), tX(2));
        points.emplace(tX(5), tX(40));
        expectFresh("points added");
        points = TestFixture::noise(random, 9, 30, dDensity);
        expectFresh("other set");
        points.clear();
        expectFresh("empty");
    }
}

TYPED_TEST(cLineCandidatesTest, EmptySetHasNoCandidates) {
    const cLineCandidates<TypeParam> candidates{tPointSet<TypeParam>()};
    EXPECT_EQ(candidates.getNumberOfCandidates(), 0u);
    EXPECT_TRUE(candidates.getCandidates().empty());
}

// The builder's way: lines that lose points in blocks, handed over with the
// number of lines unchanged at their front, give the candidates as from
// scratch; equal candidates, in the kept part and the part made again, have
// equal hashes and different ones different hashes.
TYPED_TEST(cLineCandidatesTest, CollectingChangedLinesIsAsFromScratch) {
    using tX = TypeParam;
    std::mt19937 random(21);
    for (const double dDensity : {0.6, 0.95}) {
        tPointSet<tX> points = TestFixture::noise(random, 26, 20, dDensity);
        cPointLines<tX> lines(points);
        cLineCandidates<tX> candidates;
        candidates.collect(lines.getLines(), 0);
        for (int iStep = 0; iStep < 10 && !points.empty(); ++iStep) {
            SCOPED_TRACE(std::to_string(dDensity) + " step " + std::to_string(iStep));
            std::vector<tPoint<tX>> vecErased;
            const tX x = static_cast<tX>(random() % 26);
            const tX y = static_cast<tX>(random() % 20);
            for (tX dx = 0; dx < 3; ++dx) {
                for (tX dy = 0; dy < 4; ++dy) vecErased.emplace_back(x + dx, y + dy);
            }
            for (const auto& point : vecErased) points.erase(point);
            candidates.collect(lines.getLines(), lines.erase(vecErased));
            const cLineCandidates<tX> fresh(points);
            ASSERT_EQ(TestFixture::flat(candidates.getCandidates()),
                      TestFixture::flat(fresh.getCandidates()));
            std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<tX>> mapHashes;
            const auto liCandidates = fresh.getCandidates();
            // The lines come in place of those held before.
            std::vector<tLine<tX>> vecCandidateLines(3);
            size_t i = 0;
            for (const auto& candidate : liCandidates) {
                const auto hash = candidates.getLinesHash(i);
                EXPECT_EQ(hash, fresh.getLinesHash(i));
                candidates.getLines(i, vecCandidateLines);
                const tCandidateArea<tX> got(
                    candidate.first,
                    std::list<tLine<tX>>(vecCandidateLines.begin(), vecCandidateLines.end()));
                EXPECT_EQ(TestFixture::flat(tCandidateList<tX>(1, got)),
                          TestFixture::flat(tCandidateList<tX>(1, candidate)));
                EXPECT_EQ(cLineCandidates<tX>::hashLines(vecCandidateLines), hash);
                const std::vector<tX> vecLines =
                    TestFixture::flat(tCandidateList<tX>(1, candidate)).front();
                const auto inserted = mapHashes.emplace(hash, vecLines);
                if (!inserted.second) {
                    EXPECT_EQ(inserted.first->second, vecLines);
                }
                ++i;
            }
        }
    }
}

// A wide area of one line per column has a candidate starting in every
// column, each reaching to the last: the candidates of 6000 columns ask for
// at most a few kilobytes per line in all, not memory growing with their
// summed lengths (18 million lines), and the first candidate holds them all.
TYPED_TEST(cLineCandidatesTest, WideAreaTakesMemoryLinearInItsLines) {
    using tX = TypeParam;
    constexpr tX columns = 6000;
    std::vector<tLine<tX>> vecLines;
    for (tX x = 0; x < columns; ++x) {
        const tX y = x % 7 == 0 ? 1 : 0;
        vecLines.emplace_back(tPoint<tX>(x, y), tPoint<tX>(x, y + 2));
    }
    cLineCandidates<tX> candidates;
    uiAllocatedBytes = 0;
    bCountAllocations = true;
    candidates.collect(vecLines, 0);
    for (size_t i = 0; i < candidates.getNumberOfCandidates(); ++i) candidates.getPoints(i);
    bCountAllocations = false;
    EXPECT_LT(uiAllocatedBytes, 2048 * vecLines.size());
    ASSERT_EQ(candidates.getNumberOfCandidates(), vecLines.size());
    EXPECT_EQ(candidates.getPoints(0), 3UL * columns);
    EXPECT_EQ(candidates.getPoints(columns - 1), 3UL);
    EXPECT_EQ(candidates.getCandidate(0).second.size(), vecLines.size());
    EXPECT_EQ(candidates.getCandidate(2).second.front().first.x, tX(2));
}

// Collecting the lines sizes the storage for them at once instead of
// growing it line by line (a few dozen blocks for 2400 lines, not a dozen
// per vector), and once a vector has held the lines of every candidate,
// getting them again asks for no memory.
TYPED_TEST(cLineCandidatesTest, CollectingAndGettingLinesAskForFewBlocks) {
    using tX = TypeParam;
    std::vector<tLine<tX>> vecLines;
    for (tX x = 0; x < 2000; ++x) {
        const tX y = x % 7 == 0 ? 1 : 0;
        vecLines.emplace_back(tPoint<tX>(x, y), tPoint<tX>(x, y + 2));
        if (x % 5 == 0) vecLines.emplace_back(tPoint<tX>(x, y + 4), tPoint<tX>(x, y + 5));
    }
    cLineCandidates<tX> candidates;
    uiAllocations = 0;
    bCountAllocations = true;
    candidates.collect(vecLines, 0);
    std::vector<unsigned long> vecCounts;
    candidates.appendPointCounts(vecCounts);
    bCountAllocations = false;
    EXPECT_LT(uiAllocations, 48U);
    std::vector<tLine<tX>> vecCandidateLines;
    for (size_t i = 0; i < candidates.getNumberOfCandidates(); ++i) {
        candidates.getLines(i, vecCandidateLines);
        candidates.getLinesHash(i);
    }
    uiAllocations = 0;
    bCountAllocations = true;
    for (size_t i = 0; i < candidates.getNumberOfCandidates(); ++i) {
        candidates.getLines(i, vecCandidateLines);
        candidates.getLinesHash(i);
    }
    bCountAllocations = false;
    EXPECT_EQ(uiAllocations, 0U);
    EXPECT_EQ(vecCandidateLines.size(), 1U);
}
