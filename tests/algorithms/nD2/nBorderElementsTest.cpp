/*
 * Checks the builders that turn border splines into element trees, for two unsigned coordinate
 * types. The fixture makes the splines, createAreaQelObject or createLineQelObject turns them into
 * a tree, and the tree is then judged in two ways: by its structure (type characters, subarea
 * bounds, variables) and by the pixels it paints, compared with a set computed straight from the
 * splines. A tree belongs to the test that made it, so deleteObject comes after the last look at
 * it. The last test stands apart and covers the ordering of numbered elements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "algorithms/nD2/nBorderElements.h"
#include "elements/cEvaluePositionList.h"
#include "elements/cPoint.h"
#include "kinds/cArea.h"
#include "kinds/cFunction.h"

using namespace qel;
using namespace qel::algorithms;
using nD2::createAreaQelObject;
using nD2::createLineQelObject;

namespace {

template <class tX>
class nBorderElementsTest : public ::testing::Test {
protected:
    using tSpline = nD1::cSpline<tX, double>;

    // A spline of the given polynomials (factors lowest power first) and borders.
    static tSpline spline(const std::vector<std::vector<double>>& vecFactors,
                          const std::vector<double>& vecBorders = {}) {
        tSpline result;
        for (const auto& factors : vecFactors) {
            nD1::cPolynom<tX, double> polynom;
            polynom.vecFactors = factors;
            result.vecPolynoms.push_back(polynom);
        }
        // Borders are the x values where one polynomial hands over to the next, so there is one
        // fewer than there are polynomials; a single piece needs none.
        result.vecBorders = vecBorders;
        return result;
    }
};

using tCoordinates = ::testing::Types<unsigned int, unsigned long>;
// Offsets and line coordinates take these unsigned types, while subarea bounds are read as signed
// long long, so y bounds may be negative.
TYPED_TEST_SUITE(nBorderElementsTest, tCoordinates);

// The type characters of the elements in element order.
std::string shape(cQelElement* pTop) {
    std::string text;
    for (cQelElement* p = pTop; p != nullptr; p = p->getNextQelElement()) text += p->getType();
    return text;
}

// The n-th element of the type below the top (1 the first).
cQelElement* below(cQelElement* pTop, char cType, int iNumber) {
    // The search starts after the top, so with an x area as top, type 'a' and number 1 give the y
    // area. Number 0 gives the top itself, and too few matches give null.
    cQelElement* p = pTop;
    for (int i = 0; i < iNumber && p != nullptr; ++i) p = p->getNextQelElement(cType);
    return p;
}

std::pair<long long, long long> subareaOf(cQelElement* pElement) {
    // The cast is unchecked: the element must be an area. The bounds are copied out, so the pair
    // stays usable after the tree is deleted.
    cVectorArea* pSubarea = static_cast<cArea*>(pElement)->getSubarea(1);
    return {pSubarea->getLowerBound(), pSubarea->getUpperBound()};
}

// The painted positions, as pairs of the two entries.
std::set<std::pair<double, double>> painted(const cQelElement& top) {
    cEvaluePositionList list;
    EXPECT_TRUE(top.evalueObjectSimple(list, 0));
    std::set<std::pair<double, double>> set;
    for (const auto& data : list.positionData) {
        EXPECT_EQ(data.first.getNumberOfElements(), 2u);
        // A set would silently swallow a pixel painted twice, so a failed insertion is reported
        // here.
        EXPECT_TRUE(set.emplace(data.first.getValue(1), data.first.getValue(2)).second);
    }
    return set;
}

// Every pixel from the rounded lower to the rounded upper border, at the
// image x (x plus the offset), in the orientation of the lines.
template <class tSpline>
std::set<std::pair<double, double>> expectedArea(bool bVertical, long long lFirst, long long lLast,
                                                 const tSpline& lower, const tSpline& upper,
                                                 long long lOffset) {
    std::set<std::pair<double, double>> set;
    for (long long x = lFirst; x <= lLast; ++x) {
        // The splines are evaluated at the line coordinate, never at the shifted one. llround
        // takes halves away from zero: 1 + 0.5x at x = 3 is 2.5 and gives row 3.
        const long long lLow = std::llround(lower.evalue(x));
        const long long lHigh = std::llround(upper.evalue(x));
        for (long long y = lLow; y <= lHigh; ++y) {
            const double dX = static_cast<double>(x + lOffset);
            set.insert(bVertical ? std::make_pair(dX, static_cast<double>(y))
                                 : std::make_pair(static_cast<double>(y), dX));
        }
    }
    return set;
}

}  // namespace

TYPED_TEST(nBorderElementsTest, AreaSubtreeHoldsOnlyTheElementsItNeeds) {
    using tX = TypeParam;
    const auto sloped = TestFixture::spline({{1.0, 0.5}});
    const auto sloped2 = TestFixture::spline({{6.0, 0.25}});
    const auto three = TestFixture::spline({{3.0}});
    // The quadratic factor is small enough to count as zero, so this spline must be treated as the
    // constant 7.
    const auto seven = TestFixture::spline({{7.0, 0.0, 1e-301}});
    struct cCase {
        const typename TestFixture::tSpline* pLower;
        const typename TestFixture::tSpline* pUpper;
        tX offset;
        std::string shape;
        std::pair<long long, long long> xArea;
    };
    // A border that isn't constant costs one 'f'. An offset costs a further 'f' only if such a
    // border exists, because the x area must then keep running over 2 to 9 for the spline. With
    // two constant borders nothing needs the line coordinate, so offset 5 goes straight into the
    // bounds: 7 to 14.
    const std::vector<cCase> vecCases = {
        {&sloped, &sloped2, 0, "affap", {2, 9}},  {&three, &seven, 5, "aap", {7, 14}},
        {&three, &sloped2, 5, "affap", {2, 9}},   {&sloped, &seven, 5, "affap", {2, 9}},
        {&sloped, &sloped2, 5, "afffap", {2, 9}}, {&three, &seven, 0, "aap", {2, 9}},
    };
    for (const cCase& c : vecCases) {
        cArea* pArea = createAreaQelObject<tX>(true, 2, 9, *c.pLower, *c.pUpper, c.offset);
        EXPECT_EQ(shape(pArea), c.shape);
        EXPECT_EQ(pArea->getSuperiorQelElement(), nullptr);
        EXPECT_EQ(subareaOf(pArea), c.xArea);
        EXPECT_EQ(painted(*pArea), expectedArea(true, 2, 9, *c.pLower, *c.pUpper, c.offset))
            << c.shape << " offset " << c.offset;
        pArea->deleteObject();
    }
}

TYPED_TEST(nBorderElementsTest, ConstantBordersBecomeTheYAreaBounds) {
    using tX = TypeParam;
    const auto sloped = TestFixture::spline({{1.0, 0.5}});
    cArea* pArea = createAreaQelObject<tX>(true, 0, 3, TestFixture::spline({{3.0}}), sloped, 5);
    // x area, offset function, upper border function, y area from 3 to the
    // upper function's variable.
    cQelElement* pUpperFunction = below(pArea, 'f', 2);
    // The x area is the top and is not counted, so the first 'a' below it is the y area.
    cArea* pYArea = static_cast<cArea*>(below(pArea, 'a', 1));
    ASSERT_NE(pUpperFunction, nullptr);
    ASSERT_NE(pYArea, nullptr);
    cVectorArea* pSubarea = pYArea->getSubarea(1);
    // No variable at the first bound means the plain number counts; the second bound must hold the
    // very variable the upper function defines, compared by address.
    EXPECT_EQ(pSubarea->getVariable(1), nullptr);
    EXPECT_EQ(pSubarea->getLowerBound(), 3);
    EXPECT_EQ(pSubarea->getVariable(2),
              static_cast<cFunction*>(pUpperFunction)->getDefinedVariable());
    pArea->deleteObject();

    struct cCase {
        double dValue;
        long long lBound;
    };
    for (const cCase& c :
         std::vector<cCase>{{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-0.4, 0}, {7.0, 7}}) {
        const auto constant = TestFixture::spline({{c.dValue}});
        EXPECT_TRUE(nD2::isConstantSpline(constant));
        EXPECT_EQ(nD2::getConstantValue(constant), c.lBound) << c.dValue;
        // The same constant as both borders leaves a y area one row high, so both bounds equal the
        // rounded value.
        cArea* pConstant = createAreaQelObject<tX>(true, 0, 0, constant, constant, 0);
        EXPECT_EQ(subareaOf(below(pConstant, 'a', 1)), std::make_pair(c.lBound, c.lBound));
        pConstant->deleteObject();
    }
}

TYPED_TEST(nBorderElementsTest, WhichSplinesAreConstant) {
    using tX = TypeParam;
    using tSpline = typename TestFixture::tSpline;
    // A spline without polynomials, or with one that has no factors, counts as the constant 0.
    EXPECT_TRUE(nD2::isConstantSpline(tSpline()));
    EXPECT_EQ(nD2::getConstantValue(tSpline()), 0);
    EXPECT_TRUE(nD2::isConstantSpline(TestFixture::spline({{}})));
    EXPECT_EQ(nD2::getConstantValue(TestFixture::spline({{}})), 0);
    EXPECT_TRUE(nD2::isConstantSpline(TestFixture::spline({{7.0, 0.0, 1e-301}})));
    EXPECT_EQ(nD2::getConstantValue(TestFixture::spline({{7.0, 0.0, 1e-301}})), 7);
    // The limit for a negligible factor lies between 1e-301 and 1e-299.
    EXPECT_FALSE(nD2::isConstantSpline(TestFixture::spline({{7.0, 0.0, 1e-299}})));
    // Two pieces are not constant even when both have the value 1: the number of pieces decides,
    // not their values.
    EXPECT_FALSE(nD2::isConstantSpline(TestFixture::spline({{1.0}, {1.0}}, {3.0})));
    // A value beyond the bounds of long long saturates.
    EXPECT_EQ(nD2::getConstantValue(TestFixture::spline({{1e300}})),
              std::numeric_limits<long long>::max());
    (void)sizeof(tX);
}

// Border trees run over the line coordinate; the offset only moves the
// painted pixels. Splines with several pieces, both orientations.
TYPED_TEST(nBorderElementsTest, AreaSubtreePaintsBetweenTheBorders) {
    using tX = TypeParam;
    // The borders change pieces at different places, 6 against 3 and 8, so neither can lean on the
    // other's cuts. The upper one stays above the lower over 0 to 11.
    const auto lower = TestFixture::spline({{0.0, 0.5}, {4.0, -0.25}}, {6.0});
    const auto upper = TestFixture::spline({{5.0}, {2.0, 0.0, 0.1}, {9.0}}, {3.0, 8.0});
    for (const bool bVertical : {true, false}) {
        for (const tX offset : {tX(0), tX(4)}) {
            cArea* pArea = createAreaQelObject<tX>(bVertical, 0, 11, lower, upper, offset);
            const auto expected = expectedArea(bVertical, 0, 11, lower, upper, offset);
            EXPECT_EQ(painted(*pArea), expected) << bVertical << " " << offset;
            // The subtree owns everything it refers to: a copy paints the same
            // after the original is gone.
            cQelElement* pCopy = pArea->copy(0);
            pArea->deleteObject();
            EXPECT_EQ(painted(*pCopy), expected);
            // The copy is a tree of its own and needs its own deletion.
            pCopy->deleteObject();
        }
    }
}

TYPED_TEST(nBorderElementsTest, PointEntriesFollowTheOrientation) {
    using tX = TypeParam;
    const auto three = TestFixture::spline({{3.0}});
    const auto four = TestFixture::spline({{4.0}});
    for (const bool bVertical : {true, false}) {
        cArea* pArea = createAreaQelObject<tX>(bVertical, 0, 0, three, four, 7);
        cPoint* pPoint = static_cast<cPoint*>(pArea->getNextQelElement('p'));
        cArea* pYArea = static_cast<cArea*>(below(pArea, 'a', 1));
        // The x area's variable is the image x only because both borders are constant, which puts
        // the offset 7 into the area's bounds. With a sloped border it would be the line
        // coordinate.
        cQelVariable* pImageX = pArea->getDefinedVariable();
        EXPECT_EQ(pPoint->getPosition()->getVariable(1),
                  bVertical ? pImageX : pYArea->getDefinedVariable());
        EXPECT_EQ(pPoint->getPosition()->getVariable(2),
                  bVertical ? pYArea->getDefinedVariable() : pImageX);
        const std::set<std::pair<double, double>> expected =
            bVertical ? std::set<std::pair<double, double>>{{7, 3}, {7, 4}}
                      : std::set<std::pair<double, double>>{{3, 7}, {4, 7}};
        EXPECT_EQ(painted(*pArea), expected);
        pArea->deleteObject();
    }
}

TYPED_TEST(nBorderElementsTest, LineSubtree) {
    using tX = TypeParam;
    using tSpline = typename TestFixture::tSpline;
    const auto diagonal = TestFixture::spline({{2.0, 1.0}});
    struct cCase {
        // Held by value, since some table entries are temporaries.
        tSpline spline;
        tX offset;
        bool bVertical;
        std::string shape;
        std::pair<long long, long long> xArea;
    };
    // A line has no y area whose bounds could take a constant, so one 'f' always remains to supply
    // y, even for the empty spline, which paints row 0. A constant still saves the offset
    // function: 1 to 4 with offset 3 becomes 4 to 7.
    const std::vector<cCase> vecCases = {
        {diagonal, 0, true, "afp", {1, 4}},
        {diagonal, 3, true, "affp", {1, 4}},
        {diagonal, 3, false, "affp", {1, 4}},
        {TestFixture::spline({{5.0}}), 3, true, "afp", {4, 7}},
        {tSpline(), 3, false, "afp", {4, 7}},
    };
    for (const cCase& c : vecCases) {
        cArea* pArea = createLineQelObject<tX>(c.bVertical, 1, 4, c.spline, c.offset);
        EXPECT_EQ(shape(pArea), c.shape);
        EXPECT_EQ(subareaOf(pArea), c.xArea);
        // With one spline as both borders the expected area shrinks to one pixel per x; the
        // diagonal at x = 1 with offset 3 gives x 4 and y 3.
        EXPECT_EQ(painted(*pArea), expectedArea(c.bVertical, 1, 4, c.spline, c.spline, c.offset))
            << c.shape;
        pArea->deleteObject();
    }
}

TEST(nBorderElementsOrderTest, LowerFirstNumberOrdersByTheNumberAlone) {
    // Two objects supply distinct addresses. Which is lower is unknown, so the checks run with the
    // addresses both ways round.
    cPoint first;
    cPoint second;
    const auto lower = [](unsigned long ul, cQelElement* p) { return std::make_pair(ul, p); };
    EXPECT_TRUE(nD2::lowerFirstNumber(lower(3, &second), lower(5, &first)));
    EXPECT_TRUE(nD2::lowerFirstNumber(lower(3, &first), lower(5, &second)));
    EXPECT_FALSE(nD2::lowerFirstNumber(lower(5, &first), lower(3, &second)));
    // An entry must not come before itself, as the standard sorts require of a comparison.
    EXPECT_FALSE(nD2::lowerFirstNumber(lower(4, &first), lower(4, &first)));
    // Equal numbers are equivalent whatever the addresses: a stable sort
    // keeps them in creation order.
    EXPECT_FALSE(nD2::lowerFirstNumber(lower(4, &first), lower(4, &second)));
    EXPECT_FALSE(nD2::lowerFirstNumber(lower(4, &second), lower(4, &first)));
}
