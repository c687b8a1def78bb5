/*
 * Tests affine subspaces given by a base point and a list of directions, together with the two
 * special kinds "all space" and "no hyperplane". The tests build them from inequations or by hand,
 * bring them into form one, compare them and intersect them. Form one is what makes comparison
 * possible, since one plane has many bases and direction lists. Most intersections go through
 * expectIntersection, which requires a result in form one that equals the expected subspace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "algorithms/nDn/cHyperplane.h"

using qel::algorithms::nDn::cHyperplane;
using qel::algorithms::nLinearInequation::cInequation;
using tHyperplane = cHyperplane<double>;
using tVector = std::vector<double>;
using tVectors = std::vector<tVector>;

namespace {

cInequation<double> inequation(double constant, tVector factors) {
    cInequation<double> result;
    result.constant = constant;
    result.vecFactors = factors;
    return result;
}

// The base comes first: setting it makes the default object a proper hyperplane, so an empty
// direction list yields a single point. The directions are taken as given and may be dependent.
tHyperplane hyperplane(const tVector& base, const tVectors& directions) {
    tHyperplane result;
    result.setBase(base);
    result.addDirections(directions);
    return result;
}

// The intersection, compared with the expected one by equal.
void expectIntersection(const tHyperplane& a, const tHyperplane& b, const tHyperplane& expected) {
    // The result is a new object that the caller must delete, hence the unique_ptr; null stands
    // for an empty intersection.
    std::unique_ptr<tHyperplane> result(a.evalueIntersection(b));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->bFormOne);
    EXPECT_TRUE(result->equal(expected));
    EXPECT_EQ(result->getNumberOfDirections(), expected.getNumberOfDirections());
}

// The index i must be less than n, because the write below is not checked.
tVector unit(size_t i, size_t n) {
    tVector v(n, 0);
    v[i] = 1;
    return v;
}

}  // namespace

TEST(cHyperplaneTest, BuildsTheBoundaryOfAnInequation) {
    // The boundary is x_0 + x_1 = 2. Its base is the point nearest to the origin, 2 / (1 + 1) *
    // (1, 1) = (1, 1), and its one direction (1, -1) is perpendicular to the factors.
    tHyperplane h(inequation(2, {1, 1}), 2);
    EXPECT_EQ(h.iHyperplaneKind, tHyperplane::PROPER);
    EXPECT_TRUE(h.bFormOne);
    EXPECT_TRUE(h.bDirectionsIndependent);
    EXPECT_EQ(h.vecDirections, (tVectors{{1, -1}}));
    EXPECT_EQ(h.vecBase, (tVector{1, 1}));

    // The missing second factor counts as 0, so the boundary is x_0 = 0 and runs along x_1.
    EXPECT_TRUE(h.createHyperplaneFromInequiation(inequation(0, {1}), 2));
    EXPECT_EQ(h.vecDirections, (tVectors{{0, 1}}));
    EXPECT_EQ(h.vecBase, (tVector{0, 0}));
    // Factors beyond the coordinates are ignored.
    EXPECT_TRUE(h.createHyperplaneFromInequiation(inequation(3, {0, 3, 7}), 2));
    // From 3 * x_1 = 3 follows x_1 = 1; the factor 7 has no coordinate to act on.
    EXPECT_EQ(h.vecBase, (tVector{0, 1}));
    // A form-one description: converting changes nothing.
    tHyperplane copy(inequation(6, {1, 2, 3}), 3);
    tHyperplane converted(copy);
    // Clearing the flag keeps the description from counting as converted already, so the
    // conversion has to reproduce it.
    converted.bFormOne = false;
    converted.convertToFormOne();
    EXPECT_TRUE(converted.equal(copy));
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(converted.vecBase[i], copy.vecBase[i], 1e-12);

    // With no usable factor the inequation reads constant <= 0. It holds everywhere for 0 and -1,
    // and also for 1e-301, which counts as zero; for 1 it holds nowhere.
    struct {
        double constant;
        int kind;
    } zeroCases[] = {{0, tHyperplane::ALL_SPACE},
                     {-1, tHyperplane::ALL_SPACE},
                     {1e-301, tHyperplane::ALL_SPACE},
                     {1, tHyperplane::NO_HYPERPLANE}};
    for (const auto& c : zeroCases) {
        // The factor of a third coordinate does not exist in two.
        EXPECT_FALSE(h.createHyperplaneFromInequiation(inequation(c.constant, {0, 0, 5}), 2));
        EXPECT_EQ(h.iHyperplaneKind, c.kind) << c.constant;
        // The object h still had a direction and a base from the calls above, so this also shows
        // that a failed build clears them.
        EXPECT_EQ(h.getNumberOfDirections(), 0u);
        EXPECT_TRUE(h.getBase().empty());
    }
}

TEST(cHyperplaneTest, AddsDirectionsAndBasesWithPadding) {
    tHyperplane h;
    // A null direction is refused, yet the call still turns the default object into a proper
    // hyperplane.
    EXPECT_FALSE(h.addDirection({0, 0}));
    EXPECT_EQ(h.iHyperplaneKind, tHyperplane::PROPER);
    // The return value counts the directions accepted. The refused one has three coordinates and
    // does not widen the others, which keep two.
    EXPECT_EQ(h.addDirections({{1, 0}, {0, 0, 0}}), 1u);
    EXPECT_EQ(h.vecDirections, (tVectors{{1, 0}}));
    EXPECT_EQ(h.vecBase, (tVector{0, 0}));
    // An accepted direction with more coordinates pads the earlier direction and the base with
    // zeros.
    EXPECT_TRUE(h.addDirection({0, 0, 2}));
    EXPECT_EQ(h.vecDirections, (tVectors{{1, 0, 0}, {0, 0, 2}}));
    h.setBase({5});
    EXPECT_EQ(h.vecBase, (tVector{5, 0, 0}));
    // A longer base widens the directions in the same way, whereas the shorter one above was
    // itself padded.
    h.setBase({1, 2, 3, 4});
    EXPECT_EQ(h.vecDirections, (tVectors{{1, 0, 0, 0}, {0, 0, 2, 0}}));
    EXPECT_EQ(h.setNumberOfDimensions(2), 2u);
    // Cutting back to two coordinates turns (0, 0, 2, 0) into (0, 0). It stays in the list, so
    // null directions can exist after this call.
    EXPECT_EQ(h.vecDirections, (tVectors{{1, 0}, {0, 0}}));
    EXPECT_EQ(h.addDirections({}), 0u);
}

TEST(cHyperplaneTest, DropsDependentDirectionsAndComparesInFormOne) {
    tHyperplane h = hyperplane({1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {1, 0, 0}, {3, 1, 0}});
    // The first independent directions are kept unchanged: (2, 2, 0) is twice (1, 1, 0), and (3,
    // 1, 0) is (1, 1, 0) + 2 * (1, 0, 0).
    h.makeDirectionsIndependent();
    EXPECT_EQ(h.vecDirections, (tVectors{{1, 1, 0}, {1, 0, 0}}));
    h.convertToFormOne();
    // Both directions span the x_0-x_1 plane, so form one has the two unit vectors, and the base
    // (1, 1, 1) loses its parts along them.
    EXPECT_EQ(h.vecDirections, (tVectors{{1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(h.vecBase, (tVector{0, 0, 1}));
    // The same plane, described otherwise.
    const tHyperplane same = hyperplane({7, -3, 1}, {{2, 5, 0}, {-1, 1, 0}});
    EXPECT_TRUE(same.equal(h));
    EXPECT_TRUE(h.equal(same));
    EXPECT_FALSE(same.bFormOne);  // compared through a converted copy
    // The first case is the parallel plane x_2 = 1.5, the second a single line within the plane
    // x_2 = 1.
    EXPECT_FALSE(h.equal(hyperplane({7, -3, 1.5}, {{2, 5, 0}, {-1, 1, 0}})));
    EXPECT_FALSE(h.equal(hyperplane({0, 0, 1}, {{1, 0, 0}})));
    tHyperplane all(inequation(0, {}), 3);
    // All space equals all space even when one was built for 3 coordinates and the other for 2.
    EXPECT_TRUE(all.equal(tHyperplane(inequation(-1, {0}), 2)));
    EXPECT_FALSE(all.equal(tHyperplane()));
}

TEST(cHyperplaneTest, IntersectsSpecialKindsAndPoints) {
    const tHyperplane all(inequation(0, {}), 2);
    const tHyperplane none;
    const tHyperplane line(inequation(1, {1, 0}), 2);
    // An intersection with no hyperplane is empty from either side, while all space hands back a
    // copy of the other operand.
    EXPECT_EQ(none.evalueIntersection(line), nullptr);
    EXPECT_EQ(line.evalueIntersection(none), nullptr);
    std::unique_ptr<tHyperplane> copy(all.evalueIntersection(line));
    EXPECT_TRUE(copy && copy->equal(line));
    copy.reset(line.evalueIntersection(all));
    EXPECT_TRUE(copy && copy->equal(line));

    const tHyperplane point = hyperplane({1, 2}, {});
    copy.reset(point.evalueIntersection(hyperplane({1, 2}, {})));
    EXPECT_TRUE(copy && copy->equal(point));
    // Two points must agree exactly: 2 + 1e-15 is stored as a double slightly above 2, and that is
    // enough for an empty result.
    EXPECT_EQ(point.evalueIntersection(hyperplane({1, 2 + 1e-15}, {})), nullptr);
}

TEST(cHyperplaneTest, IntersectsLinesAndPlanes) {
    // x_2 = 0 and x_0 = 0: the line along x_1 through the origin.
    const tHyperplane z(inequation(0, {0, 0, 1}), 3);
    const tHyperplane x(inequation(0, {1, 0, 0}), 3);
    expectIntersection(z, x, hyperplane({0, 0, 0}, {{0, 1, 0}}));
    // Parallel distinct lines meet nowhere; a line inside a plane is itself.
    const tHyperplane line = hyperplane({0, 0, 0}, {{1, 1, 0}});
    // The directions (1, 1, 0) and (2, 2, 0) are parallel and the lines lie at x_2 = 0 and x_2 =
    // 1.
    EXPECT_EQ(line.evalueIntersection(hyperplane({0, 0, 1}, {{2, 2, 0}})), nullptr);
    // Both orders are tested because the operand with fewer directions can stand on either side.
    expectIntersection(line, z, line);
    expectIntersection(z, line, line);
    // A line through a plane meets it in one point.
    expectIntersection(hyperplane({1, 1, -1}, {{0, 0, 1}}), z, hyperplane({1, 1, 0}, {}));
    // Two lines in a plane cross in a point.
    expectIntersection(hyperplane({0, 0}, {{1, 1}}), hyperplane({0, 2}, {{1, -1}}),
                       hyperplane({1, 1}, {}));
}

TEST(cHyperplaneTest, IntersectionDoesNotDependOnTheOrderOfDirections) {
    // In 5 coordinates, span(e0, e1, e2) through (0, 0, 0, 7, 8) and
    // span(e3, e0, e4) through (0, 5, 6, 0, 0) meet in the line along e0
    // through (0, 5, 6, 7, 8).
    const tHyperplane expected = hyperplane({0, 5, 6, 7, 8}, {unit(0, 5)});
    // std::next_permutation visits all orders only when it starts from a sorted list. When it
    // returns false it has sorted the list again, so the inner loop starts afresh for each order
    // of the first. That gives 6 * 6 = 36 pairs, each intersected both ways.
    std::vector<size_t> first = {0, 1, 2};
    std::vector<size_t> second = {0, 3, 4};
    do {
        do {
            tVectors a;
            for (size_t i : first) a.push_back(unit(i, 5));
            tVectors b;
            for (size_t i : second) b.push_back(unit(i, 5));
            // The first subspace fixes x_3 = 7 and x_4 = 8, the second x_1 = 5 and x_2 = 6; x_0 is
            // free in both.
            const tHyperplane pa = hyperplane({0, 0, 0, 7, 8}, a);
            const tHyperplane pb = hyperplane({0, 5, 6, 0, 0}, b);
            expectIntersection(pa, pb, expected);
            expectIntersection(pb, pa, expected);
        } while (std::next_permutation(second.begin(), second.end()));
    } while (std::next_permutation(first.begin(), first.end()));
    // Planes through different bases in four coordinates that meet in one
    // point: (a, a + b, b, 0) = (c, 0, c, d + 3) only at the origin.
    expectIntersection(hyperplane({0, 0, 0, 0}, {{1, 1, 0, 0}, {0, 1, 1, 0}}),
                       hyperplane({0, 0, 0, 3}, {{1, 0, 1, 0}, {0, 0, 0, 1}}),
                       hyperplane({0, 0, 0, 0}, {}));
    // Two planes through the origin whose directions share no vector meet in
    // the line along (1, 0, -1) = (1, 1, 0) - (0, 1, 1) = (1, 0, 1) - 2 (0, 0, 1).
    expectIntersection(hyperplane({0, 0, 0}, {{1, 1, 0}, {0, 1, 1}}),
                       hyperplane({0, 0, 0}, {{0, 0, 1}, {1, 0, 1}}),
                       hyperplane({0, 0, 0}, {{1, 0, -1}}));
}

TEST(cHyperplaneTest, PrintsOneLinePerCoordinate) {
    std::ostringstream out;
    hyperplane({1, 2}, {{3, 4}}).print(out);
    EXPECT_EQ(out.str(), "y_0 = 1 + 3 * x_0\ny_1 = 2 + 4 * x_0\n");
    std::ostringstream special;
    tHyperplane().print(special);
    tHyperplane(inequation(0, {}), 2).print(special);
    tHyperplane empty;
    // An empty base makes the object proper but without coordinates, so it prints "0 dimensions"
    // and not "no hyperplane".
    empty.setBase({});
    empty.print(special);
    EXPECT_EQ(special.str(), "no hyperplane\nall space\n0 dimensions\n");
}
