/*
 * Tests the body that stores facets, border lines and vertices, but not the elements of dimensions
 * in between. Small boxes are cut by inequations of the form constant <= sum of factor times
 * coordinate, and the counts, the vertices and the printed text are compared with values worked
 * out by hand. expectLinksBothWays checks after cuts that the pointers between the three sets
 * still agree. The last test runs random cuts on this body and on the full one side by side and
 * expects equal answers and equal vertices after each cut.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "algorithms/nDn/cHyperplaneBodyFull.h"
#include "algorithms/nDn/cHyperplaneBodySimple.h"
#include "hyperplaneBodyTestSupport.h"

using qel::algorithms::nDn::cHyperplaneBody;
using qel::algorithms::nDn::cHyperplaneBodyFull;
using qel::algorithms::nDn::cHyperplaneBodySimple;
using qelTest::inequation;
using qelTest::sortedVertices;
using qelTest::tPoints;
using tBody = cHyperplaneBodySimple<double>;

namespace {

// Each line's points and facets link back to it, each facet's lines too.
void expectLinksBothWays(const tBody& body) {
    // The sets hold non-const pointers, so a lookup with a pointer from a const body needs the
    // const_cast; nothing is changed through it. Searching the body's own sets as well finds links
    // to elements that a cut has already removed.
    for (const auto* pLine : body.setBorderLines) {
        for (const auto* pPoint : pLine->setPoints) {
            EXPECT_TRUE(pPoint->setLines.count(const_cast<tBody::tLine*>(pLine)));
            EXPECT_TRUE(body.setBorderPoints.count(const_cast<tBody::tPoint*>(pPoint)));
        }
        for (const auto* pFacet : pLine->setHyperplanes) {
            EXPECT_TRUE(pFacet->setLines.count(const_cast<tBody::tLine*>(pLine)));
            EXPECT_TRUE(body.setBorderHyperplanes.count(const_cast<tBody::tFacet*>(pFacet)));
        }
    }
    for (const auto* pFacet : body.setBorderHyperplanes) {
        // This must stop the helper when it fails, since the next line follows the pointer.
        ASSERT_NE(pFacet->pInequation, nullptr);
        EXPECT_EQ(pFacet->pInequation->pHyperplane, pFacet);
    }
}

}  // namespace

TEST(cHyperplaneBodySimpleTest, TheBoxHasFacetsLinesAndVertices) {
    const tBody square(2, 1);
    // In two coordinates a facet is itself an edge, so both sets have four entries. In the cube
    // below they differ: 6 facets and 12 edges.
    EXPECT_EQ(square.setBorderHyperplanes.size(), 4u);
    EXPECT_EQ(square.setBorderLines.size(), 4u);
    // The list is compared without sortedVertices, so the order in which getBorderPoints returns
    // the vertices is checked too.
    EXPECT_EQ(square.getBorderPoints(), (tPoints{{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}));
    expectLinksBothWays(square);
    const tBody cube(3, 1);
    EXPECT_EQ(cube.setBorderHyperplanes.size(), 6u);
    EXPECT_EQ(cube.setBorderLines.size(), 12u);
    EXPECT_EQ(cube.getNumberOfBorderPoints(), 8u);
    // A corner of a cube ends three edges, one along each coordinate.
    for (const auto* pPoint : cube.setBorderPoints) EXPECT_EQ(pPoint->setLines.size(), 3u);
    expectLinksBothWays(cube);
    const tBody box4(4, 2);
    // A box in n coordinates has n * 2^(n-1) edges and 2^n vertices; for n = 4 that is 4 * 8 = 32
    // and 16.
    EXPECT_EQ(box4.setBorderLines.size(), 32u);
    EXPECT_EQ(box4.getNumberOfBorderPoints(), 16u);
    const tBody line(1, 3);
    EXPECT_EQ(line.getBorderPoints(), (tPoints{{-3}, {3}}));
    EXPECT_EQ(tBody(2, 0).getNumberOfBorderPoints(), 0u);
    EXPECT_TRUE(tBody(0, 1).getBorderPoints().empty());
}

TEST(cHyperplaneBodySimpleTest, CutMakesTheNewEdgeAndRemovesTheLostFacet) {
    tBody square(2, 1);
    EXPECT_TRUE(square.addInequiation(inequation(0, {1, 0})));
    EXPECT_EQ(square.getBorderPoints(), (tPoints{{0, -1}, {0, 1}, {1, -1}, {1, 1}}));
    // One edge, facet and inequation at x_0 = -1 leave and one of each at x_0 = 0 arrive, so all
    // three counts stay at 4.
    EXPECT_EQ(square.setBorderLines.size(), 4u);
    EXPECT_EQ(square.setBorderHyperplanes.size(), 4u);
    EXPECT_EQ(square.liInequations.size(), 4u);
    EXPECT_FALSE(square.isPart({-0.5, 0}));
    expectLinksBothWays(square);
}

TEST(cHyperplaneBodySimpleTest, CutThroughTwoVerticesWithoutSharedLineGivesTheFacetAnEdge) {
    tBody square(2, 1);
    // The line x_0 + x_1 = 0 runs through (-1, 1) and (1, -1), so no edge is cut between its ends
    // and no new vertex arises. The new facet's edge has to be made from two old vertices that
    // shared no line before.
    EXPECT_TRUE(square.addInequiation(inequation(0, {1, 1})));
    EXPECT_EQ(square.getBorderPoints(), (tPoints{{-1, 1}, {1, -1}, {1, 1}}));
    // The rest is a triangle, yet 5 facets and 5 lines are expected: those on x_0 = -1 and x_1 =
    // -1 keep one vertex each and stay beside the new diagonal.
    EXPECT_EQ(square.setBorderHyperplanes.size(), 5u);
    EXPECT_EQ(square.setBorderLines.size(), 5u);
    expectLinksBothWays(square);
    // The diagonal facet keeps its edge, so a cut across it is still stored
    // and shrinks the body.
    EXPECT_TRUE(square.addInequiation(inequation(0.5, {1, 0})));
    // The cut meets the diagonal at (0.5, -0.5) and the top edge at (0.5, 1), while (-1, 1) is
    // lost.
    EXPECT_EQ(sortedVertices(square), (tPoints{{0.5, -0.5}, {0.5, 1}, {1, -1}, {1, 1}}));
    // This point satisfies the diagonal inequation, as 0 + 0.5 >= 0, and fails only x_0 >= 0.5.
    EXPECT_FALSE(square.isPart({0, 0.5}));
    EXPECT_TRUE(square.isPart({0.75, 0}));
    expectLinksBothWays(square);
}

TEST(cHyperplaneBodySimpleTest, OppositeInequationMakesTheFacetAnEquality) {
    tBody square(2, 1);
    // The box already has x_0 <= 1, so x_0 >= 1 leaves just that facet. The new inequation becomes
    // its second one instead of making another facet. The facet at x_0 = -1 goes, which leaves 3
    // facets but 4 inequations.
    EXPECT_TRUE(square.addInequiation(inequation(1, {1, 0})));
    EXPECT_EQ(square.getBorderPoints(), (tPoints{{1, -1}, {1, 1}}));
    EXPECT_EQ(square.setBorderHyperplanes.size(), 3u);
    bool bFound = false;
    for (const auto* pFacet : square.setBorderHyperplanes) {
        if (!pFacet->pSecondInequation) continue;
        bFound = true;
        // The constant tells the two records apart: the box stores x_0 <= 1 as -1 <= -x_0 with
        // constant -1, the new one has 1.
        EXPECT_EQ(pFacet->pSecondInequation->inequation.constant, 1.0);
        EXPECT_EQ(pFacet->pSecondInequation->pHyperplane, pFacet);
    }
    EXPECT_TRUE(bFound);
    EXPECT_EQ(square.liInequations.size(), 4u);
    std::unique_ptr<cHyperplaneBody<double>> copy(square.clone());
    EXPECT_EQ(copy->getBorderPoints(), square.getBorderPoints());
    // If the clone lost the second inequation, 0.9 would pass, because x_0 <= 1 alone allows it.
    EXPECT_FALSE(copy->isPart({0.9, 0}));
    EXPECT_TRUE(copy->isPart({1, 0}));
}

TEST(cHyperplaneBodySimpleTest, RefusedAndNeedlessInequationsChangeNothing) {
    tBody square(2, 1);
    std::ostringstream before;
    // The printed text covers inequations, facets, lines and points, so comparing it before and
    // after finds a change in any of them.
    square.print(before);
    EXPECT_TRUE(square.addInequiation(inequation(-2, {1, 1})));
    EXPECT_FALSE(square.addInequiation(inequation(3, {1, 1})));
    EXPECT_FALSE(square.addInequiation(inequation(1, {0, 0})));
    EXPECT_TRUE(square.addInequiation(inequation(0, {0, 0})));
    std::ostringstream after;
    square.print(after);
    EXPECT_EQ(before.str(), after.str());
    EXPECT_FALSE(square.isPart({1.5, 0}));
    // Points on the border belong to the body, here one on an edge and one at a corner.
    EXPECT_TRUE(square.isPart({1, 0.3}));
    EXPECT_TRUE(square.isPart({-1, -1}));
    EXPECT_FALSE(tBody(0, 1).addInequiation(inequation(0, {1})));
    EXPECT_FALSE(tBody(2, 0).addInequiation(inequation(0, {1})));
}

TEST(cHyperplaneBodySimpleTest, OneCoordinateCutsItsSegment) {
    tBody line(1, 4);
    EXPECT_TRUE(line.addInequiation(inequation(1, {1})));
    EXPECT_EQ(line.getBorderPoints(), (tPoints{{1}, {4}}));
    // Unlike the full body, which keeps 3 records after the same cut, this one drops the
    // inequation of the lost end.
    EXPECT_EQ(line.liInequations.size(), 2u);
    // The bound x_0 <= 4 repeats the one the segment already has; it is accepted without changing
    // the ends.
    EXPECT_TRUE(line.addInequiation(inequation(-4, {-1})));  // needless
    EXPECT_TRUE(line.addInequiation(inequation(-2, {-1})));
    EXPECT_EQ(line.getBorderPoints(), (tPoints{{1}, {2}}));
    EXPECT_EQ(line.getPointInBody(0), (std::vector<double>{1.5}));
}

TEST(cHyperplaneBodySimpleTest, PrintsInequationsFacetsLinesAndPoints) {
    const tBody line(1, 1);
    std::ostringstream out;
    line.print(out);
    // In one coordinate the facets have dimension 0, so the same two ends appear as hyperplanes,
    // as border lines and as points. The two inequations are the lower bound x_0 >= -1 and the
    // upper bound x_0 <= 1.
    EXPECT_EQ(out.str(),
              "\nInequiations:\n-1 <= 1*f_0\n-1 <= -1*f_0\n"
              "\nHyperplanes (dimensionality=0):\ny_0 = -1\n\ny_0 = 1\n\n"
              "\nBorder lines:\ny_0 = -1\n\ny_0 = 1\n\n"
              "\nPoints:\n( -1, )^T\n\n( 1, )^T\n\n");
}

// Random cuts of boxes in two to four coordinates: the simple body keeps the
// same vertices as the full one, and each vertex satisfies every cut.
TEST(cHyperplaneBodySimpleTest, AgreesWithTheFullBodyOnRandomCuts) {
    // The fixed seed repeats the same cuts on each run with one standard library; another library
    // may map the generator's numbers to different integers.
    std::mt19937 generator(12345);
    // All factors of a cut may come out as 0, so inequations that hold everywhere or nowhere are
    // covered as well.
    std::uniform_int_distribution<int> factor(-4, 4);
    // For a constant of 0 or less the origin satisfies the cut, which holds for 7 of the 9 values,
    // so most cuts leave a body to go on with.
    std::uniform_int_distribution<int> constant(-6, 2);
    for (unsigned int n = 2; n <= 4; ++n) {
        for (int round = 0; round < 12; ++round) {
            tBody simple(n, 4);
            cHyperplaneBodyFull<double> full(n, 4);
            std::vector<qel::algorithms::nLinearInequation::cInequation<double>> applied;
            for (int cut = 0; cut < 6; ++cut) {
                std::vector<double> factors(n);
                for (double& f : factors) f = factor(generator);
                const auto ineq = inequation(constant(generator), factors);
                const bool bSimple = simple.addInequiation(ineq);
                const bool bFull = full.addInequiation(ineq);
                // The test stops at the first difference, since later cuts would work on bodies
                // that are already unequal. The message gives the numbers needed to find that cut
                // again.
                ASSERT_EQ(bSimple, bFull) << "n " << n << " round " << round << " cut " << cut;
                // A refused cut leaves the body unchanged, so its vertices need not satisfy it and
                // it must not enter the list.
                if (bSimple) applied.push_back(ineq);
                ASSERT_EQ(sortedVertices(simple), sortedVertices(full))
                    << "n " << n << " round " << round << " cut " << cut;
            }
            for (const std::vector<double>& vertex : simple.getBorderPoints()) {
                for (const auto& ineq : applied) {
                    double sum = 0;
                    for (size_t i = 0; i < n; ++i) sum += ineq.vecFactors[i] * vertex[i];
                    // New vertices are computed in floating point and may miss a boundary by a
                    // rounding error, hence the margin of 1e-9.
                    EXPECT_GE(sum, ineq.constant - 1e-9);
                }
            }
            const std::vector<double> point = simple.getPointInBody(0);
            // An empty vector means that there is no point to check.
            if (!point.empty()) {
                for (const auto& ineq : applied) {
                    double sum = 0;
                    for (size_t i = 0; i < n; ++i) sum += ineq.vecFactors[i] * point[i];
                    EXPECT_GE(sum, ineq.constant - 1e-9);
                }
            }
            expectLinksBothWays(simple);
        }
    }
}
