/*
 * Exercises a convex body that starts as an axis-aligned box around the origin, given by a
 * coordinate count and a half-width, and is then cut by inequations read as constant <= sum of
 * factor times coordinate. The tests look at the result from several sides: the element lists
 * indexed by dimension, the list of inequations, and the vertices. Vertices are compared through
 * sortedVertices, so neither storage order nor tiny rounding matters. A cut returns whether the
 * body could accept it, and a refused cut must leave the body as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "algorithms/nDn/cHyperplaneBodyFull.h"
#include "hyperplaneBodyTestSupport.h"
#include "values/qelDatatyps.h"

using qel::algorithms::nDn::cHyperplaneBody;
using qel::algorithms::nDn::cHyperplaneBodyFull;
using qelTest::inequation;
using qelTest::sortedVertices;
using qelTest::tPoints;
using tBody = cHyperplaneBodyFull<double>;

TEST(cHyperplaneBodyFullTest, TheBoxHasItsWholeLattice) {
    const tBody cube(3, 1);
    ASSERT_EQ(cube.vecHyperplaneLists.size(), 3u);
    // The index is the dimension of the elements: 2 holds the cube's 6 facets, 1 its 12 edges and
    // 0 its 8 vertices.
    EXPECT_EQ(cube.vecHyperplaneLists[2].size(), 6u);
    EXPECT_EQ(cube.vecHyperplaneLists[1].size(), 12u);
    EXPECT_EQ(cube.vecHyperplaneLists[0].size(), 8u);
    EXPECT_EQ(cube.getNumberOfBorderPoints(), 8u);
    EXPECT_EQ(cube.liInequations.size(), 6u);
    // An edge of a cube lies in two facets and ends in two vertices, so the links upward and
    // downward both count two.
    for (const auto* pEdge : cube.vecHyperplaneLists[1]) {
        EXPECT_EQ(pEdge->setContaining.size(), 2u);
        EXPECT_EQ(pEdge->setContained.size(), 2u);
    }
    for (const auto* pFacet : cube.vecHyperplaneLists[2]) {
        // Facet and inequation must point at each other, because a cut that removes one has to
        // find the other.
        EXPECT_EQ(pFacet->pInequation->pHyperplane, pFacet);
    }
    const tBody square(2, 2);
    EXPECT_EQ(sortedVertices(square), (tPoints{{-2, -2}, {-2, 2}, {2, -2}, {2, 2}}));
    EXPECT_EQ(tBody(4, 1).getNumberOfBorderPoints(), 16u);
}

TEST(cHyperplaneBodyFullTest, CutsTheSquareAndTheCube) {
    tBody square(2, 1);
    EXPECT_TRUE(square.addInequiation(inequation(0, {1, 0})));
    EXPECT_EQ(sortedVertices(square), (tPoints{{0, -1}, {0, 1}, {1, -1}, {1, 1}}));
    // The edge on x_0 = -1 loses both ends and goes, while the cut adds one on x_0 = 0, so the
    // count stays 4.
    EXPECT_EQ(square.vecHyperplaneLists[1].size(), 4u);
    EXPECT_EQ(square.liInequations.size(), 4u);  // x_0 >= -1 is gone with its facet
    EXPECT_TRUE(square.isPart({0.5, 0}));
    EXPECT_FALSE(square.isPart({-0.5, 0}));

    // The corner x_0 + x_1 + x_2 >= 2 of the cube: a triangle at (1, 1, 0),
    // (1, 0, 1), (0, 1, 1) and the vertex (1, 1, 1).
    tBody cube(3, 1);
    // At (1, 1, 1) the sum is 3, at the next best corners such as (1, 1, -1) it is 1. One corner
    // therefore survives, and the three edges leaving it are cut where the sum is 2. The rest is a
    // tetrahedron with 4 facets and 6 edges.
    EXPECT_TRUE(cube.addInequiation(inequation(2, {1, 1, 1})));
    EXPECT_EQ(sortedVertices(cube), (tPoints{{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}));
    EXPECT_EQ(cube.vecHyperplaneLists[2].size(), 4u);
    EXPECT_EQ(cube.vecHyperplaneLists[1].size(), 6u);
}

TEST(cHyperplaneBodyFullTest, RefusedAndNeedlessInequationsChangeNothing) {
    tBody square(2, 1);
    // The largest value of x_0 + x_1 on the square is 2, at (1, 1), and the smallest is -2, so a
    // constant of 3 is refused and one of -2 is already met.
    EXPECT_FALSE(square.addInequiation(inequation(3, {1, 1})));  // no vertex satisfies it
    EXPECT_TRUE(square.addInequiation(inequation(-2, {1, 1})));  // every vertex does
    EXPECT_TRUE(square.addInequiation(inequation(-1, {1, 0})));  // on the boundary
    // With zero factors the constant alone decides: 1 <= 0 is false, while -1 <= 0 in the next
    // call is true.
    EXPECT_FALSE(square.addInequiation(inequation(1, {0, 0})));  // false everywhere
    EXPECT_TRUE(square.addInequiation(inequation(-1, {})));      // true everywhere
    EXPECT_EQ(square.liInequations.size(), 4u);
    EXPECT_EQ(square.getNumberOfBorderPoints(), 4u);

    // A half-width of 0 gives a body without vertices. It refuses cuts and answers point queries
    // with an empty vector.
    tBody empty(2, 0);
    EXPECT_EQ(empty.getNumberOfBorderPoints(), 0u);
    EXPECT_FALSE(empty.addInequiation(inequation(0, {1, 0})));
    EXPECT_TRUE(empty.getPointInBody(0).empty());
    tBody none(0, 5);
    EXPECT_FALSE(none.addInequiation(inequation(0, {1})));
    EXPECT_TRUE(none.getBorderPoints().empty());
}

TEST(cHyperplaneBodyFullTest, OneCoordinateKeepsTheInequationOfALostPoint) {
    tBody line(1, 4);
    EXPECT_EQ(sortedVertices(line), (tPoints{{-4}, {4}}));
    EXPECT_TRUE(line.addInequiation(inequation(1, {1})));
    EXPECT_EQ(sortedVertices(line), (tPoints{{1}, {4}}));
    // Both inequations of the segment and the new one are stored: the record of the lost end stays
    // in the list with a null pHyperplane. Code that walks liInequations must therefore check that
    // pointer.
    ASSERT_EQ(line.liInequations.size(), 3u);
    EXPECT_EQ(line.liInequations.front()->pHyperplane, nullptr);
    // A second cut checks its new points against that record without a facet.
    EXPECT_TRUE(line.addInequiation(inequation(-3, {-1})));
    EXPECT_EQ(sortedVertices(line), (tPoints{{1}, {3}}));
    // The origin is outside [1, 3], so the point comes from the two ends: (1 + 3) / 2 = 2.
    EXPECT_EQ(line.getPointInBody(0), (std::vector<double>{2}));
    std::unique_ptr<cHyperplaneBody<double>> copy(line.clone());
    EXPECT_EQ(sortedVertices(*copy), (tPoints{{1}, {3}}));
}

TEST(cHyperplaneBodyFullTest, CopiesAreIndependentAndCutAlike) {
    tBody cube(3, 2);
    cube.addInequiation(inequation(1, {1, 0, 0}));
    std::unique_ptr<cHyperplaneBody<double>> copy(cube.clone());
    EXPECT_EQ(sortedVertices(*copy), sortedVertices(cube));
    // The same cut goes to the copy and to the source, which shows that the copy has the links a
    // cut needs and not just equal vertices.
    EXPECT_TRUE(copy->addInequiation(inequation(1, {0, 1, 0})));
    EXPECT_TRUE(cube.addInequiation(inequation(1, {0, 1, 0})));
    EXPECT_EQ(sortedVertices(*copy), sortedVertices(cube));
    // Both bodies now have x_0 >= 1 and x_1 >= 1, so x_2 >= x_0 + x_1 holds in the copy just at
    // (1, 1, 2). The source must not follow.
    EXPECT_TRUE(copy->addInequiation(inequation(0, {-1, -1, 1})));
    EXPECT_NE(sortedVertices(*copy), sortedVertices(cube));
    std::ostringstream original;
    std::ostringstream copied;
    cube.print(original);
    tBody(cube).print(copied);
    EXPECT_EQ(original.str(), copied.str());
}

TEST(cHyperplaneBodyFullTest, PointInBodyIsTheOriginOrNearestVertices) {
    tBody box(2, 1);
    EXPECT_EQ(box.getPointInBody(0), (std::vector<double>{0, 0}));
    // The square [1, 3] x [-1, 1] (cut from [-3, 3]^2): pushed onto x_1 = 0,
    // the segment from (1, 0) to (3, 0); both ends count.
    tBody body(2, 3);
    body.addInequiation(inequation(1, {1, 0}));
    body.addInequiation(inequation(-1, {0, 1}));
    body.addInequiation(inequation(-1, {0, -1}));
    EXPECT_EQ(body.getPointInBody(0), (std::vector<double>{2, 0}));
    // Far vertices do not count: [1, 100] along x_0.
    tBody far(1, 100);
    // Averaging both ends would give 50.5; the expected 1 shows that the end at 100 is left out.
    far.addInequiation(inequation(1, {1}));
    EXPECT_EQ(far.getPointInBody(0), (std::vector<double>{1}));
}

TEST(cHyperplaneBodyFullTest, RoundsMantissasOnlyInsideTheBody) {
    // The segment [1/3, 1/3 + 1e-3] on one axis.
    tBody body(1, 10);
    body.addInequiation(inequation(1.0 / 3, {1}));
    body.addInequiation(inequation(-(1.0 / 3 + 1e-3), {-1}));
    // An argument of 0 asks for the point without mantissa rounding, which gives the reference for
    // the rounded one.
    const std::vector<double> exact = body.getPointInBody(0);
    ASSERT_EQ(exact.size(), 1u);
    const std::vector<double> rounded = body.getPointInBody(8);
    ASSERT_EQ(rounded.size(), 1u);
    // Rounding may move the point, so membership is checked again on a segment that is only 1e-3
    // wide.
    EXPECT_TRUE(body.isPart(rounded));
    long long mantissa = 0;
    int bits = 0;
    qel::decomposeDoubleQel(rounded[0], &mantissa, nullptr, &bits, nullptr);
    qel::decomposeDoubleQel(exact[0], &mantissa, nullptr, &bits, nullptr);
    // The calls share the variable bits, so the count for the exact point is saved before the
    // rounded point is decomposed again.
    int exactBits = bits;
    qel::decomposeDoubleQel(rounded[0], &mantissa, nullptr, &bits, nullptr);
    EXPECT_LT(bits, exactBits);
    EXPECT_GT(bits, 8);  // a width of 1e-3 needs more than 8 bits near 1/3
}
