/*
 * Checks that turning a piecewise polynomial into an expression tree gives the expected node
 * structure and the same values as evaluating the spline directly. The tests build a spline by
 * hand, convert it with toQelUnderFunction, and compare the result either with a hand-built tree
 * or with evalue and evalueTree at chosen positions. Generated and expected trees within a test
 * refer to one shared variable, which has to be set before a tree is evaluated. The later tests
 * leave trees aside and cover the fit through points, printing, comparison and the error measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "algorithms/nD1/cPolynom.h"
#include "algorithms/nD1/cSpline.h"
#include "kinds/cConditionLower.h"
#include "kinds/cFunctionAdd.h"
#include "kinds/cFunctionIf.h"
#include "kinds/cFunctionMult.h"
#include "kinds/cFunctionValue.h"
#include "kinds/cFunctionVariable.h"
#include "polynomTestSupport.h"
#include "values/cQelVariable.h"

using qel::cUnderFunction;
using qel::algorithms::nD1::cPolynom;
using qel::algorithms::nD1::cSpline;

using qelTest::polynom;

namespace {

using tTree = std::unique_ptr<cUnderFunction>;

// Hand-built trees to compare the generated ones with.
class cTrees {
public:
    // The nodes are built from this variable's address, so this object has to outlive the trees
    // and must not move while they are in use.
    qel::cQelVariable variable{nullptr};

    tTree var() { return tTree(new qel::cFunctionVariable(&variable)); }
    static tTree val(double value) { return tTree(new qel::cFunctionValue(value)); }
    // The operands stay owned by the caller, who often passes temporaries that die at the end of
    // the expression, while the new node lives on.
    static tTree add(const tTree& a, const tTree& b) {
        return tTree(new qel::cFunctionAdd(*a, *b));
    }
    static tTree mult(const tTree& a, const tTree& b) {
        return tTree(new qel::cFunctionMult(*a, *b));
    }
    // Takes its branches by value and releases them: from then on the if node is responsible for
    // them, and the caller's pointers are empty.
    tTree ifLower(double border, tTree first, tTree second) {
        return tTree(
            new qel::cFunctionIf(new qel::cConditionLower(var().release(), val(border).release()),
                                 first.release(), second.release()));
    }
    // The tree's value with the variable holding x.
    double valueAt(const cUnderFunction& tree, double x) {
        // The value stays set after the call, so a later direct getValue on another tree of this
        // variable sees x too.
        variable.setValue(x);
        return tree.getValue();
    }
};

// Polynomial i is the constant i, so the value tells which one applies.
template <class tX>
cSpline<tX, double> steps(const std::vector<double>& borders) {
    cSpline<tX, double> spline;
    // Runs up to and including borders.size(), because n borders separate n + 1 polynomials; no
    // borders still give one polynomial.
    for (size_t i = 0; i <= borders.size(); ++i) {
        // With borders {2, 4}, position 3 falls to polynomial 1 and gives 1 + 0.5 * 3 = 2.5.
        spline.vecPolynoms.push_back(polynom<tX>({static_cast<double>(i), 0.5}));
    }
    spline.vecBorders = borders;
    return spline;
}

}  // namespace

template <class tX>
class cSplineTreeTest : public ::testing::Test {
public:
    using tSpline = cSpline<tX, double>;
    using tPoint = qel::algorithms::nD1::cDataPoint<tX, double>;
    using tRange = qel::algorithms::nD1::cDataPointRange<tX, double>;
    // The test framework creates a new fixture for each test, so no variable value carries over
    // from one test to another.
    cTrees trees;
};
using PositionTypes = ::testing::Types<unsigned int, unsigned long>;
TYPED_TEST_SUITE(cSplineTreeTest, PositionTypes);

TYPED_TEST(cSplineTreeTest, PolynomialTreeIsInHornerForm) {
    cTrees& t = this->trees;
    struct Case {
        std::vector<double> factors;
        tTree expected;
    };
    // Filled by push_back rather than from an initializer list, since a list copies its elements
    // and a Case holding a unique_ptr can't be copied.
    std::vector<Case> cases;
    // 2 + x * (x * 3): the zero factor in the middle leaves no addition node behind.
    cases.push_back({{2, 0, 3}, t.add(t.val(2), t.mult(t.var(), t.mult(t.var(), t.val(3))))});
    cases.push_back({{0, 0, 3}, t.mult(t.var(), t.mult(t.var(), t.val(3)))});
    // Zero factors at the end must not add multiplications, so only 1 + x * -2 remains.
    cases.push_back({{1, -2, 0, 0}, t.add(t.val(1), t.mult(t.var(), t.val(-2)))});
    cases.push_back({{5, 0}, t.val(5)});
    // A factor this close to zero counts as zero in the tree, and a polynomial without factors
    // becomes the constant 0 as well.
    cases.push_back({{1e-301}, t.val(0)});
    cases.push_back({{}, t.val(0)});
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto p = polynom<TypeParam>(cases[i].factors);
        const tTree tree(p.toQelUnderFunction(&t.variable));
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(*tree == *cases[i].expected) << "case " << i;
        for (TypeParam x : {0u, 1u, 7u}) {
            EXPECT_NEAR(t.valueAt(*tree, x), p.evalue(x), 1e-12) << "case " << i;
        }
    }
    // The tree reads the variable's current value.
    const tTree tree(polynom<TypeParam>({1, 1, 1}).toQelUnderFunction(&t.variable));
    // In Horner form this is 1 + 2.5 * (1 + 2.5) = 9.75, exact in binary, so an exact comparison
    // holds. The polynomial was a temporary and is already gone when its tree is evaluated.
    EXPECT_EQ(t.valueAt(*tree, 2.5), 1 + 2.5 + 6.25);
}

TYPED_TEST(cSplineTreeTest, SplineTreeShapes) {
    cTrees& t = this->trees;
    // Polynomial i is i + 0.5 x; the null factor of the first one is left out.
    auto P = [&](size_t i) {
        tTree slope = t.mult(t.var(), t.val(0.5));
        // The move is needed because the conditional expression would otherwise copy the
        // unique_ptr.
        return i == 0 ? std::move(slope) : t.add(t.val(static_cast<double>(i)), slope);
    };
    // No polynomial: the zero function; one: its own tree without if node.
    EXPECT_TRUE(*tTree(typename TestFixture::tSpline().toQelUnderFunction(&t.variable)) ==
                *t.val(0));
    const tTree single(steps<TypeParam>({}).toQelUnderFunction(&t.variable));
    EXPECT_TRUE(*single == *P(0));
    EXPECT_NE(single->getType(), 30u);

    struct Case {
        std::vector<double> borders;
        tTree expected;
    };
    std::vector<Case> cases;
    cases.push_back({{10}, t.ifLower(10, P(0), P(1))});
    cases.push_back({{10, 20}, t.ifLower(10, P(0), t.ifLower(20, P(1), P(2)))});
    // Four polynomials split two and two at border 20, so a lookup takes two comparisons instead
    // of up to three in a chain.
    cases.push_back(
        {{10, 20, 30}, t.ifLower(20, t.ifLower(10, P(0), P(1)), t.ifLower(30, P(2), P(3)))});
    cases.push_back(
        {{10, 20, 30, 40},
         t.ifLower(30, t.ifLower(10, P(0), t.ifLower(20, P(1), P(2))), t.ifLower(40, P(3), P(4)))});
    // Equal counts need not split alike: the three polynomials on the left split one and two at
    // 10, the three on the right two and one at 50. Expected trees for new cases can't be derived
    // from the count alone.
    cases.push_back({{10, 20, 30, 40, 50},
                     t.ifLower(30, t.ifLower(10, P(0), t.ifLower(20, P(1), P(2))),
                               t.ifLower(50, t.ifLower(40, P(3), P(4)), P(5)))});
    // The left half holds five polynomials and splits one and four at 10, whereas the five of the
    // previous four-border case split three and two at the root.
    cases.push_back(
        {{10, 20, 30, 40, 50, 60, 70, 80},
         t.ifLower(50,
                   t.ifLower(10, P(0),
                             t.ifLower(30, t.ifLower(20, P(1), P(2)), t.ifLower(40, P(3), P(4)))),
                   t.ifLower(80, t.ifLower(60, P(5), t.ifLower(70, P(6), P(7))), P(8)))});
    for (size_t i = 0; i < cases.size(); ++i) {
        const tTree tree(steps<TypeParam>(cases[i].borders).toQelUnderFunction(&t.variable));
        EXPECT_TRUE(*tree == *cases[i].expected) << "borders " << cases[i].borders.size();
    }
}

TYPED_TEST(cSplineTreeTest, TreeValuesAreTheSplineValuesAtBordersAndBetween) {
    cTrees& t = this->trees;
    for (size_t b = 1; b <= 9; ++b) {
        std::vector<double> borders;
        // Borders are 3, 7, 11 and so on, so adding 2 to one gives a whole position strictly
        // before the next border.
        for (size_t i = 0; i < b; ++i) borders.push_back(static_cast<double>(4 * i + 3));
        const auto spline = steps<TypeParam>(borders);
        const tTree tree(spline.toQelUnderFunction(&t.variable));
        std::vector<TypeParam> positions = {0, 1};
        for (size_t i = 0; i < b; ++i) {
            positions.push_back(static_cast<TypeParam>(borders[i]));      // at the border
            positions.push_back(static_cast<TypeParam>(borders[i] + 2));  // halfway to the next
        }
        for (TypeParam x : positions) {
            // Exact equality works here because the factors are whole numbers or 0.5 and the
            // positions are small, so nothing is rounded.
            EXPECT_EQ(t.valueAt(*tree, static_cast<double>(x)), spline.evalue(x))
                << b << " borders, x " << x;
        }
        // At a border the next polynomial applies.
        EXPECT_EQ(spline.evalue(static_cast<TypeParam>(borders[0])), 1 + 0.5 * borders[0]);
        // Far beyond the last border the last polynomial, number b, still applies.
        EXPECT_EQ(spline.evalue(static_cast<TypeParam>(borders[b - 1]) + 100),
                  b + 0.5 * (borders[b - 1] + 100));
    }
}

// Without the tree the spline tells the tree's value bit for bit: with
// zero and nearly zero factors the tree leaves out, borders met exactly and
// repeated, and positions far out; a polynomial of too many factors leaves
// it to the tree.
TYPED_TEST(cSplineTreeTest, TreeValueWithoutTheTreeIsTheTreesValue) {
    cTrees& t = this->trees;
    // Comparing bits also tells 0.0 from -0.0, which compare equal as doubles.
    const auto bits = [](double dValue) {
        std::uint64_t ulBits = 0;
        std::memcpy(&ulBits, &dValue, sizeof ulBits);
        return ulBits;
    };
    // The seed is fixed and the raw generator output is reduced with %, so each run tests the same
    // splines; a standard distribution could differ between libraries.
    std::mt19937 random(7);
    const std::vector<double> vecFactors = {0.0,       1e-300,  -0.0,  0.1,
                                            1.0 / 3.0, -2.7e-3, 17.25, -1e5};
    for (int iSpline = 0; iSpline < 60; ++iSpline) {
        typename TestFixture::tSpline spline;
        // Gives 0 to 6 polynomials, so the empty spline is covered too.
        const size_t uiPolynoms = random() % 7;
        for (size_t i = 0; i < uiPolynoms; ++i) {
            std::vector<double> vecPolynom(1 + random() % 6);
            for (double& dFactor : vecPolynom) dFactor = vecFactors[random() % vecFactors.size()];
            spline.vecPolynoms.push_back(polynom<TypeParam>(vecPolynom));
        }
        double dBorder = 0.0;
        // Written as i + 1 < uiPolynoms because uiPolynoms - 1 would wrap around for an empty
        // spline.
        for (size_t i = 0; i + 1 < uiPolynoms; ++i) {
            // A step of 0 repeats the former border, which leaves the polynomial between them no
            // position, or puts the first border at 0.
            dBorder += static_cast<double>(random() % 4);
            spline.vecBorders.push_back(dBorder);
        }
        const tTree tree(spline.toQelUnderFunction(&t.variable));
        for (long long lX : {0LL, 1LL, 2LL, 3LL, 5LL, 8LL, 13LL, 1000003LL}) {
            double dValue = -1.0;
            ASSERT_TRUE(spline.evalueTree(lX, &dValue));
            // The variable is set as an integer here, matching the integer position evalueTree
            // receives; valueAt would set a double.
            t.variable.setIntegerValue(lX);
            EXPECT_EQ(bits(dValue), bits(tree->getValue())) << "spline " << iSpline << ", x " << lX;
        }
    }
    typename TestFixture::tSpline deep;
    // One polynomial with 201 factors, which is more than evalueTree accepts.
    deep.vecPolynoms.push_back(polynom<TypeParam>(std::vector<double>(201, 1.0)));
    double dValue = -1.0;
    EXPECT_FALSE(deep.evalueTree(1, &dValue));
    // A refused call must leave the output as it was.
    EXPECT_EQ(dValue, -1.0);
}

TYPED_TEST(cSplineTreeTest, SplineValueAndFitThroughPoints) {
    using tPoint = typename TestFixture::tPoint;
    typename TestFixture::tSpline spline;
    EXPECT_EQ(spline.evalue(5), 0.0);
    spline = steps<TypeParam>({2, 4});
    EXPECT_EQ(spline.evalue(1), 0.5);
    EXPECT_EQ(spline.evalue(2), 2.0);
    EXPECT_EQ(spline.evalue(3), 2.5);
    EXPECT_EQ(spline.evalue(4), 4.0);
    const auto former = spline;
    // Two points at one position with different values lie on no common polynomial, so the fit
    // fails and must keep the former spline.
    EXPECT_FALSE(spline.evalue(std::vector<tPoint>{{1, 1}, {1, 2}}));
    EXPECT_TRUE(spline == former);
    // The points may come in any order; 1 + x + x^2 meets them with 1, 3 and 7 at 0, 1 and 2.
    // Success replaces all three former polynomials and drops the borders.
    EXPECT_TRUE(spline.evalue(std::vector<tPoint>{{0, 1}, {2, 7}, {1, 3}}));
    ASSERT_EQ(spline.vecPolynoms.size(), 1u);
    EXPECT_TRUE(spline.vecBorders.empty());
    EXPECT_EQ(spline.vecPolynoms[0].vecFactors, (std::vector<double>{1, 1, 1}));
}

TYPED_TEST(cSplineTreeTest, PrintsEveryPolynomialFromItsBorder) {
    std::ostringstream empty;
    typename TestFixture::tSpline().print(empty);
    EXPECT_EQ(empty.str(), "no spline\n");
    typename TestFixture::tSpline spline;
    spline.vecPolynoms = {polynom<TypeParam>({1}), polynom<TypeParam>({2})};
    spline.vecBorders = {5};
    std::ostringstream out;
    // Comparing addresses shows that print returns the very stream it was given, so calls can be
    // chained.
    EXPECT_EQ(&spline.print(out), &out);
    EXPECT_EQ(out.str(), "first :fp( x ) = 1 * x^0\nfrom 5 :fp( x ) = 2 * x^0\n\n");
}

TYPED_TEST(cSplineTreeTest, ComparesFactorsTolerantlyAndBordersExactly) {
    auto a = steps<TypeParam>({10, 20});
    auto b = a;
    // 1 + 1e-15 is still a different double than 1, so this needs the tolerance to pass.
    b.vecPolynoms[1].vecFactors[0] *= 1 + 1e-15;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b = a;
    b.vecBorders[1] *= 1 + 1e-15;
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == steps<TypeParam>({10}));
    EXPECT_TRUE(typename TestFixture::tSpline() == typename TestFixture::tSpline());
}

TYPED_TEST(cSplineTreeTest, ErrorMeasuresUseThePolynomialOfEachPosition) {
    using tRange = typename TestFixture::tRange;
    using tPoint = typename TestFixture::tPoint;
    // An empty spline is 0 everywhere.
    const std::vector<tRange> ranges = {{1, -1, 1}, {2, 1, 3}, {3, -4, -2}, {0, 0, 0}};
    const auto emptyError = typename TestFixture::tSpline().evalueError(ranges);
    // At 0 the second range is missed by 1 and the third by 2, which gives two misses and a sum of
    // 3; touching a bound, as in {0, 0, 0}, is no miss.
    EXPECT_EQ(emptyError.first, 2u);
    EXPECT_EQ(emptyError.second, 3.0);

    // Constants 0 below 2, 1 from 2, 2 from 4; the items are given unsorted.
    typename TestFixture::tSpline spline;
    spline.vecPolynoms = {polynom<TypeParam>({0}), polynom<TypeParam>({1}),
                          polynom<TypeParam>({2})};
    spline.vecBorders = {2, 4};
    const std::vector<tPoint> points = {{5, 2}, {1, 3}, {2, 1}, {4, 0}, {3, 1 + 1e-15}};
    const auto pointError = spline.evalueError(points);
    // The misses are 3 at position 1 and 2 at position 4. The deviation of about 1e-15 at position
    // 3 adds neither to the count nor to the sum.
    EXPECT_EQ(pointError.first, 2u);
    EXPECT_EQ(pointError.second, 5.0);
    // A limit of 0 means no limit, so the full sum 5 comes back; the limit 4 caps it at 4.
    EXPECT_EQ(spline.evalueErrorMax(points, 0), 5.0);
    EXPECT_EQ(spline.evalueErrorMax(points, 4), 4.0);
    const std::vector<tRange> stepRanges = {{4, 0, 3}, {2, 1.5, 2}, {0, -1, 1}, {6, 2, 2}};
    const auto rangeError = spline.evalueError(stepRanges);
    // Only the range at position 2 is missed: the value there is 1, which is 0.5 below its lower
    // bound 1.5.
    EXPECT_EQ(rangeError.first, 1u);
    EXPECT_EQ(rangeError.second, 0.5);
    EXPECT_EQ(spline.evalueErrorMax(stepRanges, 0.25), 0.25);
    // Not-a-number values are sorted last and counted as missed.
    const std::vector<tPoint> withNan = {{3, std::nan("")}, {1, 0}, {3, 1}};
    // The other two points are met exactly, with 0 at position 1 and 1 at position 3, so the
    // single miss is the not-a-number value.
    EXPECT_EQ(spline.evalueError(withNan).first, 1u);
}
