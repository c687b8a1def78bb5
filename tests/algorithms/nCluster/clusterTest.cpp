// Clustering of counted vectors: the two cluster functions' values, the
// choice of partners, the chains of partners, and that every result maps
// to a representative that maps to itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "algorithms/nCluster/cClusterFunArea.h"
#include "algorithms/nCluster/cClusterFunExp.h"
#include "algorithms/nCluster/cluster.h"

namespace {

using namespace qel::algorithms::nCluster;
using tColor = std::vector<std::uint32_t>;
using tCounts = std::map<tColor, std::uint32_t>;
using tMapping = std::map<tColor, tColor>;
using tCounted = iClusterFunction<tColor>::tCounted;

// A distance that is the same for every pair.
class ConstantDistance : public iDistFunction<tColor> {
public:
    explicit ConstantDistance(double dInDistance) : dDistance(dInDistance) {}
    double operator()(const tColor&, const tColor&) const override { return dDistance; }

private:
    double dDistance;
};

// A cluster function given as a table of (representative, represented)
// first entries; pairs not in the table give -1.
class TableFunction : public iClusterFunction<tColor> {
public:
    explicit TableFunction(std::map<std::pair<std::uint32_t, std::uint32_t>, double> mapInValues)
        : mapValues(std::move(mapInValues)) {}
    // Only the first entry of each vector is looked up, so vectors need at least one entry, and
    // the counts play no part. Since -1, like 0, lets no vector represent another, a table need
    // list only the allowed pairs.
    double operator()(const tCounted& a, const tCounted& b) const override {
        auto itValue = mapValues.find({a.first[0], b.first[0]});
        return itValue == mapValues.end() ? -1.0 : itValue->second;
    }

private:
    std::map<std::pair<std::uint32_t, std::uint32_t>, double> mapValues;
};

// One call of the area function: a is the would-be representative, b the vector it would stand
// for.
struct AreaCase {
    std::uint32_t uiMaxDistance;
    tCounted a;
    tCounted b;
    double dValue;
};

// Within the maximal distance d, the expected value is the sum of b's entries modulo d / 2, plus
// the count factor times the number of common entries times half of d, unrounded. In the first
// case the remainders are 0 and (100 - 5 + 1) * 3 * 10 * 0.5 = 1440.
TEST(clusterTest, AreaFunctionWeighsDistanceRemaindersAndCounts) {
    // The count factor, a's count - b's count + 1, is unsigned with 32 bits: 5 - 100 + 1 = -94
    // becomes 2^32 - 94.
    const double dWrapped = 4294967296.0 - 94.0;
    const std::vector<AreaCase> vecCases{
        {10, {{2, 2, 2}, 100}, {{0, 0, 0}, 5}, 1440.0},
        // b more frequent than a by more than one: the count factor wraps.
        {10, {{2, 2, 2}, 5}, {{0, 0, 0}, 100}, dWrapped * 15.0},
        // b just one more frequent: only the remainders count.
        {10, {{2, 2, 2}, 5}, {{3, 4, 0}, 6}, 3.0 + 4.0 + 0.0},
        // Remainders of b's entries by d / 2.
        {7, {{4, 4}, 1}, {{5, 4}, 1}, 2.0 + 1.0 + 1.0 * 2 * 7 * 0.5},
        // Up to a maximal distance of 2 the divisor is 1.
        {2, {{0}, 3}, {{2}, 1}, 3.0 * 1 * 2 * 0.5},
        // Exactly at the maximal distance still counts; one beyond does not.
        {6, {{0, 0, 0}, 1}, {{2, 2, 2}, 1}, 2.0 * 3 + 1.0 * 3 * 6 * 0.5},
        {5, {{0, 0, 0}, 1}, {{2, 2, 2}, 1}, -1.0},
        // Only the entries both vectors have.
        {4, {{1}, 1}, {{3, 200, 200}, 1}, 1.0 + 1.0 * 1 * 4 * 0.5},
    };
    for (const AreaCase& testCase : vecCases) {
        const cClusterFunArea<std::uint32_t> function(testCase.uiMaxDistance);
        EXPECT_DOUBLE_EQ(function(testCase.a, testCase.b), testCase.dValue)
            << "d " << testCase.uiMaxDistance << ", b[0] " << testCase.b.first[0];
    }
}

TEST(clusterTest, AreaDistanceTakesEachDifferenceAsSigned32Bits) {
    using tArea = cClusterFunArea<std::uint32_t>;
    EXPECT_EQ(tArea::distance({10, 20, 30}, {13, 18, 30}), 5u);
    // 18 and 30 have no counterpart in the shorter vector and add nothing.
    EXPECT_EQ(tArea::distance({10}, {13, 18, 30}), 3u);
    EXPECT_EQ(tArea::distance({}, {}), 0u);
    // 0 - 4294967295 wraps to 1, so the two ends of the unsigned range are neighbours.
    EXPECT_EQ(tArea::distance({0}, {4294967295u}), 1u);
    // The difference is the lowest signed value, whose magnitude fits only an unsigned 32-bit
    // result.
    EXPECT_EQ(tArea::distance({0}, {2147483648u}), 2147483648u);
}

TEST(clusterTest, ExponentialFunctionNeedsACountAboveBaseToTheDistance) {
    const ConstantDistance distance(3.0);
    const cClusterFunExp<tColor> function(&distance, 2.0);
    // At distance 3 and base 2, a count of 2 sets the limit 2 * 2^3 = 16: 17 lies above it, while
    // 16 lies on it and gives 0.
    EXPECT_DOUBLE_EQ(function({{1}, 17}, {{2}, 2}), 1.0);
    EXPECT_DOUBLE_EQ(function({{1}, 16}, {{2}, 2}), 0.0);

    // {3} passes the limit of 16 for {2}, but representing {1} would take a count above 16 * 8 =
    // 128, so {1} stays alone.
    const tMapping mapping = cluster(tCounts{{{1}, 16}, {{2}, 2}, {{3}, 17}}, function);
    EXPECT_EQ(mapping, (tMapping{{{1}, {1}}, {{2}, {3}}, {{3}, {3}}}));
}

TEST(clusterTest, SmallInputsMapToThemselves) {
    const cClusterFunArea<std::uint32_t> function(10);
    EXPECT_TRUE(cluster(tCounts{}, function).empty());
    EXPECT_EQ(cluster(tCounts{{{7, 7, 7}, 3}}, function), (tMapping{{{7, 7, 7}, {7, 7, 7}}}));
    // Farther apart than the maximal distance: no merge.
    EXPECT_EQ(cluster(tCounts{{{0, 0, 0}, 5}, {{20, 0, 0}, 100}}, function),
              (tMapping{{{0, 0, 0}, {0, 0, 0}}, {{20, 0, 0}, {20, 0, 0}}}));
}

// The later vector is the representative asked about. With the counts 100 and 5 its factor 5 - 100
// + 1 wraps to a huge positive number instead of going negative, so even the rarer {2, 2, 2}
// represents the other.
TEST(clusterTest, CloseColoursMapToTheLaterOneWhateverTheirCounts) {
    const cClusterFunArea<std::uint32_t> function(10);
    const tMapping expected{{{0, 0, 0}, {2, 2, 2}}, {{2, 2, 2}, {2, 2, 2}}};
    EXPECT_EQ(cluster(tCounts{{{0, 0, 0}, 5}, {{2, 2, 2}, 100}}, function), expected);
    EXPECT_EQ(cluster(tCounts{{{0, 0, 0}, 100}, {{2, 2, 2}, 5}}, function), expected);
}

struct ChainCase {
    const char* szName;
    std::map<std::pair<std::uint32_t, std::uint32_t>, double> mapValues;
    tMapping expected;
};

// A vector prefers the later one with the highest positive value, but follows that partner's own
// partner only if this one may represent it too. In the second case {1} prefers {2} at 1.0 to {3}
// at 0.5, yet ends at {3}, where {2} goes. In the first, (3, 1) is missing, so {1} stays with {2},
// which must then represent itself although (3, 2) is positive.
TEST(clusterTest, PartnersAndChainsOfPartners) {
    const tCounts counts{{{1}, 1}, {{2}, 1}, {{3}, 1}};
    const std::vector<ChainCase> vecCases{
        {"C may not represent A: B stands for itself",
         {{{2, 1}, 1.0}, {{3, 2}, 1.0}},
         {{{1}, {2}}, {{2}, {2}}, {{3}, {3}}}},
        {"C may represent A: A follows the chain to C",
         {{{2, 1}, 1.0}, {{3, 1}, 0.5}, {{3, 2}, 1.0}},
         {{{1}, {3}}, {{2}, {3}}, {{3}, {3}}}},
        {"the better value wins",
         {{{2, 1}, 1.0}, {{3, 1}, 2.0}},
         {{{1}, {3}}, {{2}, {2}}, {{3}, {3}}}},
        {"among equal values the first found stays",
         {{{2, 1}, 1.0}, {{3, 1}, 1.0}},
         {{{1}, {2}}, {{2}, {2}}, {{3}, {3}}}},
        {"only a later vector can represent",
         {{{1, 2}, 5.0}, {{1, 3}, 5.0}, {{2, 3}, 0.0}},
         {{{1}, {1}}, {{2}, {2}}, {{3}, {3}}}},
    };
    for (const ChainCase& testCase : vecCases) {
        EXPECT_EQ(cluster(counts, TableFunction(testCase.mapValues)), testCase.expected)
            << testCase.szName;
    }
}

TEST(clusterTest, EveryVectorMapsToARepresentativeThatMayRepresentIt) {
    // The seed is fixed, but the standard leaves the distributions' algorithm open, so the vectors
    // may differ between libraries; only properties that hold for any input are checked.
    std::mt19937 generator(12);
    std::uniform_int_distribution<std::uint32_t> entry(0, 40);
    std::uniform_int_distribution<std::uint32_t> count(1, 500);
    for (std::uint32_t uiMaxDistance : {0u, 3u, 12u, 40u}) {
        tCounts counts;
        for (int i = 0; i < 300; ++i) {
            // A vector drawn twice overwrites its count, so there may be fewer than 300.
            counts[{entry(generator), entry(generator), entry(generator)}] = count(generator);
        }
        const cClusterFunArea<std::uint32_t> function(uiMaxDistance);
        const tMapping mapping = cluster(counts, function);
        ASSERT_EQ(mapping.size(), counts.size());
        std::size_t uiMerged = 0;
        for (const auto& [color, representative] : mapping) {
            ASSERT_EQ(counts.count(representative), 1u);
            EXPECT_EQ(mapping.at(representative), representative);
            if (representative == color) continue;
            ++uiMerged;
            EXPECT_LT(color, representative);
            EXPECT_GT(
                function({representative, counts.at(representative)}, {color, counts.at(color)}),
                0.0);
        }
        // At 0 distinct vectors cannot merge, and at 3 a merge depends on the draw.
        if (uiMaxDistance >= 12) {
            EXPECT_GT(uiMerged, 0u);
        }
    }
}

}  // namespace
